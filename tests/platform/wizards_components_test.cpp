// The group export/import and the import wizard through the registry, with scripted framework
// services and a scripted file choice; the wizard is driven through the modal widget.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QWizard>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "framework/scripted_services.h"
#include "quenta/contracts/prog_ids.h"
#include "quenta/contracts/wizards.h"
#include "runtime/component_registry.h"
#include "services/catalog.h"
#include "services/database.h"
#include "wizards/group_exchange.h"
#include "wizards/group_file.h"
#include "wizards/register.h"
#include "wizards_qt_support.h"

namespace {

namespace progid = quenta::contracts::progid;
using platform::wizards::FileMode;
using platform::wizards::GroupExchange;

using wizards_test::EnsureWidgetApplication;

// Each test gets one temporary SQLite database, scripted framework services that record messages
// and errors, and a file chooser that hands out queued paths while logging the mode it was asked
// for.
class WizardsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The widget application must exist before any wizard or widget is created, so this comes
        // before anything else.
        EnsureWidgetApplication();
        ASSERT_TRUE(dir_.isValid());
        db_ = services::Database::Open(services::DatabaseConfig::Sqlite(Path("quenta.sqlite")));
        platform::framework::RegisterScriptedFramework(fw_);
        // The chooser records each requested mode, then pops the front of choices_. When the queue
        // is empty it returns an empty string, which these tests treat as a cancel. With choices_
        // holding {a}, two calls return a and then an empty string.
        platform::wizards::RegisterWizards(db_, [this](FileMode mode, const std::string&) {
            modes_.push_back(mode);
            std::string next = choices_.empty() ? std::string() : choices_.front();
            if (!choices_.empty()) choices_.pop_front();
            return next;
        });
        // before_ is the baseline text that tests compare Structure() against to prove that
        // nothing changed.
        before_ = Structure();
    }
    // The chooser lambda captures this, so unregistering here keeps the next test from reaching a
    // fixture that is gone.
    void TearDown() override { platform::wizards::UnregisterWizards(); }

    std::string Path(const char* name) const { return dir_.filePath(QString::fromUtf8(name)).toStdString(); }
    // Rendering the snapshot through FormatGroupFile lets two database states be compared as plain
    // strings.
    std::string Structure() const { return platform::wizards::FormatGroupFile(GroupExchange(db_).Snapshot()); }

    // A group file of this database's structure, then the two objects it has that the database loses.
    std::string FileMissingTwo() {
        const std::string path = Path("group.json");
        // The export runs before the deletions, so the file still holds currency scheme 2 and rate
        // system 2, the two objects that the import should add back.
        GroupExchange(db_).Export(path);
        services::Catalog c(db_);
        c.DeleteCurrencyScheme(2);
        c.DeleteRateSystem(2);
        // The baseline is reset after the deletions, so "unchanged" means unchanged from the
        // reduced database, not from the original.
        before_ = Structure();
        return path;
    }

    // The content is valid JSON with the wrong format field, so reading fails at the format check,
    // not at parsing. FailuresAreReportedAndChangeNothing expects exactly that description for it.
    std::string BadFile() const {
        const std::string path = Path("bad.json");
        QFile f(QString::fromStdString(path));
        // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions that
        // return void.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(R"({"format": "Other"})");
        return path;
    }

    QTemporaryDir dir_;
    std::shared_ptr<services::Database> db_;
    std::shared_ptr<platform::framework::ScriptedFrameworkServices> fw_ =
        std::make_shared<platform::framework::ScriptedFrameworkServices>();
    std::deque<std::string> choices_;  // empty string: the user cancels
    // Each file-dialog mode requested, in call order.
    std::vector<FileMode> modes_;
    std::string before_;
};

// One queued path goes to the save dialog. The written file must render the same as the structure,
// and exactly one message must name the path.
TEST_F(WizardsTest, GroupExportWritesTheWholeStructureAndSaysWhere) {
    const std::string path = Path("out.json");
    choices_.push_back(path);
    runtime::CreateObject<quenta::contracts::IFileApply>(progid::kFileApply)->ViewGroupExport();

    EXPECT_EQ(modes_, std::vector<FileMode>{FileMode::Save});
    EXPECT_EQ(platform::wizards::FormatGroupFile(platform::wizards::ReadGroupFile(path)), before_);
    ASSERT_EQ(fw_->Messages().size(), 1u);
    EXPECT_NE(fw_->Messages()[0].find(path), std::string::npos);
    // The message also carries an object count (6 in the demo database). The stream output shows
    // the whole message when the check fails.
    EXPECT_NE(fw_->Messages()[0].find("合并方案 6 个"), std::string::npos) << fw_->Messages()[0];
    EXPECT_TRUE(fw_->Errors().empty());
}

