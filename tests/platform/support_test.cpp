// The console's support components: the shared property store and its masking, the trace file
// of the diagnostics log, help topics by id, and the tips window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBrowser>

#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "language/language_service.h"
#include "language/text_loader.h"
#include "quenta/contracts/prog_ids.h"
#include "runtime/component_registry.h"
#include "support/diagnostics_log.h"
#include "support/help_viewer.h"
#include "support/property_store.h"
#include "support/register.h"
#include "support/tips_window.h"

namespace {

namespace support = platform::support;
namespace contracts = quenta::contracts;
using runtime::Variant;

// --- Shared property store -------------------------------------------------------------------

// The objects a console owns, registered as the console registers them.
class SupportWorld : public ::testing::Test {
protected:
    // Registration runs in the constructor, before each test body, and is undone in the
    // destructor, so every derived fixture sees the registry holding exactly these four objects
    // and leaves it empty for the next test.
    SupportWorld() { support::RegisterSupport({properties, log, help, tips}); }
    ~SupportWorld() override { support::UnregisterSupport(); }
    // Shared pointers let tests compare what runtime::CreateObject hands back with these very
    // objects, as the log check at 274 does.
    std::shared_ptr<support::PropertyStore> properties = std::make_shared<support::PropertyStore>();
    std::shared_ptr<support::DiagnosticsLog> log = std::make_shared<support::DiagnosticsLog>();
    std::shared_ptr<support::HelpPresenter> help = std::make_shared<support::HelpPresenter>();
    std::shared_ptr<support::TipsPresenter> tips = std::make_shared<support::TipsPresenter>();
};

class PropertyStore : public SupportWorld {
protected:
    // Properties are keyed by process id; the read with pid + 1 at 60 shows that another process's
    // key gives an empty Variant.
    const int32_t pid = support::CurrentProcessId();
    // The Password pair sits among other pairs, so the masking check at 68 can show that only its
    // value changes.
    const std::string props = "Server=db1;User=zhang;Password=s3cret;Language=CHT";
};

TEST_F(PropertyStore, GivesWhatTheConsolePublishedForThatProcessOnly) {
    // Written through the console's own object and read back through the registry by program id,
    // so both paths must reach one store.
    properties->Publish(pid, support::kLoginPropsName, props);
    auto store = runtime::CreateObject<contracts::ISharedPropertyStore>(contracts::progid::kSharedPropertyStore);
    EXPECT_EQ(store->GetProperty(pid, "propsstring"), Variant(props));
    EXPECT_TRUE(store->GetProperty(pid + 1, "PropsString").IsEmpty());
    EXPECT_TRUE(store->GetProperty(pid, "Other").IsEmpty());
    properties->Publish(pid, "PropsString", Variant());  // empty value removes
    EXPECT_TRUE(store->GetProperty(pid, "PropsString").IsEmpty());
}

TEST_F(PropertyStore, ShownFormMasksThePassword) {
    properties->Publish(pid, "PropsString", props);
    // Only the value after Password= is replaced; the server, user and language pairs and their
    // order stay as published.
    EXPECT_EQ(properties->Masked(pid, "PropsString"), "Server=db1;User=zhang;Password=******;Language=CHT");
}

TEST_F(PropertyStore, EachConsoleReadsOnlyItsOwnStore) {
    properties->Publish(pid, "PropsString", props);
    // A second store, never registered; reading the same pid from it gives empty, so published
    // values live in one instance and not in shared state.
    support::PropertyStore other;
    EXPECT_TRUE(other.Get(pid, "PropsString").IsEmpty());
    // Clear drops what the pid holds; the read goes through the registry to show the registered
    // instance is the one cleared.
    properties->Clear(pid);
    EXPECT_TRUE(runtime::CreateObject<contracts::ISharedPropertyStore>(contracts::progid::kSharedPropertyStore)
                    ->GetProperty(pid, "PropsString")
                    .IsEmpty());
}

// --- Diagnostics log -------------------------------------------------------------------------

class TraceFile : public ::testing::Test {
protected:
    // Each call builds a fresh log whose trace path comes from a lambda returning the fixture's
    // path field, so clearing path first, as at 130, switches tracing off.
    support::DiagnosticsLog Log() {
        return support::DiagnosticsLog([this] { return path; });
    }
    // An absent file leaves the stream failed, so this returns an empty vector rather than
    // throwing.
    std::vector<std::string> Lines() const {
        std::ifstream in(path);
        std::vector<std::string> lines;
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        return lines;
    }
    // The folder and its trace file go when the fixture ends; path is declared after dir because
    // members initialise in declaration order.
    QTemporaryDir dir;
    std::string path = (dir.path() + "/trace.log").toStdString();
};

TEST_F(TraceFile, WritesStartAndEndRecordsWithStatusAndDuration) {
    auto log = Log();
    ASSERT_TRUE(log.IsEnabled());
    // Handles count up from 1 in the order calls start: the outer call gets 1, the nested one 2.
    int32_t first = log.LogStart("Quenta.Application.IBizConsole_CallFunc").ToLong();
    int32_t second = log.LogStart("nested").ToLong();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    log.LogEnd(second, 0);
    log.LogEnd(first, 7);
    log.LogEnd(first, 0);  // already closed: nothing more

    auto lines = Lines();
    // START 1, START 2, END 2, END 1 make four lines; a record for the repeated end of handle 1
    // would make five.
    ASSERT_EQ(lines.size(), 4u);
    // A date, a T, the time and three digits of milliseconds.
    const std::string ts = R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3})";
    EXPECT_TRUE(std::regex_match(lines[0], std::regex(ts + " START 1 Quenta\\.Application\\.IBizConsole_CallFunc"))) << lines[0];
    EXPECT_TRUE(std::regex_match(lines[2], std::regex(ts + " END 2 nested status=0 duration_ms=\\d+"))) << lines[2];
    EXPECT_TRUE(std::regex_match(lines[3], std::regex(ts + " END 1 Quenta\\.Application\\.IBizConsole_CallFunc status=7 duration_ms=\\d+")))
        << lines[3];
}

