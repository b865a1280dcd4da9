// The console's watching of other users' changes, on the real services: it runs only while a
// navigator is open and the option is on; each round of another console's writes reaches
// every open navigator once, oldest first; the console's own writes never come back.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <atomic>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "console/change_watcher.h"
#include "console/console.h"
#include "console/headless.h"
#include "console/platform.h"
#include "console/register.h"
#include "quenta/contracts/other_users_changes.h"
#include "quenta/contracts/prog_ids.h"
#include "services/catalog.h"
#include "test_backends.h"
#include "widgets/model/toolkit.h"

namespace {

namespace c = quenta::contracts;
using test_backends::Backend;

// Creates one QCoreApplication for the whole process and never deletes it, so every SetUp after
// the first returns early and reuses it. argc and argv are static because Qt keeps references to
// them for the application's lifetime. Test mode is set first, so standard paths such as the
// settings location point at test directories rather than the user's own.
void EnsureApplication() {
    static int argc = 1;
    static char name[] = "console_watcher_test";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance()) return;
    QStandardPaths::setTestModeEnabled(true);
    new QCoreApplication(argc, argv);
}

// A navigator's listener as far as the console sees it: shown in a window, told of changes.
class FakeNavigator : public c::ILoadCtrlListener, public c::IOtherUsersChanges {
public:
    bool AttachObject(const std::shared_ptr<c::IControlContainer>&, const c::ChildFrameRef&) override { return true; }
    bool AfterShow() override { return true; }
    // Each call is one round: the paths go into rounds and the flag into missed at the same index.
    // Tests compare the whole vectors, so a duplicate or extra delivery shows up as a failure.
    void OtherUsersChanged(const std::vector<c::ObjectChange>& changes, bool missedSome) override {
        std::vector<std::string> paths;
        for (const auto& ch : changes) paths.push_back(ch.path);
        rounds.push_back(paths);
        missed.push_back(missedSome);
    }
    std::vector<std::vector<std::string>> rounds;
    std::vector<bool> missed;
};

// Any other window's listener: no navigator.
class PlainListener : public c::ILoadCtrlListener {
public:
    bool AttachObject(const std::shared_ptr<c::IControlContainer>&, const c::ChildFrameRef&) override { return true; }
    bool AfterShow() override { return true; }
};

// Prefix of every rate system's change path. A created system's expected path is this prefix plus
// a backslash plus its name.
const std::string kRates = "Z/5合并报表\\系统管理\\汇率体系";

class Watching : public ::testing::TestWithParam<Backend> {
protected:
    // Both backends open two separate connections to one database. mine_ is handed to the
    // console's Platform, so its writes count as the console's own. other_ plays another console
    // writing to the same data. Postgres is skipped when no server is configured; SQLite uses a
    // file in this fixture's temporary directory.
    void SetUp() override {
        EnsureApplication();
        services::DatabaseConfig config;
        if (GetParam() == Backend::Postgres) {
            if (!test_backends::PgServer()) GTEST_SKIP() << "QUENTA_TEST_PG names no PostgreSQL server";
            static std::atomic<int> n{0};
            // The process id and a per-process counter keep schemas apart across parallel test
            // processes and successive tests, e.g. pid 4242 on its third test gives
            // quenta_watch_4242_3.
            schema_ = "quenta_watch_" + std::to_string(getpid()) + "_" + std::to_string(++n);
            config = services::DatabaseConfig::Postgres(test_backends::PgServer(), schema_);
        } else {
            ASSERT_TRUE(dir_.isValid());
            config = services::DatabaseConfig::Sqlite(dir_.filePath("quenta.sqlite").toStdString());
        }
        auto db = services::Database::Open(config);
        mine_ = db;
        other_ = services::Database::Open(config);
        console_ = std::make_shared<platform::console::Console>(
            toolkit_, std::make_shared<platform::console::HeadlessWorkspace>(toolkit_),
            std::make_unique<platform::console::Platform>(db));
        platform::console::RegisterConsole(console_);
        // Switched on explicitly, because the option is read through the static
        // Console::ShowOthersChanges and can outlive any one console.
        console_->SetShowOthersChanges(true);
    }

    void TearDown() override {
        // A skipped SetUp returns before console_ is set, so there is nothing to undo.
        if (!console_) return;
        console_->SetShowOthersChanges(true);  // the default, for whoever comes next
        platform::console::UnregisterConsole();
        console_.reset();
        other_.reset();
        // Only the Postgres path sets schema_, so only it drops its schema. The SQLite file goes
        // away with dir_.
        if (!schema_.empty()) mine_->DropSchema();
        mine_.reset();
    }

    // Whether the console counts the window as a navigator depends on the listener: FakeNavigator
    // implements IOtherUsersChanges, PlainListener does not, as the first test checks.
    void Show(std::shared_ptr<c::ILoadCtrlListener> listener, const std::string& formId) {
        std::string title = "合并报表", progId(c::progid::kChildControl), form = formId, caption = "导航";
        bool global = false, refresh = false;
        console_->ShowForm(title, progId, form, global, caption, refresh, listener);
    }

