// quenta-console --script and --self-test as a CI run starts them: the exit status and the
// message of a failing expect, of a script with a mistake and of a self-test walk that cannot
// complete, and the one-line-per-command output.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <string>

#include "console_backend.h"
#include "services/database.h"

namespace {

struct Outcome {
    int exitCode = -1;
    std::string out, err;
};

class ConsoleDriver : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "driver_console_test";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
    }

    QString Write(const char* name, const std::string& text) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.data(), static_cast<qint64>(text.size()));
        return f.fileName();
    }

    Outcome Run(const QStringList& args) {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));  // no display is needed
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.remove(QStringLiteral("QUENTA_PG"));
        env.insert(QStringLiteral("HOME"), dir.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(QUENTA_CONSOLE_EXE), args);
        Outcome o;
        // Generous bound: a hang is what this guards against, not speed.
        if (!process.waitForFinished(300000)) {
            process.kill();
            process.waitForFinished();
            ADD_FAILURE() << "the console did not end";
        }
        o.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        o.out = process.readAllStandardOutput().toStdString();
        o.err = process.readAllStandardError().toStdString();
        return o;
    }

    QTemporaryDir dir;
};

struct FailingScript {
    const char* name;
    const char* script;
    int exitCode;
    const char* message;  // part of standard error
    int lines;            // state lines printed before the end
};

class ScriptEnds : public ConsoleDriver, public ::testing::WithParamInterface<FailingScript> {};

TEST_P(ScriptEnds, WithStatusAndMessage) {
    const FailingScript& c = GetParam();
    const QString file = Write("case.qs", c.script);
    const Outcome o = Run({QStringLiteral("--script"), file});
    EXPECT_EQ(o.exitCode, c.exitCode) << o.err;
    EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
    EXPECT_EQ(std::count(o.out.begin(), o.out.end(), '\n'), c.lines) << o.out;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptEnds,
    ::testing::Values(
        FailingScript{"ExpectThatDiffers", "state\nexpect statusBar.length 5\nexpect windows.length 3\nstate\n", 1,
                      "case.qs:3: expect windows.length to be 3, but it is 0", 3},
        FailingScript{"ExpectOfAMissingKey", "expect current.NoSuchField 1\n", 1, "NoSuchField: no such member", 1},
        FailingScript{"UnknownCommandRunsNothing", "state\nstate\nfly\n", 2, "case.qs: line 3: unknown command", 0},
        FailingScript{"UnclosedQuote", "click \"系统管理\n", 2, "line 1: unclosed double quote", 0},
        // A field the dialog has no control for (say, after a rename) once passed unnoticed.
        FailingScript{"FillOfAFieldTheDialogLacks",
                      "open 64500102\nexpand \"Z/5合并报表\\系统管理\"\nclick \"Z/5合并报表\\系统管理\\合并方案\"\n"
                      "fill FTitle=海外合并 ok\npopup list mnulvnew item1\nstate\n",
                      1, "case.qs:5: fill (line 4): the dialog frmSchemeType (新增合并方案类型) has no field FTitle", 5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConsoleDriver, PrintsOneStateLinePerCommandWithTheStartInTheFirst) {
    const QString file = Write("ok.qs", "# two commands\nuser admin\n\nstate\n");
    const Outcome o = Run({QStringLiteral("--script"), file});
    ASSERT_EQ(o.exitCode, 0) << o.err;
    ASSERT_EQ(std::count(o.out.begin(), o.out.end(), '\n'), 2) << o.out;
    const std::string first = o.out.substr(0, o.out.find('\n'));
    EXPECT_EQ(first.rfind(R"({"step":1,"line":2,"command":"user admin","ok":true,)", 0), 0u) << first;
    // The start published the login before the first line: the status bar names the user.
    EXPECT_NE(first.find(R"("statusBar":["","admin",)"), std::string::npos) << first;
}

TEST_F(ConsoleDriver, SelfTestPassesOnTheDemoDatabase) {
    const Outcome o = Run({QStringLiteral("--self-test")});
    EXPECT_EQ(o.exitCode, 0) << o.err;
    EXPECT_NE(o.out.find("self-test passed"), std::string::npos) << o.out;
}

// A walk that cannot reach one of its nodes must not pass for a completed one.
TEST_F(ConsoleDriver, SelfTestFailsWhenAWalkNodeIsMissing) {
    const std::string path = dir.filePath(QStringLiteral("short.sqlite")).toStdString();
    services::Database::Open(services::DatabaseConfig::Sqlite(path));  // the demo, then cut
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("cut"));
        db.setDatabaseName(QString::fromStdString(path));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("DELETE FROM tree_nodes WHERE fpathid = 1400 OR fparentid = 1400")));
        EXPECT_GT(q.numRowsAffected(), 0);
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("cut"));
    const Outcome o = Run({QStringLiteral("--self-test"), QStringLiteral("--db"), QString::fromStdString(path)});
    EXPECT_NE(o.exitCode, 0);
    EXPECT_NE(o.err.find("K.1400"), std::string::npos) << o.err;
}