TEST_F(TraceFile, RecordsStayOneLineAndNeverCarryAPassword) {
    auto log = Log();
    // The name holds a newline and a password; each record must stay one line with the newline
    // turned into a space, hence exactly two lines.
    log.LogEnd(log.LogStart("login\nUser=a;Password=hunter2").ToLong(), 0);
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    for (const auto& l : lines) {
        EXPECT_EQ(l.find("hunter2"), std::string::npos) << l;
        // Checked on both lines, so the END record carries the masked name too.
        EXPECT_NE(l.find("login User=a;Password=******"), std::string::npos) << l;
    }
}

TEST_F(TraceFile, OffMeansNoHandleAndNoFile) {
    // An empty path is the off switch: LogStart gives handle 0, and LogEnd(0, 0) must neither
    // write nor create the file.
    path.clear();
    auto log = Log();
    EXPECT_FALSE(log.IsEnabled());
    EXPECT_EQ(log.LogStart("x"), Variant(int32_t{0}));
    log.LogEnd(0, 0);
    EXPECT_FALSE(QFile::exists(dir.path() + "/trace.log"));
}

TEST_F(TraceFile, SwitchedOnThroughTheEnvironment) {
    // The last argument 1 overwrites any value the variable already has.
    setenv("QUENTA_TRACE", path.c_str(), 1);
    EXPECT_EQ(support::DiagnosticsLog::DefaultTraceFile(), path);
    support::DiagnosticsLog log;
    EXPECT_TRUE(log.IsEnabled());
    // Removed before the test ends so tracing is not left on for later tests in this process.
    unsetenv("QUENTA_TRACE");
    EXPECT_FALSE(log.IsEnabled());  // read anew: switching off takes effect at once
}

// --- Help --------------------------------------------------------------------------------------

