// The console executable started unattended (offscreen, --quit-after) against configurations
// that cannot work: each start-up error reaches standard error, the process ends non-zero by
// itself, and a password from the connection string shows up nowhere. Its --help and --version.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include "db_impl.h"
#include "services/database.h"

namespace {

constexpr const char* kSecret = "Pw-7fQ2-not-for-logs";

struct StartCase {
    const char* name;
    const char* variable;  // QUENTA_PG or QUENTA_DB
    const char* value;     // "{dir}" stands for the test's folder
    QByteArray fileBytes;  // written to {dir}/named.sqlite when not null
    const char* named;     // what standard error must name besides the variable
};

// Starts the console executable in a folder of its own.
class ConsoleRunner {
public:
    struct Outcome {
        bool finished = false;
        int exitCode = -1;
        QProcess::ExitStatus status = QProcess::CrashExit;
        std::string errors;
    };

    Outcome RunConsole(const QString& variable, const QString& value, const QStringList& extra = {}) {
        auto process = Start({{variable, value}}, extra);
        return Finish(*process);
    }

    // Starts the console unattended with these variables (QUENTA_PG and QUENTA_DB only as given).
    std::unique_ptr<QProcess> Start(const std::vector<std::pair<QString, QString>>& variables,
                                    const QStringList& extra = {}) {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("QUENTA_PG"));
        env.remove(QStringLiteral("QUENTA_DB"));
        env.remove(QStringLiteral("QUENTA_LOCK_TIMEOUT"));
        for (const auto& [name, value] : variables) env.insert(name, value);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("HOME"), dir.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("QUENTA_TRACE"), dir.filePath(QStringLiteral("trace.log")));
        process->setProcessEnvironment(env);
        process->start(QStringLiteral(QUENTA_CONSOLE_EXE), QStringList{QStringLiteral("--quit-after"), QStringLiteral("3000")} + extra);
        return process;
    }

    // Generous bound: a hang is what this guards against, not speed.
    static Outcome Finish(QProcess& process, int bound = 120000) {
        Outcome out;
        out.finished = process.waitForFinished(bound);
        if (!out.finished) {
            process.kill();
            process.waitForFinished();
        }
        out.exitCode = process.exitCode();
        out.status = process.exitStatus();
        out.errors = process.readAllStandardError().toStdString();
        return out;
    }

    // Every file the run left in its folder (settings, trace, data) as one text.
    std::string FilesLeft() const {
        std::string all;
        QDirIterator it(dir.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            if (f.open(QIODevice::ReadOnly)) all += f.readAll().toStdString();
        }
        return all;
    }

    QTemporaryDir dir;
};

class ConsoleStart : public ::testing::TestWithParam<StartCase>, public ConsoleRunner {};

