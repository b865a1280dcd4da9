// The period text in every language, SwitchPeriod's result and the status bar.
#include <gtest/gtest.h>

#include "fake_world.h"
#include "quenta/contracts/prog_ids.h"
#include "quenta/host/application.h"
#include "quenta/module_state.h"
#include "quenta/period/current_period.h"
#include "widgets/model/user.h"

namespace w = quenta::contracts::widgets;
using quenta::fakes::kDailyCycle;
using quenta::fakes::kMonthlyCycle;
using quenta::period::BuildPeriodString;
using quenta::period::CurrentPeriod;

namespace {

// Fixture for the period-text tests. SetUp fills the fake text loader with English entries for the
// period-text pieces and Traditional Chinese entries for the cycle names only. Simplified Chinese
// gets no entries, so the expected CHS strings use the keys as written.
class PeriodStringTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The English table is copied to "en" only after all four keys are set. A key added after
        // the copy would reach "EN" but not "en".
        auto& en = world.texts->translations["EN"];
        en["年"] = "Year";
        en["期["] = "Period[";
        en["月报表"] = "Monthly";
        en["日报表"] = "Daily";
        world.texts->translations["en"] = en;
        // CHT has no entries for "年" or "期[", so those pieces stay untranslated. That is why the
        // CHT monthly case expects "2004年5期[月報表]".
        world.texts->translations["CHT"]["月报表"] = "月報表";
        world.texts->translations["CHT"]["日报表"] = "日報表";
    }
    // Press registers a click on the named button for the next time "frmPeriod" is shown modally,
    // so it must be called before the action that opens the dialog. The cast result is
    // dereferenced, so the control must exist and must be a button.
    void Press(const char* button) {
        world.toolkit->WhenModal("frmPeriod", [button](w::IForm& f) {
            widgets::model::user::Click(*dynamic_cast<w::IButton*>(f.Control(button)));
        });
    }

    quenta::fakes::FakeWorld world;
};

// StringCase holds one language code, one cycle ID and the whole text BuildPeriodString must
// produce for the report date 2004-05-31.
struct StringCase {
    const char* language;
    int32_t cycle;
    const char* expected;
};

class PeriodTextTest : public PeriodStringTest, public ::testing::WithParamInterface<StringCase> {};

// CurrentPeriod is shared state: the language, cycle and date are set on it before building. A
// monthly cycle shows year and period number (2004, 5), a daily cycle the full date "2004-05-31",
// and each is followed by the cycle name in brackets.
TEST_P(PeriodTextTest, Builds) {
    world.language->language = GetParam().language;
    auto& p = CurrentPeriod();
    p.CycleID(GetParam().cycle);
    p.ReportDate(runtime::Date(2004, 5, 31));
    EXPECT_EQ(BuildPeriodString(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, PeriodTextTest,
    ::testing::Values(StringCase{"CHS", kMonthlyCycle, "2004年5期[月报表]"},
                      StringCase{"EN", kMonthlyCycle, "2004 Year 5 Period[Monthly]"},
                      StringCase{"en", kMonthlyCycle, "2004 Year 5 Period[Monthly]"},
                      StringCase{"CHT", kMonthlyCycle, "2004年5期[月報表]"},
                      StringCase{"CHS", kDailyCycle, "2004-05-31[日报表]"},
                      StringCase{"EN", kDailyCycle, "2004-05-31[Daily]"},
                      StringCase{"CHT", kDailyCycle, "2004-05-31[日報表]"}));

// Before each test, "LastDate" is set to 2004-05-15 and the application is started through
// CallFunc, so SwitchPeriod has a running application and a stored date to work from.
class SwitchPeriodTest : public PeriodStringTest {
protected:
    void SetUp() override {
        PeriodStringTest::SetUp();
        world.settings->Set("LastDate", "2004-05-15");
        app.CallFunc(quenta::fakes::FakeWorld::Params(0), world.console);
    }
    quenta::host::Application app;
};

TEST_F(SwitchPeriodTest, CancelReturnsFalseButRebuildsTheText) {
    Press("cmdCancel");
    EXPECT_FALSE(app.SwitchPeriod());
    // Even after cancel the text is rebuilt as the May 2004 monthly text. A pending count of zero
    // shows that the dialog consumed the queued cancel click.
    EXPECT_EQ(app.GetPeriodString(), "2004年5期[月报表]");
    EXPECT_EQ(world.toolkit->PendingModalActions("frmPeriod"), 0u);
}

TEST_F(SwitchPeriodTest, SystemManagementReturnsTrue) {
    // Escape on the period dialog makes SwitchPeriod return true, unlike the cancel button.
    world.toolkit->WhenModal("frmPeriod", [](w::IForm& f) { widgets::model::user::PressKey(f, w::vk::kEscape); });
    EXPECT_TRUE(app.SwitchPeriod());
}

// The first switch sets a known text. The toolkit is then cleared from the module state so the
// dialog cannot be shown, and the earlier text must survive.
TEST_F(SwitchPeriodTest, DialogThatCannotBeShownKeepsTheOldText) {
    Press("cmdOK");
    ASSERT_TRUE(app.SwitchPeriod());
    quenta::State().toolkit = nullptr;
    EXPECT_FALSE(app.SwitchPeriod());
    EXPECT_EQ(app.GetPeriodString(), "2004年5期[月报表]");
}

// The second Press queues OK for the second dialog. The language service then fails, so building
// the text fails after acceptance and the earlier text stays.
TEST_F(SwitchPeriodTest, FailingTextKeepsTheOldOneAndReturnsFalse) {
    Press("cmdOK");
    ASSERT_TRUE(app.SwitchPeriod());
    Press("cmdOK");
    world.language->fail = true;
    EXPECT_FALSE(app.SwitchPeriod());
    EXPECT_EQ(app.GetPeriodString(), "2004年5期[月报表]");
}

// After a successful switch, ChangePeriod writes the text to status-bar panel 4 and creates
// exactly one panel.
TEST_F(SwitchPeriodTest, ChangePeriodWritesPanelFour) {
    Press("cmdOK");
    ASSERT_TRUE(app.SwitchPeriod());
    app.ChangePeriod();
    EXPECT_EQ(world.consoleService->bar->Panel(4)->text, "2004年5期[月报表]");
    EXPECT_EQ(world.consoleService->bar->panels.size(), 1u);
}

// With standaloneMode set in the module state, ChangePeriod creates no status-bar panel at all.
TEST_F(SwitchPeriodTest, ChangePeriodInStandaloneModeTouchesNoStatusBar) {
    quenta::State().standaloneMode = true;
    app.ChangePeriod();
    EXPECT_TRUE(world.consoleService->bar->panels.empty());
}

// With no status bar, ChangePeriod's failure reaches the caller as runtime::Error.
TEST_F(SwitchPeriodTest, ChangePeriodFailureReachesTheCaller) {
    world.consoleService->bar = nullptr;
    EXPECT_THROW(app.ChangePeriod(), runtime::Error);
}

}  // namespace
