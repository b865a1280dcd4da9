// Each outside component the navigator uses fails once, through the driver's `fail`, while a
// scripted session opens, expands, lists, opens functions, refreshes and switches the period:
// the console never crashes, the failure reaches the user at most once, the same action works
// right after, and the database holds what it held before.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>
#include <string>

#include "services/database.h"

namespace {

// Refreshing the list and the period object are not in the table: both use what the navigator
// already holds, so a fault there never goes off.
// What a session does before the fault: the navigator in system management, its folder open.
constexpr const char* kStart =
    "open 64500102\n"
    "expand \"Z/5合并报表\\系统管理\"\n"
    "expand \"Z/5合并报表\\数据查询\"\n";

struct Case {
    const char* component;
    const char* member;  // "" = the next creation
    const char* action;  // one script line, done with the fault and again without it
};

const Case kCases[] = {
    {"ZIRIDOverive.CTreeViewInfo", "GetDetail", "tool mnuinit"},
    {"ZIRIDOverive.CTreeViewInfo", "", "tool mnuinit"},
    {"REDEZAvudid.RateInfo", "", "click \"Z/5合并报表\\系统管理\\汇率体系\""},
    {"TRSBase.SecurityInfo", "", "click \"Z/5合并报表\\数据查询\\股权关系查询\""},
    {"DIVERIdazu.Holden", "", "click \"Z/5合并报表\\数据查询\\股权关系查询\""},
    {"ZIRIDOverive.CTreeViewInfo", "", "tool mnuperiod"},
    {"ZIRIDOverive.CTreeViewInfo", "GetTreeList", "tool mnuperiod"},
    {"ZIRIDOverive.CTreeViewInfo", "", "open 64500101"},
    {"ZIRIDOverive.CTreeViewInfo", "GetClassList", "open 64500101"},
};

int ErrorsOn(const QString& line) {
    const auto m = QRegularExpression(QStringLiteral("\"errors\":\\[(.*?)\\]")).match(line);
    return m.hasMatch() ? static_cast<int>(m.captured(1).count(QStringLiteral("\"number\""))) : -1;
}

// Every table but the function log (opening a function writes it by design), row by row.
QStringList Dump(const QString& file) {
    QStringList rows;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("dump"));
        db.setDatabaseName(file);
        EXPECT_TRUE(db.open());
        for (const QString& table : db.tables()) {
            if (table == QStringLiteral("function_log")) continue;
            QSqlQuery q(db);
            EXPECT_TRUE(q.exec(QStringLiteral("SELECT * FROM ") + table)) << table.toStdString();
            while (q.next()) {
                QStringList cells;
                for (int i = 0; i < q.record().count(); ++i) cells << q.value(i).toString();
                rows << table + QStringLiteral(": ") + cells.join(QLatin1Char('|'));
            }
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("dump"));
    rows.sort();
    return rows;
}

class FaultInjection : public ::testing::TestWithParam<Case> {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "fault_injection_test";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
    }

    QTemporaryDir dir;
};

TEST_P(FaultInjection, ReportedAtMostOnceAndTheWindowStaysUsable) {
    const Case& c = GetParam();
    const QString db = dir.filePath(QStringLiteral("quenta.sqlite"));
    services::Database::Open(services::DatabaseConfig::Sqlite(db.toStdString()));
    const QStringList before = Dump(db);
    ASSERT_FALSE(before.isEmpty());

    const std::string fail = std::string("fail ") + c.component + (*c.member ? std::string(" ") + c.member : "");
    const std::string script = std::string(kStart) + fail + "\n" + c.action + "\n" + c.action + "\n";
    QFile f(dir.filePath(QStringLiteral("case.qs")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(script.data(), static_cast<qint64>(script.size()));
    f.close();

    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), dir.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(QUENTA_CONSOLE_EXE), {QStringLiteral("--script"), f.fileName(), QStringLiteral("--db"), db});
    ASSERT_TRUE(process.waitForFinished(300000)) << "the console did not end";
    const QString err = QString::fromUtf8(process.readAllStandardError());
    ASSERT_EQ(process.exitStatus(), QProcess::NormalExit) << err.toStdString();
    ASSERT_EQ(process.exitCode(), 0) << err.toStdString();
    const QStringList lines = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 6);
    const QString& faulty = lines[4];
    const QString& again = lines[5];
    EXPECT_TRUE(lines[3].contains(QStringLiteral("\"ok\":true"))) << "fail was refused: " << lines[3].toStdString();
    EXPECT_TRUE(faulty.contains(QStringLiteral("\"ok\":true"))) << faulty.toStdString();
    EXPECT_TRUE(faulty.contains(QStringLiteral("\"injected\":[\"")))
        << "the fault never went off, so the case tests nothing: " << faulty.toStdString();
    const int reported = ErrorsOn(faulty);
    EXPECT_LE(reported, 1) << "reported more than once: " << faulty.toStdString();
    EXPECT_TRUE(again.contains(QStringLiteral("\"ok\":true"))) << again.toStdString();
    EXPECT_EQ(ErrorsOn(again), 0) << "the same action fails after the fault: " << again.toStdString();
    EXPECT_EQ(Dump(db), before) << "the failed action changed the database";
    // The outcome table of this harness, in the test log.
    std::printf("fault %s%s%s during \"%s\": %s\n", c.component, *c.member ? "." : "", c.member, c.action,
                reported == 1 ? "reported once" : "ignored or silent");
}

INSTANTIATE_TEST_SUITE_P(Navigator, FaultInjection, ::testing::ValuesIn(kCases));

}  // namespace
