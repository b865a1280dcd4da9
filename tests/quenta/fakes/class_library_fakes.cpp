/*
 * Builds the fake consolidation class library: cycle recordsets, scheme type and scheme catalogues
 * that throw 3265 for unknown ids, and a report period that turns a cycle, year and period into a
 * report date. The period's state is the current cycle, year, period and date. Daily and Weekly
 * look up the current cycle's row in the cycle list, and a cycle with neither flag, or no list at
 * all, counts as monthly. Year and Period recompute the date through Place and put the old value
 * back when Place refuses.
 */
#include "class_library_fakes.h"

#include <algorithm>

#include "runtime/error.h"

namespace quenta::fakes {

namespace {

// The column order every cycle row must follow, both in CycleListOf and in AddWeeklyCycle.
const std::vector<std::string> kCycleColumns = {"FCycleID", "FCycleName", "FType", "FYear",
                                                "FMonths",  "FWeeks",     "FDays"};

// Always throws error 5 with the given detail appended. It never returns, which the [[noreturn]]
// lets callers rely on.
[[noreturn]] void Refuse(const std::string& what) {
    throw runtime::Error(5, "Invalid procedure call or argument: " + what, "ZADOVUVO.ReportPeriod");
}

// A year is a leap year exactly when 29 February is a valid date: 2024 gives 366 and 2023 gives
// 365.
int DaysInYear(int year) { return runtime::Date::IsValid(year, 2, 29) ? 366 : 365; }

// 1 January is day 1, so 1 February is day 32.
int DayOfYear(runtime::Date d) { return static_cast<int>(d.DayNumber() - runtime::Date(d.Year(), 1, 1).DayNumber()) + 1; }

// Rounds up to whole weeks: (365 + 6) / 7 = 53 and (366 + 6) / 7 = 53. So week 53 holds only one
// or two days.
int WeeksInYear(int year) { return (DaysInYear(year) + 6) / 7; }

// The last day of a week of the year: seven days on from 1 January, the last one cut at 31 December.
runtime::Date WeekEnd(int year, int week) {
    // For 2023, week 1 ends at 1 January plus 6 days, which is 7 January. Week 53 gives min(371,
    // 365) - 1 = 364 days on, which is 31 December.
    return runtime::Date(year, 1, 1).AddDays(std::min(week * 7, DaysInYear(year)) - 1);
}

}  // namespace

runtime::RecordsetRef CycleListOf(std::vector<std::vector<runtime::Variant>> rows) {
    return runtime::Recordset::FromRows(kCycleColumns, std::move(rows));
}

// Two rows: the monthly cycle flagged by FMonths 1 and the daily cycle flagged by FDays 1. Neither
// has FWeeks set.
runtime::RecordsetRef StandardCycleList() {
    using V = runtime::Variant;
    return CycleListOf({
        {V(kMonthlyCycle), V("月报表"), V(2), V(0), V(1), V(0), V(0)},
        {V(kDailyCycle), V("日报表"), V(1), V(0), V(0), V(0), V(1)},
    });
}

// Adds the weekly cycle with FWeeks 1. Update commits the new row after AddNew.
void AddWeeklyCycle(runtime::Recordset& cycles) {
    using V = runtime::Variant;
    cycles.AddNew(kCycleColumns, {V(kWeeklyCycle), V("周报表"), V(3), V(0), V(0), V(1), V(0)});
    cycles.Update();
}

runtime::RecordsetRef FakeSchemeTypeCatalogue::List() {
    // With noList set the catalogue reports no list at all, rather than an empty one.
    if (noList) return nullptr;
    std::vector<std::vector<runtime::Variant>> rows;
    for (auto& [id, name] : types) rows.push_back({runtime::Variant(id), runtime::Variant(name)});
    return runtime::Recordset::FromRows({"FID", "FName"}, std::move(rows));
}

std::shared_ptr<c::ISchemeType> FakeSchemeTypeCatalogue::Item(int32_t id) {
    // Records every requested id before the lookup, so ids that then fail are recorded too.
    itemCalls.push_back(id);
    auto it = types.find(id);
    if (it == types.end()) throw runtime::Error(3265, "Item cannot be found", "SchemeTypes");
    return std::make_shared<FakeSchemeType>(id, it->second);
}

std::shared_ptr<c::IScheme> FakeSchemeCatalogue::Item(int32_t id) {
    auto it = schemes.find(id);
    if (it == schemes.end()) throw runtime::Error(3265, "Item cannot be found", "Schemes");
    // Returns the stored scheme object itself, not a new one.
    return it->second;
}

void FakeReportPeriod::Init(const std::string& props, const runtime::Variant&) {
    // Records props before the failure check, so a failing Init still appears in inits.
    inits.push_back(props);
    if (failInit) throw runtime::Error(-2147217843, "Login failed", "ZADOVUVO.ReportPeriod");
}

// Hands out a clone of the cycle list, or null when none is set.
runtime::RecordsetRef FakeReportPeriod::CycleList() { return cycles_ ? cycles_->Clone() : nullptr; }

void FakeReportPeriod::CycleID(int32_t id) {
    log.push_back("CycleID=" + std::to_string(id));
    cycle_ = id;
}

std::string FakeReportPeriod::CycleName() const {
    auto rs = cycles_->Clone();
    // An empty name when no row has the current cycle id.
    if (!rs->Find("FCycleID=" + std::to_string(cycle_))) return {};
    return rs->Field("FCycleName").ToString();
}

// False with no list, or with no row for the current cycle. Otherwise true only when the named
// field reads as 1.
bool FakeReportPeriod::CycleFieldIsOne(const char* field) const {
    if (!cycles_) return false;
    auto rs = cycles_->Clone();
    return rs->Find("FCycleID=" + std::to_string(cycle_)) && rs->Field(field).ToLong() == 1;
}

bool FakeReportPeriod::Daily() const { return CycleFieldIsOne("FDays"); }

bool FakeReportPeriod::Weekly() const { return CycleFieldIsOne("FWeeks"); }

// Sets year, period and date directly without Place's range checks. Weekly on 10 January 2023
// gives day 10, period (10 - 1) / 7 + 1 = 2, and date 14 January. Monthly on 10 February 2024
// gives period 2 and date 29 February.
void FakeReportPeriod::ReportDate(runtime::Date date) {
    log.push_back("ReportDate=" + date.ToDateString());
    const runtime::Date d = date.DateOnly();
    year_ = d.Year();
    if (Daily()) {
        period_ = DayOfYear(d);
        date_ = d;
    } else if (Weekly()) {
        period_ = (DayOfYear(d) - 1) / 7 + 1;
        date_ = WeekEnd(d.Year(), period_);
    } else {
        period_ = d.Month();
        date_ = runtime::Date(d.Year(), d.Month(), runtime::Date::DaysInMonth(d.Year(), d.Month()));
    }
}

// Derives the date from year_ and period_ under the current cycle, or refuses when the period is
// out of range. The limits are the days of the year, the weeks from WeeksInYear, or 12 months.
void FakeReportPeriod::Place() {
    if (Daily()) {
        if (period_ < 1 || period_ > DaysInYear(year_)) Refuse("period " + std::to_string(period_));
        date_ = runtime::Date(year_, 1, 1).AddDays(period_ - 1);
    } else if (Weekly()) {
        if (period_ < 1 || period_ > WeeksInYear(year_)) Refuse("period " + std::to_string(period_));
        date_ = WeekEnd(year_, period_);
    } else {
        if (period_ < 1 || period_ > 12) Refuse("period " + std::to_string(period_));
        date_ = runtime::Date(year_, period_, runtime::Date::DaysInMonth(year_, period_));
    }
}

// Refuses years outside 1 to 9999 before touching any state. The log entry is written first, so
// refused calls are logged too.
void FakeReportPeriod::Year(int32_t year) {
    log.push_back("Year=" + std::to_string(year));
    if (year < 1 || year > 9999) Refuse("year " + std::to_string(year));
    const int32_t old = year_;
    year_ = year;
    // If Place refuses, year_ is restored before rethrowing. For example, daily period 366 set
    // under 2024 makes Year(2023) fail and leaves the year at 2024.
    try {
        Place();
    } catch (...) {
        year_ = old;
        throw;
    }
}

void FakeReportPeriod::Period(int32_t period) {
    log.push_back("Period=" + std::to_string(period));
    const int32_t old = period_;
    period_ = period;
    // As in Year, a refused period is undone. A weekly Period(54) throws and leaves period_ at its
    // old value.
    try {
        Place();
    } catch (...) {
        period_ = old;
        throw;
    }
}

}  // namespace quenta::fakes