// FileMissingTwo removes two objects, so the import adds 2 and skips the other 31, which makes 33
// in all. That is the total a repeated import skips in the exchange tests.
TEST_F(WizardsTest, GroupImportAddsWhatIsMissingAndReportsTheCounts) {
    choices_.push_back(FileMissingTwo());
    runtime::CreateObject<quenta::contracts::IFileApply>(progid::kFileApply)->ViewGroupImport();

    EXPECT_EQ(modes_, std::vector<FileMode>{FileMode::Open});
    ASSERT_EQ(fw_->Messages().size(), 1u);
    EXPECT_NE(fw_->Messages()[0].find("新增 2 项，跳过 31 项"), std::string::npos) << fw_->Messages()[0];
    EXPECT_TRUE(fw_->Errors().empty());
    // Both lists are back to 3 entries, one more than after the deletions.
    EXPECT_EQ(services::Catalog(db_).ListRateSystems().size(), 3u);
    EXPECT_EQ(services::Catalog(db_).ListCurrencySchemes().size(), 3u);
}

// Nothing is queued, so both dialogs get an empty choice. Two modes are still recorded, but no
// file, change, message or error may follow.
TEST_F(WizardsTest, CancelledChoicesDoNothing) {
    auto apply = runtime::CreateObject<quenta::contracts::IFileApply>(progid::kFileApply);
    apply->ViewGroupExport();
    apply->ViewGroupImport();
    EXPECT_EQ(modes_.size(), 2u);
    // The database file ends in .sqlite, so the *.json filter only catches files that the export
    // wrote.
    EXPECT_TRUE(QDir(dir_.path()).entryList({QStringLiteral("*.json")}).isEmpty());
    EXPECT_EQ(Structure(), before_);
    EXPECT_TRUE(fw_->Messages().empty());
    EXPECT_TRUE(fw_->Errors().empty());
}

// The three choices are used in order: an export into a folder that does not exist, the
// wrong-format file, then a path that does not exist. The three errors are expected in that same
// order.
TEST_F(WizardsTest, FailuresAreReportedAndChangeNothing) {
    choices_ = {Path("no-such-folder/out.json"), BadFile(), Path("missing.json")};
    auto apply = runtime::CreateObject<quenta::contracts::IFileApply>(progid::kFileApply);
    apply->ViewGroupExport();
    apply->ViewGroupImport();
    apply->ViewGroupImport();
    ASSERT_EQ(fw_->Errors().size(), 3u);
    EXPECT_NE(fw_->Errors()[0].Description().find("无法写入集团文件"), std::string::npos);
    EXPECT_NE(fw_->Errors()[1].Description().find("不是集团文件"), std::string::npos);
    EXPECT_NE(fw_->Errors()[2].Description().find("无法打开集团文件"), std::string::npos);
    EXPECT_TRUE(fw_->Messages().empty());
    EXPECT_EQ(Structure(), before_);
}

// --- the wizard ---------------------------------------------------------------------------------

struct WizardCase {
    const char* name;
    // When true, the test queues BadFile() instead of FileMissingTwo().
    bool badFile;
    int nexts;        // presses of the next (or import) button after choosing the file
    bool finish;      // finish at the end; otherwise cancel
    const char* page; // the page the wizard ends on
    // Whether the database must change by the end of the run.
    bool imports;
    // The number of errors the framework services should have recorded.
    size_t errors;
};

// Holds what the driver saw. sawWizard stays false if no modal wizard was active when the queued
// lambda ran.
struct WizardRun {
    std::vector<std::string> pages;
    std::string summary, planText, result;
    bool sawWizard = false;
};