// --script on PostgreSQL, named by QUENTA_PG or by --pg: the session stores into a schema of
// its own on that server, which holds what the script stored while the run lasts and is dropped
// when it ends. The script stops half-way until the test has looked into the server.
struct PgRun {
    const char* name;
    bool byOption;  // --pg instead of QUENTA_PG
};

class ScriptOnPostgres : public ConsoleDriver, public ::testing::WithParamInterface<PgRun> {};

TEST_P(ScriptOnPostgres, StoresIntoASchemaOfItsOwnThatIsDroppedAtTheEnd) {
    const char* server = console_backend::PgServer();
    if (!server) GTEST_SKIP() << "QUENTA_TEST_PG names no PostgreSQL server";
    const QString stored = dir.filePath(QStringLiteral("stored")), go = dir.filePath(QStringLiteral("go"));
    const QString file = Write("pg.qs", "open 64500102\n"
                                        "expand \"Z/5合并报表\\系统管理\"\n"
                                        "click \"Z/5合并报表\\系统管理\\汇率体系\"\n"
                                        "fill FName=脚本汇率 FNumber=RS77 FBaseCurrencyName=欧元 FBaseCurrencyNumber=EUR ok\n"
                                        "popup list mnulvnew item1\n"
                                        "expect errors.length 0\n"
                                        "touch \"" + stored.toStdString() + "\"\n"
                                        "wait-for \"" + go.toStdString() + "\" 120\n"
                                        "expect ok true\n");
    QSqlDatabase pg = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("look"));
    console_backend::Connect(pg, server);
    ASSERT_TRUE(pg.open());
    auto count = [&pg](const QString& sql) {
        QSqlQuery q(pg);
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
        return q.next() ? q.value(0).toInt() : -1;
    };

    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QUENTA_PG"));
    if (!GetParam().byOption) env.insert(QStringLiteral("QUENTA_PG"), QString::fromLatin1(server));
    env.insert(QStringLiteral("HOME"), dir.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
    process.setProcessEnvironment(env);
    QStringList args{QStringLiteral("--script"), file};
    if (GetParam().byOption) args << QStringLiteral("--pg") << QString::fromLatin1(server);
    process.start(QStringLiteral(QUENTA_CONSOLE_EXE), args);
    ASSERT_TRUE(process.waitForStarted());
    // The run's schema carries its process id; the line of `touch` says the rate system is stored.
    const QString schema = QStringLiteral("quenta_run_%1_").arg(process.processId());
    bool touched = false;
    while (!touched && process.waitForReadyRead(120000))
        while (process.canReadLine())
            if (process.readLine().contains("\"command\":\"touch")) touched = true;
    ASSERT_TRUE(touched) << process.readAllStandardError().toStdString();
    QSqlQuery names(pg);
    ASSERT_TRUE(names.exec(QStringLiteral("SELECT nspname FROM pg_namespace WHERE strpos(nspname, '%1') = 1").arg(schema)));
    QStringList schemas;
    while (names.next()) schemas << names.value(0).toString();
    ASSERT_EQ(schemas.size(), 1) << "no schema of its own for the run";
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1.rate_systems WHERE fname = '脚本汇率'").arg(schemas[0])), 1);

    QFile(go).open(QIODevice::WriteOnly);
    ASSERT_TRUE(process.waitForFinished(120000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM pg_namespace WHERE nspname = '%1'").arg(schemas[0])), 0)
        << "the run's schema was left behind";
    pg.close();
    pg = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("look"));
}

INSTANTIATE_TEST_SUITE_P(Ways, ScriptOnPostgres,
                         ::testing::Values(PgRun{"QuentaPg", false}, PgRun{"PgOption", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A run told of both an SQLite file and a PostgreSQL server refuses rather than choose one.
TEST_F(ConsoleDriver, DbAndPgTogetherAreRefused) {
    const QString file = Write("ok.qs", "state\n");
    const Outcome o = Run({QStringLiteral("--script"), file, QStringLiteral("--db"), dir.filePath(QStringLiteral("x.sqlite")),
                           QStringLiteral("--pg"), QStringLiteral("host=/nowhere dbname=q")});
    EXPECT_EQ(o.exitCode, 2) << o.err;
    EXPECT_NE(o.err.find("give one of them"), std::string::npos) << o.err;
}

}  // namespace
