// The console entry: CallFunc's steps, the routing table with its rights, the period
// dialog on the navigator's function, and the standalone start.
#include <gtest/gtest.h>

#include <cmath>

#include "fake_world.h"
#include "quenta/contracts/prog_ids.h"
#include "quenta/host/application.h"
#include "quenta/module_state.h"
#include "runtime/error.h"
#include "widgets/model/user.h"

namespace progid = quenta::contracts::progid;
namespace w = quenta::contracts::widgets;
using quenta::fakes::FakeWorld;
using quenta::host::Application;

namespace {

// The LastDate setting of 2004-05-15 is what the period text is built from: year 2004 and period 5
// give "2004年5期[月报表]" in the tests below.
class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override { world.settings->Set("LastDate", "2004-05-15"); }

    // The world's console is passed as the host object on every call, so the console also records
    // the forms the application opens.
    void Call(runtime::ParamDictionaryRef params) { app->CallFunc(std::move(params), world.console); }
    // What the user does in the period dialog when it opens.
    void WhenPeriodDialog(const char* button) {
        // The handler runs when the modal form named frmPeriod opens and clicks the named button,
        // which stands in for the user's answer.
        world.toolkit->WhenModal("frmPeriod", [button](w::IForm& f) {
            widgets::model::user::Click(*dynamic_cast<w::IButton*>(f.Control(button)));
        });
    }
    // Status bar panel 4 receives the period text; its writes list is empty when no period was
    // asked for.
    const std::vector<std::string>& StatusWrites() { return world.consoleService->bar->Panel(4)->writes; }

    FakeWorld world;
    // The application is created before any call, so tests can use its members while it has no
    // context or host.
    std::shared_ptr<Application> app = std::make_shared<Application>();
};

// Each value names the one target a routed function id is expected to open; Nothing means none of
// them.
enum class Opens { Navigator, ReportMaintain, CombinedRpt, ImportWizard, GroupExport, GroupImport, Nothing };

struct RouteCase {
    int32_t funcId;
    int32_t right, kind;  // 0: none needed
    Opens opens;
};

// This lets gtest print a failing case by its function id alone.
void PrintTo(const RouteCase& c, std::ostream* os) { *os << c.funcId; }

class RouteTest : public ApplicationTest, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(RouteTest, GrantedRightOpensItsTarget) {
    const RouteCase& c = GetParam();
    // The first call makes the context with the console's string; the context's string then
    // changes, so a rights check that took the console's string instead would show.
    Call(FakeWorld::Params(0));
    world.context->login->props = quenta::fakes::kContextProps;
    // The first Call with id 0 routes nothing, which is why the diagnostics log expects two ends
    // at the bottom.
    Call(FakeWorld::Params(c.funcId));
    EXPECT_TRUE(world.framework->errors.empty());
    const auto& calls = world.console->calls;
    switch (c.opens) {
        case Opens::Navigator:
            ASSERT_EQ(calls.size(), 1u);
            EXPECT_EQ(calls[0].sCtrlProgID, progid::kChildControl);
            EXPECT_EQ(calls[0].title, "合并报表");
            EXPECT_EQ(calls[0].sFormID, "合并报表");
            EXPECT_EQ(calls[0].sTitle, "合并报表");
            EXPECT_FALSE(calls[0].bGlobal);
            EXPECT_TRUE(calls[0].bRefresh);
            ASSERT_EQ(world.navigators.size(), 1u);
            break;
        case Opens::ReportMaintain:
        case Opens::CombinedRpt: {
            const bool maintain = c.opens == Opens::ReportMaintain;
            ASSERT_EQ(calls.size(), 1u);
            // Report maintenance and combined query both open an attached control whose form id
            // equals its title.
            EXPECT_EQ(calls[0].sCtrlProgID, maintain ? progid::kReportMaintain : progid::kCombinedRpt);
            EXPECT_EQ(calls[0].sTitle, maintain ? "报表维护" : "组合查询");
            EXPECT_EQ(calls[0].sFormID, calls[0].sTitle);
            EXPECT_TRUE(calls[0].attached);
            auto control = world.console->controls.begin()->second;
            EXPECT_EQ(control->shownIn.size(), 1u);
            // Only report maintenance passes a window setting to its control, so crWinSet has one
            // entry for it and none for combined query.
            EXPECT_EQ(control->crWinSet.size(), maintain ? 1u : 0u);
            break;
        }
        default:
            EXPECT_TRUE(calls.empty());
    }
    EXPECT_EQ(world.importTool->wizards, c.opens == Opens::ImportWizard ? 1 : 0);
    EXPECT_EQ(world.fileApply->exports, c.opens == Opens::GroupExport ? 1 : 0);
    EXPECT_EQ(world.fileApply->imports, c.opens == Opens::GroupImport ? 1 : 0);
    // A routed id with a right makes exactly one check, against the context's props and subsystem
    // 64500, asking for a raise on denial; the rows with right 0 make none.
    if (c.right) {
        ASSERT_EQ(world.security->calls.size(), 1u);
        EXPECT_EQ(world.security->calls[0].props, quenta::fakes::kContextProps);
        EXPECT_EQ(world.security->calls[0].subsystem, 64500);
        EXPECT_EQ(world.security->calls[0].right, c.right);
        EXPECT_EQ(world.security->calls[0].kind, c.kind);
        EXPECT_TRUE(world.security->calls[0].raiseOnDenial);
    } else {
        EXPECT_TRUE(world.security->calls.empty());
    }
    EXPECT_TRUE(StatusWrites().empty());  // none of these asks for a period
    EXPECT_EQ(world.diagnostics->ends.size(), 2u);  // both calls ran to their end
}