TEST_P(ConsoleStart, AStartUpErrorGoesToStandardErrorAndTheRunEndsNonZero) {
    const StartCase& c = GetParam();
    const QString file = dir.filePath(QStringLiteral("named.sqlite"));
    if (!c.fileBytes.isNull()) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.fileBytes);
    }
    QString value = QString::fromUtf8(c.value);
    value.replace(QStringLiteral("{dir}"), dir.path());

    const Outcome out = RunConsole(QString::fromLatin1(c.variable), value);
    ASSERT_TRUE(out.finished) << "the console did not end by itself";
    EXPECT_EQ(out.status, QProcess::NormalExit) << out.errors;  // not "terminate called"
    EXPECT_NE(out.exitCode, 0) << out.errors;
    EXPECT_NE(out.errors.find(c.variable), std::string::npos) << out.errors;
    EXPECT_NE(out.errors.find(c.named), std::string::npos) << out.errors;
    // A named file is never replaced by a demo database.
    if (!c.fileBytes.isNull()) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), c.fileBytes);
    } else if (std::string(c.variable) == "QUENTA_DB") {
        EXPECT_FALSE(QFileInfo::exists(file));
    }
    // The password of a connection string appears in no message and no file the run wrote.
    EXPECT_EQ(out.errors.find(kSecret), std::string::npos) << out.errors;
    EXPECT_EQ(FilesLeft().find(kSecret), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ConsoleStart,
    ::testing::Values(
        StartCase{"BadPort", "QUENTA_PG", "host=127.0.0.1 port=abc dbname=q user=q password=Pw-7fQ2-not-for-logs",
                  QByteArray(), "port"},
        // Port 1 on the loopback refuses at once: the connection error itself is reported.
        StartCase{"RefusedConnection", "QUENTA_PG",
                  "host=127.0.0.1 port=1 dbname=q user=q password=Pw-7fQ2-not-for-logs", QByteArray(), "127.0.0.1"},
        StartCase{"MissingFile", "QUENTA_DB", "{dir}/named.sqlite", QByteArray(), "named.sqlite"},
        StartCase{"EmptyFile", "QUENTA_DB", "{dir}/named.sqlite", QByteArray(""), "not a database"},
        StartCase{"RandomBytes", "QUENTA_DB", "{dir}/named.sqlite",
                  QByteArray::fromHex("9c4be1d27f03aa5610ee84c39b27d5f0").repeated(256), "not a database"}),
    [](const ::testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

// The console's first start creates the demo database at its default place; the user's
// starting scheme type becomes the demo's first, unless the user's settings already name one.
class ConsoleFirstStart : public ConsoleStart {
protected:
    QString SettingsFile() const { return dir.filePath(QStringLiteral("config/Quenta/CR.conf")); }
    QVariant SchemeType() const {
        return QSettings(SettingsFile(), QSettings::IniFormat).value(QStringLiteral("ControlPanel/FrameworkID"));
    }
};

TEST_F(ConsoleFirstStart, ANewDemoStartsTheUserOnItsFirstSchemeTypeAndKeepsAChoiceMade) {
    const Outcome first = RunConsole(QStringLiteral("QUENTA_LANG"), QStringLiteral("CHS"));
    ASSERT_TRUE(first.finished && first.exitCode == 0) << first.errors;
    EXPECT_EQ(SchemeType().toInt(), 1) << first.errors;

    // The user chooses another type; a new demo database does not take it back.
    {
        QSettings settings(SettingsFile(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("ControlPanel/FrameworkID"), 2);
    }
    ASSERT_TRUE(QDir(dir.filePath(QStringLiteral("data"))).removeRecursively());
    const Outcome second = RunConsole(QStringLiteral("QUENTA_LANG"), QStringLiteral("CHS"));
    ASSERT_TRUE(second.finished && second.exitCode == 0) << second.errors;
    EXPECT_EQ(SchemeType().toInt(), 2) << second.errors;
}

// A language change with the navigator open, accepted, restarts the console process on the same
// database as the same user with the navigator open again, and everything of it in the new
// language; declined, the library's windows keep the texts it looked up first.
class ConsoleLanguageRestart : public ::testing::TestWithParam<bool>, public ConsoleRunner {};

TEST_P(ConsoleLanguageRestart, AnAcceptedOfferRestartsIntoTheSameSessionInTheNewLanguage) {
    const bool accept = GetParam();
    const QString db = dir.filePath(QStringLiteral("restart.sqlite"));
    auto process = Start({{QStringLiteral("QUENTA_DB"), db},
                          {QStringLiteral("QUENTA_AUTO_ANSWER"), accept ? QStringLiteral("yes") : QStringLiteral("no")}},
                         {QStringLiteral("--create-demo"), QStringLiteral("--user"), QStringLiteral("liuyang"),
                          QStringLiteral("--accept-period"), QStringLiteral("--func"), QStringLiteral("64500101"),
                          QStringLiteral("--switch-lang"), QStringLiteral("EN"), QStringLiteral("--print-windows")});
    const Outcome out = Finish(*process);
    ASSERT_TRUE(out.finished && out.exitCode == 0) << out.errors;
    // The offer was made in the new language, and answered.
    EXPECT_NE(out.errors.find("The subsystem's windows show it fully only after a restart."), std::string::npos)
        << out.errors;

    const QStringList lines = QString::fromUtf8(process->readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QStringList expected =
        accept ? QStringList{QStringLiteral("window: Consolidated Statements"),
                             QStringLiteral("tools: Switch | Navigate | Refresh | Close"),
                             QStringLiteral("columns: Name | Code | Type | Modified | Properties | Remark")}
               : QStringList{QStringLiteral("window: 合并报表"), QStringLiteral("tools: 切换 | 导航 | 刷新 | 关闭"),
                             QStringLiteral("columns: 名称 | 编码 | 类型 | 修改时间 | 属性 | 备注")};
    ASSERT_EQ(lines.size(), 4) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(lines.mid(0, 3), expected) << lines.join(QLatin1Char('\n')).toStdString();
    // Status: last function, user, database, period, language.
    const QStringList status = lines[3].split(QStringLiteral(" | "));
    ASSERT_EQ(status.size(), 5) << lines[3].toStdString();
    EXPECT_EQ(status[0], QStringLiteral("status: 64500101"));
    EXPECT_EQ(status[1], QStringLiteral("liuyang"));
    EXPECT_EQ(status[2], QStringLiteral("quenta-demo"));
    EXPECT_EQ(status[4], QStringLiteral("EN"));
    // The restarted console opened the very database file, not a new one at the default place.
    QStringList databases;
    QDirIterator it(dir.path(), {QStringLiteral("*.sqlite")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) databases << it.next();
    EXPECT_EQ(databases, QStringList{db});
}

INSTANTIATE_TEST_SUITE_P(Answers, ConsoleLanguageRestart, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Accepted" : "Declined");
                         });


// --- Several consoles on one database ---------------------------------------------------------

const char* PgServer() {
    const char* pg = std::getenv("QUENTA_TEST_PG");
    return pg && *pg ? pg : nullptr;
}

// A plain connection of the test's own, without this system's checks.
QSqlDatabase Connect(const QString& name, const std::string& connection) {
    const auto settings = services::ReadPgSettings(services::DatabaseConfig::Postgres(connection));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    db.setHostName(QString::fromStdString(settings.host));
    db.setPort(settings.port);
    db.setDatabaseName(QString::fromStdString(settings.dbname));
    db.setUserName(QString::fromStdString(settings.user));
    EXPECT_TRUE(db.open()) << db.lastError().text().toStdString();
    return db;
}

// Runs statements on a database and hands back the first value of the last one.
QVariant Sql(const std::string& connection, const QStringList& statements) {
    QVariant last;
    {
        QSqlDatabase db = Connect(QStringLiteral("sql"), connection);
        for (const QString& statement : statements) {
            QSqlQuery q(db);
            EXPECT_TRUE(q.exec(statement)) << statement.toStdString() << ": " << q.lastError().text().toStdString();
            last = q.next() ? q.value(0) : QVariant();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("sql"));
    return last;
}

// A new database on the test server (QUENTA_TEST_PG), dropped at the end.
class PgDatabase {
public:
    PgDatabase() {
        static int n = 0;
        name_ = "quenta_start_" + std::to_string(getpid()) + "_" + std::to_string(++n);
        Sql(PgServer(), {QString::fromStdString("CREATE DATABASE " + name_)});
    }
    ~PgDatabase() { Sql(PgServer(), {QString::fromStdString("DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)")}); }
    PgDatabase(const PgDatabase&) = delete;
    PgDatabase& operator=(const PgDatabase&) = delete;
    // The server's connection string naming this database (of two, libpq takes the last).
    std::string Connection() const { return std::string(PgServer()) + " dbname=" + name_; }
    int Tables() const {
        return Sql(Connection(), {QStringLiteral("SELECT COUNT(*) FROM pg_tables WHERE schemaname = 'public'")}).toInt();
    }

private:
    std::string name_;
};

enum class Backend { Sqlite, Postgres };

class ConsoleBackends : public ::testing::TestWithParam<Backend>, public ConsoleRunner {
protected:
    void SetUp() override {
        if (GetParam() == Backend::Postgres && !PgServer()) GTEST_SKIP() << "QUENTA_TEST_PG names no PostgreSQL server";
    }
};

std::string BackendName(const ::testing::TestParamInfo<Backend>& info) {
    return info.param == Backend::Sqlite ? "Sqlite" : "Postgres";
}

// A database of another program was taken over: SQLite once it had a table named
// schema_version, PostgreSQL always; the demo was written beside the user's own tables.
TEST_P(ConsoleBackends, AnotherProgramsDatabaseIsRefusedWithOrWithoutCreateDemo) {
    std::unique_ptr<PgDatabase> pg;
    QString variable, value;
    const QString file = dir.filePath(QStringLiteral("theirs.sqlite"));
    const QStringList tables{QStringLiteral("CREATE TABLE schema_version (version INTEGER NOT NULL)"),
                             QStringLiteral("CREATE TABLE ledger (id INTEGER PRIMARY KEY, amount INTEGER)")};
    if (GetParam() == Backend::Postgres) {
        pg = std::make_unique<PgDatabase>();
        Sql(pg->Connection(), tables);
        variable = QStringLiteral("QUENTA_PG");
        value = QString::fromStdString(pg->Connection());
    } else {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("theirs"));
            db.setDatabaseName(file);
            ASSERT_TRUE(db.open());
            for (const QString& t : tables) QSqlQuery(db).exec(t);
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("theirs"));
        variable = QStringLiteral("QUENTA_DB");
        value = file;
    }
    auto contents = [&] {
        if (pg) return QByteArray::number(pg->Tables());
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray before = contents();
    for (const QStringList& extra : {QStringList{}, QStringList{QStringLiteral("--create-demo")}}) {
        const auto out = RunConsole(variable, value, extra);
        ASSERT_TRUE(out.finished) << "the console did not end by itself";
        EXPECT_NE(out.exitCode, 0) << out.errors;
        EXPECT_NE(out.errors.find(variable.toStdString()), std::string::npos) << out.errors;
        EXPECT_NE(out.errors.find("not a Quenta database"), std::string::npos) << out.errors;
        EXPECT_EQ(contents(), before) << extra.join(QLatin1Char(' ')).toStdString();
    }
}

// An empty PostgreSQL database becomes the demo only when asked for.
TEST(ConsolePg, AnEmptyDatabaseGetsTheDemoOnlyWithCreateDemo) {
    if (!PgServer()) GTEST_SKIP() << "QUENTA_TEST_PG names no PostgreSQL server";
    ConsoleRunner console;
    PgDatabase pg;
    const QString value = QString::fromStdString(pg.Connection());
    auto out = console.RunConsole(QStringLiteral("QUENTA_PG"), value);
    ASSERT_TRUE(out.finished);
    EXPECT_NE(out.exitCode, 0) << out.errors;
    EXPECT_NE(out.errors.find("not a Quenta database"), std::string::npos) << out.errors;
    EXPECT_NE(out.errors.find("--create-demo"), std::string::npos) << out.errors;
    EXPECT_EQ(pg.Tables(), 0);
    out = console.RunConsole(QStringLiteral("QUENTA_PG"), value, {QStringLiteral("--create-demo")});
    ASSERT_TRUE(out.finished);
    EXPECT_EQ(out.exitCode, 0) << out.errors;
    EXPECT_EQ(Sql(pg.Connection(), {QStringLiteral("SELECT fvalue FROM meta WHERE fkey = 'name'")}).toString(),
              QStringLiteral("quenta-demo"));
}

// Of 4 and of 12 consoles starting at once on a new database only one used to start; the rest
// ended with raw SQL ("relation meta already exists", "UNIQUE constraint failed").
TEST_P(ConsoleBackends, ConsolesStartingTogetherOnANewDatabaseAllStart) {
    constexpr int kConsoles = 4;
    std::unique_ptr<PgDatabase> pg;
    std::vector<std::pair<QString, QString>> variables;
    QStringList extra;
    std::string connection;
    if (GetParam() == Backend::Postgres) {
        pg = std::make_unique<PgDatabase>();
        connection = pg->Connection();
        variables = {{QStringLiteral("QUENTA_PG"), QString::fromStdString(connection)}};
        extra = {QStringLiteral("--create-demo")};
    }  // SQLite: the demo database at its default place, made on first start
    std::vector<std::unique_ptr<QProcess>> consoles;
    for (int i = 0; i < kConsoles; ++i) consoles.push_back(Start(variables, extra));
    for (auto& p : consoles) {
        const auto out = Finish(*p);
        ASSERT_TRUE(out.finished) << "a console did not end by itself";
        EXPECT_EQ(out.exitCode, 0) << out.errors;
    }
    // One identity and one set of migrations: the database was set up once.
    const QStringList counts{QStringLiteral("SELECT COUNT(*) FROM meta"),
                             QStringLiteral("SELECT COUNT(*) * 1000 + MAX(version) FROM schema_version")};
    int metas = 0, versions = 0;
    if (pg) {
        metas = Sql(connection, {counts[0]}).toInt();
        versions = Sql(connection, {counts[1]}).toInt();
    } else {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("demo"));
        db.setDatabaseName(dir.filePath(QStringLiteral("data/Quenta/quenta-console/quenta-demo.sqlite")));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec(counts[0]) && q.next()) << q.lastError().text().toStdString();
        metas = q.value(0).toInt();
        EXPECT_TRUE(q.exec(counts[1]) && q.next()) << q.lastError().text().toStdString();
        versions = q.value(0).toInt();
        q = QSqlQuery();
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("demo"));
    }
    EXPECT_EQ(metas, 1);
    EXPECT_EQ(versions, services::LatestSchemaVersion() * 1001);
}

INSTANTIATE_TEST_SUITE_P(Backends, ConsoleBackends, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         BackendName);

// A lock held elsewhere for longer than anyone waits: the console used to wait as long as it
// was held (29 s of a 30 s lock, with no word). Now it gives up after the lock time-out and
// says, in the user's language and without SQL, that the database is busy.
struct LockCase {
    const char* name;
    bool writeLock;      // another console's write lock, while this one sets up a new database;
                         // else an exclusive lock on a table this one reads at start
    const char* lang;
    const char* said;    // in standard error
};

class ConsoleLockWait : public ::testing::TestWithParam<LockCase>, public ConsoleRunner {};

TEST_P(ConsoleLockWait, GivesUpWhileTheLockIsStillHeldAndSaysTheDatabaseIsBusy) {
    if (!PgServer()) GTEST_SKIP() << "QUENTA_TEST_PG names no PostgreSQL server";
    const LockCase& c = GetParam();
    PgDatabase pg;
    std::shared_ptr<services::Database> elsewhere;
    std::unique_ptr<services::sql::Transaction> held;
    QSqlDatabase holder;
    if (c.writeLock) {
        // A console on another schema of the same database, in the middle of a write.
        elsewhere = services::Database::Open(services::DatabaseConfig::Postgres(pg.Connection(), "elsewhere"));
        held = std::make_unique<services::sql::Transaction>(elsewhere->impl());
    } else {
        services::Database::Open(services::DatabaseConfig::Postgres(pg.Connection()));  // the demo
        holder = Connect(QStringLiteral("holder"), pg.Connection());
        ASSERT_TRUE(holder.transaction());
        ASSERT_TRUE(QSqlQuery(holder).exec(QStringLiteral("LOCK TABLE meta IN ACCESS EXCLUSIVE MODE")));
    }
    auto process = Start({{QStringLiteral("QUENTA_PG"), QString::fromStdString(pg.Connection())},
                          {QStringLiteral("QUENTA_LANG"), QString::fromLatin1(c.lang)}},
                         {QStringLiteral("--create-demo")});
    // The lock stays held until the console has ended, or for a minute at most.
    const Outcome out = Finish(*process, 60000);
    held.reset();
    elsewhere.reset();
    if (holder.isValid()) {
        holder.rollback();
        holder.close();
        holder = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("holder"));
    }
    ASSERT_TRUE(out.finished) << "the console waited for the lock as long as it was held";
    EXPECT_NE(out.exitCode, 0) << out.errors;
    EXPECT_NE(out.errors.find(c.said), std::string::npos) << out.errors;
    for (const char* sql : {"SELECT", "LOCK", "pg_advisory", "BEGIN", "lock timeout"})
        EXPECT_EQ(out.errors.find(sql), std::string::npos) << sql << " in: " << out.errors;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ConsoleLockWait,
    ::testing::Values(LockCase{"WriteLockWhileSettingUp", true, "CHS", "数据库正忙"},
                      LockCase{"TableLockWhileReading", false, "EN", "The database is busy"}),
    [](const ::testing::TestParamInfo<LockCase>& info) { return std::string(info.param.name); });

