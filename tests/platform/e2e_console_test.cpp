// The console calling the library on the real services: the opening call, the period dialog
// of the navigator function, the routing with its rights, the login's database.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "e2e_fixture.h"
#include "quenta/contracts/consolidation.h"
#include "quenta/contracts/console.h"
#include "quenta/contracts/function_log.h"
#include "support/property_store.h"
#include "runtime/date.h"

namespace e2e {
namespace {

using platform::console::kPeriodPanel;
namespace user = widgets::model::user;

// OpenSystem only starts the login context. It opens no window and shows exactly one tip, which is
// compared as a pair of flag and number.
TEST(ConsoleOpening, StartsTheLoginContextAndOpensNothing) {
    ConsoleWorld world;
    world.console->OpenSystem();
    EXPECT_TRUE(world.console->Windows().empty());
    ASSERT_EQ(world.tips->shown.size(), 1u);
    EXPECT_EQ(world.tips->shown[0], std::make_pair(false, 6450));
    EXPECT_TRUE(world.framework->Errors().empty());
}

// A user's first start on the demo database the console has just created: the period dialog
// offers the demo's first scheme type chosen, and OK lists that type's schemes in the selector.
// A scheme type the user's settings already name is kept, and a database that was there before
// changes nothing.
struct FirstStartCase {
    const char* what;
    bool reopened;        // the database existed before this start
    int32_t userSetting;  // the user's FrameworkID before the start; 0: none
    int32_t expected;     // the FrameworkID after it; 0: none
};

class FirstStart : public ::testing::TestWithParam<FirstStartCase> {};

// The user setting, if any, is written before ChooseDemoSchemeType runs. With the reopened case,
// db is a second Open of the world's own file, so SeededNow is false and nothing may be chosen.
// When a type is expected, opening function 64500101 raises the period dialog. The handler reads
// the offered type from cboFramework and presses OK, and the test then reads the scheme list from
// the carried form's cboClass.
TEST_P(FirstStart, OffersTheDemosFirstSchemeTypeOnlyToANewUserOfANewDemo) {
    const FirstStartCase& c = GetParam();
    ConsoleWorld world;
    auto settings = runtime::CreateObject<quenta::contracts::ICommonUtilities>(progid::kCommonUtilities)->SettingsStore();
    ASSERT_TRUE(settings);
    if (c.userSetting) settings->WriteSetting("CR", "ControlPanel", "FrameworkID", c.userSetting);
    services::DatabaseRef db = world.db;
    if (c.reopened) db = services::Database::Open(services::DatabaseConfig::Sqlite(world.dir.filePath("quenta.sqlite").toStdString()));
    EXPECT_EQ(db->SeededNow(), !c.reopened);

    platform::console::ChooseDemoSchemeType(db, *settings);

    const runtime::Variant stored = world.Setting("FrameworkID");
    // expected 0 means the setting must stay unset; the dialog part is then skipped.
    if (!c.expected) {
        EXPECT_TRUE(stored.IsEmpty()) << stored.ToString();
        return;
    }
    EXPECT_EQ(stored.ToLong(), c.expected);
    std::string offered;
    // The handler is registered before OpenFunction so that it answers the modal period dialog
    // when the dialog is shown.
    world.toolkit->WhenModal("frmPeriod", [&](w::IForm& f) {
        offered = dynamic_cast<w::IComboBox*>(f.Control("cboFramework"))->Text();
        user::Click(*dynamic_cast<w::IButton*>(f.Control("cmdOK")));
    });
    world.console->OpenFunction(64500101);
    ASSERT_EQ(world.console->Windows().size(), 1u);
    auto* selector = dynamic_cast<w::IImageCombo*>(world.CarriedForm()->Control("cboClass"));
    ASSERT_NE(selector, nullptr);
    std::vector<std::string> schemes;
    for (int i = 0; i < selector->Count(); ++i) schemes.push_back(selector->ItemText(i));
    // FrameworkID 1 offers 股份公司合并; the other expected case (2) offers 事业部合并. Each type's scheme
    // list ends with 系统管理.
    if (c.expected == 1) {
        EXPECT_EQ(offered, "股份公司合并");
        EXPECT_EQ(schemes, (std::vector<std::string>{"股份公司合并.集团合并", "股份公司合并.华东区域合并",
                                                     "股份公司合并.华南区域合并", "系统管理"}));
    } else {
        EXPECT_EQ(offered, "事业部合并");
        EXPECT_EQ(schemes, (std::vector<std::string>{"事业部合并.制造事业部合并", "事业部合并.装备制造子方案", "系统管理"}));
    }
}

// Tests are named Case0, Case1 and so on because `what` holds spaces, which test names cannot
// carry.
INSTANTIATE_TEST_SUITE_P(Demo, FirstStart,
                         ::testing::Values(FirstStartCase{"a new user of a new demo", false, 0, 1},
                                           FirstStartCase{"a user who chose before", false, 2, 2},
                                           FirstStartCase{"a demo that was there before", true, 0, 0}),
                         [](const ::testing::TestParamInfo<FirstStartCase>& info) {
                             return "Case" + std::to_string(info.index);
                         });

// The dialog chooses the last scheme type, picks the date and presses OK. The expected text comes
// from a separate IReportPeriod, set to the monthly cycle and the same date, in the form
// <year>年<period>期[<cycle name>].
TEST(ConsolePeriod, ConfirmedDialogShowsThePeriodAndStoresTheChoice) {
    ConsoleWorld world;
    world.console->OpenSystem();
    const runtime::Date picked(2024, 3, 15);
    int32_t chosenType = 0;
    world.toolkit->WhenModal("frmPeriod", [&](w::IForm& f) {
        auto& types = *dynamic_cast<w::IComboBox*>(f.Control("cboFramework"));
        ASSERT_GT(types.Count(), 0);
        const int last = types.Count() - 1;
        user::Choose(types, last);
        chosenType = types.ItemData(last);
        user::PickDate(*dynamic_cast<w::IDatePicker*>(f.Control("datRptDate")), picked);
        user::Click(*dynamic_cast<w::IButton*>(f.Control("cmdOK")));
    });

    world.console->OpenFunction(64500101);

    // What the period class makes of the monthly cycle and the picked date.
    auto expected = runtime::CreateObject<quenta::contracts::IReportPeriod>(progid::kReportPeriod);
    expected->Init(world.props, runtime::Variant());
    auto cycles = expected->CycleList();
    // The filter keeps the cycle with FType=2 and FMonths=1, and the FCycleID read next comes from
    // the list's current row after filtering.
    cycles->SetFilter("FType=2 And FMonths=1");
    const int32_t monthly = cycles->Field("FCycleID").ToLong();
    expected->CycleID(monthly);
    expected->ReportDate(picked);
    const std::string text = std::to_string(expected->Year()) + "年" + std::to_string(expected->Period()) + "期[" +
                             expected->CycleName() + "]";

    // The status panel, the application's period string and the three stored settings must all
    // agree with that computed period.
    EXPECT_EQ(world.console->Status()->Text(kPeriodPanel), text);
    EXPECT_EQ(world.console->Application()->GetPeriodString(), text);
    EXPECT_EQ(world.Setting("CycleID").ToLong(), monthly);
    EXPECT_EQ(world.Setting("LastDate").ToString(), expected->ReportDate().ToDateString());
    EXPECT_EQ(world.Setting("FrameworkID").ToLong(), chosenType);
    EXPECT_TRUE(world.framework->Errors().empty());
    ASSERT_EQ(world.console->Windows().size(), 1u);
    EXPECT_EQ(world.console->Windows()[0]->ProgId(), progid::kChildControl);
}

// Cancelling must open no window, must leave the panel text set before untouched, and must store
// no LastDate.
TEST(ConsolePeriod, CancelledDialogOpensNothingAndLeavesThePanel) {
    ConsoleWorld world;
    world.console->Status()->SetText(kPeriodPanel, "before");
    world.WhenPeriodDialog("cmdCancel");
    world.console->OpenFunction(64500101);
    EXPECT_TRUE(world.console->Windows().empty());
    EXPECT_EQ(world.console->Status()->Text(kPeriodPanel), "before");
    EXPECT_TRUE(world.Setting("LastDate").IsEmpty());
}

TEST(ConsolePeriod, AStoredChoiceIsTheNextStartsPeriod) {
    ConsoleWorld world;
    world.toolkit->WhenModal("frmPeriod", [](w::IForm& f) {
        user::PickDate(*dynamic_cast<w::IDatePicker*>(f.Control("datRptDate")), runtime::Date(2023, 11, 20));
        user::Click(*dynamic_cast<w::IButton*>(f.Control("cmdOK")));
    });
    world.console->OpenFunction(64500101);
    const std::string first = world.console->Status()->Text(kPeriodPanel);
    ASSERT_FALSE(first.empty());
    // The next call starts from what was stored; confirming unchanged gives the same text.
    world.WhenPeriodDialog("cmdOK");
    world.console->OpenFunction(64500101);
    EXPECT_EQ(world.console->Status()->Text(kPeriodPanel), first);
    // rfind with position 0 checks for a prefix: the text must start with the year of the picked
    // 2023 date.
    EXPECT_EQ(first.rfind("2023年", 0), 0u) << first;
}

struct RouteCase {
    const char* name;
    const char* user;
    int32_t funcId;
    const char* opened;        // control class of the new window; null when none opens
    const char* journal;       // what the loaded control received, joined by " "
    bool denied;
};

class ConsoleRouting : public ::testing::TestWithParam<RouteCase> {};

// Joins with single spaces and no trailing one; {"m_crWin","Show(frame)"} gives "m_crWin
// Show(frame)".
std::string Joined(const std::vector<std::string>& v) {
    std::string out;
    for (const auto& s : v) out += (out.empty() ? "" : " ") + s;
    return out;
}

// A denied function leaves exactly one error, kNoRight, while any other case must leave none. When
// a window opens, its ProgId names the control class. If a journal is given, the newest control of
// that class must have received those calls and the content must be visible.
TEST_P(ConsoleRouting, OpensWhatTheRightsAllow) {
    const RouteCase& c = GetParam();
    ConsoleWorld world(c.user);
    world.console->OpenFunction(c.funcId);

    if (c.denied) {
        ASSERT_EQ(world.framework->Errors().size(), 1u);
        EXPECT_EQ(world.framework->Errors()[0].Number(), runtime::err::kNoRight);
    } else {
        // On failure the first journal entry is printed to show what happened.
        EXPECT_TRUE(world.framework->Errors().empty()) << world.framework->Journal().front();
    }
    if (!c.opened) {
        EXPECT_TRUE(world.console->Windows().empty());
        return;
    }
    ASSERT_EQ(world.console->Windows().size(), 1u);
    EXPECT_EQ(world.console->Windows()[0]->ProgId(), c.opened);
    if (c.journal) {
        auto control = world.controls->Latest(c.opened);
        ASSERT_TRUE(control);
        EXPECT_EQ(Joined(control->Journal()), c.journal);
        EXPECT_TRUE(world.View().ContentVisible());
    }
}

// The same system-management function opens for admin and for liuyang, but is refused for
// wangfang. An unknown function id opens nothing and reports no error.
INSTANTIATE_TEST_SUITE_P(
    Functions, ConsoleRouting,
    ::testing::Values(
        RouteCase{"SystemManagement", "admin", 64500102, "Z5URIRuraziv.ChildControl", nullptr, false},
        RouteCase{"SystemManagementWithItsRightOnly", "liuyang", 64500102, "Z5URIRuraziv.ChildControl", nullptr, false},
        RouteCase{"SystemManagementWithoutRights", "wangfang", 64500102, nullptr, nullptr, true},
        RouteCase{"ReportMaintenance", "admin", 64500103, "DIVERIdazu.LdgRptBatchMaintain", "m_crWin Show(frame)", false},
        RouteCase{"ReportMaintenanceOtherId", "admin", 50506401, "DIVERIdazu.LdgRptBatchMaintain", "m_crWin Show(frame)", false},
        RouteCase{"ReportMaintenanceWithoutItsRight", "zhangwei", 64500103, nullptr, nullptr, true},
        RouteCase{"CombinedQuery", "admin", 64500105, "ZADOVUvobinedRpt.CombinedRpt", "Show(frame)", false},
        RouteCase{"UnknownFunction", "admin", 64500199, nullptr, nullptr, false}),
    [](const ::testing::TestParamInfo<RouteCase>& info) { return std::string(info.param.name); });

// Function 64500102 shows no period dialog, so none is pending and both period texts stay empty.
// The navigator form is parented to the child window's container.
TEST(ConsoleRouting, SystemManagementOpensTheNavigatorWithoutAPeriod) {
    ConsoleWorld world;
    world.console->OpenFunction(64500102);
    ASSERT_EQ(world.console->Windows().size(), 1u);
    EXPECT_EQ(world.toolkit->PendingModalActions("frmPeriod"), 0u);
    EXPECT_TRUE(world.console->Status()->Text(kPeriodPanel).empty());
    EXPECT_TRUE(world.console->Application()->GetPeriodString().empty());
    // The child control carries the navigator, embedded in the child window's container.
    w::IForm* nav = world.CarriedForm();
    ASSERT_NE(nav, nullptr);
    EXPECT_EQ(nav->ParentWindow(), world.console->Windows()[0]->ContainerHandle());
    EXPECT_TRUE(nav->Visible());
    EXPECT_EQ(world.View().Caption(), "合并报表");
}

// A login published for another database makes OpenFunction open nothing, without an error.
TEST(ConsoleLogin, ALoginOfAnotherDatabaseOpensNothing) {
    ConsoleWorld world;
    platform::console::Login other;
    other.database = "someone-elses";
    world.console->Platform().PublishLogin(other);
    world.console->OpenFunction(64500102);
    EXPECT_TRUE(world.console->Windows().empty());
    EXPECT_TRUE(world.framework->Errors().empty());
}

// The values are cleaned before they are joined. ';' and '=' are dropped, so "x;Database=other"
// becomes xDatabaseother, and spaces are trimmed, so " en " becomes en. This way no value can add
// a key of its own.
TEST(ConsoleLogin, PropsStringCannotBeExtendedThroughItsValues) {
    platform::console::Login login;
    login.database = "quenta-demo";
    login.user = "x;Database=other";
    login.language = " en ";
    EXPECT_EQ(platform::console::LoginPropsString(login),
              "Server=local;Database=quenta-demo;User=xDatabaseother;Language=en;");
}

// The console and the application used to hold each other, so neither (nor the database and
// the components the console registered) was ever freed.
TEST(ConsoleLifetime, TheConsoleItsApplicationAndItsComponentsGoTogether) {
    // The weak_ptrs watch without owning. Once the inner scope destroys the world, all three must
    // have expired and every listed component must be unregistered.
    std::weak_ptr<platform::console::Console> console;
    std::weak_ptr<quenta::contracts::IBizConsole> application;
    std::weak_ptr<services::Database> database;
    {
        ConsoleWorld world;
        world.console->OpenFunction(64500102);  // the application now knows its console
        ASSERT_EQ(world.console->Windows().size(), 1u);
        ASSERT_TRUE(runtime::ComponentRegistry::Instance().IsRegistered(progid::kSharedPropertyStore));
        console = world.console;
        application = world.console->Application();
        database = world.db;
    }
    EXPECT_TRUE(console.expired());
    EXPECT_TRUE(application.expired());
    EXPECT_TRUE(database.expired());
    auto& registry = runtime::ComponentRegistry::Instance();
    for (auto id : {progid::kSharedPropertyStore, progid::kLanguageService, progid::kDiagnosticsLog,
                    progid::kFrameworkServices, progid::kTreeViewInfo})
        EXPECT_FALSE(registry.IsRegistered(id)) << id;
}

// A second Platform set to EN and given another login must change neither this console's language
// (CHS) nor its published login string.
TEST(ConsolePlatform, EachConsoleHasItsOwnLoginAndLanguage) {
    ConsoleWorld world;
    platform::console::Platform other;
    other.Language().Set("EN");
    platform::console::Login login;
    login.database = "elsewhere";
    other.PublishLogin(login);
    EXPECT_EQ(world.console->Platform().Language().Current(), "CHS");
    EXPECT_EQ(world.console->Platform()
                  .Properties()
                  .Get(platform::support::CurrentProcessId(), platform::support::kLoginPropsName)
                  .ToString(),
              world.props);
}

// On a read-only database the console says so in its status caption and once at the first
// write; each write still fails with its own error.
TEST(ConsolePlatform, AReadOnlyDatabaseIsShownAndItsFirstRefusedWriteIsTold) {
    // The first Open creates the file, and the second opens the same file read-only. Both WriteLog
    // calls throw, yet the framework gets only one message, and that message names the file's
    // path.
    EnsureApplication();
    QTemporaryDir dir;
    const std::string path = dir.filePath("ro.sqlite").toStdString();
    services::Database::Open(services::DatabaseConfig::Sqlite(path));
    auto config = services::DatabaseConfig::Sqlite(path);
    config.readOnly = true;
    platform::console::Platform owned(services::Database::Open(config));
    auto framework = std::make_shared<platform::framework::ScriptedFrameworkServices>();
    platform::framework::RegisterScriptedFramework(framework);
    EXPECT_EQ(owned.DatabaseCaption(), "quenta-demo（只读）");
    auto log = runtime::CreateObject<quenta::contracts::IFunctionLog>(progid::kFunctionLog);
    EXPECT_THROW(log->WriteLog("cr", 1, runtime::Variant()), runtime::Error);
    EXPECT_THROW(log->WriteLog("cr", 1, runtime::Variant()), runtime::Error);
    ASSERT_EQ(framework->Messages().size(), 1u);
    EXPECT_NE(framework->Messages()[0].find(path), std::string::npos);
}

// A password given in the login property string reaches no trace record, no error report or
// message, no status panel and no window caption, whether the login succeeds or not.
class ConsoleSecrets : public ::testing::TestWithParam<const char*> {};

// The secret is published in the login string with a trailing ';', as another key. Journal lines,
// every status panel, each window caption and each carried form caption are collected. Finding
// START in the trace shows tracing worked, without which the secret's absence would prove nothing.
TEST_P(ConsoleSecrets, APasswordInTheLoginPropertyStringShowsUpNowhere) {
    constexpr const char* kSecret = "Pw-31415-never-shown";
    QTemporaryDir dir;
    const std::string trace = dir.filePath("trace.log").toStdString();
    // QUENTA_TRACE is set before the world is built, and unset only after the inner scope has
    // destroyed the world, before the file is read.
    setenv("QUENTA_TRACE", trace.c_str(), 1);
    std::string seen;
    {
        ConsoleWorld world(GetParam());
        world.console->Platform().Properties().Publish(platform::support::CurrentProcessId(),
                                                       platform::support::kLoginPropsName,
                                                       world.props + "Password=" + kSecret + ";");
        world.WhenPeriodDialog("cmdOK");
        world.console->OpenSystem();
        world.console->OpenFunction(64500101);
        world.console->OpenFunction(64500103);
        for (const auto& line : world.framework->Journal()) seen += line + "\n";
        for (int panel = 1; panel <= platform::console::StatusBar::kPanelCount; ++panel)
            seen += world.console->Status()->Text(panel) + "\n";
        for (std::size_t i = 0; i < world.console->Windows().size(); ++i) {
            seen += world.View(i).Caption() + "\n";
            if (w::IForm* form = world.CarriedForm(i)) seen += form->Caption() + "\n";
        }
    }
    unsetenv("QUENTA_TRACE");
    std::ifstream in(trace);
    const std::string traced((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(traced.find("START"), std::string::npos) << "nothing was traced";
    EXPECT_EQ(traced.find(kSecret), std::string::npos) << traced;
    EXPECT_EQ(seen.find(kSecret), std::string::npos) << seen;
}

// "admin" and "nobody" are the two users that the login is run with.
INSTANTIATE_TEST_SUITE_P(Users, ConsoleSecrets, ::testing::Values("admin", "nobody"));

}  // namespace
}  // namespace e2e
