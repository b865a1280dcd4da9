// The stand-in ERP console: opens the demo database, registers the platform's components,
// loads the subsystem's library as a plug-in and opens its functions from the function menu.
#include <QApplication>
#include <QGuiApplication>
#include <QCommandLineParser>
#include <QMessageBox>
#include <QTimer>

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/console_text.h"
#include "console/functions.h"
#include "console/main_window.h"
#include "console/platform.h"
#include "console/restart.h"
#include "console/session.h"
#include "startup_timing.h"
#include "controls/register.h"
#include "controls/viewers.h"
#include "driver/driver.h"
#include "language/language_service.h"
#include "quenta/contracts/console.h"
#include "quenta/contracts/framework.h"
#include "quenta/contracts/prog_ids.h"
#include "quenta/contracts/widgets/button.h"
#include "runtime/component_registry.h"
#include "runtime/error.h"
#include "services/database.h"
#include "widgets/model/toolkit.h"
#include "widgets/model/user.h"
#include "widgets/qt/toolkit.h"
#include "wizards/register.h"

namespace {

// A start-up error always goes to standard error; a box is shown only to someone who can
// answer it, so a run without a display or one meant to end by itself never waits for it.
int Fail(const QString& what, bool unattended) {
    std::fprintf(stderr, "quenta-console: %s\n", what.toLocal8Bit().constData());
    if (!unattended) QMessageBox::critical(nullptr, QStringLiteral("Quenta"), what);
    return 1;
}

bool WithoutDisplay() {
    const QString name = QGuiApplication::platformName();
    return name == QLatin1String("offscreen") || name == QLatin1String("minimal");
}

// The command line's options; the same set answers --help and --version without a display.
struct Options {
    QCommandLineOption func{QStringLiteral("func"),
                            QStringLiteral("Opens the function with this FUNCID at start (repeatable: each in turn)."),
                            QStringLiteral("funcid")};
    QCommandLineOption user{QStringLiteral("user"), QStringLiteral("Login user (default admin)."),
                            QStringLiteral("user"), QStringLiteral("admin")};
    QCommandLineOption accept{QStringLiteral("accept-period"),
                              QStringLiteral("Confirms the period dialog as shown (unattended runs).")};
    QCommandLineOption shot{QStringLiteral("screenshot"), QStringLiteral("Saves the main window to this PNG file."),
                            QStringLiteral("file.png")};
    QCommandLineOption quitAfter{QStringLiteral("quit-after"),
                                 QStringLiteral("Quits after this many milliseconds (after the screenshot)."),
                                 QStringLiteral("ms")};
    QCommandLineOption select{QStringLiteral("select"),
                              QStringLiteral("Clicks the navigator's tree node of this shown path (segments joined by "
                                             "\\) once the function is open."),
                              QStringLiteral("path")};
    QCommandLineOption lang{QStringLiteral("lang"), QStringLiteral("Language: CHS, CHT or EN (as QUENTA_LANG)."),
                            QStringLiteral("code")};
    QCommandLineOption switchLang{QStringLiteral("switch-lang"),
                                  QStringLiteral("Switches to this language as the Language menu does, once the "
                                                 "functions are open (and the node selected)."),
                                  QStringLiteral("code")};
    QCommandLineOption printWindows{QStringLiteral("print-windows"),
                                    QStringLiteral("At the end of the run prints each window's caption, tools and "
                                                   "list columns and the status bar, a line each.")};
    QCommandLineOption createDemo{QStringLiteral("create-demo"),
                                  QStringLiteral("Creates and seeds the demo database in the database QUENTA_DB or "
                                                 "QUENTA_PG names when it is missing or empty (never beside other "
                                                 "tables).")};
    QCommandLineOption timing{QStringLiteral("timing"),
                              QStringLiteral("Prints the seconds and peak memory until the navigator shows (and "
                                             "until the first function is hosted, with --select) and quits.")};
    // Handled by the driver before this parser runs; listed so that --help names them.
    QCommandLineOption script{QStringLiteral("script"),
                              QStringLiteral("Runs the script without a display on a fresh demo database "
                                             "(SQLite, or PostgreSQL with QUENTA_PG or --pg), printing the state after each command as a JSON line."),
                              QStringLiteral("file")};
    QCommandLineOption selfTest{QStringLiteral("self-test"),
                                QStringLiteral("Runs the subsystem's standalone start and the navigator's self-test "
                                               "walk without a display; exits 0 when it passes.")};
    QCommandLineOption db{QStringLiteral("db"),
                          QStringLiteral("With --script or --self-test: the SQLite database to use instead."),
                          QStringLiteral("file")};
    QCommandLineOption pg{QStringLiteral("pg"),
                          QStringLiteral("With --script or --self-test: the PostgreSQL database to use (as "
                                         "QUENTA_PG), in a new schema that is dropped at the end."),
                          QStringLiteral("connection")};
    QCommandLineOption schema{QStringLiteral("schema"),
                              QStringLiteral("With --pg or QUENTA_PG: the schema to use as it is instead."),
                              QStringLiteral("name")};
    QCommandLineOption settings{QStringLiteral("settings"),
                                QStringLiteral("With --script or --self-test: keeps the per-user settings in this "
                                               "folder."),
                                QStringLiteral("dir")};

