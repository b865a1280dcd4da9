// The diagnostics log: created at most once, dropped for good when tracing is off, and
// never disturbing the caller's pending error.
#include <gtest/gtest.h>

#include <vector>

#include "quenta/contracts/diagnostics_log.h"
#include "quenta/contracts/prog_ids.h"
#include "quenta/foundation/diagnostics_log.h"
#include "quenta/module_state.h"
#include "runtime/component_registry.h"
#include "runtime/error.h"

using quenta::foundation::LogEnd;
using quenta::foundation::LogStart;
namespace progid = quenta::contracts::progid;

namespace {

// What the fake log saw and how it behaves; shared with the test so that it outlives the
// component, which the library may drop.
struct LogScript {
    bool enabled = true;
    // The default handle of 7 is the value LogStart hands back in the success tests; a test may
    // set a non-numeric handle to make the conversion fail.
    runtime::Variant handle = int32_t{7};
    bool startRaises = false;
    bool enabledRaises = false;
    bool endRaises = false;
    std::vector<std::string> starts;
    std::vector<std::pair<int32_t, int32_t>> ends;
    int created = 0;
};

class FakeLog : public quenta::contracts::IDiagnosticsLog {
public:
    explicit FakeLog(LogScript& s) : s_(s) {}
    runtime::Variant LogStart(const std::string& text) override {
        s_.starts.push_back(text);
        // The text is recorded before the raise, so a failed start still shows in starts.
        if (s_.startRaises) throw runtime::Error(70, "permission denied");
        return s_.handle;
    }
    void LogEnd(int32_t handle, int32_t status) override {
        s_.ends.emplace_back(handle, status);
        if (s_.endRaises) {
            // A component may leave its own error behind as well as raise it.
            runtime::PendingError() = runtime::Error(57, "device I/O error", "DADovOve");
            // The fake leaves its own error pending and also raises, so the test can see whether
            // LogEnd restores the caller's error afterwards.
            throw runtime::Error(57, "device I/O error", "DADovOve");
        }
    }
    bool IsEnabled() const override {
        // A raise from IsEnabled lets the tests check that LogStart still gives 0 and leaves the
        // caller's pending error alone.
        if (s_.enabledRaises) throw runtime::Error(438, "no such property");
        return s_.enabled;
    }

private:
    LogScript& s_;
};

class DiagnosticsLogTest : public ::testing::Test {
protected:
    void SetUp() override { quenta::ResetStateForTests(); }
    // The pending error is cleared as well, because several tests set it and the fake's LogEnd may
    // overwrite it.
    void TearDown() override {
        quenta::ResetStateForTests();
        runtime::PendingError().reset();
    }
    // Each creation increments script.created and builds a new FakeLog on the fixture's script, so
    // the creation count shows how often the library created a component.
    std::unique_ptr<runtime::ScopedRegistration> Register() {
        return std::make_unique<runtime::ScopedRegistration>(std::string(progid::kDiagnosticsLog), [this] {
            ++script.created;
            return std::make_shared<FakeLog>(script);
        });
    }

