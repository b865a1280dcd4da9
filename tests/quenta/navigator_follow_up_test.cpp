// What follows a scheme switch, a double click, a navigation or a failed list: the current
// node, the scheme tool, the toolbar in the frame and the pane must match what is shown.
#include <gtest/gtest.h>

#include "navigator_parts_fixture.h"
#include "quenta/contracts/prog_ids.h"
#include "quenta/navigator/parts/toolbar_names.h"
#include "widgets/model/toolkit.h"
#include "widgets/model/user.h"

namespace quenta::testing {
namespace {

namespace p = contracts::progid;
namespace w = contracts::widgets;
namespace bar = navigator::bar;
namespace user = widgets::model::user;
using runtime::Variant;

class FollowUpTest : public NavigatorPartsTest {
protected:
    // Scheme mode: schemes 71 and 72 of type 7, both granted; 71 is chosen at load.
    void OpenInSchemeMode() {
        State().currentSchemeType = std::make_shared<fakes::FakeSchemeType>(7, "方案类型");
        nav.treeInfo->classes = {{71, "方案甲", 7, "类型七", 1, 1}, {72, "方案乙", 7, "类型七", 1, 2}};
        nav.treeInfo->grantedSchemes = {71, 72};
        Open();
    }
    std::vector<std::string> ListKeys() { return nav.SortedListKeys(); }
};

// The scheme part's build removed the current node and left none selected: the captions, the
// list and a hosted function kept the old scheme while the selector showed the new one.
TEST_F(FollowUpTest, SchemeSwitchKeepsTheSamePlaceCurrentUnderTheNewScheme) {
    Provide(std::string(p::kLdgItem));
    nav.treeInfo->schemeTrees[72] = PartsTree();
    OpenInSchemeMode();
    user::ClickNode(Frm().TV(), nav.Node(45));
    ASSERT_EQ(Frm().CurPathKey, 45);
    ASSERT_TRUE(Hosted());
    auto control = Hosted();

    user::Choose(Frm().CboClass(), 1);
    EXPECT_EQ(Frm().CurPathKey, 45);
    ASSERT_TRUE(Frm().TV().SelectedNode());
    EXPECT_EQ(Frm().TV().SelectedNode().Key(), "K.45");
    EXPECT_EQ(Frm().CurPathName, "Z/5合并报表\\合并报表\\报表数据");
    // The hosted function now works on the new scheme.
    ASSERT_EQ(Hosted(), control);
    ASSERT_FALSE(control->shows.empty());
    EXPECT_EQ(control->shows.back().context->Item("FClassID").ToLong(), 72);
    EXPECT_EQ(control->shows.back().context->Item("FCurVer").ToLong(), 2);
}

TEST_F(FollowUpTest, SchemeSwitchWithoutThatPlaceMakesTheSchemePartCurrent) {
    nav.treeInfo->schemeTrees[72] = PartsTree();
    nav.treeInfo->schemeTrees[72].Get(50).FName = "方案乙的抵销";
    OpenInSchemeMode();
    user::ClickNode(Frm().TV(), nav.Node(50));
    ASSERT_EQ(Frm().CurPathKey, 50);

    user::Choose(Frm().CboClass(), 1);
    EXPECT_EQ(Frm().CurPathKey, 10);
    EXPECT_EQ(Frm().TV().SelectedNode().Key(), "K.10");
    EXPECT_EQ(Frm().SslbLeftCaption().Caption(), "合并报表");
    EXPECT_EQ(ListKeys(), (std::vector<std::string>{"K.30", "K.45", "K.50"}));
    EXPECT_EQ(Frm().LV().Item("K.50").Text(), "方案乙的抵销");
}

// The scheme part's build makes only its first level: a place further down was not found under
// the new scheme, so the switch fell back to the scheme part and closed the function there.
struct DeepPlace {
    const char* what;
    int32_t target;
    std::vector<int32_t> opened;  // what the user expands before clicking the target
    bool underNewScheme;          // the new scheme has the same path
    bool rightOnNewScheme;
};

void PrintTo(const DeepPlace& c, std::ostream* os) { *os << c.what; }

class DeepSchemeSwitch : public FollowUpTest, public ::testing::WithParamInterface<DeepPlace> {
protected:
    // Functions two and three levels below the scheme part, and one in the guarded node 45.
    static TreeListBuilder DeepTree(bool withTargetPath) {
        TreeListBuilder b = PartsTree();
        b.Add(5100, 50, "二层功能").FLookView = 4;
        b.Add(5200, 50, withTargetPath ? "文件夹" : "另一个文件夹");
        b.Add(5201, 5200, "三层功能").FLookView = 4;
        b.Add(4501, 45, "受保护的功能").FLookView = 4;
        return b;
    }
};

TEST_P(DeepSchemeSwitch, KeepsThePlaceAndItsFunctionWhereTheNewSchemeHasThem) {
    const DeepPlace& c = GetParam();
    Provide(std::string(p::kLdgItem));
    onCreate = [](FakeFunctionControl& made) {
        made.menuBar = std::make_shared<widgets::model::HeadlessToolkit>()->CreateToolbar();
    };
    nav.treeInfo->tree = DeepTree(true);
    nav.treeInfo->schemeTrees[71] = DeepTree(true);
    nav.treeInfo->schemeTrees[72] = DeepTree(c.underNewScheme);
    OpenInSchemeMode();
    if (!c.rightOnNewScheme) nav.treeInfo->grantedSchemes = {71};
    for (int32_t id : c.opened) user::ExpandNode(Frm().TV(), nav.Node(id));
    ASSERT_TRUE(nav.Node(c.target));
    user::ClickNode(Frm().TV(), nav.Node(c.target));
    ASSERT_EQ(Frm().CurPathKey, c.target);
    auto control = Hosted();
    ASSERT_TRUE(control);
    const auto messages = nav.world.framework->messages.size();

    user::Choose(Frm().CboClass(), 1);
    const bool kept = c.underNewScheme && c.rightOnNewScheme;
    const int32_t expected = kept ? c.target : 10;
    EXPECT_EQ(Frm().CurPathKey, expected);
    ASSERT_TRUE(Frm().TV().SelectedNode());
    EXPECT_EQ(Frm().TV().SelectedNode().Key(), "K." + std::to_string(expected));
    // Without the right the guarded node is not opened on the user's behalf: no message either.
    EXPECT_EQ(nav.world.framework->messages.size(), messages);
    if (kept) {
        EXPECT_EQ(Frm().CurPathName, nav.treeInfo->schemeTrees[72].FullPath(c.target));
        ASSERT_EQ(Hosted(), control) << "the function hosted there stays";
        EXPECT_EQ(nav.frame->attached.back(), control->menuBar) << "and so does its bar";
        EXPECT_EQ(control->shows.back().context->Item("FClassID").ToLong(), 72);
        EXPECT_EQ(control->shows.back().context->Item("CurPathKey").ToLong(), c.target);
    } else {
        EXPECT_FALSE(Frm().SubAppObject);
        EXPECT_TRUE(Frm().LV().Visible());
        EXPECT_EQ(nav.frame->attached.back(), Frm().Bar());
    }
}

INSTANTIATE_TEST_SUITE_P(
    FollowUp, DeepSchemeSwitch,
    ::testing::Values(DeepPlace{"two levels down", 5100, {10}, true, true},
                      DeepPlace{"three levels down", 5201, {10, 50}, true, true},
                      DeepPlace{"a path the new scheme lacks", 5201, {10, 50}, false, true},
                      DeepPlace{"below the guarded node without the new scheme's right", 4501, {10}, true, false}),
    [](const ::testing::TestParamInfo<DeepPlace>& info) { return "Case" + std::to_string(info.index); });

// Find's "going there" after a scheme switch: the scheme part's node stayed open through the
// rebuild with nothing loaded below its children, so the way to a deeper object ended early.
TEST_F(FollowUpTest, FindGoesToADeepObjectOfTheNewScheme) {
    Provide(std::string(p::kLdgItem));
    TreeListBuilder deep = PartsTree();
    deep.Add(5200, 50, "文件夹");
    deep.Add(5201, 5200, "三层功能").FLookView = 4;
    nav.treeInfo->tree = deep;
    nav.treeInfo->schemeTrees[71] = deep;
    nav.treeInfo->schemeTrees[72] = deep;
    OpenInSchemeMode();
    user::ExpandNode(Frm().TV(), nav.Node(10));
    user::ClickNode(Frm().TV(), nav.Node(5));
    ASSERT_EQ(Frm().CurPathKey, 5);
    user::Choose(Frm().CboClass(), 1);
    ASSERT_EQ(Frm().CurPathKey, 5);
    ASSERT_TRUE(nav.Node(10) && nav.Node(10).Expanded());
    ASSERT_FALSE(nav.Node(5201)) << "the level the search has to load is already there";

    const auto messages = nav.world.framework->messages.size();
    EXPECT_TRUE(Frm().Finder().GoTo(5201));
    EXPECT_EQ(Frm().CurPathKey, 5201);
    ASSERT_TRUE(Frm().TV().SelectedNode());
    EXPECT_EQ(Frm().TV().SelectedNode().Key(), "K.5201");
    EXPECT_EQ(Frm().CurPathName, nav.treeInfo->schemeTrees[72].FullPath(5201));
    EXPECT_EQ(nav.world.framework->messages.size(), messages);
}

// Making the node current cleared SelectedTypeID before the scheme tool read it.
TEST_F(FollowUpTest, DoubleClickOnASchemeFolderShowsTheSchemeTool) {
    auto& scheme = nav.treeInfo->tree.Add(10600, 240, "方案丙");
    scheme.FType = 10002;
    nav.treeInfo->tree.Add(10601, 10600, "公司");
    Open();
    user::ExpandNode(Frm().TV(), nav.Node(5));
    user::ClickNode(Frm().TV(), nav.Node(240));
    auto unite = Frm().Bar()->Band(bar::kBandLV)->Tool(bar::kUniteFrame);
    ASSERT_FALSE(unite->Visible());

    user::DoubleClickItem(Frm().LV(), Frm().LV().Item("K.10600"));
    EXPECT_EQ(Frm().CurPathKey, 10600);
    EXPECT_TRUE(unite->Visible());
    EXPECT_EQ(nav.frame->attached.back(), Frm().Bar());
}

// After navigation the frame kept the bar of the control that had just been unloaded.
TEST_F(FollowUpTest, NavigationHandsOverTheToolbarOfWhatItOpened) {
    Provide(std::string(p::kLdgItem));
    onCreate = [](FakeFunctionControl& c) {
        c.menuBar = std::make_shared<widgets::model::HeadlessToolkit>()->CreateToolbar();
    };
    Open();
    user::ClickNode(Frm().TV(), nav.Node(kNodeItemA));
    auto control = Hosted();
    ASSERT_TRUE(control);
    ASSERT_EQ(nav.frame->attached.back(), control->menuBar);

    Frm().NotifyMessage("GotoFunction", {Variant("180")});
    ASSERT_EQ(Frm().CurPathKey, 180);
    EXPECT_FALSE(Frm().SubAppObject);
    EXPECT_EQ(nav.frame->attached.back(), Frm().Bar());

    Frm().NotifyMessage("GotoFunction", {Variant(kNodeItemB)});
    ASSERT_EQ(Frm().CurPathKey, kNodeItemB);
    ASSERT_TRUE(Hosted());
    EXPECT_EQ(nav.frame->attached.back(), Hosted()->menuBar);
}

// A failed list fill hosted the no-right control, and later folder clicks only refilled the
// hidden list.
TEST_F(FollowUpTest, AListAfterAFailedFillReplacesTheErrorControl) {
    Provide(std::string(p::kNoRight));
    Open();
    nav.rateInfo->fail = true;
    user::ExpandNode(Frm().TV(), nav.Node(5));
    user::ClickNode(Frm().TV(), nav.Node(115));
    ASSERT_EQ(Frm().SubAppObjectName, p::kNoRight);
    ASSERT_FALSE(Frm().LV().Visible());

    nav.rateInfo->fail = false;
    user::ClickNode(Frm().TV(), nav.Node(180));
    EXPECT_FALSE(Frm().SubAppObject);
    EXPECT_EQ(Frm().HostedContainer(), nullptr);
    EXPECT_TRUE(Frm().LV().Visible());
    EXPECT_EQ(ListKeys(), (std::vector<std::string>{"K.120", "K.121"}));
}

}  // namespace
}  // namespace quenta::testing
