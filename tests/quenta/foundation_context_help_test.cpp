// F1 help: the help component is created once and asked for the topic.
#include <gtest/gtest.h>

#include <vector>

#include "quenta/contracts/help.h"
#include "quenta/contracts/prog_ids.h"
#include "quenta/foundation/context_help.h"
#include "quenta/module_state.h"
#include "runtime/component_registry.h"
#include "runtime/error.h"

using quenta::foundation::ShowContextHelp;
namespace progid = quenta::contracts::progid;

namespace {

// The values of all six arguments are copied when the call is made, so a later change through the
// references does not alter what the test checks.
struct HelpCall {
    int32_t helpId;
    int16_t zero;
    std::string text1;
    int32_t number1;
    std::string text2;
    int32_t number2;
};

class RecordingHelp : public quenta::contracts::IHelpViewer {
public:
    explicit RecordingHelp(std::vector<HelpCall>& calls) : calls_(calls) {}
    runtime::Variant ShowHELP(int32_t& helpId, int16_t zero, std::string& text1, int32_t& number1,
                              std::string& text2, int32_t& number2) override {
        calls_.push_back({helpId, zero, text1, number1, text2, number2});
        // The call is recorded before the raise. Nothing resets failNext, so once it is set every
        // later call on that instance raises.
        if (failNext) throw runtime::Error(53, "help file not found");
        return {};
    }
    bool failNext = false;

private:
    // The call list is owned by the fixture, so the records remain readable even if the library
    // drops the component.
    std::vector<HelpCall>& calls_;
};

// Module state is reset on both sides of each test, so a help component cached by one test is not
// found by the next.
class ShowContextHelpTest : public ::testing::Test {
protected:
    void SetUp() override { quenta::ResetStateForTests(); }
    void TearDown() override { quenta::ResetStateForTests(); }

    // The factory counts each creation and keeps the instance it made, so a test can compare it
    // with the component the library cached.
    runtime::ScopedRegistration Register() {
        return runtime::ScopedRegistration(std::string(progid::kHelp), [this] {
            ++created;
            last = std::make_shared<RecordingHelp>(calls);
            return last;
        });
    }

    std::vector<HelpCall> calls;
    std::shared_ptr<RecordingHelp> last;
    int created = 0;
};

class OtherKeyTest : public ShowContextHelpTest, public ::testing::WithParamInterface<int32_t> {};

TEST_P(OtherKeyTest, IsNotHandledAndCreatesNothing) {
    auto reg = Register();
    // A key code other than 112 gives false before any component is created, so created stays 0
    // and calls stays empty.
    EXPECT_FALSE(ShowContextHelp(GetParam(), 70001));
    EXPECT_EQ(created, 0);
    EXPECT_TRUE(calls.empty());
}

// F2, F12, Enter, "p" (the ASCII code that F1's virtual-key code shares with a letter), 0
INSTANTIATE_TEST_SUITE_P(Keys, OtherKeyTest, ::testing::Values(113, 123, 13, 80, 0));

TEST_F(ShowContextHelpTest, F1OpensTheTopicWithItsArguments) {
    auto reg = Register();
    // The key code 112 is the one handled; the help id and the four trailing arguments reach
    // ShowHELP unchanged, with the int16 argument set to 0.
    EXPECT_TRUE(ShowContextHelp(112, 70186, "a", 3, "b", 4));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].helpId, 70186);
    EXPECT_EQ(calls[0].zero, 0);
    EXPECT_EQ(calls[0].text1, "a");
    EXPECT_EQ(calls[0].number1, 3);
    EXPECT_EQ(calls[0].text2, "b");
    EXPECT_EQ(calls[0].number2, 4);
}

TEST_F(ShowContextHelpTest, TheComponentIsCreatedOnceAndKept) {
    auto reg = Register();
    ShowContextHelp(112, 70001);
    ShowContextHelp(112, 70043);
    EXPECT_EQ(created, 1);
    EXPECT_EQ(calls.size(), 2u);
    // The cached component lives in State().help and is the same instance the factory produced on
    // the first call.
    EXPECT_EQ(quenta::State().help, last);
}

TEST_F(ShowContextHelpTest, AMissingComponentReachesTheCallerAndIsTriedAgain) {
    try {
        // With nothing registered, creation fails and the error propagates. Because no component
        // is cached, registering afterwards lets the next call create one.
        ShowContextHelp(112, 70001);
        FAIL() << "no error raised";
    } catch (const runtime::Error& e) {
        EXPECT_EQ(e.Number(), runtime::err::kCannotCreateObject);
    }
    auto reg = Register();
    EXPECT_TRUE(ShowContextHelp(112, 70001));
    EXPECT_EQ(created, 1);
}

TEST_F(ShowContextHelpTest, AFailingCallReachesTheCaller) {
    auto reg = Register();
    ShowContextHelp(112, 70001);
    // The flag is set on the cached instance, which shows that the second call reuses it rather
    // than creating a new one.
    last->failNext = true;
    EXPECT_THROW(ShowContextHelp(112, 70001), runtime::Error);
}

}  // namespace