// An unattended run (--screenshot, --timing, --quit-after) that meets an error after start-up
// writes it to standard error and goes on to its end: no box waits for an answer. The settings
// error is in the console's language.
struct UnattendedCase {
    const char* name;
    const char* lang;
    bool settingsWritable;
    bool damagedDatabase;  // the demo with its tree of nodes gone
    QStringList arguments;
    const char* reported;  // part of standard error
};

class UnattendedRun : public ::testing::TestWithParam<UnattendedCase> {
protected:
    QTemporaryDir dir;
};

TEST_P(UnattendedRun, ReportsTheErrorOnStandardErrorAndEndsByItself) {
    const UnattendedCase& c = GetParam();
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QUENTA_PG"));
    env.remove(QStringLiteral("QUENTA_DB"));
    env.remove(QStringLiteral("QUENTA_AUTO_ANSWER"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QUENTA_LANG"), QString::fromLatin1(c.lang));
    env.insert(QStringLiteral("HOME"), dir.path());
    env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
    // Settings under a plain file cannot be written, whoever runs the test (root included).
    QString config = dir.filePath(QStringLiteral("config"));
    if (!c.settingsWritable) {
        QFile blocker(dir.filePath(QStringLiteral("blocker")));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        config = blocker.fileName() + QStringLiteral("/config");
    }
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    if (c.damagedDatabase) {
        const QString file = dir.filePath(QStringLiteral("damaged.sqlite"));
        services::Database::Open(services::DatabaseConfig::Sqlite(file.toStdString()));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("damage"));
            db.setDatabaseName(file);
            ASSERT_TRUE(db.open());
            ASSERT_TRUE(QSqlQuery(db).exec(QStringLiteral("DROP TABLE tree_nodes")));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("damage"));
        env.insert(QStringLiteral("QUENTA_DB"), file);
    }
    process.setProcessEnvironment(env);
    QStringList args = c.arguments;
    args.replaceInStrings(QStringLiteral("{dir}"), dir.path());
    process.start(QStringLiteral(QUENTA_CONSOLE_EXE), args);
    // A box waiting for an answer never ends: the time-out is the failure, not a measure.
    const bool finished = process.waitForFinished(90000);
    if (!finished) {
        process.kill();
        process.waitForFinished();
    }
    const std::string err = process.readAllStandardError().toStdString();
    ASSERT_TRUE(finished) << "the run waited on a box; standard error so far:\n" << err;
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << err;
    EXPECT_EQ(process.exitCode(), 0) << err;
    EXPECT_NE(err.find(c.reported), std::string::npos) << err;
    EXPECT_EQ(err.find("Cannot write the setting"), std::string::npos) << err;
}

