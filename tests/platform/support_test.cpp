// The console's support components: the shared property store and its masking, the trace file
// of the diagnostics log, help topics by id, and the tips window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBrowser>

#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "language/language_service.h"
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

class PropertyStore : public ::testing::Test {
protected:
    void SetUp() override { support::RegisterSupport(); }
    void TearDown() override { support::ClearProperties(pid); }
    const int32_t pid = support::CurrentProcessId();
    const std::string props = "Server=db1;User=zhang;Password=s3cret;Language=CHT";
};

TEST_F(PropertyStore, GivesWhatTheConsolePublishedForThatProcessOnly) {
    support::PublishProperty(pid, support::kLoginPropsName, props);
    auto store = runtime::CreateObject<contracts::ISharedPropertyStore>(contracts::progid::kSharedPropertyStore);
    EXPECT_EQ(store->GetProperty(pid, "propsstring"), Variant(props));
    EXPECT_TRUE(store->GetProperty(pid + 1, "PropsString").IsEmpty());
    EXPECT_TRUE(store->GetProperty(pid, "Other").IsEmpty());
    support::PublishProperty(pid, "PropsString", Variant());  // empty value removes
    EXPECT_TRUE(store->GetProperty(pid, "PropsString").IsEmpty());
}

TEST_F(PropertyStore, ShownFormMasksThePassword) {
    support::PublishProperty(pid, "PropsString", props);
    EXPECT_EQ(support::MaskedProperty(pid, "PropsString"), "Server=db1;User=zhang;Password=******;Language=CHT");
}

// --- Diagnostics log -------------------------------------------------------------------------

class TraceFile : public ::testing::Test {
protected:
    support::DiagnosticsLog Log() {
        return support::DiagnosticsLog([this] { return path; });
    }
    std::vector<std::string> Lines() const {
        std::ifstream in(path);
        std::vector<std::string> lines;
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        return lines;
    }
    QTemporaryDir dir;
    std::string path = (dir.path() + "/trace.log").toStdString();
};

TEST_F(TraceFile, WritesStartAndEndRecordsWithStatusAndDuration) {
    auto log = Log();
    ASSERT_TRUE(log.IsEnabled());
    int32_t first = log.LogStart("Quenta.Application.IBizConsole_CallFunc").ToLong();
    int32_t second = log.LogStart("nested").ToLong();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    log.LogEnd(second, 0);
    log.LogEnd(first, 7);
    log.LogEnd(first, 0);  // already closed: nothing more

    auto lines = Lines();
    ASSERT_EQ(lines.size(), 4u);
    const std::string ts = R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3})";
    EXPECT_TRUE(std::regex_match(lines[0], std::regex(ts + " START 1 Quenta\\.Application\\.IBizConsole_CallFunc"))) << lines[0];
    EXPECT_TRUE(std::regex_match(lines[2], std::regex(ts + " END 2 nested status=0 duration_ms=\\d+"))) << lines[2];
    EXPECT_TRUE(std::regex_match(lines[3], std::regex(ts + " END 1 Quenta\\.Application\\.IBizConsole_CallFunc status=7 duration_ms=\\d+")))
        << lines[3];
}

TEST_F(TraceFile, RecordsStayOneLineAndNeverCarryAPassword) {
    auto log = Log();
    log.LogEnd(log.LogStart("login\nUser=a;Password=hunter2").ToLong(), 0);
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    for (const auto& l : lines) {
        EXPECT_EQ(l.find("hunter2"), std::string::npos) << l;
        EXPECT_NE(l.find("login User=a;Password=******"), std::string::npos) << l;
    }
}

TEST_F(TraceFile, OffMeansNoHandleAndNoFile) {
    path.clear();
    auto log = Log();
    EXPECT_FALSE(log.IsEnabled());
    EXPECT_EQ(log.LogStart("x"), Variant(int32_t{0}));
    log.LogEnd(0, 0);
    EXPECT_FALSE(QFile::exists(dir.path() + "/trace.log"));
}

TEST_F(TraceFile, SwitchedOnThroughTheEnvironment) {
    setenv("QUENTA_TRACE", path.c_str(), 1);
    EXPECT_EQ(support::DiagnosticsLog::DefaultTraceFile(), path);
    support::DiagnosticsLog log;
    EXPECT_TRUE(log.IsEnabled());
    unsetenv("QUENTA_TRACE");
    EXPECT_FALSE(log.IsEnabled());  // read anew: switching off takes effect at once
}

// --- Help --------------------------------------------------------------------------------------

class Help : public ::testing::Test {
protected:
    void SetUp() override {
        support::SetHelpOpener([this](const support::HelpTopic& t) { opened.push_back(t); });
    }
    void TearDown() override { support::SetHelpOpener({}); }
    Variant Show(int32_t id) {
        std::string t1, t2;
        int32_t n1 = 0, n2 = 0;
        return support::HelpViewer().ShowHELP(id, 0, t1, n1, t2, n2);
    }
    std::vector<support::HelpTopic> opened;
};

