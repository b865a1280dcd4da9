/*
 * Tests how the navigator window hosts a function control directly through LoadSubControl and
 * UnloadSubControl, and what happens meanwhile. Loading creates the control by ProgID, gives it
 * the window's navigator handle, shows it with a context, then places its container over the list
 * area. While this happens the toolkit runs pending events in passes, and Post(fn, n) puts fn into
 * pass n. The handle serves the control until the window unloads, and after that every member
 * throws kObjectRequired. Window activation and closing reach the hosted control as messages whose
 * failures are swallowed, and the reentrancy cases check that clicks or refreshes during hosting
 * leave one consistent pane.
 */
#include <gtest/gtest.h>

#include "navigator_parts_fixture.h"
#include "quenta/contracts/prog_ids.h"
#include "quenta/navigator/parts/notifications.h"
#include "widgets/model/toolkit.h"
#include "widgets/model/user.h"

namespace quenta::testing {
namespace {

namespace p = contracts::progid;
namespace w = contracts::widgets;

class HostingTest : public NavigatorPartsTest {
protected:
    // Node A is made both the tree's selection and the current node, so loads have a path key,
    // name and caption to use.
    void SetUp() override {
        NavigatorPartsTest::SetUp();
        for (auto id : {p::kLdgItem, p::kCurrencyConvert, p::kLdgTask}) Provide(std::string(id));
        Open();
        nav.Tree().SetSelectedNode(nav.Node(kNodeItemA));
        Frm().Selection().SelectNode(nav.Node(kNodeItemA), false);
    }
};

// An empty ProgID returns true and only hides the list; its text is not kept as LastInfo and no
// FirstShow is pending.
TEST_F(HostingTest, EmptyProgIdOnlyHidesTheList) {
    EXPECT_TRUE(Frm().LoadSubControl("", "info"));
    EXPECT_FALSE(Frm().LV().Visible());
    EXPECT_FALSE(Frm().SubAppObject);
    EXPECT_EQ(HostContainers(), 0);
    EXPECT_EQ(Frm().Model().LastInfo, "");
    EXPECT_FALSE(Frm().Model().FirstShowPending);
}

TEST_F(HostingTest, HostsShowsAndLaysOutTheControl) {
    ASSERT_TRUE(Frm().LoadSubControl(std::string(p::kLdgItem), ""));

    auto control = Hosted();
    ASSERT_EQ(control, Made(std::string(p::kLdgItem)).at(0));
    EXPECT_EQ(Frm().SubAppObjectName, p::kLdgItem);
    // FirstShowPending makes the window send "FirstShow" to the control at its next activation.
    EXPECT_TRUE(Frm().Model().FirstShowPending);
    EXPECT_EQ(control->shows.size(), 1u);
    // An empty extra text leaves ErrInfo out of the context entirely.
    EXPECT_FALSE(control->shows[0].context->Exists("ErrInfo"));
    w::IControl* container = Frm().HostedContainer();
    ASSERT_TRUE(container);
    EXPECT_TRUE(container->Visible());
    // The layout puts it where the list is.
    EXPECT_EQ(container->Geometry(), Frm().ContentArea());
    EXPECT_EQ(nav.frame->captions.back(), "Z/5合并报表\\系统管理\\项目甲");
}

TEST_F(HostingTest, ControlIsShownAndEnlargedBeforeTheLayout) {
    w::Rect seen;
    bool visible = false;
    // The second pass of events runs between the enlargement and the layout.
    nav.world.toolkit->Post(
        [&] {
            seen = Frm().HostedContainer()->Geometry();
            visible = Frm().HostedContainer()->Visible();
        },
        2);
    ASSERT_TRUE(Frm().LoadSubControl(std::string(p::kLdgItem), ""));
    EXPECT_TRUE(visible);
    EXPECT_EQ(seen.height, 1000);  // a new container has no height of its own
}

TEST_F(HostingTest, HostedControlTalksBackThroughItsHandleUntilTheWindowCloses) {
    ASSERT_TRUE(Frm().LoadSubControl(std::string(p::kLdgItem), ""));
    const auto first = Hosted();
    ASSERT_TRUE(first->navigator);
    // showsWhenAttached records the number of Shows at the moment the handle was attached, so 0
    // proves the handle came first.
    EXPECT_EQ(first->showsWhenAttached, 0u) << "the handle must come before the first Show";
    const auto handle = first->navigator;
    EXPECT_TRUE(handle->Open());
    EXPECT_EQ(handle->Fields().CurPathKey, kNodeItemA);
    EXPECT_EQ(handle->Fields().CurPathName, Frm().CurPathName);
    EXPECT_EQ(handle->Fields().SubAppObjectName, p::kLdgItem);

    // The control asks for another function: the navigator moves there and hosts it.
    handle->NotifyMessage("GotoFunction", {runtime::Variant(kNodeItemB)});
    EXPECT_EQ(Frm().CurPathKey, kNodeItemB);
    ASSERT_TRUE(Hosted());
    EXPECT_NE(Hosted(), first);
    EXPECT_EQ(Hosted()->navigator, handle) << "one handle per window";
    handle->UnloadSubControl();
    EXPECT_FALSE(Frm().SubAppObject);

    // After the window closed, the kept handle answers with an error, not a crash.
    ASSERT_TRUE(Frm().Form().Unload());
    EXPECT_FALSE(handle->Open());
    const std::function<void()> calls[] = {
        [&] { handle->Fields(); },
        [&] { handle->NotifyMessage("RefreshTreeNode", {runtime::Variant("x")}); },
        [&] { handle->LoadSubControl(std::string(p::kLdgItem), ""); },
        [&] { handle->UnloadSubControl(); },
        [&] { handle->RefreshNode({runtime::Variant(5)}); },
        [&] { handle->LoadDefineRpt(std::string(p::kLdgItem), "x", true, 0, "", "", false); },
        [&] { handle->SetToolBar(Frm().Bar()); },
        [&] { handle->ClearToolBar(nav.frame); },
        [&] { handle->InitCboClass(); },
        [&] { handle->InitLVHeader(1); },
        [&] { handle->CrWin(); },
        [&] { handle->CurCycle(); },
        [&] {
            bool use = false;
            handle->ThisForm_ToolBarClick(Frm().Bar()->CreateTool("mnulvbig"), use);
        },
        [&] { handle->ThisForm_MenuBandOpen(Frm().Bar()->Band("bandMain")); },
    };
    for (const auto& call : calls) {
        try {
            call();
            // Reached only if the call returned normally instead of throwing.
            ADD_FAILURE() << "a call through the handle of a closed window went through";
        } catch (const runtime::Error& e) {
            EXPECT_EQ(e.Number(), runtime::err::kObjectRequired);
        }
    }
    // Even with the window object released, the handle still reports closed and throws instead of
    // touching freed state.
    nav.frm.reset();
    EXPECT_FALSE(handle->Open());
    EXPECT_THROW(handle->Fields(), runtime::Error);
}

// Controls call these on the navigator window too; the handle offered only some of them.
TEST_F(HostingTest, TheHandleOffersEveryMemberPublishedForHostedControls) {
    ASSERT_TRUE(Frm().LoadSubControl(std::string(p::kLdgItem), ""));
    const auto handle = Hosted()->navigator;
    ASSERT_TRUE(handle);

    // The toolbar comes from a separate headless toolkit; SetToolBar attaches it to the frame and
    // ClearToolBar puts the window's own bar back.
    auto own = std::make_shared<widgets::model::HeadlessToolkit>()->CreateToolbar();
    handle->SetToolBar(own);
    EXPECT_EQ(nav.frame->attached.back(), own);
    handle->ClearToolBar(nav.frame);
    EXPECT_EQ(nav.frame->attached.back(), Frm().Bar());

    handle->InitLVHeader(1);
    // InitLVHeader(1) lays out five report columns, with the base currency name third.
    ASSERT_EQ(Frm().LV().ColumnCount(), 5);
    EXPECT_EQ(Frm().LV().ColumnKey(2), "FBaseCurrencyName");

    ASSERT_TRUE(handle->CrWin());
    EXPECT_EQ(handle->CrWin(), Frm().CrWin());
    ASSERT_TRUE(handle->CurCycle());
    EXPECT_EQ(handle->CurCycle(), Frm().CurCycle());

    // Console tools and menus routed as the console frame routes them.
    Frm().LV().SetView(w::ListViewMode::Report);
    bool use = false;
    // The "mnulvbig" tool switches the list from report view to large icons.
    handle->ThisForm_ToolBarClick(Frm().Bar()->CreateTool("mnulvbig"), use);
    EXPECT_EQ(Frm().LV().View(), w::ListViewMode::LargeIcons);
    auto bandMain = Frm().Bar()->Band("bandMain");
    bandMain->Tool("mnulvnew")->SetVisible(true);
    // Opening the main band hides the "mnulvnew" item even though it was made visible just before.
    handle->ThisForm_MenuBandOpen(bandMain);
    EXPECT_FALSE(bandMain->Tool("mnulvnew")->Visible());

    // Last: it refills the selector and rebuilds the tree.
    const auto classLists = nav.treeInfo->classListCalls.size();
    const auto treeLists = nav.treeInfo->treeCalls.size();
    handle->InitCboClass();
    // Growth in the recorded call counts shows both the class list and the tree were fetched
    // again.
    EXPECT_GT(nav.treeInfo->classListCalls.size(), classLists);
    EXPECT_GT(nav.treeInfo->treeCalls.size(), treeLists);
}

// A later load with empty text drops ErrInfo from the context but leaves LastInfo at the earlier
// "first".
TEST_F(HostingTest, LastInfoKeepsTheLastNonEmptyText) {
    ASSERT_TRUE(Frm().LoadSubControl(std::string(p::kLdgItem), "first"));
    EXPECT_EQ(Hosted()->shows[0].context->Item("ErrInfo").ToString(), "first");
    Frm().UnloadSubControl();
    ASSERT_TRUE(Frm().LoadSubControl(std::string(p::kLdgItem), ""));
    EXPECT_FALSE(Hosted()->shows[0].context->Exists("ErrInfo"));
    EXPECT_EQ(Frm().Model().LastInfo, "first");
}

TEST_F(HostingTest, UnknownProgIdIsReportedAndHostsNothing) {
    // Creation fails with kCannotCreateObject, reported once with no extra arguments; the list
    // stays hidden and nothing is hosted.
    EXPECT_FALSE(Frm().LoadSubControl("DIVERIdazu.Missing", ""));
    ASSERT_EQ(nav.world.framework->errors.size(), 1u);
    EXPECT_EQ(nav.world.framework->errors[0].Number(), runtime::err::kCannotCreateObject);
    EXPECT_EQ(nav.world.framework->reportArgCounts[0], 0u);
    EXPECT_FALSE(Frm().SubAppObject);
    EXPECT_EQ(HostContainers(), 0);
    EXPECT_FALSE(Frm().LV().Visible());
}

// While one control is hosted a second load fails with one reported error, and the first control
// and its container stay.
TEST_F(HostingTest, SecondControlCannotTakeTheNameOfTheFirst) {
    ASSERT_TRUE(Frm().LoadSubControl(std::string(p::kLdgItem), ""));
    auto first = Hosted();
    EXPECT_FALSE(Frm().LoadSubControl(std::string(p::kLdgTask), ""));
    EXPECT_EQ(nav.world.framework->errors.size(), 1u);
    EXPECT_EQ(Hosted(), first);
    EXPECT_EQ(HostContainers(), 1);
    EXPECT_EQ(Frm().SubAppObjectName, p::kLdgTask);  // written before the creation failed
}

TEST_F(HostingTest, FailingShowIsReportedAndTheControlStays) {
    onCreate = [](FakeFunctionControl& c) {
        // Show throwing from the control is reported with its own description; LoadSubControl
        // returns false but the window still holds the control.
        c.onShow = [] { throw runtime::Error(7, "out of memory", "LdgItem"); };
    };
    EXPECT_FALSE(Frm().LoadSubControl(std::string(p::kLdgItem), ""));
    ASSERT_EQ(nav.world.framework->errors.size(), 1u);
    EXPECT_EQ(nav.world.framework->errors[0].Description(), "out of memory");
    EXPECT_TRUE(Frm().SubAppObject);
    EXPECT_FALSE(Frm().LV().Visible());
}

TEST_F(HostingTest, UnloadTellsQueryUnloadRemovesTheControlAndShowsTheList) {
    ASSERT_TRUE(Frm().LoadSubControl(std::string(p::kLdgItem), ""));
    auto control = Hosted();
    // failMessages makes the control's message handling fail; the unload still completes and
    // leaves no pending runtime error behind.
    control->failMessages = true;  // the answer, and any failure, do not matter
    Frm().UnloadSubControl();

    EXPECT_EQ(control->messages, std::vector<std::string>{"QueryUnload"});
    EXPECT_FALSE(Frm().SubAppObject);
    EXPECT_EQ(HostContainers(), 0);
    EXPECT_TRUE(Frm().LV().Visible());
    EXPECT_EQ(Frm().SubAppObjectName, p::kLdgItem);
    EXPECT_FALSE(runtime::PendingError().has_value());
}

// With nothing hosted, unloading leaves even the hidden list as it was.
TEST_F(HostingTest, UnloadWithoutAControlChangesNothing) {
    Frm().LV().SetVisible(false);
    Frm().UnloadSubControl();
    EXPECT_FALSE(Frm().SubAppObject);
    EXPECT_FALSE(Frm().LV().Visible());
}

TEST_F(HostingTest, MessagesReachOnlyAHostedControlAndFailuresStayThere) {
    // cancel and mode pass by reference; before anything is hosted both calls return without
    // touching them.
    int16_t cancel = 0, mode = 1;
    Frm().Pane().NotifyHosted("Activate");  // nothing hosted: nothing happens
    Frm().Pane().QueryUnloadHosted(cancel, mode);
    EXPECT_EQ(cancel, 0);

    ASSERT_TRUE(Frm().LoadSubControl(std::string(p::kLdgItem), ""));
    auto control = Hosted();
    control->cancelClose = true;
    Frm().Pane().QueryUnloadHosted(cancel, mode);
    // cancelClose makes the control set cancel to 1; its recorded message carries the arguments,
    // "QueryUnload(0,1)".
    EXPECT_EQ(cancel, 1);
    control->failMessages = true;
    // With failing message handling, each notification is still recorded and no failure escapes
    // NotifyHosted.
    for (const char* m : {"FirstShow", "Activate", "Deactivate", "KeyDown"}) Frm().Pane().NotifyHosted(m);
    EXPECT_EQ(control->messages,
              (std::vector<std::string>{"QueryUnload(0,1)", "FirstShow", "Activate", "Deactivate", "KeyDown"}));
}

TEST_F(HostingTest, HostedControlHearsTheWindowsActivationAndClosing) {
    ASSERT_TRUE(Frm().LoadSubControl(std::string(p::kLdgItem), ""));
    auto control = Hosted();
    auto& form = Frm().Form();
    auto other = nav.world.toolkit->CreateForm("frmOther");
    other->Show();  // the navigator loses activation
    // Showing the other form deactivated the navigator first; this first activation then sends
    // FirstShow before Activate.
    widgets::model::user::Activate(form);
    widgets::model::user::Activate(*other);
    widgets::model::user::Activate(form);
    control->cancelClose = true;
    // The close box asks QueryUnload(0,0) and the control's cancel keeps the window open; the
    // second close asks again, then the unload sends plain QueryUnload.
    EXPECT_FALSE(widgets::model::user::CloseWindow(form));
    control->cancelClose = false;
    EXPECT_TRUE(widgets::model::user::CloseWindow(form));

    // "FirstShow" once, before the first "Activate"; the close box asks, then the unload removes.
    EXPECT_EQ(control->messages, (std::vector<std::string>{"Deactivate", "FirstShow", "Activate", "Deactivate", "Activate",
                                                           "QueryUnload(0,0)", "QueryUnload(0,0)", "QueryUnload"}));
    EXPECT_FALSE(Frm().SubAppObject);
}

// Hosting lets pending events run; what arrives meanwhile must leave one consistent pane.
class HostingReentrancyTest : public HostingTest {};

TEST_F(HostingReentrancyTest, SecondClickDuringHostingEndsWithTheSecondFunction) {
    // The click on another function's node arrives during the first pass of events.
    nav.world.toolkit->Post([&] { OpenNode(kNodeTask); }, 1);
    OpenNode(kNodeItemA);

    auto& first = Made(std::string(p::kLdgItem));
    auto& second = Made(std::string(p::kLdgTask));
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    // The end state belongs to the second click: the first control was unloaded, the task control
    // is hosted in one visible container, and no error was reported.
    EXPECT_EQ(first[0]->messages, std::vector<std::string>{"QueryUnload"});
    EXPECT_EQ(Hosted(), second[0]);
    EXPECT_EQ(Frm().SubAppObjectName, p::kLdgTask);
    EXPECT_EQ(Frm().Model().CurLookView, 35);
    EXPECT_EQ(HostContainers(), 1);
    EXPECT_TRUE(Frm().HostedContainer()->Visible());
    EXPECT_FALSE(Frm().LV().Visible());
    EXPECT_FALSE(Frm().Form().DrawingSuspended());
    EXPECT_TRUE(nav.world.framework->errors.empty());
}

TEST_F(HostingReentrancyTest, ClickOnAListNodeDuringHostingEndsWithTheList) {
    // The list-node click arrives in pass 2, so the pane must end showing the list with no
    // container.
    nav.world.toolkit->Post([&] { OpenNode(180); }, 2);
    OpenNode(kNodeItemA);

    EXPECT_FALSE(Frm().SubAppObject);
    EXPECT_EQ(HostContainers(), 0);
    EXPECT_TRUE(Frm().LV().Visible());
    EXPECT_EQ(Frm().Model().CurLookView, 1);
    EXPECT_FALSE(Frm().Form().DrawingSuspended());
}

TEST_F(HostingReentrancyTest, TreeRefreshFromTheNewControlDuringHostingKeepsTheControl) {
    // The control asks for a tree refresh from its own start-up, then again a pass later.
    onCreate = [this](FakeFunctionControl& c) {
        // From its Show the control posts two tree refreshes, one in pass 1 and one in pass 3,
        // both during its own hosting.
        c.onShow = [this] {
            auto refresh = [this](const char* what) {
                return [this, what] { Frm().NotifyMessage("RefreshTreeNode", {runtime::Variant(what)}); };
            };
            nav.world.toolkit->Post(refresh("refreshtemplate"), 1);
            nav.world.toolkit->Post(refresh("x"), 3);
        };
    };
    OpenNode(kNodeItemA);

    auto control = Hosted();
    ASSERT_TRUE(control);
    EXPECT_EQ(Made(std::string(p::kLdgItem)).size(), 1u);
    // The control survives both refreshes without receiving any message, not even QueryUnload.
    EXPECT_TRUE(control->messages.empty());
    EXPECT_EQ(HostContainers(), 1);
    EXPECT_TRUE(Frm().HostedContainer()->Visible());
    // The whole tree was rebuilt: each node once, the root selected.
    EXPECT_TRUE(nav.Node(1));
    EXPECT_EQ(Frm().TV().SelectedNode(), nav.Node(1));
    EXPECT_EQ(nav.ChildKeys(1), (std::vector<std::string>{"K.5", "K.10"}));
    EXPECT_FALSE(Frm().Form().DrawingSuspended());
}

TEST_F(HostingReentrancyTest, ControlClosingTheWindowFromItsStartUp) {
    onCreate = [this](FakeFunctionControl& c) {
        // The control posts a window unload into pass 1 of its own hosting; loading must end with
        // the form unloaded and nothing hosted.
        c.onShow = [this] { nav.world.toolkit->Post([this] { Frm().Form().Unload(); }, 1); };
    };
    OpenNode(kNodeItemA);

    EXPECT_FALSE(Frm().Form().Loaded());
    EXPECT_FALSE(Frm().SubAppObject);
    EXPECT_EQ(HostContainers(), 0);
}

}  // namespace
}  // namespace quenta::testing