const QStringList kShot = {QStringLiteral("--func"), QStringLiteral("64500101"), QStringLiteral("--accept-period"),
                           QStringLiteral("--screenshot"), QStringLiteral("{dir}/shot.png")};

INSTANTIATE_TEST_SUITE_P(
    Table, UnattendedRun,
    ::testing::Values(
        UnattendedCase{"ScreenshotWithUnwritableSettings", "CHS", false, false, kShot,
                       "无法保存设置 ControlPanel/CycleID"},
        UnattendedCase{"ScreenshotWithUnwritableSettingsInEnglish", "EN", false, false, kShot,
                       "Cannot save the setting ControlPanel/CycleID"},
        UnattendedCase{"QuitAfterWithUnwritableSettings", "CHS", false, false,
                       {QStringLiteral("--func"), QStringLiteral("64500101"), QStringLiteral("--accept-period"),
                        QStringLiteral("--quit-after"), QStringLiteral("3000")},
                       "无法保存设置 ControlPanel/CycleID"},
        UnattendedCase{"ScreenshotOfADamagedDatabase", "CHS", true, true, kShot, "quenta-console: 错误："},
        UnattendedCase{"TimingOfADamagedDatabase", "CHS", true, true,
                       {QStringLiteral("--func"), QStringLiteral("64500101"), QStringLiteral("--accept-period"),
                        QStringLiteral("--timing")},
                       "quenta-console: 错误："}),
    [](const ::testing::TestParamInfo<UnattendedCase>& info) { return std::string(info.param.name); });