    LogScript script;
};

TEST_F(DiagnosticsLogTest, WithoutTheComponentNothingIsLoggedAndCreationIsNotRetried) {
    // With no component, LogStart gives 0 and LogEnd(0, 0) does nothing visible. The failed
    // creation is remembered, so registering later leaves created at 0.
    EXPECT_EQ(LogStart(quenta::foundation::kTraceCallFunc), 0);
    LogEnd(0, 0);
    auto reg = Register();  // appears too late
    EXPECT_EQ(LogStart(quenta::foundation::kTraceCallFunc), 0);
    EXPECT_EQ(script.created, 0);
}

TEST_F(DiagnosticsLogTest, EnabledLogReceivesStartAndEndAndIsCreatedOnce) {
    auto reg = Register();
    const int32_t h = LogStart(quenta::foundation::kTraceCallFunc);
    EXPECT_EQ(h, 7);
    LogEnd(h, 0);
    LogStart("second");
    EXPECT_EQ(script.created, 1);
    // The traced name kTraceCallFunc reaches the component as the text
    // "Quenta.Application.IBizConsole_CallFunc".
    EXPECT_EQ(script.starts, (std::vector<std::string>{"Quenta.Application.IBizConsole_CallFunc", "second"}));
    EXPECT_EQ(script.ends, (std::vector<std::pair<int32_t, int32_t>>{{7, 0}}));
}

TEST_F(DiagnosticsLogTest, TracingOffAtStartDropsTheComponentForGood) {
    auto reg = Register();
    EXPECT_EQ(LogStart("a"), 7);
    script.enabled = false;
    // The start "b" is missing from starts, so LogStart asks IsEnabled before it starts. Once
    // IsEnabled returns false, the cached component in State().diagnosticsLog is released.
    EXPECT_EQ(LogStart("b"), 0);
    EXPECT_EQ(quenta::State().diagnosticsLog, nullptr);
    script.enabled = true;  // switched on again: tracing does not resume
    EXPECT_EQ(LogStart("c"), 0);
    // The component is gone, so this LogEnd does not reach the fake, and ends stays empty.
    LogEnd(7, 0);
    EXPECT_EQ(script.starts, (std::vector<std::string>{"a"}));
    EXPECT_TRUE(script.ends.empty());
    EXPECT_EQ(script.created, 1);
}

TEST_F(DiagnosticsLogTest, TracingOffNoticedByLogEndAlsoDropsIt) {
    auto reg = Register();
    const int32_t h = LogStart("a");
    script.enabled = false;
    // LogEnd also checks IsEnabled first. Here it finds tracing off, does not record an end, and
    // drops the component, so the later start gives 0.
    LogEnd(h, 0);
    script.enabled = true;
    EXPECT_EQ(LogStart("b"), 0);
    EXPECT_TRUE(script.ends.empty());
}

// Each row describes one way a start can fail; name becomes the test's suffix through the name
// generator below.
struct StartFailure {
    const char* name;
    bool startRaises;
    bool enabledRaises;
    runtime::Variant handle;
};

class LogStartFailureTest : public DiagnosticsLogTest, public ::testing::WithParamInterface<StartFailure> {};

TEST_P(LogStartFailureTest, GivesZeroAndKeepsThePendingError) {
    auto reg = Register();
    script.startRaises = GetParam().startRaises;
    script.enabledRaises = GetParam().enabledRaises;
    script.handle = GetParam().handle;
    // All five fields are set, so comparing the whole error checks that none of them changed.
    const runtime::Error pending(13, "type mismatch", "caller", "caller.chm", 4);
    runtime::PendingError() = pending;
    EXPECT_EQ(LogStart("x"), 0);
    ASSERT_TRUE(runtime::PendingError());
    EXPECT_EQ(*runtime::PendingError(), pending);
}

INSTANTIATE_TEST_SUITE_P(Failures, LogStartFailureTest,
                         ::testing::Values(StartFailure{"StartRaises", true, false, int32_t{1}},
                                           StartFailure{"IsEnabledRaises", false, true, int32_t{1}},
                                           StartFailure{"HandleNotANumber", false, false, runtime::Variant("h")}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DiagnosticsLogTest, LogEndLeavesTheCallersPendingErrorAsItWas) {
    auto reg = Register();
    const int32_t h = LogStart("a");
    script.endRaises = true;
    const runtime::Error pending(3021, "no current record", "ADODB.Recordset", "ado.chm", 1240);
    runtime::PendingError() = pending;
    // The fake replaces the pending error and raises. LogEnd must swallow the raise and restore
    // the caller's error, as the five field checks below show.
    LogEnd(h, 0);
    ASSERT_EQ(script.ends.size(), 1u);
    ASSERT_TRUE(runtime::PendingError());
    const runtime::Error& after = *runtime::PendingError();
    EXPECT_EQ(after.Number(), 3021);
    EXPECT_EQ(after.Description(), "no current record");
    EXPECT_EQ(after.Source(), "ADODB.Recordset");
    EXPECT_EQ(after.HelpFile(), "ado.chm");
    EXPECT_EQ(after.HelpContext(), 1240);
}

TEST_F(DiagnosticsLogTest, LogEndWithoutPendingErrorLeavesNone) {
    auto reg = Register();
    const int32_t h = LogStart("a");
    script.endRaises = true;
    LogEnd(h, 0);
    // With nothing pending beforehand, the error the fake left behind is cleared rather than kept.
    EXPECT_FALSE(runtime::PendingError().has_value());
}

}  // namespace