// The denied table lists only the rows that carry a right, since removing a right from a row that
// needs none would test nothing.
class DeniedRouteTest : public RouteTest {};

TEST_P(DeniedRouteTest, IsReportedOnceAndOpensNothing) {
    const RouteCase& c = GetParam();
    // The world grants every listed right by default, as RouteTest shows; removing this one pair
    // makes AccessCheck raise the no-right error.
    world.security->granted.erase({c.right, c.kind});
    Call(FakeWorld::Params(c.funcId));
    ASSERT_EQ(world.framework->errors.size(), 1u);
    EXPECT_EQ(world.framework->errors[0].Number(), runtime::err::kNoRight);
    // The error is reported exactly once with no extra arguments and is then cleared, so nothing
    // remains pending below.
    EXPECT_EQ(world.framework->reportArgCounts[0], 0u);
    EXPECT_TRUE(world.console->calls.empty());
    EXPECT_TRUE(world.navigators.empty());
    EXPECT_EQ(world.importTool->wizards, 0);
    EXPECT_TRUE(world.emptySchemeTypes.empty());
    EXPECT_FALSE(runtime::PendingError().has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Table, DeniedRouteTest,
    ::testing::Values(RouteCase{64500102, 43, 1, Opens::Navigator}, RouteCase{64500103, 51, 1, Opens::ReportMaintain},
                      RouteCase{50506401, 51, 1, Opens::ReportMaintain},
                      RouteCase{64500104, 54, 2, Opens::ImportWizard}, RouteCase{64500105, 53, 1, Opens::CombinedRpt}));

INSTANTIATE_TEST_SUITE_P(
    Table, RouteTest,
    ::testing::Values(RouteCase{64500102, 43, 1, Opens::Navigator}, RouteCase{64500103, 51, 1, Opens::ReportMaintain},
                      RouteCase{50506401, 51, 1, Opens::ReportMaintain},
                      RouteCase{64500104, 54, 2, Opens::ImportWizard}, RouteCase{64500105, 53, 1, Opens::CombinedRpt},
                      RouteCase{64500301, 0, 0, Opens::GroupExport}, RouteCase{64500302, 0, 0, Opens::GroupImport},
                      RouteCase{12345, 0, 0, Opens::Nothing}, RouteCase{0, 0, 0, Opens::Nothing}));

// Id 64500102 stores a new empty scheme type as the current one and opens without the period
// dialog, so the period text stays empty.
TEST_F(ApplicationTest, SystemManagementOpensWithAnEmptySchemeTypeAndNoPeriod) {
    Call(FakeWorld::Params(64500102));
    ASSERT_EQ(world.emptySchemeTypes.size(), 1u);
    EXPECT_EQ(quenta::State().currentSchemeType, world.emptySchemeTypes[0]);
    EXPECT_EQ(app->GetPeriodString(), "");
}

// Id 64500101 first asks for a period: confirming it builds the text, writes it to panel 4, and
// only then opens the navigator. This id makes no rights check.
TEST_F(ApplicationTest, NavigatorFunctionConfirmedShowsPeriodThenOpens) {
    WhenPeriodDialog("cmdOK");
    Call(FakeWorld::Params(64500101));
    EXPECT_TRUE(world.framework->errors.empty());
    EXPECT_EQ(app->GetPeriodString(), "2004年5期[月报表]");
    EXPECT_EQ(StatusWrites(), std::vector<std::string>{"2004年5期[月报表]"});
    ASSERT_EQ(world.console->calls.size(), 1u);
    EXPECT_EQ(world.console->calls[0].sCtrlProgID, progid::kChildControl);
    ASSERT_EQ(world.navigators.size(), 1u);
    EXPECT_TRUE(world.security->calls.empty());
}

// Cancelling still rebuilds the period text but writes nothing and opens nothing; the cancel is
// not an error.
TEST_F(ApplicationTest, NavigatorFunctionCancelledOpensNothing) {
    WhenPeriodDialog("cmdCancel");
    Call(FakeWorld::Params(64500101));
    EXPECT_TRUE(world.console->calls.empty());
    EXPECT_TRUE(StatusWrites().empty());
    EXPECT_EQ(app->GetPeriodString(), "2004年5期[月报表]");  // rebuilt all the same
    EXPECT_TRUE(world.framework->errors.empty());
}

TEST_F(ApplicationTest, FailingStatusBarIsReportedAndTheNavigatorStaysClosed) {
    WhenPeriodDialog("cmdOK");
    // Without the console service the status bar write fails with kCannotCreateObject; this is
    // reported once, and the navigator is not opened because the write comes before it.
    world.Remove(progid::kConsoleService);
    Call(FakeWorld::Params(64500101));
    ASSERT_EQ(world.framework->errors.size(), 1u);
    EXPECT_EQ(world.framework->errors[0].Number(), runtime::err::kCannotCreateObject);
    EXPECT_TRUE(world.console->calls.empty());
}

// When OpenSystem holds exactly "OpenSystem", the call only creates the context and shows tips,
// skipping routing and rights, so there is one log end.
TEST_F(ApplicationTest, OpeningCallStartsTheContextOnly) {
    auto params = FakeWorld::Params(64500102);
    params->Item("OpenSystem", "OpenSystem");
    Call(params);
    EXPECT_EQ(world.contextsCreated, 1);
    EXPECT_EQ(world.tips->calls.size(), 1u);
    EXPECT_TRUE(world.console->calls.empty());
    EXPECT_TRUE(world.security->calls.empty());
    EXPECT_EQ(world.diagnostics->ends.size(), 1u);
}

// The match is case-sensitive: "opensystem" still shows tips but does not stop routing.
TEST_F(ApplicationTest, OpeningValueInOtherCaseIsRoutedButShowsTips) {
    auto params = FakeWorld::Params(64500102);
    params->Item("OpenSystem", "opensystem");
    Call(params);
    EXPECT_EQ(world.tips->calls.size(), 1u);
    EXPECT_EQ(world.console->calls.size(), 1u);
}

// A null dictionary is replaced by an empty one, which is passed to IsSameDatabase and kept as the
// login dictionary; with no FUNCID nothing opens, and the call ends normally.
TEST_F(ApplicationTest, NullDictionaryProceedsWithAnEmptyOne) {
    Call(nullptr);
    ASSERT_EQ(world.baseInfo->calls.size(), 1u);
    ASSERT_TRUE(world.baseInfo->calls[0]);
    EXPECT_EQ(world.baseInfo->calls[0]->Count(), 0u);
    EXPECT_EQ(quenta::State().loginDictionary->Count(), 0u);
    EXPECT_TRUE(world.console->calls.empty());
    EXPECT_TRUE(world.framework->errors.empty());
    EXPECT_EQ(world.diagnostics->ends.size(), 1u);
}

// A different database stops the call after LogStart, so no end is logged and nothing is routed.
TEST_F(ApplicationTest, DifferentDatabaseEndsWithoutRoutingOrLogEnd) {
    world.baseInfo->same = false;
    Call(FakeWorld::Params(64500102));
    EXPECT_TRUE(world.console->calls.empty());
    EXPECT_EQ(world.diagnostics->starts, std::vector<std::string>{"Quenta.Application.IBizConsole_CallFunc"});
    EXPECT_TRUE(world.diagnostics->ends.empty());
}

// A LastDate that cannot be read as a date makes the start fail. This ends the call with no
// report, no message, no log end and no pending error, and the mouse pointer is restored to
// default.
TEST_F(ApplicationTest, StartUpFailureEndsTheCallQuietly) {
    world.settings->Set("LastDate", "no date");
    Call(FakeWorld::Params(64500102));
    EXPECT_TRUE(world.framework->errors.empty());
    EXPECT_TRUE(world.framework->messages.empty());
    EXPECT_TRUE(world.console->calls.empty());
    EXPECT_TRUE(world.diagnostics->ends.empty());
    EXPECT_FALSE(runtime::PendingError().has_value());
    EXPECT_EQ(world.toolkit->GetMousePointer(), w::MousePointer::Default);
}

// Without a login nothing is opened, reported or checked.
TEST_F(ApplicationTest, MissingLoginOpensNothingSilently) {
    world.context->login = nullptr;
    Call(FakeWorld::Params(64500102));
    EXPECT_TRUE(world.console->calls.empty());
    EXPECT_TRUE(world.framework->errors.empty());
    EXPECT_TRUE(world.security->calls.empty());
}

TEST_F(ApplicationTest, Windows98TraditionalIsRefusedWithAMessage) {
    // Version 1, 4, 10 gives code 3 in the version table; combined with a zh_TW.Big5 locale the
    // call is refused with a message, and the simplified zh_CN locale below is routed.
    quenta::State().versionProvider = [] { return quenta::PlatformVersion{1, 4, 10}; };
    quenta::State().localeProvider = [] { return std::string("zh_TW.Big5"); };
    Call(FakeWorld::Params(64500102));
    EXPECT_EQ(world.framework->messages, std::vector<std::string>{"合并报表不支持Windows98繁体版！"});
    EXPECT_TRUE(world.console->calls.empty());
}

TEST_F(ApplicationTest, Windows98SimplifiedIsRouted) {
    quenta::State().versionProvider = [] { return quenta::PlatformVersion{1, 4, 10}; };
    quenta::State().localeProvider = [] { return std::string("zh_CN"); };
    Call(FakeWorld::Params(64500102));
    EXPECT_TRUE(world.framework->messages.empty());
    EXPECT_EQ(world.console->calls.size(), 1u);
}

// The stored dictionary is a clone, so changing the caller's params after the call leaves FUNCID
// at 12345. Each call replaces the clone, while the context is created only once.
TEST_F(ApplicationTest, LoginDictionaryIsACloneReplacedAtEveryCall) {
    auto params = FakeWorld::Params(12345);
    Call(params);
    params->Item("FUNCID", 64500102);
    EXPECT_EQ(quenta::State().loginDictionary->Item("FUNCID").ToLong(), 12345);
    Call(FakeWorld::Params(64500301));
    EXPECT_EQ(quenta::State().loginDictionary->Item("FUNCID").ToLong(), 64500301);
    EXPECT_EQ(world.contextsCreated, 1);
}

// A function id given as text is read by its leading number. An empty or non-numeric text
// used to raise a type mismatch that the routing reported; it reads as 0 and opens nothing.
struct TextIdCase {
    const char* text;
    int exports;  // 1 when the text names the group export
};

// The text is quoted so that empty and all-space cases can be told apart in the test output.
void PrintTo(const TextIdCase& c, std::ostream* os) { *os << "'" << c.text << "'"; }

class FunctionIdTextTest : public ApplicationTest, public ::testing::WithParamInterface<TextIdCase> {};

TEST_P(FunctionIdTextTest, IsReadByItsLeadingNumber) {
    auto params = runtime::ParamDictionary::Create();
    params->Item("FUNCID", GetParam().text);
    Call(params);
    EXPECT_EQ(world.fileApply->exports, GetParam().exports);
    EXPECT_EQ(world.fileApply->imports, 0);
    EXPECT_TRUE(world.framework->errors.empty());
    EXPECT_TRUE(world.framework->messages.empty());
    EXPECT_TRUE(world.console->calls.empty());
    EXPECT_EQ(world.diagnostics->ends.size(), 1u);  // the call ran to its end
}

// Leading and trailing spaces are skipped and trailing words ignored, so three of the texts give
// 64500301. Text that does not start with a number reads as 0.
INSTANTIATE_TEST_SUITE_P(Texts, FunctionIdTextTest,
                         ::testing::Values(TextIdCase{"64500301", 1}, TextIdCase{" 64500301 ", 1},
                                           TextIdCase{"64500301 export", 1}, TextIdCase{"", 0},
                                           TextIdCase{"   ", 0}, TextIdCase{"abc", 0},
                                           TextIdCase{"export 64500301", 0}));

// An id beyond the 32-bit range used to raise an overflow that the routing reported. No row
// lists such an id, so it opens nothing and shows nothing, as any unlisted id.
struct WideIdCase {
    const char* name;
    runtime::Variant value;
};

void PrintTo(const WideIdCase& c, std::ostream* os) { *os << c.name; }

class WideFunctionIdTest : public ApplicationTest, public ::testing::WithParamInterface<WideIdCase> {};

TEST_P(WideFunctionIdTest, IsAnUnlistedId) {
    auto params = runtime::ParamDictionary::Create();
    params->Item("FUNCID", GetParam().value);
    Call(params);
    EXPECT_TRUE(world.framework->errors.empty());
    EXPECT_TRUE(world.framework->messages.empty());
    EXPECT_TRUE(world.console->calls.empty());
    EXPECT_TRUE(world.security->calls.empty());
    EXPECT_EQ(world.fileApply->exports + world.fileApply->imports + world.importTool->wizards, 0);
    EXPECT_EQ(world.diagnostics->ends.size(), 1u);  // the call ran to its end
    EXPECT_FALSE(runtime::PendingError().has_value());
}

// The value 2147483648 is one above the int32 maximum, 2147483647.5 rounds above it, "1e400"
// exceeds a double, and NaN is not a number; each is treated as an id no row lists.
INSTANTIATE_TEST_SUITE_P(
    Values, WideFunctionIdTest,
    ::testing::Values(WideIdCase{"Text", runtime::Variant("99999999999")},
                      WideIdCase{"NegativeText", runtime::Variant("-99999999999")},
                      WideIdCase{"TextJustAbove", runtime::Variant("2147483648")},
                      WideIdCase{"TextBeyondDouble", runtime::Variant("1e400")},
                      WideIdCase{"Number", runtime::Variant(99999999999.0)},
                      WideIdCase{"NumberRoundingAbove", runtime::Variant(2147483647.5)},
                      WideIdCase{"NotANumber", runtime::Variant(std::nan(""))}),
    [](const ::testing::TestParamInfo<WideIdCase>& info) { return std::string(info.param.name); });

// The range check reads every value as a number: a listed id given as a double still opens.
TEST_F(ApplicationTest, ListedIdAsADoubleStillRoutes) {
    auto params = runtime::ParamDictionary::Create();
    // The double 64500301.0 lies inside the int32 range and converts to the group export id.
    params->Item("FUNCID", runtime::Variant(64500301.0));
    Call(params);
    EXPECT_EQ(world.fileApply->exports, 1);
    EXPECT_TRUE(world.framework->errors.empty());
}

// Before any call SubID is "cr", the period text is empty, and OneTimeAlert does not create a
// context.
TEST_F(ApplicationTest, ConsoleInterfaceBeforeAnyCall) {
    EXPECT_EQ(app->SubID(), "cr");
    EXPECT_EQ(app->GetPeriodString(), "");
    app->OneTimeAlert();
    EXPECT_EQ(world.contextsCreated, 0);
}

// ShowForm adds the subsystem title 合并报表 ahead of its own arguments. The form it returns is the
// console's first container, and reportToListener is off so the test sees only this call.
TEST_F(ApplicationTest, ShowFormPassesTheSubsystemTitleAndItsArguments) {
    Call(FakeWorld::Params(0));
    world.console->reportToListener = false;
    auto result = app->ShowForm("X.Ctl", "F1", true, "Caption", false);
    ASSERT_EQ(world.console->calls.size(), 1u);
    const auto& c = world.console->calls[0];
    EXPECT_EQ(c.title, "合并报表");
    EXPECT_EQ(c.sCtrlProgID, "X.Ctl");
    EXPECT_EQ(c.sFormID, "F1");
    EXPECT_TRUE(c.bGlobal);
    EXPECT_EQ(c.sTitle, "Caption");
    EXPECT_FALSE(c.bRefresh);
    EXPECT_EQ(result, world.console->containers[0]);
}

// ShowForm and RefreshSystem raise until a CallFunc has supplied the host; after that
// RefreshSystem reaches the console.
TEST_F(ApplicationTest, HostMembersWithoutAHostObjectRaise) {
    EXPECT_THROW(app->ShowForm("X.Ctl"), runtime::Error);
    EXPECT_THROW(app->RefreshSystem(), runtime::Error);
    Call(FakeWorld::Params(0));
    app->RefreshSystem();
    EXPECT_EQ(world.console->refreshes, 1);
}

// DoTest sets standalone mode and stores CycleID 1. It shows the navigator modally and then
// unloads it, and writes no status bar panel; the period dialog confirms itself since no handler
// is queued.
TEST_F(ApplicationTest, StandaloneStartConfirmsItselfAndShowsTheNavigatorModally) {
    app->DoTest();  // no user action queued: the dialog must close by itself
    EXPECT_TRUE(quenta::State().standaloneMode);
    EXPECT_TRUE(world.framework->errors.empty());
    EXPECT_EQ(world.settings->Get("CycleID").ToLong(), 1);
    EXPECT_TRUE(world.consoleService->bar->panels.empty());
    ASSERT_EQ(world.navigators.size(), 1u);
    EXPECT_EQ(world.navigators[0]->log, (std::vector<std::string>{"ShowModal", "Unload"}));
    EXPECT_EQ(app->GetPeriodString(), "2004年5期[月报表]");
}

TEST_F(ApplicationTest, StandaloneStartWithoutLoginEnds) {
    // Without a login, the standalone start ends before any navigator is created.
    world.context->login = nullptr;
    app->DoTest();
    EXPECT_TRUE(world.navigators.empty());
}

// A second Application confirms 2004-07-01 and writes "2004年7期[月报表]" to the console's status bar.
// The first application's own period text remains at period 5, so each application keeps its own.
TEST_F(ApplicationTest, ShortLivedApplicationLeavesTheConsolesPeriodText) {
    WhenPeriodDialog("cmdOK");
    Call(FakeWorld::Params(64500101));
    Application other;
    world.toolkit->WhenModal("frmPeriod", [](w::IForm& f) {
        widgets::model::user::PickDate(*dynamic_cast<w::IDatePicker*>(f.Control("datRptDate")),
                                        runtime::Date(2004, 7, 1));
        widgets::model::user::Click(*dynamic_cast<w::IButton*>(f.Control("cmdOK")));
    });
    ASSERT_TRUE(other.SwitchPeriod());
    other.ChangePeriod();
    EXPECT_EQ(StatusWrites().back(), "2004年7期[月报表]");
    EXPECT_EQ(app->GetPeriodString(), "2004年5期[月报表]");
}

}  // namespace
