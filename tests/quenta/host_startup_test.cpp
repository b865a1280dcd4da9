// Start-up of the login context, the login property string and the rights check.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>

#include "fake_world.h"
#include "quenta/foundation/wait_cursor.h"
#include "quenta/session/login.h"
#include "quenta/host/startup.h"
#include "quenta/module_state.h"
#include "quenta/period/current_period.h"
#include "runtime/error.h"

namespace host = quenta::host;
namespace session = quenta::session;
using quenta::fakes::FakeWorld;
using quenta::fakes::kDefaultProps;

namespace {

// Fixture over a FakeWorld. Logged searches a report period's log for one exact entry, and Current
// is the first period the world made; at() throws if there is none.
class StartupTest : public ::testing::Test {
protected:
    bool Logged(const std::shared_ptr<quenta::fakes::FakeReportPeriod>& p, const std::string& entry) const {
        return std::find(p->log.begin(), p->log.end(), entry) != p->log.end();
    }
    std::shared_ptr<quenta::fakes::FakeReportPeriod> Current() const { return world.periods.at(0); }

    FakeWorld world;
};

// One start with nothing stored creates one context and writes the default login string to it
// once. It makes one report period, initialised twice, and reads the settings CycleID then
// LastDate. The property store is asked twice, first with this process's id and "PropsString".
TEST_F(StartupTest, FirstStartWithEmptySettingsTakesTheMonthlyCycleAndToday) {
    host::InitializeSystem();
    EXPECT_EQ(world.contextsCreated, 1);
    EXPECT_EQ(world.context->login->writes, std::vector<std::string>{kDefaultProps});
    ASSERT_EQ(world.periods.size(), 1u);
    // Created by the first access (own login string), then initialised with the context's.
    EXPECT_EQ(Current()->inits, (std::vector<std::string>{kDefaultProps, kDefaultProps}));
    EXPECT_EQ(Current()->CycleID(), quenta::fakes::kMonthlyCycle);
    EXPECT_TRUE(Logged(Current(), "ReportDate=" + runtime::Date::Today().ToDateString()));
    EXPECT_EQ(world.settings->reads, (std::vector<std::string>{"CycleID", "LastDate"}));
    ASSERT_EQ(world.properties->calls.size(), 2u);
    EXPECT_EQ(world.properties->calls[0], std::make_pair(static_cast<int32_t>(getpid()), std::string("PropsString")));
}

// The stored date is moved to the end of its period: 2004-05-15 becomes 2004-05-31, which is
// period 5.
TEST_F(StartupTest, StoredDateIsUsed) {
    world.settings->Set("LastDate", "2004-05-15");
    host::InitializeSystem();
    EXPECT_EQ(Current()->ReportDate(), runtime::Date(2004, 5, 31));
    EXPECT_EQ(Current()->Period(), 5);
}

struct StoredCycleCase {
    runtime::Variant stored;
    int32_t cycle;
};

class StoredCycleTest : public StartupTest, public ::testing::WithParamInterface<StoredCycleCase> {};

// The cycle comes from the stored value's leading number. "12abc" gives 12, leading spaces are
// skipped, and text without a number or an empty string gives 0. Decimals round halves to even:
// "2.5" gives 2 and "3.5" gives 4.
TEST_P(StoredCycleTest, IsReadFromItsLeadingNumber) {
    world.settings->Set("CycleID", GetParam().stored);
    host::InitializeSystem();
    EXPECT_EQ(Current()->CycleID(), GetParam().cycle);
}

INSTANTIATE_TEST_SUITE_P(Cases, StoredCycleTest,
                         ::testing::Values(StoredCycleCase{"4", 4}, StoredCycleCase{int32_t{4}, 4},
                                           StoredCycleCase{"12abc", 12}, StoredCycleCase{"abc", 0},
                                           StoredCycleCase{"", 0}, StoredCycleCase{"  7", 7},
                                           StoredCycleCase{"2.5", 2}, StoredCycleCase{"3.5", 4}));

// A stored date that does not parse raises a type mismatch. The wait cursor taken during start-up
// must still be released on the way out, so the count returns to 0 and the pointer to the default.
TEST_F(StartupTest, StoredDateThatIsNoDateRaisesAndReleasesTheWaitCursor) {
    world.settings->Set("LastDate", "31.13.2004x");
    try {
        host::InitializeSystem();
        FAIL() << "expected an error";
    } catch (const runtime::Error& e) {
        EXPECT_EQ(e.Number(), runtime::err::kTypeMismatch);
    }
    EXPECT_EQ(quenta::foundation::WaitCursor::Count(), 0);
    EXPECT_EQ(world.toolkit->GetMousePointer(), quenta::contracts::widgets::MousePointer::Default);
}

// A cycle list whose only entry is not the monthly cycle makes start-up raise before any tips are
// shown.
TEST_F(StartupTest, CycleListWithoutMonthlyCycleRaises) {
    using V = runtime::Variant;
    world.cycles = quenta::fakes::CycleListOf({{V(4), V("日报表"), V(1), V(0), V(0), V(0), V(1)}});
    EXPECT_THROW(host::InitializeSystem(), runtime::Error);
    EXPECT_TRUE(world.tips->calls.empty());
}

// A second start reuses the first context. Its login string and the period's last init keep the
// default string despite the changed property value, but the cycle is reread from the settings.
TEST_F(StartupTest, SecondStartKeepsTheContextAndItsLoginString) {
    host::InitializeSystem();
    world.properties->value = "Server=other;Language=EN;";
    world.settings->Set("CycleID", int32_t{4});
    host::InitializeSystem();
    EXPECT_EQ(world.contextsCreated, 1);
    EXPECT_EQ(world.context->login->props, kDefaultProps);
    EXPECT_EQ(Current()->inits.back(), kDefaultProps);
    EXPECT_EQ(Current()->CycleID(), 4);  // reset from the settings at every start
}

// Without a login, start-up returns without an error before it makes a period or reads any
// setting.
TEST_F(StartupTest, NoLoginStopsSilently) {
    world.context->login = nullptr;
    host::InitializeSystem();
    EXPECT_TRUE(world.periods.empty());
    EXPECT_TRUE(world.settings->reads.empty());
}

// The size check keeps substr from throwing if the path is shorter than the expected ending.
TEST_F(StartupTest, SetsTheHelpFile) {
    host::InitializeSystem();
    const std::string& file = quenta::State().helpFile;
    ASSERT_GE(file.size(), 10u);
    EXPECT_EQ(file.substr(file.size() - 10), "Quenta.CHM");
}

struct TipsCase {
    const char* openSystem;  // null: absent
    bool shown;
};

class TipsTest : public StartupTest, public ::testing::WithParamInterface<TipsCase> {};

// Tips are shown once, with false and 6450, only when OpenSystem holds "OpenSystem" in any letter
// case. A different value or a missing key shows nothing.
TEST_P(TipsTest, OnlyForTheOpeningCall) {
    auto dict = runtime::ParamDictionary::Create();
    if (GetParam().openSystem) dict->Item("OpenSystem", GetParam().openSystem);
    quenta::State().loginDictionary = dict;
    host::InitializeSystem();
    const std::vector<std::pair<bool, int32_t>> expected =
        GetParam().shown ? std::vector<std::pair<bool, int32_t>>{{false, 6450}} : std::vector<std::pair<bool, int32_t>>{};
    EXPECT_EQ(world.tips->calls, expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, TipsTest,
                         ::testing::Values(TipsCase{"OpenSystem", true}, TipsCase{"OPENSYSTEM", true},
                                           TipsCase{"opensystem", true}, TipsCase{"Open", false},
                                           TipsCase{nullptr, false}));

// Each CheckRight call creates its own security service and passes the props, subsystem 64500,
// right, kind and raise flag as given. The first check is granted and the second is denied without
// raising.
TEST_F(StartupTest, CheckRightAsksTheSecurityServiceOncePerCheck) {
    EXPECT_TRUE(session::CheckRight("p=1;", 51, 1, true));
    EXPECT_FALSE(session::CheckRight("p=1;", 52, 4, false));
    EXPECT_EQ(world.securityCreated, 2);
    ASSERT_EQ(world.security->calls.size(), 2u);
    const auto& c = world.security->calls[1];
    EXPECT_EQ(c.props, "p=1;");
    EXPECT_EQ(c.subsystem, 64500);
    EXPECT_EQ(c.right, 52);
    EXPECT_EQ(c.kind, 4);
    EXPECT_FALSE(c.raiseOnDenial);
}

// With raise-on-denial set and the right missing, CheckRight throws the no-right error number
// instead of returning false.
TEST_F(StartupTest, MissingRightRaisesTheNoRightError) {
    try {
        session::CheckRight("p=1;", 52, 8, true);
        FAIL() << "expected the no-right error";
    } catch (const runtime::Error& e) {
        EXPECT_EQ(e.Number(), static_cast<int32_t>(0x80044010u));
    }
}

// The first scheme type has an ID of 0 or less and is cached, so a second call returns the same
// object and only one empty scheme type is made.
TEST_F(StartupTest, CurrentSchemeTypeStartsEmptyAndIsKept) {
    auto first = session::CurrentSchemeType();
    EXPECT_LE(first->ID(), 0);
    EXPECT_EQ(session::CurrentSchemeType(), first);
    EXPECT_EQ(world.emptySchemeTypes.size(), 1u);
}

// GetLoginProps makes a new property store at each call, so a changed value is seen at once, and a
// number comes back as its text.
TEST_F(StartupTest, LoginPropsAreReadAnewAtEachCall) {
    EXPECT_EQ(session::GetLoginProps(), kDefaultProps);
    world.properties->value = int32_t{5};  // any value comes back as text
    EXPECT_EQ(session::GetLoginProps(), "5");
    EXPECT_EQ(world.propertyStoresCreated, 2);
}

}  // namespace
