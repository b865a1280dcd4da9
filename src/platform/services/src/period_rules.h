#pragma once
// How a report cycle cuts a year into periods. A cycle counts in days or weeks (a span of
// days from 1 January), in months (1 monthly, 3 quarterly, 6 half-yearly) or in whole years;
// a period's report date is its last day.
#include <cstdint>
#include <string>

#include "runtime/date.h"

namespace services {

struct CycleDef {
    int32_t id = 0;
    std::string name;
    int32_t type = 0, year = 0, months = 0, weeks = 0, days = 0, kind = 0;
};

int32_t PeriodsInYear(const CycleDef& c, int year);
// The period of the year of `date` that holds it.
int32_t PeriodOf(const CycleDef& c, runtime::Date date);
// The report date of a period; the period is clamped to the year's periods.
runtime::Date PeriodEnd(const CycleDef& c, int year, int32_t period);

}  // namespace services