class Help : public SupportWorld {
protected:
    void SetUp() override {
        // The opener records each topic ShowHELP asks for instead of opening a window.
        help->SetOpener([this](const support::HelpTopic& t) { opened.push_back(t); });
    }
    // ShowHELP takes two string and two integer lvalues; this helper passes empty and zero ones
    // and ignores what they hold afterwards.
    Variant Show(int32_t id) {
        std::string t1, t2;
        int32_t n1 = 0, n2 = 0;
        return runtime::CreateObject<contracts::IHelpViewer>(contracts::progid::kHelp)->ShowHELP(id, 0, t1, n1, t2, n2);
    }
    std::vector<support::HelpTopic> opened;
};

TEST_F(Help, OpensThePageOfTheIdOrTheIndex) {
    // 70001 has its own page, so the call returns true; 12345 does not, so it returns false yet
    // still opens the index, carrying the asked id, as 168 checks.
    EXPECT_EQ(Show(70001), Variant(true));
    EXPECT_EQ(Show(12345), Variant(false));
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].resource, ":/help/70001.html");
    EXPECT_EQ(opened[1].resource, ":/help/index.html");
    EXPECT_EQ(opened[1].id, 12345);
}

class HelpTopics : public ::testing::TestWithParam<int32_t> {};

TEST_P(HelpTopics, EachNamedIdHasItsOwnPageListedInTheIndex) {
    // Each listed id must be known, its page must contain "Topic <id>", and the index from
    // TopicFor(0) must link to "<id>.html".
    auto topic = support::TopicFor(GetParam());
    ASSERT_TRUE(topic.known);
    std::string html = support::TopicHtml(topic);
    EXPECT_NE(html.find("Topic " + std::to_string(GetParam())), std::string::npos);
    std::string index = support::TopicHtml(support::TopicFor(0));
    EXPECT_NE(index.find("href=\"" + std::to_string(GetParam()) + ".html\""), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Ids, HelpTopics,
                         ::testing::Values(70001, 70186, 70043, 70121, 70052, 70123, 70059, 70065, 70237));

// Two ShowWindow calls must reuse one window: exactly one visible top-level HelpWindow, its
// browser on the second topic.
TEST(HelpWindow, ShowsTheTopicInTheConsolesOneWindow) {
    support::HelpPresenter presenter;
    presenter.ShowWindow(support::TopicFor(70052));
    presenter.ShowWindow(support::TopicFor(70121));
    int windows = 0;
    QTextBrowser* browser = nullptr;
    for (auto* w : QApplication::topLevelWidgets())
        if (w->objectName() == "HelpWindow" && w->isVisible()) {
            ++windows;
            browser = w->findChild<QTextBrowser*>("HelpBrowser");
        }
    EXPECT_EQ(windows, 1);
    ASSERT_NE(browser, nullptr);
    // The resource path ":/help/70121.html" shows in the browser as a qrc: URL.
    EXPECT_EQ(browser->source().toString(), "qrc:/help/70121.html");
    EXPECT_TRUE(browser->toPlainText().contains("汇率体系"));
    EXPECT_EQ(presenter.Window(), browser->window());
}

TEST(HelpWindow, GoesWithItsConsole) {
    QPointer<QDialog> window;
    {
        // The constructor takes a translation function; this one turns the title key into "Help",
        // checked at 210.
        support::HelpPresenter presenter([](const std::string& key) { return key == "帮助" ? "Help" : key; });
        presenter.ShowWindow(support::TopicFor(70052));
        window = presenter.Window();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->windowTitle(), "Help");
    }
    // QPointer turns null once the dialog is deleted, so the window goes when the presenter leaves
    // scope.
    EXPECT_TRUE(window.isNull());
}

// --- Tips --------------------------------------------------------------------------------------

class Tips : public ::testing::Test {
protected:
    // Each test starts with tips at startup on, so the test at 257 turning it off does not change
    // where the next test starts.
    void SetUp() override { support::SetTipsAtStartup(true); }
    void TearDown() override {
        // Any window still open is closed and pending events run before the next test starts.
        if (auto* w = presenter->Window()) w->close();
        QApplication::processEvents();
    }
    QString Text(const char* name) const { return presenter->Window()->findChild<QLabel*>(name)->text(); }
    // A TipsWindow is built per call around the shared presenter, and Window() still finds the
    // dialog after that temporary is gone.
    void Show(bool force, int32_t subsystem) { support::TipsWindow(presenter).Show(force, subsystem); }

