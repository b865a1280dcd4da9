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

#include <cctype>
#include <cstdio>
#include <string>

#include "console_process.h"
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

using console_process::ErrorsOn;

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

using console_process::RunScript;

template <class Param>
class ConsoleProcessTest : public ::testing::TestWithParam<Param> {
protected:
    static void SetUpTestSuite() { console_process::EnsureApplication(); }

    QTemporaryDir dir;
};

using FaultInjection = ConsoleProcessTest<Case>;

TEST_P(FaultInjection, ReportedAtMostOnceAndTheWindowStaysUsable) {
    const Case& c = GetParam();
    const QString db = dir.filePath(QStringLiteral("quenta.sqlite"));
    services::Database::Open(services::DatabaseConfig::Sqlite(db.toStdString()));
    const QStringList before = Dump(db);
    ASSERT_FALSE(before.isEmpty());

    const std::string fail = std::string("fail ") + c.component + (*c.member ? std::string(" ") + c.member : "");
    const std::string script = std::string(kStart) + fail + "\n" + c.action + "\n" + c.action + "\n";
    const QStringList lines = RunScript(dir, db, script);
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

// Writes: the component fails while a maintenance command runs. The failed command leaves the
// database as it was; the same command in a new session then stores its change.
struct WriteCase {
    const char* component;
    const char* member;
    const char* setup;   // lines that lead to the command (navigation, answers, dialog input)
    const char* action;  // the command
};

constexpr const char* kSchemes = "expand \"Z/5合并报表\\系统管理\\合并方案\"\n";

const WriteCase kWriteCases[] = {
    {"REDEZAvudid.RateUpdate", "",
     "click \"Z/5合并报表\\系统管理\\汇率体系\"\nitem 香港子公司汇率\nanswer yes\n", "popup list mnulvdelete"},
    {"TRSBase.SecurityInfo", "",
     "click \"Z/5合并报表\\系统管理\\汇率体系\"\nitem 香港子公司汇率\nanswer yes\n", "popup list mnulvdelete"},
    {"REVAROroderuz.SchemaUpdate", "",
     "click \"Z/5合并报表\\系统管理\\外币折算方案\"\nitem 时态法\nanswer yes\n", "popup list mnulvdelete"},
    {"ZIRIDOverive.CTreeViewUpdate", "",
     "click \"Z/5合并报表\\系统管理\\合并方案\\股份公司合并\"\nfill FRemark=新备注 ok\n", "tool mnutvproperty"},
    {"ZIRIDOverive.CTreeViewUpdate", "Update",
     "click \"Z/5合并报表\\系统管理\\合并方案\\股份公司合并\"\nfill FRemark=新备注 ok\n", "tool mnutvproperty"},
    // Creating, editing and moving through the organisation viewer and its helpers.
    {"VIVADIduvOve.ViewOrg", "",
     "click \"Z/5合并报表\\系统管理\\合并方案\"\nfill FName=海外合并 FNumber=03 ok\n", "popup list mnulvnew item1"},
    {"VIVADIduvOve.ViewOrg", "",
     "click \"Z/5合并报表\\系统管理\\合并方案\"\nitem 事业部合并\nfill FName=事业部改名 ok\n", "popup list mnulvedit"},
    {"RUREVOdevedi.OrgFrameWorkInfo", "",
     "expand \"Z/5合并报表\\系统管理\\合并方案\\股份公司合并\"\n"
     "click \"Z/5合并报表\\系统管理\\合并方案\\股份公司合并\\集团合并\"\nfill FName=佛山华信有限公司 FNumber=C008 ok\n",
     "popup list mnulvnew item2"},
    {"VIVADIduvOve.ViewOrg", "",
     "expand \"Z/5合并报表\\系统管理\\合并方案\\股份公司合并\"\n"
     "expand \"Z/5合并报表\\系统管理\\合并方案\\股份公司合并\\集团合并\"\n"
     "click \"Z/5合并报表\\系统管理\\合并方案\\股份公司合并\\集团合并\\华南区域合并\"\nanswer yes\n",
     "drag \"Z/5合并报表\\系统管理\\合并方案\\股份公司合并\\集团合并\\华南区域合并\" "
     "\"Z/5合并报表\\系统管理\\合并方案\\股份公司合并\\集团合并\\华东区域合并\""},
    {"REDEZAvudid.RateInfo", "",
     "click \"Z/5合并报表\\系统管理\\汇率体系\"\nitem 香港子公司汇率\nfill FName=港币汇率 ok\n", "popup list mnulvedit"},
};

using WriteFaults = ConsoleProcessTest<WriteCase>;

TEST_P(WriteFaults, AFailedWriteLeavesTheDatabaseAsItWasAndTheCommandWorksAfter) {
    const WriteCase& c = GetParam();
    const QString db = dir.filePath(QStringLiteral("quenta.sqlite"));
    services::Database::Open(services::DatabaseConfig::Sqlite(db.toStdString()));
    const QStringList before = Dump(db);

    const std::string fail = std::string("fail ") + c.component + (*c.member ? std::string(" ") + c.member : "");
    const std::string lead = std::string(kStart) + kSchemes + c.setup;
    QStringList lines = RunScript(dir, db, lead + fail + "\n" + c.action + "\n");
    ASSERT_FALSE(lines.isEmpty());
    const QString faulty = lines.last();
    EXPECT_TRUE(faulty.contains(QStringLiteral("\"ok\":true"))) << faulty.toStdString();
    EXPECT_TRUE(faulty.contains(QStringLiteral("\"injected\":[\"")))
        << "the fault never went off, so the case tests nothing: " << faulty.toStdString();
    const int reported = ErrorsOn(faulty);
    EXPECT_EQ(reported, 1) << "a failed write must be reported once: " << faulty.toStdString();
    EXPECT_EQ(Dump(db), before) << "the failed command changed the database";

    lines = RunScript(dir, db, lead + c.action + "\n");
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(ErrorsOn(lines.last()), 0) << lines.last().toStdString();
    EXPECT_NE(Dump(db), before) << "the command stored nothing without the fault";
    std::printf("fault %s%s%s during \"%s\": reported once, database unchanged\n", c.component,
                *c.member ? "." : "", c.member, c.action);
}

std::string WriteCaseName(const ::testing::TestParamInfo<WriteCase>& info) {
    std::string name = std::string(info.param.component) + info.param.member;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name + "_" + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(Maintenance, WriteFaults, ::testing::ValuesIn(kWriteCases), WriteCaseName);

}  // namespace
