// Making a node current through the window: fields, captions, tools, functions opened and the
// toolbar the console frame ends up with.
#include <gtest/gtest.h>

#include "navigator_fixture.h"
#include "quenta/navigator/parts/toolbar_names.h"
#include "widgets/model/user.h"

namespace quenta::navigator {
namespace {

namespace user = widgets::model::user;
using testing::FakeFunctionControl;
using testing::NavigatorWorld;

// Drives the navigator window through a NavigatorWorld by clicking tree nodes and sending
// notifications. After each step it checks the current-path fields, the status captions, the
// toolbar tools, the hosted function controls and the toolbars attached to the console frame.
// Register swaps a factory into the world's dispatch table so that each creation appends a fresh
// fake control, with its own menu bar, to a per-ProgID vector; tests can then count creations and
// inspect every Show context. Function adds a child of node 10 with a chosen look view. Tests call
// both before nav.Open(), so the data and factories are in place when the window loads.
class NavigatorSelection : public ::testing::Test {
protected:
    // A control registered under a ProgID of the dispatch table; every creation makes a new one.
    std::vector<std::shared_ptr<FakeFunctionControl>>& Register(const char* progId) {
        // A reference into a std::map stays valid while other keys are inserted, so the lambda can
        // capture it and the caller can watch it grow.
        auto& made = controls[progId];
        nav.world.Replace(progId, [&made] {
            made.push_back(std::make_shared<FakeFunctionControl>());
            // Each control gets its own toolbar, so a test can tell whose bar the frame attached
            // last.
            made.back()->menuBar = std::make_shared<widgets::model::HeadlessToolkit>()->CreateToolbar();
            return runtime::ObjectRef(made.back());
        });
        return made;
    }
    // A function node under the scheme part.
    testing::TreeRecord& Function(int32_t id, int32_t lookView) {
        auto& r = nav.treeInfo->tree.Add(id, 10, "功能" + std::to_string(id));
        r.FLookView = lookView;
        return r;
    }
    // Goes through the simulated user rather than setting fields, so the window's own click
    // handling runs.
    void Click(int32_t id) { user::ClickNode(frm().TV(), nav.Node(id)); }
    FrmCRSub& frm() { return *nav.frm; }