    // CHS at first; 250 switches the same setting to EN, and the translator built on it follows
    // without being rebuilt.
    std::shared_ptr<platform::language::LanguageSetting> language = [] {
        auto setting = std::make_shared<platform::language::LanguageSetting>();
        setting->Set("CHS");
        return setting;
    }();
    std::shared_ptr<platform::language::Translator> translator =
        std::make_shared<platform::language::Translator>(language);
    // The lambda holds its own copy of the translator pointer, so each lookup goes through the
    // current language.
    std::shared_ptr<support::TipsPresenter> presenter = std::make_shared<support::TipsPresenter>(
        [t = translator](const std::string& key) { return (*t)(key); });
};

TEST_F(Tips, ShowsTheSubsystemsTipsOneAfterAnotherNonModal) {
    Show(false, support::kConsolidationSubsystem);
    QDialog* window = presenter->Window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isModal());
    auto keys = support::TipKeysFor(support::kConsolidationSubsystem);
    // The label must equal the first key as returned by TipKeysFor; NextTip then moves to the
    // second.
    EXPECT_EQ(Text("TipText").toStdString(), keys[0]);
    window->findChild<QPushButton*>("NextTip")->click();
    EXPECT_EQ(Text("TipText").toStdString(), keys[1]);
}

TEST_F(Tips, TextsFollowTheConsoleLanguage) {
    language->Set("EN");
    // Subsystem 1 has no tips, so the label carries the empty-list message, here in English.
    Show(false, 1);
    EXPECT_EQ(presenter->Window()->windowTitle(), "Tip of the Day");
    EXPECT_EQ(Text("TipText"), "There are no tips for this subsystem.");
}

TEST_F(Tips, TurnedOffForStartUpUnlessForced) {
    Show(false, support::kConsolidationSubsystem);
    // Unchecking the box changes the startup setting at once, before the window closes.
    presenter->Window()->findChild<QCheckBox*>("ShowAtStartup")->setChecked(false);
    EXPECT_FALSE(support::TipsAtStartup());
    presenter->Window()->close();
    QApplication::processEvents();

    Show(false, support::kConsolidationSubsystem);
    // After close and processEvents the presenter holds no window, and a non-forced Show with the
    // setting off makes none.
    EXPECT_EQ(presenter->Window(), nullptr);
    Show(true, support::kConsolidationSubsystem);
    ASSERT_NE(presenter->Window(), nullptr);
    EXPECT_TRUE(presenter->Window()->isVisible());
}

using SupportRegistration = SupportWorld;

TEST_F(SupportRegistration, EveryComponentIsCreatedByItsIdentifierOverTheConsolesObjects) {
    // Two identifiers resolve to the very object the fixture registered.
    EXPECT_EQ(runtime::CreateObject<contracts::IDiagnosticsLog>("dadovove.log"), log);
    EXPECT_EQ(runtime::CreateObject<contracts::IDiagnosticsLog>(contracts::progid::kDiagnosticsLog), log);
    EXPECT_NE(runtime::CreateObject<contracts::IHelpViewer>(contracts::progid::kHelp), nullptr);
    EXPECT_NE(runtime::CreateObject<contracts::ITips>(contracts::progid::kTips), nullptr);
}

// Once UnregisterSupport runs and the local pointer leaves scope, the weak pointer expires, so the
// registry keeps no owning reference to the log.
TEST(SupportUnregistration, LetsTheObjectsGo) {
    std::weak_ptr<support::DiagnosticsLog> gone;
    {
        auto log = std::make_shared<support::DiagnosticsLog>();
        gone = log;
        support::RegisterSupport({std::make_shared<support::PropertyStore>(), log,
                                  std::make_shared<support::HelpPresenter>(), std::make_shared<support::TipsPresenter>()});
        support::UnregisterSupport();
    }
    EXPECT_TRUE(gone.expired());
    EXPECT_FALSE(runtime::ComponentRegistry::Instance().IsRegistered(contracts::progid::kDiagnosticsLog));
}

}  // namespace