// --help and --version answer on a machine without any display (the manual page is made from
// them while building), print to standard output and end with 0.
struct TextCase {
    const char* name;
    QStringList arguments;
    std::vector<std::string> printed;  // each must appear in standard output
};

class ConsoleText : public ::testing::TestWithParam<TextCase> {};

TEST_P(ConsoleText, PrintsWithoutADisplayAndEndsWithZero) {
    const TextCase& c = GetParam();
    QTemporaryDir dir;
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // The X11 platform with no server to reach: asking for a display would abort.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("HOME"), dir.path());
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(QUENTA_CONSOLE_EXE), c.arguments);
    ASSERT_TRUE(process.waitForFinished(120000)) << "the console did not end by itself";
    const std::string out = process.readAllStandardOutput().toStdString();
    const std::string err = process.readAllStandardError().toStdString();
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << err;
    EXPECT_EQ(process.exitCode(), 0) << err;
    for (const std::string& text : c.printed) EXPECT_NE(out.find(text), std::string::npos) << text << " in:\n" << out;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ConsoleText,
    ::testing::Values(
        TextCase{"Version", {QStringLiteral("--version")}, {"quenta-console " QUENTA_VERSION "\n"}},
        TextCase{"VersionAmongOtherOptions",
                 {QStringLiteral("--lang"), QStringLiteral("EN"), QStringLiteral("--version")},
                 {"quenta-console " QUENTA_VERSION "\n"}},
        // The manual page has only this text: every way of running the console is in it.
        TextCase{"Help",
                 {QStringLiteral("--help")},
                 {"--version", "--func", "--lang", "--script", "--self-test", "--db", "--pg", "--schema", "--settings", "QUENTA_DB",
                  "QUENTA_PG", "QUENTA_LANG", "QUENTA_TRACE"}}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