    NavigatorWorld nav;
    std::map<std::string, std::vector<std::shared_ptr<FakeFunctionControl>>> controls;
};

TEST_F(NavigatorSelection, ClickMakesTheNodeCurrentAndListsItsChildren) {
    auto& r = nav.treeInfo->tree.Get(180);
    r.FType = 26;
    r.FTypeName = "文件夹";
    r.FReadOnly = true;
    r.FTag = "T180";
    r.FRemark = "abc";
    nav.Open();
    // Node 180 is only reachable once node 5 is expanded.
    user::ExpandNode(frm().TV(), nav.Node(5));
    // Set beforehand to show that the click resets it to 0.
    frm().SelectedKey = 7;
    Click(180);
    EXPECT_EQ(frm().CurPathKey, 180);
    EXPECT_EQ(frm().CurPathName, "Z/5合并报表\\系统管理\\报表模板");
    EXPECT_EQ(frm().CurPathTypeID, 26);
    EXPECT_EQ(frm().CurPathTypeName, "文件夹");
    EXPECT_TRUE(frm().CurPathReadOnly);
    EXPECT_EQ(frm().CurPathTag, "T180");
    EXPECT_EQ(frm().SelectedKey, 0);
    EXPECT_TRUE(frm().SelectedReadOnly);
    EXPECT_EQ(frm().Model().SelectionSource, kTreeNodeSelection);
    EXPECT_EQ(frm().SslbLeftCaption().Caption(), "报表模板");
    // The right caption is three spaces, the node name, a colon and the remark; type 27 drops the
    // colon and remark, as the next test shows.
    EXPECT_EQ(frm().SslbRightCaption().Caption(), "   报表模板:abc");
    // The list shows the children of 180; the keys are sorted so that insertion order does not
    // matter.
    EXPECT_EQ(nav.SortedListKeys(), (std::vector<std::string>{"K.120", "K.121"}));
    EXPECT_EQ(frm().Model().CurLookView, 1);
    // A list node hands the navigator's own bar to the frame, and the frame caption takes the full
    // path.
    EXPECT_EQ(nav.frame->attached.back(), frm().Bar());
    EXPECT_EQ(nav.frame->captions.back(), "Z/5合并报表\\系统管理\\报表模板");
    EXPECT_FALSE(frm().Form().DrawingSuspended());
}

TEST_F(NavigatorSelection, TypeTwentySevenCaptionLeavesTheRemarkOut) {
    auto& r = nav.treeInfo->tree.Get(10);
    r.FType = 27;
    r.FRemark = "abc";
    nav.Open();
    Click(10);
    // Only the padded name, with no colon or remark.
    EXPECT_EQ(frm().SslbRightCaption().Caption(), "   合并报表");
}

TEST_F(NavigatorSelection, ClickTogglesNonRootNodesButNeverClosesTheRoot) {
    nav.Open();
    Click(5);
    EXPECT_TRUE(nav.Node(5).Expanded());
    Click(5);
    EXPECT_FALSE(nav.Node(5).Expanded());
    EXPECT_EQ(frm().CurPathKey, 5);
    // Node 1 is the root: two clicks leave it expanded, while the same pair closed node 5 and kept
    // it current.
    Click(1);
    Click(1);
    EXPECT_TRUE(nav.Node(1).Expanded());
}

TEST_F(NavigatorSelection, ObjectCommandsShowOnlyOnTheRateSystemFolder) {
    nav.Open();
    auto band = frm().Bar()->Band(bar::kBandMain);
    // visible and hidden are not negations of each other: each requires all three tools to agree,
    // so a mixed state fails both.
    auto visible = [&] {
        return band->Tool(bar::kLvNew)->Visible() && band->Tool(bar::kLvEdit)->Visible() &&
               band->Tool(bar::kLvDelete)->Visible();
    };
    auto hidden = [&] {
        return !band->Tool(bar::kLvNew)->Visible() && !band->Tool(bar::kLvEdit)->Visible() &&
               !band->Tool(bar::kLvDelete)->Visible();
    };
    EXPECT_TRUE(hidden());  // right after load
    // Node 115 shows New, Edit and Delete; node 170 hides them again.
    Click(115);
    EXPECT_TRUE(visible());
    Click(170);
    EXPECT_TRUE(hidden());
}

TEST_F(NavigatorSelection, SchemeNodeShowsTheSchemeToolAndHandsTheBarOver) {
    nav.treeInfo->tree.Get(50).FType = types::kScheme;
    nav.Open();
    auto unite = frm().Bar()->Band(bar::kBandLV)->Tool(bar::kUniteFrame);
    EXPECT_FALSE(unite->Visible());
    // Cleared so that only this click's handover is recorded.
    nav.frame->attached.clear();
    Click(50);
    EXPECT_TRUE(unite->Visible());
    // Two entries, the same pair that ClearToolBar(frame) followed by SetToolBar(Bar()) leaves in
    // ToolbarHandOverNeedsAnObject.
    EXPECT_EQ(nav.frame->attached, (std::vector<std::shared_ptr<w::IToolbar>>{frm().Bar(), frm().Bar()}));
    // Moving to a non-scheme node hides the tool again.
    Click(5);
    EXPECT_FALSE(unite->Visible());
}

TEST_F(NavigatorSelection, FunctionNodeHostsItsControlWhoseMenuBarWins) {
    Function(60, 4);
    // With the pair {6, 1} granted, look view 4 resolves to the LdgItem control.
    nav.world.security->granted.insert({6, 1});
    auto& made = Register("DIVERIdazu.LdgItem");
    nav.Open();
    Click(60);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(frm().SubAppObjectName, "DIVERIdazu.LdgItem");
    // The hosted control takes the list view's place, and its menu bar, not the navigator's, goes
    // to the frame.
    EXPECT_FALSE(frm().LV().Visible());
    EXPECT_EQ(nav.frame->attached.back(), made[0]->menuBar);
    ASSERT_EQ(made[0]->shows.size(), 1u);
    // The Show context carries the clicked node as CurPathKey.
    EXPECT_EQ(made[0]->shows[0].context->Item("CurPathKey").ToLong(), 60);

    Click(1);  // a list node unloads the control and gives the frame the navigator's bar
    EXPECT_EQ(frm().SubAppObject, nullptr);
    EXPECT_TRUE(frm().LV().Visible());
    EXPECT_EQ(nav.frame->attached.back(), frm().Bar());
}

// A dispatch that ends with neither the list nor a control (a function without a row, or a
// control that could not be made) left the bar of the control just unloaded in the frame.
TEST_F(NavigatorSelection, AnEmptyPaneGetsTheNavigatorsBarOnAClickAndAfterNavigation) {
    // Unlike Function, these nodes sit under node 5.
    auto systemFunction = [&](int32_t id, int32_t lookView) {
        nav.treeInfo->tree.Add(id, 5, "功能" + std::to_string(id)).FLookView = lookView;
    };
    systemFunction(60, 4);   // LdgItem, whose bar the frame shows
    systemFunction(61, 7);   // no row in the dispatch table
    systemFunction(62, 35);  // LdgTask, which is not registered and cannot be made
    nav.world.security->granted.insert({6, 1});
    auto& made = Register("DIVERIdazu.LdgItem");
    nav.Open();
    struct Case {
        const char* what;
        int32_t id;
        bool byPath;  // reached by "GotoFunction" instead of a click
    };
    const Case cases[] = {{"no row, clicked", 61, false},
                          {"not made, clicked", 62, false},
                          {"no row, gone to", 61, true},
                          {"not made, gone to", 62, true}};
    // Each case starts from a hosted control, so the frame holds that control's bar, and then
    // moves to a node that yields neither the list nor a control.
    for (const Case& c : cases) {
        Click(60);
        ASSERT_TRUE(frm().SubAppObject) << c.what;
        ASSERT_EQ(nav.frame->attached.back(), made.back()->menuBar) << c.what;

        // GotoFunction takes the id as a number here; the notification test further down passes
        // strings.
        if (c.byPath) frm().NotifyMessage("GotoFunction", {runtime::Variant(c.id)});
        else Click(c.id);
        ASSERT_EQ(frm().CurPathKey, c.id) << c.what;
        EXPECT_FALSE(frm().SubAppObject) << c.what;
        EXPECT_FALSE(frm().LV().Visible()) << c.what;
        EXPECT_EQ(nav.frame->attached.back(), frm().Bar()) << c.what;
    }
}

TEST_F(NavigatorSelection, SameFunctionTwiceHostsOnceAndShowsTheNewContext) {
    Function(60, 4);
    Function(61, 4);
    nav.world.security->granted.insert({6, 1});
    auto& made = Register("DIVERIdazu.LdgItem");
    nav.Open();
    Click(60);
    Click(61);
    // A second node with the same look view reuses the hosted control: one creation and two Shows,
    // the latest with key 61.
    ASSERT_EQ(made.size(), 1u);
    ASSERT_EQ(made[0]->shows.size(), 2u);
    EXPECT_EQ(made[0]->shows[1].context->Item("CurPathKey").ToLong(), 61);
}

TEST_F(NavigatorSelection, DenialOfTheSecondRightHostsTheNoRightControl) {
    Function(60, 22);
    // Replaces the whole granted set, so only {19, 16} passes; the click asks for that pair and
    // then for right 8, which is refused.
    nav.world.security->granted = {{19, 16}};
    auto& noRight = Register("DIVERIdazu.NoRight");
    auto& convert = Register("DIVERIdazu.CurrencyConvert");
    nav.Open();
    Click(60);
    // The function's own control is never made; NoRight is hosted instead.
    EXPECT_TRUE(convert.empty());
    ASSERT_EQ(noRight.size(), 1u);
    const std::string info = noRight[0]->shows[0].context->Item("ErrInfo").ToString();
    // rfind with position 0 is a starts-with test: ErrInfo must begin with the fixed header framed
    // by CRLF pairs.
    EXPECT_EQ(info.rfind("\r\n没有权限\r\n\r\n", 0), 0u) << info;
    ASSERT_EQ(nav.world.security->calls.size(), 2u);
    EXPECT_EQ(nav.world.security->calls[0].right, 19);
    EXPECT_EQ(nav.world.security->calls[0].kind, 16);
    EXPECT_EQ(nav.world.security->calls[1].right, 8);
}

TEST_F(NavigatorSelection, RelationSchemaTwiceReloadsWithItsOwnExtraText) {
    Function(60, 55);
    Function(61, 56);
    nav.world.security->granted.insert({55, 1});
    auto& made = Register("DIVERIdazu.LdgRelationSchema");
    nav.Open();
    Click(60);
    Click(61);
    // Unlike the LdgItem reuse, two relation-schema nodes in a row create the control twice; each
    // Show carries its own ErrInfo, and LastInfo keeps the latest.
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0]->shows[0].context->Item("ErrInfo").ToString(), "2");
    EXPECT_EQ(made[1]->shows[0].context->Item("ErrInfo").ToString(), "0");
    EXPECT_EQ(frm().Model().LastInfo, "0");
}

