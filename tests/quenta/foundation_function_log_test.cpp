// The function log: one component per call, never an error for the caller.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "quenta/contracts/function_log.h"
#include "quenta/contracts/prog_ids.h"
#include "quenta/foundation/function_log.h"
#include "runtime/component_registry.h"
#include "runtime/error.h"

using quenta::foundation::WriteFunctionLog;
namespace progid = quenta::contracts::progid;

namespace {

struct LogCall {
    std::string code;
    int32_t kind;
    runtime::Variant detail;
};

// Calls are appended to a vector owned by the fixture, so they outlive each component; the library
// creates a new one for every WriteFunctionLog.
class RecordingFunctionLog : public quenta::contracts::IFunctionLog {
public:
    RecordingFunctionLog(std::vector<LogCall>& calls, runtime::Variant result, bool fail)
        : calls_(calls), result_(std::move(result)), fail_(fail) {}
    runtime::Variant WriteLog(const std::string& code, int32_t kind, const runtime::Variant& detail) override {
        calls_.push_back({code, kind, detail});
        // The call is recorded before the raise, so the CallRaises case still adds an entry.
        if (fail_) throw runtime::Error(91, "log offline");
        return result_;
    }

private:
    std::vector<LogCall>& calls_;
    runtime::Variant result_;
    bool fail_;
};

class WriteFunctionLogTest : public ::testing::Test {
protected:
    std::unique_ptr<runtime::ScopedRegistration> Install(runtime::Variant result, bool fail = false) {
        // The result and fail flag are captured by copy and the fixture by this. Each creation
        // bumps created, so created counts one per WriteFunctionLog call.
        return std::make_unique<runtime::ScopedRegistration>(std::string(progid::kFunctionLog), [=, this] {
            ++created;
            return std::make_shared<RecordingFunctionLog>(calls, result, fail);
        });
    }
    // Failure cases leave an error pending on purpose, so it is cleared after each test.
    void TearDown() override { runtime::PendingError().reset(); }

    std::vector<LogCall> calls;
    int created = 0;
};

TEST_F(WriteFunctionLogTest, PassesCodeKindAndAnEmptyTextForAMissingDetail) {
    auto reg = Install(int32_t{42});
    EXPECT_EQ(WriteFunctionLog("CR00001", 1), 42);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].code, "CR00001");
    EXPECT_EQ(calls[0].kind, 1);
    // A missing detail is sent as an empty string Variant, not as an empty Variant.
    EXPECT_EQ(calls[0].detail, runtime::Variant(std::string()));
}

TEST_F(WriteFunctionLogTest, PassesAGivenDetailAndCreatesAComponentPerCall) {
    auto reg = Install(int32_t{1});
    WriteFunctionLog("CR00002", 3, runtime::Variant("closing"));
    WriteFunctionLog("CR00002", 3);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].detail, runtime::Variant("closing"));
    EXPECT_EQ(created, 2);
}

TEST_F(WriteFunctionLogTest, ConvertsTheResultToA32BitInteger) {
    auto reg = Install(runtime::Variant("17"));
    // The text "17" is converted to the integer 17 before it is returned.
    EXPECT_EQ(WriteFunctionLog("CR00001", 1), 17);
}

struct FailureCase {
    const char* name;
    bool registered;
    bool fail;
    runtime::Variant result;
};

class WriteFunctionLogFailureTest : public WriteFunctionLogTest,
                                    public ::testing::WithParamInterface<FailureCase> {};

TEST_P(WriteFunctionLogFailureTest, GivesZeroAndKeepsThePendingError) {
    std::unique_ptr<runtime::ScopedRegistration> reg;
    if (GetParam().registered) reg = Install(GetParam().result, GetParam().fail);
    // All five fields are set, so the equality check shows that WriteFunctionLog neither replaced
    // nor cleared the caller's error.
    const runtime::Error pending(11, "division by zero", "caller", "caller.chm", 9);
    runtime::PendingError() = pending;
    EXPECT_EQ(WriteFunctionLog("CR00001", 1), 0);
    ASSERT_TRUE(runtime::PendingError().has_value());
    EXPECT_EQ(*runtime::PendingError(), pending);
}

INSTANTIATE_TEST_SUITE_P(Failures, WriteFunctionLogFailureTest,
                         ::testing::Values(FailureCase{"NoComponent", false, false, {}},
                                           FailureCase{"CallRaises", true, true, {}},
                                           FailureCase{"NotANumber", true, false, runtime::Variant("n/a")},
                                           FailureCase{"Overflow", true, false, runtime::Variant(1e12)}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
