// What watching other users' changes costs an idle console: the watcher of a console with one
// navigator open runs on the event loop for a while, nobody writing, and the process's CPU time
// over that time is printed as a share of one core; the same without watching for comparison.
//
//   watch_idle [--seconds S] [--pg CONNECTION]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>
#include <memory>
#include <string>

#include "console/change_watcher.h"
#include "services/database.h"

namespace {

class Navigator : public quenta::contracts::IOtherUsersChanges {
public:
    void OtherUsersChanged(const std::vector<quenta::contracts::ObjectChange>&, bool) override {}
};

double CpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// The share of one core the process used while the event loop ran for `seconds`.
double IdleShare(int seconds) {
    const double cpu = CpuSeconds();
    QElapsedTimer wall;
    wall.start();
    QTimer::singleShot(seconds * 1000, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
    return (CpuSeconds() - cpu) / (wall.nsecsElapsed() / 1e9) * 100.0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int seconds = 60;
    std::string pg;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--seconds") && i + 1 < args.size()) seconds = args[++i].toInt();
        else if (args[i] == QLatin1String("--pg") && i + 1 < args.size()) pg = args[++i].toStdString();
        else {
            std::fprintf(stderr, "usage: watch_idle [--seconds S] [--pg CONNECTION]\n");
            return 2;
        }
    }
    QTemporaryDir dir;
    const std::string schema = "quenta_idle_" + std::to_string(QCoreApplication::applicationPid());
    auto db = services::Database::Open(pg.empty()
                                           ? services::DatabaseConfig::Sqlite(dir.filePath("idle.sqlite").toStdString())
                                           : services::DatabaseConfig::Postgres(pg, schema));
    const double before = IdleShare(seconds);
    auto navigator = std::make_shared<Navigator>();
    double watching = 0;
    {
        platform::console::ChangeWatcher watcher(db, [navigator] {
            return platform::console::ChangeWatcher::Navigators{navigator};
        });
        watcher.Update(true);
        if (!watcher.Watching()) {
            std::fprintf(stderr, "watch_idle: the watcher did not start\n");
            return 1;
        }
        watching = IdleShare(seconds);
    }
    std::printf("%s, %d s idle: %.3f%% of one core not watching, %.3f%% watching\n",
                pg.empty() ? "SQLite" : "PostgreSQL", seconds, before, watching);
    db->DropSchema();
    return 0;
}