TEST_F(NavigatorSelection, GuardedNodeWithoutSchemeRightStaysClosedToTheUser) {
    nav.Open();
    Click(5);
    // Counted after node 5 is opened, so only the refusal adds a message.
    const auto messages = nav.world.framework->messages.size();
    Click(45);
    // Node 45 is refused: the current path stays at 5, and drawing is still resumed on this early
    // exit.
    EXPECT_EQ(frm().CurPathKey, 5);
    EXPECT_EQ(nav.world.framework->messages.size(), messages + 1);
    EXPECT_EQ(nav.world.framework->messages.back(), "没有权限，不能执行该操作");
    EXPECT_FALSE(frm().Form().DrawingSuspended());
}

TEST_F(NavigatorSelection, NodeWithoutRecordOnlyTakesTheKey) {
    nav.Open();
    Click(5);
    // A tree node with no row in the tree data.
    frm().TV().Add("K.1", "K.999", "孤儿");
    Click(999);
    EXPECT_EQ(frm().CurPathKey, 999);
    // Without a record, only the key changes; the path name stays the previous node's and no error
    // is raised.
    EXPECT_EQ(frm().CurPathName, "Z/5合并报表\\系统管理");
    EXPECT_TRUE(nav.world.framework->errors.empty());
}

TEST_F(NavigatorSelection, ToolbarHandOverNeedsAnObject) {
    nav.Open();
    nav.frame->attached.clear();
    // A null frame or a null bar is ignored, and nothing is attached.
    frm().ClearToolBar(nullptr);
    frm().SetToolBar(nullptr);
    EXPECT_TRUE(nav.frame->attached.empty());
    frm().ClearToolBar(nav.frame);
    frm().SetToolBar(frm().Bar());
    EXPECT_EQ(nav.frame->attached, (std::vector<std::shared_ptr<w::IToolbar>>{frm().Bar(), frm().Bar()}));
}