    // Writes through other_, so the watcher must treat the new rate system as another user's
    // change.
    void OtherCreates(const std::string& name) {
        services::Catalog(other_).CreateRateSystem({0, name, "R" + name, "美元", "USD", "直接标价法"});
    }

    // Runs the event loop until the watcher has handed out `rounds` rounds, or the limit.
    bool RunUntilRounds(int rounds, int ms = 10000) {
        // Polls the watcher's round counter and pumps events, waiting up to 50 ms each pass, so
        // timer-driven polls can run. It gives up at the deadline so an ASSERT fails instead of
        // the test hanging. Rounds counts rounds handed out, not deliveries: one round reaching
        // two navigators counts as 1.
        QDeadlineTimer deadline(ms);
        while (console_->Watcher()->Rounds() < rounds) {
            if (deadline.hasExpired()) return false;
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        }
        return true;
    }

    std::shared_ptr<widgets::model::HeadlessToolkit> toolkit_ = widgets::model::CreateHeadlessToolkit();
    std::shared_ptr<platform::console::Console> console_;
    services::DatabaseRef mine_, other_;
    QTemporaryDir dir_;
    std::string schema_;
};

TEST_P(Watching, OnlyWhileANavigatorIsOpenAndTheOptionIsOn) {
    auto& watcher = *console_->Watcher();
    EXPECT_FALSE(watcher.Watching()) << "no window is open";
    Show(std::make_shared<PlainListener>(), "plain");
    EXPECT_FALSE(watcher.Watching()) << "no navigator is open";
    Show(std::make_shared<FakeNavigator>(), "nav");
    EXPECT_TRUE(watcher.Watching());
    console_->SetShowOthersChanges(false);
    EXPECT_FALSE(watcher.Watching());
    EXPECT_FALSE(platform::console::Console::ShowOthersChanges());
    console_->SetShowOthersChanges(true);
    EXPECT_TRUE(watcher.Watching());
    console_->FindByFormId("nav")->Close();
    EXPECT_FALSE(watcher.Watching()) << "the navigator closed";
}

// The console's own write comes before the other two, yet the single expected round holds only the
// other console's two paths, in the order they were written. Changes() of 2 shows that the own
// write was not counted either.
TEST_P(Watching, AnotherConsolesWritesReachEveryNavigatorOnceAndOwnWritesNever) {
    auto first = std::make_shared<FakeNavigator>(), second = std::make_shared<FakeNavigator>();
    Show(first, "nav1");
    Show(second, "nav2");
    auto& watcher = *console_->Watcher();
    // This console's own write: its navigators show it already.
    services::Catalog(mine_).CreateRateSystem({0, "我的体系", "R0", "美元", "USD", "直接标价法"});
    OtherCreates("甲");
    OtherCreates("乙");
    ASSERT_TRUE(RunUntilRounds(1));
    const std::vector<std::vector<std::string>> expected = {{kRates + "\\甲", kRates + "\\乙"}};
    EXPECT_EQ(first->rounds, expected);
    EXPECT_EQ(second->rounds, expected);
    EXPECT_EQ(first->missed, std::vector<bool>{false});
    // Nothing new: looking again hands out nothing, however often.
    EXPECT_EQ(watcher.Poll(), 0);
    // An own write after the round still gives Poll nothing to hand out.
    services::Catalog(mine_).CreateRateSystem({0, "我的第二个", "R00", "美元", "USD", "直接标价法"});
    EXPECT_EQ(watcher.Poll(), 0);
    EXPECT_EQ(first->rounds.size(), 1u);
    EXPECT_EQ(watcher.Changes(), 2);
}

// The write made while the option is off must not appear later. The expected round holds only the
// write made after the option came back on.
TEST_P(Watching, WithTheOptionOffNothingArrivesAndTurnedOnItStartsFromThen) {
    auto navigator = std::make_shared<FakeNavigator>();
    Show(navigator, "nav");
    console_->SetShowOthersChanges(false);
    OtherCreates("关着时写的");
    EXPECT_EQ(console_->Watcher()->Poll(), 0);
    console_->SetShowOthersChanges(true);
    OtherCreates("开了以后写的");
    ASSERT_TRUE(RunUntilRounds(1));
    EXPECT_EQ(navigator->rounds, (std::vector<std::vector<std::string>>{{kRates + "\\开了以后写的"}}));
}

TEST_P(Watching, ARoundWaitsWhileADialogIsOpen) {
    auto navigator = std::make_shared<FakeNavigator>();
    Show(navigator, "nav");
    bool dialogOpen = true;
    // While the predicate returns true, Poll hands out nothing. Once it turns false, the held
    // write arrives in the next round.
    console_->Watcher()->HoldWhile([&] { return dialogOpen; });
    OtherCreates("对话框期间");
    EXPECT_EQ(console_->Watcher()->Poll(), 0);
    EXPECT_TRUE(navigator->rounds.empty());
    dialogOpen = false;
    ASSERT_TRUE(RunUntilRounds(1));
    EXPECT_EQ(navigator->rounds, (std::vector<std::vector<std::string>>{{kRates + "\\对话框期间"}}));
}

// Each test runs once per backend, with the instance named by BackendName.
INSTANTIATE_TEST_SUITE_P(Backends, Watching, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         test_backends::BackendName);

}  // namespace
