/*
 * Drives the navigator form's NotifyMessage entry point through a fake world and checks what each
 * message does to the scheme selector, the tree, the detail query and the hosted function control.
 * NotifyMessageTest makes the item control creatable and can open the form in scheme mode, where
 * two schemes of type 3 are offered; ChosenKey reads the selector back. Message names match in any
 * letter case, GotoFunction reads its values by their leading number, and RefreshTreeNode either
 * reloads the template branch or rebuilds the whole tree. Later tests mix posted clicks and
 * notifications with hosting, and SelfTestWalkTest runs the timer-driven walk that expands the
 * test nodes and hides the window.
 */
#include <gtest/gtest.h>

#include "navigator_parts_fixture.h"
#include "quenta/contracts/prog_ids.h"
#include "quenta/navigator/parts/notifications.h"
#include "widgets/model/user.h"

namespace quenta::testing {
namespace {

namespace p = contracts::progid;
namespace w = contracts::widgets;
using runtime::Variant;
using runtime::VariantArray;

class NotifyMessageTest : public NavigatorPartsTest {
protected:
    void SetUp() override {
        NavigatorPartsTest::SetUp();
        // Makes the item function control creatable, so navigating to an item node can host it; a
        // test that needs the task control provides that one itself.
        Provide(std::string(p::kLdgItem));
    }
    // Scheme mode with two schemes of type 3; the first in the list, 8, is chosen at load.
    void OpenInSchemeMode() {
        State().currentSchemeType = std::make_shared<fakes::FakeSchemeType>(3, "方案类型");
        nav.treeInfo->classes = {{8, "方案八", 3, "类型三", 1, 1}, {7, "方案七", 3, "类型三", 1, 2}};
        nav.treeInfo->grantedSchemes = {7, 8};
        Open();
    }
    // Reads the key of the selector's current item, or an empty string when nothing is selected
    // (index below zero), so the assertions never index past the list.
    std::string ChosenKey() {
        const int i = Frm().CboClass().SelectedIndex();
        return i < 0 ? "" : Frm().CboClass().ItemKey(i);
    }
};

// With two values the first is the path id and the second the scheme id: going to 45 in scheme 7
// moves the selector from 8 to 7, rebuilds the tree for class 7, asks the detail for FPathID=45
// with the context properties, and shows the hosted control a context that carries both ids.
TEST_F(NotifyMessageTest, GotoFunctionWithASchemeChoosesItRebuildsAndOpensTheTarget) {
    OpenInSchemeMode();
    ASSERT_EQ(ChosenKey(), "K.8");
    // Cleared so that treeCalls[0] below is the rebuild caused by the message, not the one made at
    // load.
    nav.treeInfo->treeCalls.clear();

    Frm().NotifyMessage("GotoFunction", {Variant("45"), Variant("7")});

    EXPECT_EQ(ChosenKey(), "K.7");
    ASSERT_FALSE(nav.treeInfo->treeCalls.empty());
    EXPECT_EQ(nav.treeInfo->treeCalls[0].params->Item("FClassID").ToLong(), 7);
    EXPECT_EQ(nav.treeInfo->detailCalls.back().criterion, "FPathID=45");
    EXPECT_EQ(nav.treeInfo->detailCalls.back().props, fakes::kContextProps);
    auto control = Hosted();
    ASSERT_TRUE(control);
    EXPECT_EQ(control->shows.at(0).context->Item("CurPathKey").ToLong(), 45);
    EXPECT_EQ(control->shows.at(0).context->Item("FClassID").ToLong(), 7);
    EXPECT_EQ(Frm().CurPathKey, 45);
    EXPECT_EQ(Frm().TV().SelectedNode(), nav.Node(45));
    // The jump leaves the tree list without a filter.
    EXPECT_EQ(Frm().Model().TreeList->Filter(), "");
}

TEST_F(NotifyMessageTest, GotoFunctionIntoSystemManagementNeedsNoScheme) {
    OpenInSchemeMode();
    Frm().NotifyMessage("gotofunction", {Variant(kNodeItemA)});

    EXPECT_EQ(ChosenKey(), "KS.5");
    ASSERT_TRUE(Hosted());
    EXPECT_EQ(Frm().CurPathKey, kNodeItemA);
    EXPECT_EQ(Frm().CurPathName, "Z/5合并报表\\系统管理\\项目甲");
    // Every ancestor was opened on the way.
    EXPECT_TRUE(nav.Node(5).Expanded());
}

// A single value outside system management asks for the detail once and then stops: the selector
// stays on 8, no tree call is made and nothing is hosted.
TEST_F(NotifyMessageTest, GotoFunctionWithOneValueOutsideSystemManagementStopsAfterTheDetail) {
    OpenInSchemeMode();
    // Taken after Open so that only calls made by the message are compared.
    const std::size_t treeCalls = nav.treeInfo->treeCalls.size();
    Frm().NotifyMessage("GotoFunction", {Variant("45")});

    EXPECT_EQ(nav.treeInfo->detailCalls.size(), 1u);
    EXPECT_EQ(ChosenKey(), "K.8");
    EXPECT_EQ(nav.treeInfo->treeCalls.size(), treeCalls);
    EXPECT_FALSE(Hosted());
}

// An unknown path id produces exactly one framework message, and the filter set just before is
// cleared anyway.
TEST_F(NotifyMessageTest, GotoFunctionToAMissingObjectSaysSo) {
    Open();
    Frm().Model().TreeList->SetFilter("FPathID=5");
    Frm().NotifyMessage("GotoFunction", {Variant("99999")});
    EXPECT_EQ(nav.world.framework->messages, std::vector<std::string>{"目标位置不存在！"});
    EXPECT_EQ(Frm().Model().TreeList->Filter(), "");
}

// Scheme 99 has no entry in the selector, so the jump ends: the selection stays on 8 and no
// control is hosted.
TEST_F(NotifyMessageTest, GotoFunctionToASchemeTheSelectorLacksEndsThere) {
    OpenInSchemeMode();
    Frm().NotifyMessage("GotoFunction", {Variant("45"), Variant("99")});
    EXPECT_EQ(ChosenKey(), "K.8");
    EXPECT_FALSE(Hosted());
}

// One GotoFunction case: the values sent, whether a detail query must follow, and that query's
// criterion.
struct ValuesCase {
    const char* name;
    VariantArray params;
    bool asksDetail;
    const char* criterion;
};

class GotoFunctionValuesTest : public NotifyMessageTest, public ::testing::WithParamInterface<ValuesCase> {};

TEST_P(GotoFunctionValuesTest, ReadsItsValuesByTheirLeadingNumber) {
    Open();
    Frm().NotifyMessage("GotoFunction", GetParam().params);
    ASSERT_EQ(nav.treeInfo->detailCalls.size(), GetParam().asksDetail ? 1u : 0u);
    if (GetParam().asksDetail) {
        EXPECT_EQ(nav.treeInfo->detailCalls[0].criterion, GetParam().criterion);
    }
}

// Only one or two values lead to a detail query; none or three are ignored. The path id comes from
// the first value's leading digits: " 201abc" gives 201 after the leading blank, "abc" has none
// and gives 0 even though a scheme follows, and an integer is used as is. The lambda names each
// instance after its case, so a failure reads as
// Values/GotoFunctionValuesTest.ReadsItsValuesByTheirLeadingNumber/TextWithTail.
INSTANTIATE_TEST_SUITE_P(
    Values, GotoFunctionValuesTest,
    ::testing::Values(ValuesCase{"None", {}, false, ""},
                      ValuesCase{"Three", {Variant("1"), Variant("2"), Variant("3")}, false, ""},
                      ValuesCase{"TextWithTail", {Variant(" 201abc")}, true, "FPathID=201"},
                      ValuesCase{"NotANumber", {Variant("abc"), Variant("7")}, true, "FPathID=0"},
                      ValuesCase{"Number", {Variant(int32_t(115))}, true, "FPathID=115"}),
    [](const auto& info) { return std::string(info.param.name); });

// CLOSE reaches the console as one executed tool named close, while the hosted control itself gets
// no message.
TEST_F(NotifyMessageTest, CloseHandsTheConsoleItsCloseTool) {
    Open();
    OpenNode(kNodeItemA);
    Frm().NotifyMessage("CLOSE", {});
    ASSERT_EQ(nav.frame->executed.size(), 1u);
    EXPECT_EQ(nav.frame->executed[0]->Name(), "close");
    EXPECT_EQ(Hosted()->messages.size(), 0u);
}

// SetToolbar takes the console's bar, refreshes it once and attaches it once; attached is cleared
// beforehand so that only this attach is counted.
TEST_F(NotifyMessageTest, SetToolbarRefreshesAndAttachesTheConsolesBarAgain) {
    Open();
    auto consoleBar = nav.world.toolkit->CreateToolbar();
    int refreshes = 0;
    consoleBar->Subscribe([&] { ++refreshes; });
    nav.frame->bar = consoleBar;
    nav.frame->attached.clear();

    Frm().NotifyMessage("SetToolbar", {});

    EXPECT_EQ(refreshes, 1);
    ASSERT_EQ(nav.frame->attached.size(), 1u);
    EXPECT_EQ(nav.frame->attached[0], consoleBar);
}

class RefreshTemplateTest : public NotifyMessageTest, public ::testing::WithParamInterface<const char*> {};

// RefreshTreeNode with the value RefreshTemplate, in any letter case, reloads only the template
// folder 180 and selects its first child.
TEST_P(RefreshTemplateTest, ReloadsTheTemplatesAndSelectsTheirFirstFolder) {
    Open();
    // A new template 122 is added to the source so the reload must pick it up; it appears as the
    // third child of 180.
    nav.treeInfo->tree.Add(122, 180, "新模板").FIndex = 3;
    // Kept so the test can prove that the system node is still the same handle after the reload.
    const w::TreeNode systemNode = nav.Node(5);
    nav.treeInfo->treeCalls.clear();

    Frm().NotifyMessage("RefreshTreeNode", {Variant(GetParam())});

    EXPECT_EQ(nav.ChildKeys(180), (std::vector<std::string>{"K.120", "K.121", "K.122"}));
    EXPECT_EQ(Frm().TV().SelectedNode(), nav.Node(120));
    // Only the branch was asked for again; the rest of the tree stayed.
    ASSERT_EQ(nav.treeInfo->treeCalls.size(), 1u);
    EXPECT_TRUE(nav.treeInfo->treeCalls[0].params->Exists("Filter"));
    EXPECT_EQ(nav.Node(5), systemNode);
}

INSTANTIATE_TEST_SUITE_P(AnyCase, RefreshTemplateTest,
                         ::testing::Values("RefreshTemplate", "refreshtemplate", "REFRESHTEMPLATE"));

// Any other value rebuilds the tree from the root: the root handle changes and the root is
// selected, yet the current path key and name of the item opened before survive.
TEST_F(NotifyMessageTest, RefreshTreeNodeWithAnotherValueRebuildsTheWholeTree) {
    Open();
    OpenNode(kNodeItemA);
    const w::TreeNode oldRoot = nav.Node(1);

    Frm().NotifyMessage("refreshtreenode", {Variant("anything")});

    EXPECT_NE(nav.Node(1), oldRoot);
    EXPECT_EQ(Frm().TV().SelectedNode(), nav.Node(1));
    EXPECT_EQ(Frm().CurPathKey, kNodeItemA);
    EXPECT_EQ(Frm().CurPathName, "Z/5合并报表\\系统管理\\项目甲");
}

// RefreshTreeNode without a value and an unknown message name make no tree call and leave the root
// in place.
TEST_F(NotifyMessageTest, MessagesWithoutTheirValuesOrUnknownOnesAreIgnored) {
    Open();
    const w::TreeNode root = nav.Node(1);
    const std::size_t treeCalls = nav.treeInfo->treeCalls.size();
    Frm().NotifyMessage("RefreshTreeNode", {});
    Frm().NotifyMessage("Something", {Variant("1")});
    EXPECT_EQ(nav.treeInfo->treeCalls.size(), treeCalls);
    EXPECT_EQ(nav.Node(1), root);

    Frm().ThisForm = nullptr;  // failures inside are swallowed
    EXPECT_NO_THROW(Frm().NotifyMessage("Close", {}));
    EXPECT_NO_THROW(Frm().NotifyMessage("SetToolbar", {}));
}

// Notifications and clicks that arrive while a control is being hosted.
TEST_F(NotifyMessageTest, UserClickDuringHostingOpensTheClickedFunctionOnce) {
    // The task control must be creatable, since the queued click targets a task node.
    Provide(std::string(p::kLdgTask));
    Open();
    // Queues a click on the task node that the toolkit runs while the click on item A below is
    // still being hosted.
    nav.world.toolkit->Post([&] { widgets::model::user::ClickNode(Frm().TV(), nav.Node(kNodeTask)); }, 2);
    widgets::model::user::ClickNode(Frm().TV(), nav.Node(kNodeItemA));

    // Each control is made once: item A's control is not made again, and the task control ends up
    // in the single host container, with drawing resumed and no error reported.
    EXPECT_EQ(Made(std::string(p::kLdgItem)).size(), 1u);
    ASSERT_EQ(Made(std::string(p::kLdgTask)).size(), 1u);
    EXPECT_EQ(Hosted(), Made(std::string(p::kLdgTask))[0]);
    EXPECT_EQ(HostContainers(), 1);
    EXPECT_EQ(Frm().CurPathKey, kNodeTask);
    EXPECT_FALSE(Frm().Form().DrawingSuspended());
    EXPECT_TRUE(nav.world.framework->errors.empty());
}

TEST_F(NotifyMessageTest, GotoFunctionFromAStartingControlMovesToTheTarget) {
    // The control asks once, from its first Show.
    onCreate = [this](FakeFunctionControl& c) {
        // The mutable flag limits the posted GotoFunction to the first Show; later Shows,
        // including the one for the target, do nothing, so the jump cannot repeat itself.
        c.onShow = [this, asked = false]() mutable {
            if (asked) return;
            asked = true;
            nav.world.toolkit->Post([this] { Frm().NotifyMessage("GotoFunction", {Variant(kNodeItemB)}); }, 1);
        };
    };
    Open();
    OpenNode(kNodeItemA);

    // The same function: the control stays and is shown the target's context.
    ASSERT_EQ(Made(std::string(p::kLdgItem)).size(), 1u);
    auto control = Made(std::string(p::kLdgItem))[0];
    // Two Shows on the one control: the first for item A, the second for item B.
    ASSERT_EQ(control->shows.size(), 2u);
    EXPECT_EQ(control->shows[1].context->Item("CurPathKey").ToLong(), kNodeItemB);
    EXPECT_EQ(Frm().CurPathKey, kNodeItemB);
    EXPECT_EQ(HostContainers(), 1);
    EXPECT_TRUE(Frm().HostedContainer()->Visible());
}

// The standalone self-test walk on its timer.
class SelfTestWalkTest : public NavigatorPartsTest {
protected:
    void SetUp() override {
        NavigatorPartsTest::SetUp();
        // Adds two test branches under system node 5, each with children and grandchildren, and a
        // child 181 under template 120, so the walk has levels to expand.
        TreeListBuilder& t = nav.treeInfo->tree;
        t.Add(1300, 5, "测试一").FIndex = 50;
        t.Add(1301, 1300, "一甲");
        t.Add(1311, 1301, "一甲子");
        t.Add(1302, 1300, "一乙");
        t.Add(1321, 1302, "一乙子");
        t.Add(1400, 5, "测试二").FIndex = 51;
        t.Add(1401, 1400, "二甲");
        t.Add(1411, 1401, "二甲子");
        t.Add(181, 120, "模板子");
    }
};

TEST_F(SelfTestWalkTest, ExpandsTheTestNodesAndHidesTheWindow) {
    // Opening with true starts the self-test: the timer is enabled and the window is still visible
    // until the first tick.
    navigator::FrmCRSub& frm = Open(true);
    ASSERT_TRUE(frm.TimTest().Enabled());
    ASSERT_TRUE(frm.Form().Visible());

    // A single tick runs the whole walk.
    widgets::model::user::Tick(frm.TimTest());

    EXPECT_FALSE(frm.TimTest().Enabled());
    EXPECT_FALSE(frm.Form().Visible());
    EXPECT_EQ(frm.CboClass().ItemKey(frm.CboClass().SelectedIndex()), "KS.5");
    for (int32_t id : {5, 180, 1300, 1301, 1302, 1400, 1401}) {
        ASSERT_TRUE(nav.Node(id)) << id;
        EXPECT_TRUE(nav.Node(id).Expanded()) << id;
    }
    // Expanding loads one level more than opened.
    for (int32_t id : {1311, 1321, 1411, 181}) EXPECT_TRUE(nav.Node(id)) << id;
}

// With the plain parts tree the test branches are absent, yet the walk still hides the window and
// expands template folder 180.
TEST_F(SelfTestWalkTest, MissingTestNodesAreSkipped) {
    nav.treeInfo->tree = PartsTree();
    navigator::FrmCRSub& frm = Open(true);
    widgets::model::user::Tick(frm.TimTest());
    EXPECT_FALSE(frm.Form().Visible());
    EXPECT_TRUE(nav.Node(180).Expanded());
}

}  // namespace
}  // namespace quenta::testing