class ImportWizard : public WizardsTest, public ::testing::WithParamInterface<WizardCase> {
protected:
    // Presses what a user would while the wizard is open; a guard closes it should a step miss.
    WizardRun Drive(const WizardCase& c) {
        WizardRun run;
        // A zero-delay single shot runs once the wizard's modal loop starts, inside ViewWizard
        // below. run is captured by reference, which works because ViewWizard only returns after
        // the wizard closes.
        QTimer::singleShot(0, [&run, c] {
            auto* wizard = qobject_cast<QWizard*>(QApplication::activeModalWidget());
            if (!wizard) return;
            run.sawWizard = true;
            // The browse click is how the queued file reaches the wizard, through the chooser
            // registered in SetUp.
            wizard->currentPage()->findChild<QPushButton*>(QStringLiteral("browseButton"))->click();
            for (int i = 0; i < c.nexts; ++i) {
                wizard->next();
                QWizardPage* page = wizard->currentPage();
                // One name is recorded per press, so pages.size() equals nexts. If next() is
                // refused, currentPage stays put: with the bad file the name recorded is still
                // choosePage.
                run.pages.push_back(page->objectName().toStdString());
                // summaryLabel picks out the preview page. planView is dereferenced without a
                // check, because it is expected whenever the label exists.
                if (auto* label = page->findChild<QLabel*>(QStringLiteral("summaryLabel"))) {
                    run.summary = label->text().toStdString();
                    auto* view = page->findChild<QPlainTextEdit*>(QStringLiteral("planView"));
                    run.planText = view->toPlainText().toStdString();
                }
                if (auto* label = page->findChild<QLabel*>(QStringLiteral("resultLabel")))
                    run.result = label->text().toStdString();
            }
            // Finish completes the import, while reject() cancels without importing.
            if (c.finish) wizard->button(QWizard::FinishButton)->click();
            else wizard->reject();
        });
        // If a findChild returns nothing or a step stalls, the guard closes the active modal
        // widget after 10 seconds. The test then fails instead of hanging. The guard must live
        // until ViewWizard returns.
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [] {
            if (auto* w = QApplication::activeModalWidget()) w->close();
        });
        guard.start(10000);
        // This call blocks in the wizard's modal loop, which is where both timers fire.
        runtime::CreateObject<quenta::contracts::IImportTool>(progid::kImportTool)->ViewWizard();
        return run;
    }
};

TEST_P(ImportWizard, EndsOnItsPageAndImportsOnlyWhenConfirmed) {
    const WizardCase& c = GetParam();
    choices_.push_back(c.badFile ? BadFile() : FileMissingTwo());
    const WizardRun run = Drive(c);

    ASSERT_TRUE(run.sawWizard);
    // ASSERT, so that pages.back() below is never reached on an empty vector.
    ASSERT_EQ(run.pages.size(), static_cast<size_t>(c.nexts));
    // With no presses no page is recorded, so the page field is not checked for
    // CancelledOnTheChoice.
    if (c.nexts > 0) {
        EXPECT_EQ(run.pages.back(), c.page);
    }
    EXPECT_EQ(fw_->Errors().size(), c.errors);
    // The wizard reports its outcome on resultLabel, never through framework messages.
    EXPECT_TRUE(fw_->Messages().empty());
    if (c.imports) {
        EXPECT_NE(Structure(), before_);
        EXPECT_EQ(services::Catalog(db_).ListCurrencySchemes().size(), 3u);
        EXPECT_EQ(run.result, "已新增 2 项，跳过 31 项（已存在）。");
    } else {
        EXPECT_EQ(Structure(), before_);
    }
    // Only a good file that reached the preview has a summary and plan. The plan text must show at
    // least one added line and one skipped line.
    if (!c.badFile && c.nexts > 0) {
        EXPECT_EQ(run.summary, "将新增 2 项，跳过 31 项（已存在）。");
        EXPECT_NE(run.planText.find("新增  汇率体系 RS02 集团内部汇率"), std::string::npos) << run.planText;
        EXPECT_NE(run.planText.find("跳过  公司 C001"), std::string::npos);
    }
}

// Four runs. The case name becomes the test-name suffix.
INSTANTIATE_TEST_SUITE_P(
    Runs, ImportWizard,
    ::testing::Values(WizardCase{"Finished", false, 2, true, "resultPage", true, 0},
                      WizardCase{"CancelledOnTheChoice", false, 0, false, "choosePage", false, 0},
                      WizardCase{"CancelledOnThePreview", false, 1, false, "previewPage", false, 0},
                      WizardCase{"BadFileKeepsTheChoice", true, 1, false, "choosePage", false, 1}),
    [](const ::testing::TestParamInfo<WizardCase>& info) { return std::string(info.param.name); });

}  // namespace