TEST(NavigatorNotifications, GotoFunctionChoosesTheSchemeRebuildsAndOpensTheTarget) {
    // Scheme type 3, so the selector lists schemes 6 and 7, of which only 7 is granted.
    NavigatorWorld nav(3);
    nav.treeInfo->classes = {{6, "方案六", 3, "类型3", 1, 1}, {7, "方案七", 3, "类型3", 1, 1}};
    nav.treeInfo->grantedSchemes = {7};
    nav.treeInfo->tree.Get(45).FLookView = 4;
    nav.world.security->granted.insert({6, 1});
    auto control = std::make_shared<FakeFunctionControl>();
    nav.world.Replace("DIVERIdazu.LdgItem", [control] { return runtime::ObjectRef(control); });
    FrmCRSub& frm = nav.Open();
    // At load, the first entry, scheme 6, is chosen.
    ASSERT_EQ(frm.CboClass().ItemKey(frm.CboClass().SelectedIndex()), "K.6");
    // Path id and scheme id are passed as strings; the selector switches to 7, the tree is rebuilt
    // with FClassID 7, and then 45 is opened with FClassID 7 in the control's context.
    frm.NotifyMessage("GotoFunction", {runtime::Variant("45"), runtime::Variant("7")});
    EXPECT_EQ(frm.CboClass().ItemKey(frm.CboClass().SelectedIndex()), "K.7");
    EXPECT_EQ(nav.treeInfo->treeCalls.back().params->Item("FClassID").ToLong(), 7);
    EXPECT_EQ(frm.CurPathKey, 45);
    EXPECT_EQ(frm.SubAppObjectName, "DIVERIdazu.LdgItem");
    ASSERT_FALSE(control->shows.empty());
    EXPECT_EQ(control->shows.back().context->Item("FClassID").ToLong(), 7);
}

TEST(NavigatorNotifications, TemplateRefreshInAnyCaseReloadsTheTemplatesAndSelectsOneTwenty) {
    NavigatorWorld nav;
    FrmCRSub& frm = nav.Open();
    user::ExpandNode(frm.TV(), nav.Node(5));
    // Added to the data after loading, so only the refresh can bring it into the tree.
    nav.treeInfo->tree.Add(122, 180, "新模板").FIndex = 5;
    frm.NotifyMessage("RefreshTreeNode", {runtime::Variant("refreshtemplate")});
    EXPECT_EQ(nav.ChildKeys(180), (std::vector<std::string>{"K.120", "K.121", "K.122"}));
    EXPECT_EQ(frm.TV().SelectedNode().Key(), "K.120");
    EXPECT_EQ(frm.CurPathKey, 0);  // selected, not made current
}

}  // namespace
}  // namespace quenta::navigator
