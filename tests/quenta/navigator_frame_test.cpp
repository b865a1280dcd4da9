// The window frame: load, activation and closing, layout, splitter and the title buttons.
#include <gtest/gtest.h>

#include "navigator_fixture.h"
#include "quenta/navigator/window/navigator_window_factory.h"
#include "widgets/model/user.h"

namespace quenta::navigator {
namespace {

namespace user = widgets::model::user;
using testing::FakeFunctionControl;
using testing::NavigatorWorld;

// kW and kH are the width and height the layout and splitter expectations below are computed from;
// LayoutFollowsTheWindowSize resizes the container to show that the panes follow it.
constexpr double kW = 12000, kH = 9000;  // the console container of NavigatorWorld
constexpr const char* kControl = "DIVERIdazu.LdgItem";

// Shortens the geometry checks so whole rectangles can be compared in one expectation.
w::Rect Geo(const w::IControl& c) { return c.Geometry(); }

// Each test gets a fresh NavigatorWorld, so the frame's attached bars, icons, errors and the
// function log start empty for every case.
class NavigatorFrame : public ::testing::Test {
protected:
    // Registers a function control and hosts it as the dispatch would.
    std::shared_ptr<FakeFunctionControl> Host(FrmCRSub& frm) {
        auto control = std::make_shared<FakeFunctionControl>();
        // Replacing the factory for kControl makes the frame create exactly this instance, so the
        // test can inspect the messages and flags of the control the frame really hosts.
        nav.world.Replace(kControl, [control] { return runtime::ObjectRef(control); });
        // The load is expected to succeed; a failure is recorded as a test failure here instead of
        // letting later steps run against a missing control.
        EXPECT_TRUE(frm.LoadSubControl(kControl, ""));
        return control;
    }
    NavigatorWorld nav;
};

// Embedded mode: the form gets the console container as its parent, takes its width, loses its
// border and hands its own bar to the frame. Exactly one log call is written, with code "CR00001"
// and kind 1, and the self-test timer stays off.
TEST_F(NavigatorFrame, EmbeddedLoadBecomesABorderlessChildAndHandsTheBarToTheFrame) {
    FrmCRSub& frm = nav.Open();
    EXPECT_TRUE(frm.Form().KeyPreview());
    EXPECT_EQ(frm.Form().ParentWindow(), nav.container);
    EXPECT_EQ(frm.Form().GetBorderStyle(), w::BorderStyle::None);
    EXPECT_EQ(frm.Form().Width(), kW);
    ASSERT_FALSE(nav.frame->attached.empty());
    EXPECT_EQ(nav.frame->attached.back(), frm.Bar());
    ASSERT_EQ(nav.world.functionLog->calls.size(), 1u);
    EXPECT_EQ(nav.world.functionLog->calls[0].code, "CR00001");
    EXPECT_EQ(nav.world.functionLog->calls[0].kind, 1);
    EXPECT_TRUE(nav.Node(1));  // the selector was filled and the tree built
    EXPECT_TRUE(frm.TreePaneVisible());
    EXPECT_FALSE(frm.TimTest().Enabled());
    EXPECT_TRUE(nav.world.framework->errors.empty());
}

// The factory registered by RegisterNavigatorWindow must produce a CRSubWindow; the properties are
// set before Handle(), because asking for the handle is what loads the window with them.
TEST_F(NavigatorFrame, ConsoleEntryMakesAndEmbedsTheWindowThroughTheFactory) {
    RegisterNavigatorWindow();
    auto window = State().navigatorFactory();
    auto* crsub = dynamic_cast<CRSubWindow*>(window.get());
    ASSERT_NE(crsub, nullptr);
    window->SystemName("合并报表系统");
    window->m_lParentHWND(nav.container);
    window->ThisForm(nav.frame);
    const w::WindowHandle handle = window->Handle();  // loads the window
    EXPECT_NE(handle, 0);
    window->Show();
    FrmCRSub& frm = *crsub->Window();
    EXPECT_EQ(frm.SystemName, "合并报表系统");
    EXPECT_EQ(frm.Form().ParentWindow(), nav.container);
    EXPECT_EQ(nav.frame->attached.back(), frm.Bar());
    window->Unload();
    EXPECT_FALSE(frm.Form().Loaded());
    EXPECT_EQ(frm.ThisForm, nullptr);
}

// Without a parent the form stays top level and no bar reaches the frame, while the log entry and
// the self-test timer still come up.
TEST_F(NavigatorFrame, StandaloneLoadStaysTopLevelAndSkipsTheHandOver) {
    FrmCRSub& frm = nav.Open(true);
    EXPECT_EQ(frm.Form().ParentWindow(), 0);
    EXPECT_TRUE(nav.frame->attached.empty());
    EXPECT_TRUE(nav.world.framework->errors.empty());
    ASSERT_EQ(nav.world.functionLog->calls.size(), 1u);  // the log entry is still written
    EXPECT_TRUE(frm.TimTest().Enabled());                // the self-test starts on the next tick
}

// Two three-level branches under node 180 give the walk something to descend; finding 1311 and
// 1411 afterwards shows it opened both branches down to the third level before hiding the window.
TEST_F(NavigatorFrame, StandaloneModalRunsTheSelfTestWalkAndEndsHidden) {
    auto& t = nav.treeInfo->tree;
    t.Add(1300, 180, "walk-a");
    t.Add(1310, 1300, "walk-a1");
    t.Add(1311, 1310, "walk-a11");
    t.Add(1400, 180, "walk-b");
    t.Add(1410, 1400, "walk-b1");
    t.Add(1411, 1410, "walk-b11");
    State().standaloneMode = true;
    nav.frm = FrmCRSub::Create(nav.world.toolkit);
    nav.frm->Form().ShowModal();  // returns once the walk hid the window
    EXPECT_FALSE(nav.frm->Form().Visible());
    EXPECT_TRUE(nav.Node(1311));
    EXPECT_TRUE(nav.Node(1411));
    EXPECT_FALSE(nav.frm->TimTest().Enabled());
}

// An unknown container makes the load fail part way: the form counts as loaded, but the error is
// reported once and nothing after it runs, so there is no log call, no tree and no bar hand-over.
TEST_F(NavigatorFrame, LoadFailureIsReportedOnceAndEndsTheSequence) {
    nav.container = 0x7777;  // a window the toolkit does not know
    FrmCRSub& frm = nav.Open();
    EXPECT_TRUE(frm.Form().Loaded());
    ASSERT_EQ(nav.world.framework->errors.size(), 1u);
    EXPECT_TRUE(nav.world.functionLog->calls.empty());
    EXPECT_FALSE(nav.Node(1));
    EXPECT_TRUE(nav.frame->attached.empty());
}

TEST_F(NavigatorFrame, EmbeddedActivationWithoutHostedControlDoesNothing) {
    FrmCRSub& frm = nav.Open();
    // The list is moved to a marker rectangle; if activation had laid anything out, the list would
    // no longer be at it.
    frm.LV().Move(1, 1, 1, 1);
    frm.Form_Activate();
    EXPECT_EQ(Geo(frm.LV()), (w::Rect{1, 1, 1, 1}));
}

TEST_F(NavigatorFrame, HostedControlHearsFirstShowOnceThenActivateOnEveryActivation) {
    FrmCRSub& frm = nav.Open();
    auto control = Host(frm);
    EXPECT_TRUE(frm.Model().FirstShowPending);
    // The container is hidden first so the test can show that activation makes it visible again
    // and places it on the list's rectangle.
    frm.HostedContainer()->SetVisible(false);
    frm.Form_Activate();
    frm.Form_Activate();
    EXPECT_EQ(control->messages, (std::vector<std::string>{"FirstShow", "Activate", "Activate"}));
    EXPECT_FALSE(frm.Model().FirstShowPending);
    EXPECT_TRUE(frm.HostedContainer()->Visible());
    EXPECT_EQ(Geo(*frm.HostedContainer()), Geo(frm.LV()));
}

// When minimized, the pending FirstShow is still delivered, but Activate and the layout are
// skipped.
TEST_F(NavigatorFrame, MinimizedActivationStillSendsFirstShowButNothingElse) {
    FrmCRSub& frm = nav.Open();
    auto control = Host(frm);
    frm.Form().SetWindowState(w::WindowState::Minimized);
    frm.Form_Activate();
    EXPECT_EQ(control->messages, (std::vector<std::string>{"FirstShow"}));
}

TEST_F(NavigatorFrame, DeactivationAndFailingMessagesAreTolerated) {
    FrmCRSub& frm = nav.Open();
    auto control = Host(frm);
    // With failMessages set, every message still reaches the control and none of the failures
    // reaches the framework's error list.
    control->failMessages = true;
    frm.Form_Activate();
    frm.Form_Deactivate();
    EXPECT_EQ(control->messages, (std::vector<std::string>{"FirstShow", "Activate", "Deactivate"}));
    EXPECT_TRUE(nav.world.framework->errors.empty());
}

// Setting cancelClose makes the control answer QueryUnload(0,0) with a veto, so the close returns
// false and the form and its hosted control stay.
TEST_F(NavigatorFrame, HostedControlCanVetoTheClosing) {
    FrmCRSub& frm = nav.Open();
    auto control = Host(frm);
    control->cancelClose = true;
    EXPECT_FALSE(user::CloseWindow(frm.Form()));
    EXPECT_TRUE(frm.Form().Loaded());
    EXPECT_EQ(control->messages.back(), "QueryUnload(0,0)");
    EXPECT_EQ(frm.SubAppObjectName, kControl);
}

TEST_F(NavigatorFrame, UnloadDetachesTheBarAndIconRemovesTheControlAndLogs) {
    FrmCRSub& frm = nav.Open();
    auto control = Host(frm);
    ASSERT_TRUE(frm.Form().Unload());
    // Unloading asks the control twice, first QueryUnload(0,1) and then a plain QueryUnload. It
    // then attaches a null bar and a null icon to the frame, clears the hosted state and writes a
    // second log call with code "CR00002" and kind 3.
    EXPECT_EQ(control->messages, (std::vector<std::string>{"QueryUnload(0,1)", "QueryUnload"}));
    EXPECT_EQ(nav.frame->attached.back(), nullptr);
    ASSERT_EQ(nav.frame->icons.size(), 1u);
    EXPECT_EQ(nav.frame->icons[0], nullptr);
    EXPECT_EQ(frm.ThisForm, nullptr);
    EXPECT_EQ(frm.SubAppObject, nullptr);
    EXPECT_EQ(frm.HostedContainer(), nullptr);
    EXPECT_TRUE(frm.SubAppObjectName.empty());
    ASSERT_EQ(nav.world.functionLog->calls.size(), 2u);
    EXPECT_EQ(nav.world.functionLog->calls[1].code, "CR00002");
    EXPECT_EQ(nav.world.functionLog->calls[1].kind, 3);
}

TEST_F(NavigatorFrame, LayoutFollowsTheWindowSize) {
    FrmCRSub& frm = nav.Open();
    // From the right edge: the hide button sits at 12000 - 1200 = 10800, and the refresh button
    // sits 120 further left at 12000 - 2520 = 9480.
    EXPECT_EQ(Geo(frm.CmdHide()), (w::Rect{kW - 1200, 8, 1200, 315}));
    EXPECT_EQ(Geo(frm.CmdRefresh()), (w::Rect{kW - 1200 - 1200 - 120, 8, 1200, 315}));
    const double titleWidth = frm.Lb().Width() + 120;
    EXPECT_EQ(Geo(frm.PicTitle()), (w::Rect{0, 0, titleWidth, 330}));
    // The selector starts where the title ends and stops at the refresh button: its width is 9480
    // minus the title width.
    EXPECT_EQ(Geo(frm.CboClass()), (w::Rect{titleWidth, 8, kW - 2520 - titleWidth, 360}));
    EXPECT_EQ(Geo(frm.PicLeftTitle()), (w::Rect{0, 350, 3000, 285}));
    // The panes begin at 675 and leave 1350 of height in total, so 9000 gives 7650. The tree is
    // 3000 wide, the splitter handle takes 45 and the list starts at 3045.
    EXPECT_EQ(Geo(frm.TV()), (w::Rect{0, 675, 3000, kH - 1350}));
    EXPECT_EQ(Geo(frm.SbImg()), (w::Rect{3000, 675, 45, kH - 1350}));
    EXPECT_EQ(Geo(frm.PicRightTitle()), (w::Rect{3045, 345, kW - 3045, 285}));
    EXPECT_EQ(Geo(frm.LV()), (w::Rect{3045, 675, kW - 3045, kH - 1350}));
    EXPECT_EQ(frm.ContentArea(), Geo(frm.LV()));

    // After the resize only the width and height follow the container; the left edges and the 675
    // top stay fixed.
    nav.world.toolkit->ResizeForeignWindow(nav.container, 9000, 6000);
    EXPECT_EQ(Geo(frm.TV()), (w::Rect{0, 675, 3000, 6000 - 1350}));
    EXPECT_EQ(Geo(frm.LV()), (w::Rect{3045, 675, 9000 - 3045, 6000 - 1350}));
}

TEST_F(NavigatorFrame, MoveIfChangedMovesToTheRequestedRectangleAndIgnoresAMissingControl) {
    FrmCRSub& frm = nav.Open();
    FrmCRSub::MoveIfChanged(nullptr, 1, 2, 3, 4);
    FrmCRSub::MoveIfChanged(&frm.LV(), 10, 20, 30, 40);
    EXPECT_EQ(Geo(frm.LV()), (w::Rect{10, 20, 30, 40}));
}

struct DragCase {
    double windowWidth;
    double x;          // pointer position relative to the handle at 3000
    double expected;   // the indicator's left edge
};

class NavigatorSplitter : public NavigatorFrame, public ::testing::WithParamInterface<DragCase> {};

// The indicator's left edge is 3000 plus the pointer offset, kept at 1680 or more and at most the
// window width minus 1680.
TEST_P(NavigatorSplitter, DragMovesTheIndicatorWithinLimitsAndThePanesOnRelease) {
    const DragCase& c = GetParam();
    FrmCRSub& frm = nav.Open();
    nav.world.toolkit->ResizeForeignWindow(nav.container, c.windowWidth, kH);
    const w::Rect treeBefore = Geo(frm.TV());
    // Pressing shows the indicator and starts the drag; the press position itself is not used for
    // the position.
    user::MouseDown(frm.SbImg(), w::button::kLeft, 0, 10, 10);
    EXPECT_TRUE(frm.SbPic().Visible());
    EXPECT_TRUE(frm.SplitterDragging());
    user::MouseMove(frm.SbImg(), w::button::kLeft, 0, c.x, 10);
    EXPECT_EQ(frm.SbPic().Left(), c.expected);
    EXPECT_EQ(Geo(frm.TV()), treeBefore);  // only the indicator moves while dragging
    user::MouseUp(frm.SbImg(), w::button::kLeft, 0, c.x, 10);
    EXPECT_FALSE(frm.SbPic().Visible());
    EXPECT_FALSE(frm.SplitterDragging());
    // On release, the tree width, the handle and the content area all move to the indicator's
    // position, and the list fills the rest of the window.
    EXPECT_EQ(frm.TV().Width(), c.expected);
    EXPECT_EQ(frm.SbImg().Left(), c.expected);
    EXPECT_EQ(frm.ContentArea().left, c.expected + 45);
    EXPECT_EQ(frm.LV().Left(), c.expected + 45);
    EXPECT_EQ(frm.LV().Width(), c.windowWidth - c.expected - 45);
}

// In the first case 3000 + 500 gives 3500. With width 12000, offset 20000 is clamped to the upper
// limit of 12000 - 1680 = 10320. In a 3000-wide window the two limits cross: an offset of -2500
// gives 500, which is lifted to 1680. An offset of -1000 gives 2000, which is cut to 3000 - 1680 =
// 1320. So the lower limit is checked first.
INSTANTIATE_TEST_SUITE_P(Positions, NavigatorSplitter,
                         ::testing::Values(DragCase{kW, 500, 3500}, DragCase{kW, -2000, 1680},
                                           DragCase{kW, 20000, kW - 1680}, DragCase{kW, -1320, 1680},
                                           DragCase{3000, -2500, 1680}, DragCase{3000, -1000, 1320}));

// With no button held (0), moving over the handle leaves the indicator at its start position of
// 3000.
TEST_F(NavigatorFrame, MouseMoveWithoutPressMovesNothing) {
    FrmCRSub& frm = nav.Open();
    user::MouseMove(frm.SbImg(), 0, 0, 800, 10);
    EXPECT_EQ(frm.SbPic().Left(), 3000);
}

TEST_F(NavigatorFrame, HideButtonTogglesThePaneAndKeepsTheSplitterPosition) {
    FrmCRSub& frm = nav.Open();
    // Dragging 1000 to the right moves the splitter to 4000, and the pane is shown again at that
    // position.
    user::MouseDown(frm.SbImg(), w::button::kLeft, 0, 0, 0);
    user::MouseMove(frm.SbImg(), w::button::kLeft, 0, 1000, 0);
    user::MouseUp(frm.SbImg(), w::button::kLeft, 0, 1000, 0);

    user::Click(frm.CmdHide());
    EXPECT_FALSE(frm.TV().Visible());
    EXPECT_FALSE(frm.SslbLeftCaption().Visible());
    EXPECT_FALSE(frm.TreePaneVisible());
    EXPECT_EQ(frm.CmdHide().Caption(), "显示(&S)");
    EXPECT_EQ(Geo(frm.PicRightTitle()), (w::Rect{0, 345, kW, 285}));
    EXPECT_EQ(Geo(frm.LV()), (w::Rect{0, 675, kW, kH - 1350}));

    user::Click(frm.CmdHide());
    EXPECT_TRUE(frm.TV().Visible());
    EXPECT_EQ(frm.CmdHide().Caption(), "隐藏(&H)");
    // Showing the pane again restores the dragged 4000 width instead of the 3000 default, and the
    // list follows at 4045.
    EXPECT_EQ(Geo(frm.TV()), (w::Rect{0, 675, 4000, kH - 1350}));
    EXPECT_EQ(frm.LV().Left(), 4045);
}

// The button keeps its own shown or hidden state instead of reading the pane's visibility, so
// after an outside hide its first click still hides and switches to the show caption.
TEST_F(NavigatorFrame, HideButtonKeepsItsOwnIndicatorWhenThePaneWasHiddenElsewhere) {
    FrmCRSub& frm = nav.Open();
    // What the console's folder tool does: hides the pane and leaves the button alone.
    frm.TV().SetVisible(false);
    frm.SetTreePaneVisible(false);
    frm.ArrangeControls();
    user::Click(frm.CmdHide());
    EXPECT_FALSE(frm.TV().Visible());
    EXPECT_EQ(frm.CmdHide().Caption(), "显示(&S)");
}

TEST_F(NavigatorFrame, RefreshButtonRereadsTheCurrentBranchAndRelistsIt) {
    FrmCRSub& frm = nav.Open();
    user::ClickNode(frm.TV(), nav.Node(180));
    ASSERT_EQ(nav.SortedListKeys(), (std::vector<std::string>{"K.120", "K.121"}));
    // The new template is added to the source only, so it appears in the list only if refresh
    // reads the branch again.
    nav.treeInfo->tree.Add(122, 180, "新模板").FIndex = 3;
    user::Click(frm.CmdRefresh());
    EXPECT_EQ(nav.SortedListKeys(), (std::vector<std::string>{"K.120", "K.121", "K.122"}));
    const auto& call = nav.treeInfo->treeCalls.back();
    // The re-read filters on the full path of the current node 180 with a trailing wildcard, and
    // it passes no Day parameter.
    EXPECT_EQ(call.params->Item("Filter").ToString(), "FFullPath Like 'Z/5合并报表\\系统管理\\报表模板\\%'");
    EXPECT_FALSE(call.params->Exists("Day"));

    // When the tree list read fails during a refresh, exactly one error is reported to the
    // framework.
    nav.treeInfo->failTreeList = true;
    user::Click(frm.CmdRefresh());
    EXPECT_EQ(nav.world.framework->errors.size(), 1u);
}

}  // namespace
}  // namespace quenta::navigator