TEST_F(Help, OpensThePageOfTheIdOrTheIndex) {
    EXPECT_EQ(Show(70001), Variant(true));
    EXPECT_EQ(Show(12345), Variant(false));
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].resource, ":/help/70001.html");
    EXPECT_EQ(opened[1].resource, ":/help/index.html");
    EXPECT_EQ(opened[1].id, 12345);
}

class HelpTopics : public ::testing::TestWithParam<int32_t> {};

TEST_P(HelpTopics, EachNamedIdHasItsOwnPageListedInTheIndex) {
    auto topic = support::TopicFor(GetParam());
    ASSERT_TRUE(topic.known);
    std::string html = support::TopicHtml(topic);
    EXPECT_NE(html.find("Topic " + std::to_string(GetParam())), std::string::npos);
    std::string index = support::TopicHtml(support::TopicFor(0));
    EXPECT_NE(index.find("href=\"" + std::to_string(GetParam()) + ".html\""), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Ids, HelpTopics,
                         ::testing::Values(70001, 70186, 70043, 70121, 70052, 70123, 70059, 70065, 70237));

TEST(HelpWindow, ShowsTheTopicInTheSharedWindow) {
    support::ShowHelpWindow(support::TopicFor(70052));
    support::ShowHelpWindow(support::TopicFor(70121));
    int windows = 0;
    QTextBrowser* browser = nullptr;
    for (auto* w : QApplication::topLevelWidgets())
        if (w->objectName() == "HelpWindow" && w->isVisible()) {
            ++windows;
            browser = w->findChild<QTextBrowser*>("HelpBrowser");
        }
    EXPECT_EQ(windows, 1);
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->source().toString(), "qrc:/help/70121.html");
    EXPECT_TRUE(browser->toPlainText().contains("汇率体系"));
    browser->window()->close();
}

// --- Tips --------------------------------------------------------------------------------------

class Tips : public ::testing::Test {
protected:
    void SetUp() override { support::SetTipsAtStartup(true); }
    void TearDown() override {
        if (auto* w = support::CurrentTipsWindow()) w->close();
        QApplication::processEvents();
        platform::language::SetCurrentLanguage("CHS");
    }
    static QString Text(const char* name) { return support::CurrentTipsWindow()->findChild<QLabel*>(name)->text(); }
};

TEST_F(Tips, ShowsTheSubsystemsTipsOneAfterAnotherNonModal) {
    support::TipsWindow().Show(false, support::kConsolidationSubsystem);
    QDialog* window = support::CurrentTipsWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isModal());
    auto keys = support::TipKeysFor(support::kConsolidationSubsystem);
    EXPECT_EQ(Text("TipText").toStdString(), keys[0]);
    window->findChild<QPushButton*>("NextTip")->click();
    EXPECT_EQ(Text("TipText").toStdString(), keys[1]);
}

TEST_F(Tips, TextsFollowTheConsoleLanguage) {
    platform::language::SetCurrentLanguage("EN");
    support::TipsWindow().Show(false, 1);
    EXPECT_EQ(support::CurrentTipsWindow()->windowTitle(), "Tip of the Day");
    EXPECT_EQ(Text("TipText"), "There are no tips for this subsystem.");
}

TEST_F(Tips, TurnedOffForStartUpUnlessForced) {
    support::TipsWindow().Show(false, support::kConsolidationSubsystem);
    support::CurrentTipsWindow()->findChild<QCheckBox*>("ShowAtStartup")->setChecked(false);
    EXPECT_FALSE(support::TipsAtStartup());
    support::CurrentTipsWindow()->close();
    QApplication::processEvents();

    support::TipsWindow().Show(false, support::kConsolidationSubsystem);
    EXPECT_EQ(support::CurrentTipsWindow(), nullptr);
    support::TipsWindow().Show(true, support::kConsolidationSubsystem);
    ASSERT_NE(support::CurrentTipsWindow(), nullptr);
    EXPECT_TRUE(support::CurrentTipsWindow()->isVisible());
}

TEST(SupportRegistration, EveryComponentIsCreatedByItsIdentifier) {
    support::RegisterSupport();
    EXPECT_NE(runtime::CreateObject<contracts::IDiagnosticsLog>(contracts::progid::kDiagnosticsLog), nullptr);
    EXPECT_EQ(runtime::CreateObject<contracts::IDiagnosticsLog>("dadovove.log"),
              runtime::CreateObject<contracts::IDiagnosticsLog>(contracts::progid::kDiagnosticsLog));
    EXPECT_NE(runtime::CreateObject<contracts::IHelpViewer>(contracts::progid::kHelp), nullptr);
    EXPECT_NE(runtime::CreateObject<contracts::ITips>(contracts::progid::kTips), nullptr);
}

}  // namespace
