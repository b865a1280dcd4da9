// The listeners the console reports loaded controls to.
#include <gtest/gtest.h>

#include "fake_world.h"
#include "quenta/contracts/other_users_changes.h"
#include "quenta/contracts/prog_ids.h"
#include "quenta/host/application.h"
#include "quenta/host/listeners.h"
#include "quenta/module_state.h"
#include "runtime/error.h"

namespace progid = quenta::contracts::progid;
using quenta::fakes::FakeConsoleControl;
using quenta::fakes::FakeControlContainer;
using quenta::host::ControlAppEvent;
using quenta::host::SubAppEvent;

namespace {

// Fixture: each test gets a fresh FakeWorld, and the tests read back what its console, navigators,
// context and child frames recorded.
class ListenerTest : public ::testing::Test {
protected:
    quenta::fakes::FakeWorld world;
};

// Loading through Application::CallFunc must make exactly one navigator. Its properties are set in
// a fixed order and Show comes last. Its parent is the console's child control window, and the
// child control lists the navigator's handle as its only child.
TEST_F(ListenerTest, NavigatorIsEmbeddedInTheChildControl) {
    quenta::host::Application app;
    app.CallFunc(quenta::fakes::FakeWorld::Params(64500102), world.console);
    ASSERT_EQ(world.navigators.size(), 1u);
    auto& nav = *world.navigators[0];
    EXPECT_EQ(nav.log, (std::vector<std::string>{"SystemName=", "m_lParentHWND", "ThisForm", "Handle", "Show"}));
    EXPECT_EQ(nav.parentHandle, world.console->childControl->windowHandle);
    EXPECT_EQ(nav.thisForm, world.console->childFrame);
    EXPECT_EQ(world.console->childControl->children, std::vector<std::intptr_t>{nav.handle});
    // The console's first recorded call must show that both the attach step and the after-show
    // step happened.
    EXPECT_TRUE(world.console->calls[0].attached);
    EXPECT_TRUE(world.console->calls[0].afterShown);
}

// The listener passed to the console as oEvnt must forward other users' changes to the embedded
// navigator, one log entry per call.
TEST_F(ListenerTest, OtherUsersChangesReachTheEmbeddedNavigator) {
    quenta::host::Application app;
    app.CallFunc(quenta::fakes::FakeWorld::Params(64500102), world.console);
    ASSERT_EQ(world.navigators.size(), 1u);
    // The console finds the listener's side for the rounds as it finds the observation.
    auto changes = std::dynamic_pointer_cast<quenta::contracts::IOtherUsersChanges>(world.console->calls[0].oEvnt);
    // An empty pointer here means the listener does not also implement IOtherUsersChanges.
    ASSERT_TRUE(changes);
    quenta::contracts::ObjectChange a, b;
    a.seq = 7;
    b.seq = 9;
    // Clearing the log drops the loading entries, so the expectation holds only the two forwarded
    // notifications.
    world.navigators[0]->log.clear();
    // The batch is logged as its seq numbers in order, "7 9". The empty call with the missed flag
    // logs the "(missed)" form with nothing after the colon.
    changes->OtherUsersChanged({a, b}, false);
    changes->OtherUsersChanged({}, true);
    EXPECT_EQ(world.navigators[0]->log,
              (std::vector<std::string>{"OtherUsersChanged: 7 9", "OtherUsersChanged(missed):"}));
}

// A SubAppEvent that has only been through Init has no navigator yet. A notification must be
// dropped without throwing and without making a navigator.
TEST_F(ListenerTest, OtherUsersChangesBeforeANavigatorIsAttachedAreDropped) {
    SubAppEvent listener;
    listener.Init(world.console);
    EXPECT_NO_THROW(listener.OtherUsersChanged({quenta::contracts::ObjectChange{}}, true));
    EXPECT_TRUE(world.navigators.empty());
}

// Init returns an empty value, and AfterShow still reports true when nothing was attached.
TEST_F(ListenerTest, SubAppEventInitGivesAnEmptyValue) {
    SubAppEvent listener;
    EXPECT_TRUE(listener.Init(world.console).IsEmpty());
    EXPECT_TRUE(listener.AfterShow());
}

// With the module's navigatorFactory cleared, AttachObject cannot build a navigator. The failure
// must reach the caller as runtime::Error.
TEST_F(ListenerTest, NavigatorThatCannotBeMadeReachesTheConsole) {
    quenta::State().navigatorFactory = nullptr;
    SubAppEvent listener;
    auto container = std::make_shared<FakeControlContainer>(world.console->childControl);
    EXPECT_THROW(listener.AttachObject(container, world.console->childFrame), runtime::Error);
}

// One control class name, with whether the listener should hand the control the system context and
// whether it should call Show.
struct ControlCase {
    const char* controlClass;
    bool getsContext;
    bool shown;  // Show is called
};

class ControlListenerTest : public ListenerTest, public ::testing::WithParamInterface<ControlCase> {};

// For every case AttachObject succeeds and the container is first hidden, then made visible. Only
// the matching classes receive the context once, and only shown classes get Show with the
// console's child frame.
TEST_P(ControlListenerTest, HandsOverAndShows) {
    const ControlCase& c = GetParam();
    auto control = std::make_shared<FakeConsoleControl>();
    auto container = std::make_shared<FakeControlContainer>(control);
    auto listener = std::make_shared<ControlAppEvent>();
    listener->Setup(world.console, c.controlClass, nullptr, world.context);

    EXPECT_TRUE(listener->AttachObject(container, world.console->childFrame));
    EXPECT_EQ(container->visibility, (std::vector<bool>{false, true}));
    EXPECT_EQ(control->crWinSet.size(), c.getsContext ? 1u : 0u);
    if (c.getsContext) {
        EXPECT_EQ(control->crWinSet[0], world.context);
    }
    ASSERT_EQ(control->shownIn.size(), c.shown ? 1u : 0u);
    if (c.shown) {
        EXPECT_EQ(control->shownIn[0], world.console->childFrame);
    }
    EXPECT_TRUE(listener->AfterShow());
}

// Class names match regardless of letter case, since each name appears twice with different casing
// and the same outcome. Any other class is attached and made visible, but is not given the context
// and is not shown.
INSTANTIATE_TEST_SUITE_P(Classes, ControlListenerTest,
                         ::testing::Values(ControlCase{"DIVERIdazu.LdgRptBatchMaintain", true, true},
                                           ControlCase{"diveridazu.LDGRPTBATCHMAINTAIN", true, true},
                                           ControlCase{"ZADOVUvobinedRpt.CombinedRpt", false, true},
                                           ControlCase{"zadovuVOBINEDrpt.combinedrpt", false, true},
                                           ControlCase{"Other.Control", false, false}));

// When Show returns false, AttachObject returns false and the container keeps only its first,
// hidden state. The visible step follows only a successful Show.
TEST_F(ListenerTest, ControlThatRefusesToShowStaysHidden) {
    auto control = std::make_shared<FakeConsoleControl>();
    control->showResult = false;
    auto container = std::make_shared<FakeControlContainer>(control);
    ControlAppEvent listener;
    listener.Setup(world.console, std::string(progid::kCombinedRpt), nullptr, world.context);
    EXPECT_FALSE(listener.AttachObject(container, world.console->childFrame));
    EXPECT_EQ(container->visibility, std::vector<bool>{false});
}

// DataSrv returns what the latest Setup passed, null included, and a second Setup replaces the
// first.
TEST_F(ListenerTest, DataServiceIsWhatSetupGave) {
    ControlAppEvent listener;
    listener.Setup(world.console, "X", nullptr, world.context);
    EXPECT_EQ(listener.DataSrv(), nullptr);
    auto service = std::make_shared<FakeConsoleControl>();
    listener.Setup(world.console, "X", service, world.context);
    EXPECT_EQ(listener.DataSrv(), service);
}

}  // namespace
