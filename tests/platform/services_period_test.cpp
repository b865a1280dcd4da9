// The consolidation class library: report periods of monthly, quarterly, yearly and daily
// cycles, the system context and its catalogues.
#include "quenta/contracts/consolidation.h"
#include "quenta/contracts/prog_ids.h"
#include "services_fixture.h"

namespace {

namespace c = quenta::contracts;
namespace progid = quenta::contracts::progid;
using runtime::CreateObject;
using runtime::Date;
using services_test::ServicesTest;

// Which member is set after ReportDate, if any.
enum class Set { Date, Year, Period };

struct PeriodCase {
    const char* what;
    int32_t cycle;
    Date start;       // ReportDate given first
    Set set;          // then this member
    int32_t value;    // (Year or Period)
    Date date;        // expected ReportDate, Year and Period
    int32_t year, period;
};

std::ostream& operator<<(std::ostream& os, const PeriodCase& c) { return os << c.what; }

// Cycles 1, 3, 4 and 2 are monthly, quarterly, yearly and daily. A date moves to its period's end;
// a new Year keeps the period, so February 2023 ends on the 28th; period 13 is held to 12. Daily
// periods count days: 1 March 2024 is 31+29+1 = 61, and day 366 in 2023 becomes 365.
const PeriodCase kPeriodCases[] = {
    {"monthly: a date gives its month's end", 1, Date(2024, 2, 10), Set::Date, 0, Date(2024, 2, 29), 2024, 2},
    {"monthly: the year keeps the period", 1, Date(2024, 2, 10), Set::Year, 2023, Date(2023, 2, 28), 2023, 2},
    {"monthly: the period keeps the year", 1, Date(2024, 2, 10), Set::Period, 11, Date(2024, 11, 30), 2024, 11},
    {"monthly: a period past the year is its last", 1, Date(2024, 2, 10), Set::Period, 13, Date(2024, 12, 31), 2024, 12},
    {"quarterly: a date gives its quarter", 3, Date(2024, 5, 15), Set::Date, 0, Date(2024, 6, 30), 2024, 2},
    {"quarterly: period 4", 3, Date(2024, 5, 15), Set::Period, 4, Date(2024, 12, 31), 2024, 4},
    {"yearly: one period", 4, Date(2023, 3, 1), Set::Date, 0, Date(2023, 12, 31), 2023, 1},
    {"yearly: another year", 4, Date(2023, 3, 1), Set::Year, 2021, Date(2021, 12, 31), 2021, 1},
    {"daily: the date itself, day of year", 2, Date(2024, 3, 1), Set::Date, 0, Date(2024, 3, 1), 2024, 61},
    {"daily: period is the day of year", 2, Date(2024, 3, 1), Set::Period, 366, Date(2024, 12, 31), 2024, 366},
    {"daily: a year without day 366", 2, Date(2024, 12, 31), Set::Year, 2023, Date(2023, 12, 31), 2023, 365},
    {"daily: a time of day is dropped", 2, Date(2024, 3, 1, 15, 30), Set::Date, 0, Date(2024, 3, 1), 2024, 61},
};

class PeriodTest : public ServicesTest {};
QUENTA_SERVICES_SUITE(PeriodTest);

TEST_P(PeriodTest, PeriodsFollowTheirCycle) {
    // A new object per row, so nothing carries over from the previous row.
    for (const auto& pc : kPeriodCases) {
        auto p = CreateObject<c::IReportPeriod>(progid::kReportPeriod);
        // Init with the admin login comes before any other call.
        p->Init(kAdmin, runtime::Variant());
        p->CycleID(pc.cycle);
        p->ReportDate(pc.start);
        if (pc.set == Set::Year) p->Year(pc.value);
        if (pc.set == Set::Period) p->Period(pc.value);
        EXPECT_EQ(p->ReportDate(), pc.date) << pc;
        EXPECT_EQ(p->Year(), pc.year) << pc;
        EXPECT_EQ(p->Period(), pc.period) << pc;
    }
}

TEST_P(PeriodTest, CyclesNameTheirKindAndTheMonthlyOneIsFound) {
    auto p = CreateObject<c::IReportPeriod>(progid::kReportPeriod);
    p->Init(kAdmin, runtime::Variant());
    // The seeded catalogue holds four cycles; FType=2 with FMonths=1 finds the monthly one, id 1.
    auto cycles = p->CycleList();
    ASSERT_TRUE(cycles);
    EXPECT_EQ(cycles->RecordCount(), 4);
    cycles->SetFilter("FType=2 And FMonths=1");
    ASSERT_FALSE(cycles->Eof());
    EXPECT_EQ(cycles->Field("FCycleID").ToLong(), 1);

    p->CycleID(2);
    EXPECT_EQ(p->CycleName(), "日报表");
    // Of the cycles checked, only daily has kind 1.
    EXPECT_EQ(p->CycleKind(), 1);
    p->CycleID(1);
    EXPECT_EQ(p->CycleName(), "月报表");
    EXPECT_NE(p->CycleKind(), 1);
    // switching the cycle re-reads the date by the new cycle
    p->ReportDate(Date(2024, 5, 15));
    // 15 May 2024 read by the quarterly cycle is the second quarter, ending 30 June.
    p->CycleID(3);
    EXPECT_EQ(p->ReportDate(), Date(2024, 6, 30));
    EXPECT_EQ(p->Period(), 2);
    // a cycle the database does not know (a setting read as 0) neither fails nor names itself
    p->CycleID(0);
    EXPECT_EQ(p->CycleName(), "");
    EXPECT_EQ(p->ReportDate(), Date(2024, 6, 30));
}

TEST_P(PeriodTest, SystemContextReachesLoginCyclesSchemeTypesAndSchemes) {
    auto ctx = CreateObject<c::ISystemContext>(progid::kSystemContext);
    ASSERT_TRUE(ctx->LoginInfo());
    // The login info keeps the property string exactly as set.
    ctx->LoginInfo()->PropsString(kClerk);
    EXPECT_EQ(ctx->LoginInfo()->PropsString(), kClerk);
    EXPECT_EQ(ctx->CycleCatalog()->CycleList()->RecordCount(), 4);

    auto types = ctx->SchemeTypes()->List();
    ASSERT_EQ(types->RecordCount(), 2);
    types->MoveFirst();
    EXPECT_EQ(types->Field("FName").ToString(), "股份公司合并");
    EXPECT_EQ(ctx->SchemeTypes()->Item(2)->Name(), "事业部合并");
    EXPECT_EQ(ctx->SchemeTypes()->Item(2)->ID(), 2);
    // An unknown id throws rather than giving an empty item; schemes do the same below.
    EXPECT_THROW(ctx->SchemeTypes()->Item(99), runtime::Error);

    auto scheme = ctx->Schemes(true)->Item(5);
    EXPECT_EQ(scheme->Name(), "装备制造子方案");
    EXPECT_EQ(scheme->SchemeTypeID(), 2);
    EXPECT_THROW(ctx->Schemes(true)->Item(99), runtime::Error);

    // A scheme type made directly is loaded from nothing, so its id is at most 0.
    EXPECT_LE(CreateObject<c::ISchemeType>(progid::kSchemeType)->ID(), 0);  // a new one is empty
}

}  // namespace