    explicit Options(QCommandLineParser& cli) {
        cli.setApplicationDescription(QStringLiteral(
            "Quenta ERP console: opens the consolidated statements subsystem on the demo database.\n"
            "\n"
            "Environment:\n"
            "  QUENTA_DB=<file>     another SQLite database (with --create-demo to create it)\n"
            "  QUENTA_PG=<string>   a PostgreSQL database (\"host=... port=... dbname=... user=...\")\n"
            "  QUENTA_LOCK_TIMEOUT=<seconds>  how long to wait for a lock another console holds (5)\n"
            "  QUENTA_LANG=<code>   the language: CHS, CHT or EN\n"
            "  QUENTA_TRACE=<file>  appends the console's calls into the subsystem to this log"));
        cli.addHelpOption();
        cli.addVersionOption();
        cli.addOptions({func, user, accept, shot, quitAfter, select, lang, switchLang, printWindows, createDemo, timing,
                        script, selfTest, db, pg, schema, settings});
    }
};

void Name() {
    QCoreApplication::setOrganizationName(QStringLiteral("Quenta"));
    QCoreApplication::setApplicationName(QStringLiteral("quenta-console"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUENTA_VERSION));
}

// --help and --version print and end before any display is asked for (the manual page is
// made from them at build time, on machines without one).
// Replaces this process with the console started anew with `arguments`; returns only when that
// failed. The environment (QUENTA_DB, QUENTA_PG, ...) goes along unchanged.
int Restart(const std::vector<std::string>& arguments) {
    const std::string program = QCoreApplication::applicationFilePath().toStdString();
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::fflush(stdout);
    std::fflush(stderr);
    execv(program.c_str(), argv.data());
    std::fprintf(stderr, "quenta-console: cannot restart %s: %s\n", program.c_str(), std::strerror(errno));
    return 1;
}

bool OnlyText(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const QLatin1String arg(argv[i]);
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h") || arg == QLatin1String("-?") ||
            arg == QLatin1String("--help-all") || arg == QLatin1String("--version") || arg == QLatin1String("-v"))
            return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    // --script FILE and --self-test run headless, before any display is asked for.
    if (driver::Wanted(argc, argv)) return driver::Run(argc, argv);
    if (OnlyText(argc, argv)) {
        QCoreApplication core(argc, argv);
        Name();
        QCommandLineParser cli;
        Options options(cli);
        cli.process(core);  // prints and exits
        return 0;
    }
    const std::vector<std::string> startArguments(argv + 1, argv + argc);
    QApplication app(argc, argv);
    Name();
    QGuiApplication::setDesktopFileName(QStringLiteral("quenta-console"));

    QCommandLineParser cli;
    const Options o(cli);
    cli.process(app);
    // Without a function to open nothing would ever show and the run would not end.
    if (cli.isSet(o.timing) && !cli.isSet(o.func)) return Fail(QStringLiteral("--timing needs --func"), true);
    if (cli.isSet(o.db) || cli.isSet(o.pg) || cli.isSet(o.schema) || cli.isSet(o.settings))
        return Fail(QStringLiteral("--db, --pg, --schema and --settings go with --script or --self-test"), true);
    if (cli.isSet(o.lang)) qputenv("QUENTA_LANG", cli.value(o.lang).toUtf8());
    platform::console::UseConsoleLanguage(platform::language::DefaultLanguage());
    const bool unattended = WithoutDisplay() || cli.isSet(o.quitAfter) || cli.isSet(o.shot) || cli.isSet(o.timing);

