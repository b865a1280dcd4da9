/*
 * Maps dates to report periods and back for a cycle. A cycle with a day or week span numbers runs
 * of that many days from 1 January, one with months numbers groups of months, and one with a year
 * has a single period. A cycle with none of these falls back to calendar months. All three public
 * functions test these cases in the same order, so they agree on the rule.
 */
#include "period_rules.h"

#include <algorithm>

namespace services {

namespace {

// Days win over weeks, e.g. weeks 2 gives 14; 0 means the cycle is not day-based.
int32_t SpanDays(const CycleDef& c) { return c.days > 0 ? c.days : c.weeks > 0 ? c.weeks * 7 : 0; }

// A year is a leap year exactly when 29 February is a valid date in it.
int DaysInYear(int year) { return runtime::Date::IsValid(year, 2, 29) ? 366 : 365; }

int DayOfYear(runtime::Date d) {
    return static_cast<int>(d.DayNumber() - runtime::Date(d.Year(), 1, 1).DayNumber()) + 1;
}

}  // namespace

int32_t PeriodsInYear(const CycleDef& c, int year) {
    // Rounds up, so the last period may be short: span 7 in a 365-day year gives (365 + 6) / 7 =
    // 53.
    if (const int32_t span = SpanDays(c)) return (DaysInYear(year) + span - 1) / span;
    if (c.months > 0) return (12 + c.months - 1) / c.months;
    if (c.year > 0) return 1;
    return 12;  // a cycle the database does not define counts in months
}

int32_t PeriodOf(const CycleDef& c, runtime::Date date) {
    if (const int32_t span = SpanDays(c)) return (DayOfYear(date) - 1) / span + 1;
    if (c.months > 0) return (date.Month() - 1) / c.months + 1;
    if (c.year > 0) return 1;
    return date.Month();
}

runtime::Date PeriodEnd(const CycleDef& c, int year, int32_t period) {
    // A period outside the year's range becomes its first or last period.
    year = std::clamp(year, 1, 9999);
    period = std::clamp<int32_t>(period, 1, PeriodsInYear(c, year));
    if (const int32_t span = SpanDays(c)) {
        // Caps the short last period at 31 December: span 7, period 53 gives 371, capped to 365.
        const int last = std::min(DaysInYear(year), period * span);
        return runtime::Date(year, 1, 1).AddDays(last - 1);
    }
    int month = 12;
    if (c.months > 0) month = std::min(12, period * c.months);
    else if (c.year <= 0) month = period;
    return runtime::Date(year, month, runtime::Date::DaysInMonth(year, month));
}

}  // namespace services
