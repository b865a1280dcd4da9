// Cancel in the period dialog on the real period class. The dialog once kept its starting
// period in a period object without the cycle, which counted in months: a daily or weekly
// period above 12 came back as a day in January and the period text showed that day.
#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <string>

#include "e2e_fixture.h"
#include "quenta/period/current_period.h"
#include "runtime/date.h"

namespace e2e {
namespace {

namespace user = widgets::model::user;

constexpr int32_t kMonthlyCycle = 1;  // the demo's "月报表"
constexpr int32_t kDailyCycle = 2;    // the demo's "日报表"
constexpr int32_t kWeeklyCycle = 90;  // added by the test: the demo has no weekly cycle

// Adds a weekly cycle to the world's database through a connection of its own.
void AddWeeklyCycle(ConsoleWorld& world) {
    const QString name = QStringLiteral("e2e-weekly-cycle");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(world.dir.filePath(QStringLiteral("quenta.sqlite")));
        ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO cycles (fcycleid, fcyclename, ftype, fyear, fmonths, fweeks,"
                                          " fdays, fkind) VALUES (%1, '周报表', 3, 0, 0, 1, 0, 0)")
                               .arg(kWeeklyCycle)))
            << q.lastError().text().toStdString();
    }
    QSqlDatabase::removeDatabase(name);
}

void Store(const char* key, const runtime::Variant& value) {
    auto utilities = runtime::CreateObject<quenta::contracts::ICommonUtilities>(progid::kCommonUtilities);
    utilities->SettingsStore()->WriteSetting("CR", "ControlPanel", key, value);
}

struct CancelCase {
    const char* name;
    int32_t cycle;
    runtime::Date stored;  // "LastDate"
    runtime::Date date;    // the report date of its period
    int32_t period;
    const char* periodText;
};

void PrintTo(const CancelCase& c, std::ostream* os) { *os << c.name; }

class PeriodCancel : public ::testing::TestWithParam<CancelCase> {};

TEST_P(PeriodCancel, PutsBackTheStartingPeriodOfADailyOrWeeklyCycle) {
    const CancelCase& c = GetParam();
    ConsoleWorld world;
    ASSERT_NO_FATAL_FAILURE(AddWeeklyCycle(world));
    Store("CycleID", c.cycle);
    Store("LastDate", c.stored.ToDateString());

    bool shown = false;
    world.toolkit->WhenModal("frmPeriod", [&](w::IForm& f) {
        shown = true;
        auto& period = *dynamic_cast<w::ITextBox*>(f.Control("txtPeriod"));
        EXPECT_EQ(period.Text(), std::to_string(c.period));
        period.SetFocus();
        period.SetText("3");
        user::Leave(period);
        EXPECT_EQ(quenta::period::CurrentPeriod().Period(), 3);
        user::Click(*dynamic_cast<w::IButton*>(f.Control("cmdCancel")));
    });
    world.console->OpenFunction(64500101);

    EXPECT_TRUE(shown);
    EXPECT_TRUE(world.console->Windows().empty());
    EXPECT_TRUE(world.framework->Errors().empty());
    auto& current = quenta::period::CurrentPeriod();
    EXPECT_EQ(current.CycleID(), c.cycle);
    EXPECT_EQ(current.ReportDate().ToDateString(), c.date.ToDateString());
    EXPECT_EQ(current.Year(), c.date.Year());
    EXPECT_EQ(current.Period(), c.period);
    EXPECT_EQ(world.console->Application()->GetPeriodString(), c.periodText);  // rebuilt after Cancel too
    EXPECT_EQ(world.Setting("LastDate").ToString(), c.stored.ToDateString());  // Cancel stores nothing
}

INSTANTIATE_TEST_SUITE_P(
    Cycles, PeriodCancel,
    ::testing::Values(
        CancelCase{"daily", kDailyCycle, runtime::Date(2024, 5, 15), runtime::Date(2024, 5, 15), 136, "2024-05-15[日报表]"},
        CancelCase{"weekly", kWeeklyCycle, runtime::Date(2024, 5, 15), runtime::Date(2024, 5, 19), 20, "2024年20期[周报表]"}),
    [](const ::testing::TestParamInfo<CancelCase>& info) { return std::string(info.param.name); });

// Cancel after a change of cycle once put the old period number back under the new cycle:
// May as period 5 became 5 January of the day cycle, and day 152 became December under the
// month cycle. The new cycle stays, and so does the user's report date.
struct CycleSwitchCase {
    const char* name;
    int32_t from, to;
    int32_t period;  // of 2024-05-31 under `to`
    const char* periodText;
};

void PrintTo(const CycleSwitchCase& c, std::ostream* os) { *os << c.name; }

class PeriodCancelAfterCycleChange : public ::testing::TestWithParam<CycleSwitchCase> {};

TEST_P(PeriodCancelAfterCycleChange, KeepsTheNewCycleAndTheReportDate) {
    const CycleSwitchCase& c = GetParam();
    ConsoleWorld world;
    Store("CycleID", c.from);
    Store("LastDate", "2024-05-31");

    bool shown = false;
    world.toolkit->WhenModal("frmPeriod", [&](w::IForm& f) {
        shown = true;
        auto& cycles = *dynamic_cast<w::IComboBox*>(f.Control("cboCycle"));
        int index = -1;
        for (int i = 0; i < cycles.Count(); ++i)
            if (cycles.ItemData(i) == c.to) index = i;
        ASSERT_GE(index, 0);
        cycles.SetFocus();
        user::Choose(cycles, index);
        user::Leave(cycles);
        EXPECT_EQ(quenta::period::CurrentPeriod().CycleID(), c.to);
        user::Click(*dynamic_cast<w::IButton*>(f.Control("cmdCancel")));
    });
    world.console->OpenFunction(64500101);

    EXPECT_TRUE(shown);
    EXPECT_TRUE(world.framework->Errors().empty());
    auto& current = quenta::period::CurrentPeriod();
    EXPECT_EQ(current.CycleID(), c.to);
    EXPECT_EQ(current.ReportDate().ToDateString(), "2024-05-31");
    EXPECT_EQ(current.Year(), 2024);
    EXPECT_EQ(current.Period(), c.period);
    EXPECT_EQ(world.console->Application()->GetPeriodString(), c.periodText);
    EXPECT_EQ(world.Setting("CycleID").ToLong(), c.from);  // Cancel stores nothing
}

INSTANTIATE_TEST_SUITE_P(
    BothDirections, PeriodCancelAfterCycleChange,
    ::testing::Values(CycleSwitchCase{"MonthlyToDaily", kMonthlyCycle, kDailyCycle, 152, "2024-05-31[日报表]"},
                      CycleSwitchCase{"DailyToMonthly", kDailyCycle, kMonthlyCycle, 5, "2024年5期[月报表]"}),
    [](const ::testing::TestParamInfo<CycleSwitchCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