    auto toolkit = widgets::qt::CreateQtToolkit();
    std::unique_ptr<platform::console::Platform> owned;
    const auto controlLog = std::make_shared<platform::controls::ControlLog>();
    std::shared_ptr<quenta::contracts::IBizConsole> biz;
    platform::console::PluginLibrary library;
    try {
        auto config = services::DatabaseConfig::FromEnvironment();
        if (cli.isSet(o.createDemo)) config.create = true;
        owned = std::make_unique<platform::console::Platform>(services::Database::Open(config));
        // After start-up too, no box waits for an answer no one will give.
        if (unattended)
            owned->Unattended([](const std::string& line) {
                std::fprintf(stderr, "quenta-console: %s\n", line.c_str());
                std::fflush(stderr);
            });
        if (auto store = runtime::CreateObject<quenta::contracts::ICommonUtilities>(
                             quenta::contracts::progid::kCommonUtilities)->SettingsStore())
            platform::console::ChooseDemoSchemeType(owned->Database(), *store);
        platform::controls::RegisterQtControls(toolkit, controlLog);
        platform::controls::RegisterViewers(toolkit, owned->Database());
        platform::wizards::RegisterWizards(owned->Database());
        const QString path = platform::console::FindLibrary(QCoreApplication::applicationDirPath());
        if (path.isEmpty())
            return Fail(platform::console::ConsoleText("找不到 libQuenta.so（可执行文件所在目录、../lib 或 ../lib/quenta）"), unattended);
        library.Load(path, toolkit);
        biz = library.CreateApplication();
    } catch (const runtime::Error& e) {
        return Fail(QString::fromStdString(e.Description()), unattended);
    } catch (const std::exception& e) {
        return Fail(platform::console::ConsoleText("启动失败：") + QString::fromLocal8Bit(e.what()), unattended);
    }

    platform::console::Login login;
    login.database = owned->Database()->Name();
    login.user = cli.value(o.user).toStdString();
    // Owned here so that a restart can release it, its database with it, before the new start.
    auto owner = std::make_unique<platform::console::MainWindow>(toolkit, std::move(owned), login);
    platform::console::MainWindow& window = *owner;
    if (cli.isSet(o.timing)) console_app::ReportStartup(window, *controlLog, cli.isSet(o.select));
    // A restart after a language change ends this run's loop; the new process starts once
    // everything here is released.
    std::optional<platform::console::Console::RestartRequest> restart;
    window.ConsoleObject()->OnRestart([&restart](const platform::console::Console::RestartRequest& r) {
        restart = r;
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    });
    window.show();
    window.Start(biz);

    if (cli.isSet(o.accept))
        toolkit->WhenModal("frmPeriod", [](quenta::contracts::widgets::IForm& f) {
            widgets::model::user::Click(*dynamic_cast<quenta::contracts::widgets::IButton*>(f.Control("cmdOK")));
        });
    // Opening a function runs to its end (the period dialog included), so the picture is taken
    // right after it and the node selection, once the queued drawing has run.
    std::vector<int> ids;
    for (const QString& v : cli.values(o.func)) ids.push_back(v.toInt());
    const std::string path = cli.value(o.select).toStdString();
    const QString file = cli.value(o.shot);
    const bool shotNow = cli.isSet(o.shot) && !cli.isSet(o.quitAfter);
    const std::string switchTo = cli.value(o.switchLang).toStdString();
    QTimer::singleShot(0, &window, [&window, ids, path, file, shotNow, switchTo] {
        for (int id : ids)
            if (id) window.OpenFunction(id);
        if (!path.empty() && !window.SelectNode(path))
            std::fprintf(stderr, "quenta-console: no tree node %s\n", path.c_str());
        if (!switchTo.empty()) window.SetLanguage(switchTo);
        if (!shotNow) return;
        for (int round = 0; round < 10; ++round) QCoreApplication::processEvents();
        if (!window.grab().save(file)) std::fprintf(stderr, "quenta-console: cannot write %s\n", qPrintable(file));
        QCoreApplication::exit(0);
    });
    if (cli.isSet(o.quitAfter)) {
        QTimer::singleShot(cli.value(o.quitAfter).toInt(), &app, [&window, file] {
            if (!file.isEmpty()) window.grab().save(file);
            QCoreApplication::exit(0);
        });
    }
    const int rc = app.exec();
    // What this run ends on; a run that restarts shows it in the new process instead.
    if (cli.isSet(o.printWindows) && !restart)
        for (const std::string& line : window.ShownLines()) std::printf("%s\n", line.c_str());
    window.ConsoleObject()->CloseAll();
    biz.reset();
    library.Release();
    // The controls and wizards were registered here; the console's own registrations go with it.
    platform::wizards::UnregisterWizards();
    platform::controls::UnregisterViewers();
    platform::controls::UnregisterControls();
    owner.reset();
    if (restart) return Restart(platform::console::RestartArguments(startArguments, restart->language, restart->functions));
    return rc;
}
