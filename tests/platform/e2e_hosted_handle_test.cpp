// A hosted stand-in control talks back to the navigator through the handle it was given, on
// the demo database: it sends the navigator elsewhere, refreshes the templates and closes the
// window; once the window is gone the handle refuses politely.
#include <gtest/gtest.h>

#include <string>

#include "e2e_fixture.h"
#include "quenta/contracts/widgets/list_view.h"
#include "quenta/contracts/widgets/tree_view.h"

namespace e2e {
namespace {

namespace user = widgets::model::user;
using platform::controls::FunctionControl;

std::string ContextValue(const FunctionControl& control, const std::string& key) {
    if (control.Shows().empty()) return {};
    for (const auto& [k, v] : control.Shows().back().entries)
        if (k == key) return v;
    return {};
}

// The navigator opened on the demo database, its period confirmed.
class HostedHandle : public ::testing::Test {
protected:
    void SetUp() override {
        world.WhenPeriodDialog("cmdOK");
        world.console->OpenFunction(64500101);
        ASSERT_EQ(world.console->Windows().size(), 1u);
        nav = world.CarriedForm();
        ASSERT_NE(nav, nullptr);
        tree = dynamic_cast<w::ITreeView*>(nav->Control("TV"));
        ASSERT_NE(tree, nullptr);
    }

    ConsoleWorld world;
    w::IForm* nav = nullptr;
    w::ITreeView* tree = nullptr;
};

TEST_F(HostedHandle, StandInSendsTheNavigatorElsewhereRefreshesAndCloses) {

    w::TreeNode node = user::RevealPath(*tree, "Z/5合并报表\\数据查询\\股权关系查询");
    ASSERT_TRUE(node);
    user::ClickNode(*tree, node);
    auto first = std::dynamic_pointer_cast<FunctionControl>(world.controls->created.back());
    ASSERT_TRUE(first && first->Navigator());
    EXPECT_EQ(first->Navigator()->Fields().CurPathKey, 40);

    // 历史汇率 in system management: a node the tree has not loaded yet. (Without a scheme id
    // only system management is a target.)
    EXPECT_EQ(first->Send("GotoFunction", {"201"}), "");
    auto second = std::dynamic_pointer_cast<FunctionControl>(world.controls->created.back());
    ASSERT_NE(second, first);
    EXPECT_EQ(ContextValue(*second, "CurPathKey"), "201");
    EXPECT_EQ(tree->SelectedNode().Key(), "K.201");
    EXPECT_EQ(second->Navigator()->Fields().CurPathName, "Z/5合并报表\\系统管理\\基础设置\\历史汇率");

    EXPECT_EQ(second->Send("RefreshTreeNode", {"RefreshTemplate"}), "");
    EXPECT_EQ(tree->SelectedNode().Key(), "K.120");

    const auto handle = second->Navigator();
    EXPECT_EQ(second->Send("Close", {}), "");
    EXPECT_TRUE(world.console->Windows().empty());
    EXPECT_FALSE(handle->Open());
    EXPECT_NE(second->Send("RefreshTreeNode", {"All"}), "") << "a closed window must answer with an error";
}

// What a control calls on the navigator window beside the notifications, on the real console
// frame and the demo's period.
TEST_F(HostedHandle, StandInHandsToolbarsOverAndReadsTheContextThroughItsHandle) {
    user::ClickNode(*tree, user::RevealPath(*tree, "Z/5合并报表\\数据查询\\股权关系查询"));
    auto control = std::dynamic_pointer_cast<FunctionControl>(world.controls->created.back());
    ASSERT_TRUE(control && control->Navigator());
    const auto handle = control->Navigator();
    ASSERT_EQ(world.View().ShownRow(), "bandControl:mnuclose");

    // The navigator's own bar back in the frame, then the control's again.
    handle->ClearToolBar(world.console->Windows().at(0)->Frame());
    EXPECT_EQ(world.View().ShownRow(), "bandMain:mnuperiod bandMain:mnuinit bandMain:mnurefresh | bandMain:mnuclose");
    handle->SetToolBar(control->MenuBar());
    EXPECT_EQ(world.View().ShownRow(), "bandControl:mnuclose");

    // The context the navigator works with: the console's login and the period confirmed.
    ASSERT_TRUE(handle->CrWin());
    ASSERT_TRUE(handle->CrWin()->LoginInfo());
    EXPECT_EQ(handle->CrWin()->LoginInfo()->PropsString(), world.props);
    ASSERT_TRUE(handle->CurCycle());
    EXPECT_EQ(handle->CurCycle()->CycleID(), world.Setting("CycleID").ToLong());

    // The rate systems' columns in the list.
    handle->InitLVHeader(1);
    auto* list = dynamic_cast<w::IListView*>(nav->Control("LV"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->ColumnCount(), 5);
    EXPECT_EQ(list->ColumnKey(4), "FOperator");
}

}  // namespace
}  // namespace e2e
