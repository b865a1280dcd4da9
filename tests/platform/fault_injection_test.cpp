// Each outside component the navigator uses fails once, through the driver's `fail`, while a
// scripted session opens, expands, lists, opens functions, refreshes and switches the period:
// the console never crashes, the user sees the failure as each row says (one report, the
// no-right control naming it, or nothing where failures are ignored), the same action works
// right after, and the database holds what it held before.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QTemporaryDir>

#include <cctype>
#include <cstdio>
#include <ostream>
#include <memory>
#include <string>
#include <tuple>

#include "console_backend.h"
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

// What the user sees of the fault.
enum class Outcome {
    kReported,  // one error report
    kNoRight,   // the no-right control in the pane, naming the failure; no report
    kAbsorbed,  // nothing: the failing step is one whose failures are ignored
};

struct Case {
    const char* component;
    const char* member;  // "" = the next creation
    const char* action;  // one script line, done with the fault and again without it
    Outcome outcome;
    const char* why;     // why the user sees it that way
};

constexpr const char* kNavigation = "the navigation command goes through NotifyMessage, which ignores every failure";
constexpr const char* kSwitching = "a failure while switching functions hosts the no-right control with its description";
constexpr const char* kBoundary = "the command, or the selector fill it runs, reports the failure once where it catches it";

const Case kCases[] = {
    {"ZIRIDOverive.CTreeViewInfo", "GetDetail", "tool mnuinit", Outcome::kAbsorbed, kNavigation},
    {"ZIRIDOverive.CTreeViewInfo", "", "tool mnuinit", Outcome::kAbsorbed, kNavigation},
    {"REDEZAvudid.RateInfo", "", "click \"Z/5合并报表\\系统管理\\汇率体系\"", Outcome::kNoRight, kSwitching},
    {"TRSBase.SecurityInfo", "", "click \"Z/5合并报表\\数据查询\\股权关系查询\"", Outcome::kNoRight, kSwitching},
    {"DIVERIdazu.Holden", "", "click \"Z/5合并报表\\数据查询\\股权关系查询\"", Outcome::kReported,
     "hosting reports a control that cannot be created itself, and the switch does not report it again"},
    {"ZIRIDOverive.CTreeViewInfo", "", "tool mnuperiod", Outcome::kReported, kBoundary},
    {"ZIRIDOverive.CTreeViewInfo", "GetTreeList", "tool mnuperiod", Outcome::kReported, kBoundary},
    {"ZIRIDOverive.CTreeViewInfo", "", "open 64500101", Outcome::kReported, kBoundary},
    {"ZIRIDOverive.CTreeViewInfo", "GetClassList", "open 64500101", Outcome::kReported, kBoundary},
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.component << (*c.member ? "." : "") << c.member << " during " << c.action;
}

using console_process::ErrorsOn;

using console_backend::Backend;
using console_backend::SharedDatabase;

// Every table but the function log (opening a function writes it by design) and the mark of
// its ids, row by row.
QStringList Dump(const SharedDatabase& db) {
    QStringList rows;
    for (const QString& table : db.Tables()) {
        if (table == QStringLiteral("function_log")) continue;
        for (const QString& row : db.Rows(QStringLiteral("SELECT * FROM ") + table))
            if (!row.startsWith(QStringLiteral("function_log."))) rows << table + QStringLiteral(": ") + row;
    }
    rows.sort();
    return rows;
}

using console_process::RunScript;

// Each case on both back ends: the session runs on a shared database the test reads back.
template <class Case>
class ConsoleProcessTest : public ::testing::TestWithParam<std::tuple<Case, Backend>> {
protected:
    static void SetUpTestSuite() { console_process::EnsureApplication(); }
    void SetUp() override {
        if (std::get<1>(this->GetParam()) == Backend::Postgres && !console_backend::PgServer())
            GTEST_SKIP() << "QUENTA_TEST_PG names no PostgreSQL server";
        db = std::make_unique<SharedDatabase>(std::get<1>(this->GetParam()), dir);
    }
    const Case& TheCase() const { return std::get<0>(this->GetParam()); }

    QTemporaryDir dir;
    std::unique_ptr<SharedDatabase> db;
};

using FaultInjection = ConsoleProcessTest<Case>;

QJsonObject Parsed(const QString& line) { return QJsonDocument::fromJson(line.toUtf8()).object(); }

const char* Named(Outcome o) {
    switch (o) {
        case Outcome::kReported: return "reported once";
        case Outcome::kNoRight: return "the no-right control";
        default: return "absorbed";
    }
}

TEST_P(FaultInjection, ShowsTheUserItsOneOutcomeAndTheWindowStaysUsable) {
    const Case& c = TheCase();
    const QStringList before = Dump(*db);
    ASSERT_FALSE(before.isEmpty());

    const std::string fail = std::string("fail ") + c.component + (*c.member ? std::string(" ") + c.member : "");
    const std::string script = std::string(kStart) + fail + "\n" + c.action + "\n" + c.action + "\n";
    const QStringList lines = RunScript(dir, db->ConsoleArgs(), script);
    ASSERT_EQ(lines.size(), 6);
    const QJsonObject faulty = Parsed(lines[4]);
    const QJsonObject again = Parsed(lines[5]);
    const std::string shown = lines[4].toStdString();
    EXPECT_TRUE(Parsed(lines[3])[QStringLiteral("ok")].toBool()) << "fail was refused: " << lines[3].toStdString();
    EXPECT_TRUE(faulty[QStringLiteral("ok")].toBool()) << shown;
    EXPECT_FALSE(faulty[QStringLiteral("injected")].toArray().isEmpty())
        << "the fault never went off, so the case tests nothing: " << shown;

    // Each outcome exactly: an error list that is missing, or holds a second report, fails.
    const QString injected = QStringLiteral("injected failure of ") + QString::fromUtf8(c.component);
    const QJsonValue errors = faulty[QStringLiteral("errors")];
    ASSERT_TRUE(errors.isArray()) << "the line has no error list: " << shown;
    const QJsonObject hosted = faulty[QStringLiteral("hosted")].toObject();
    const bool noRight = hosted[QStringLiteral("progId")].toString() == QStringLiteral("DIVERIdazu.NoRight");
    switch (c.outcome) {
        case Outcome::kReported:
            ASSERT_EQ(errors.toArray().size(), 1) << shown;
            EXPECT_TRUE(errors.toArray()[0].toObject()[QStringLiteral("description")].toString().startsWith(injected))
                << shown;
            EXPECT_FALSE(noRight) << shown;
            break;
        case Outcome::kNoRight: {
            EXPECT_EQ(errors.toArray().size(), 0) << shown;
            EXPECT_TRUE(noRight) << shown;
            const QString info =
                hosted[QStringLiteral("context")].toObject()[QStringLiteral("ErrInfo")].toString();
            EXPECT_TRUE(info.contains(injected)) << "the pane does not name the failure: " << shown;
            break;
        }
        case Outcome::kAbsorbed:
            EXPECT_EQ(errors.toArray().size(), 0) << shown;
            EXPECT_TRUE(faulty[QStringLiteral("messages")].toArray().isEmpty()) << shown;
            EXPECT_FALSE(noRight) << shown;
            break;
    }
    EXPECT_TRUE(again[QStringLiteral("ok")].toBool()) << lines[5].toStdString();
    EXPECT_EQ(ErrorsOn(lines[5]), 0) << "the same action fails after the fault: " << lines[5].toStdString();
    EXPECT_EQ(Dump(*db), before) << "the failed action changed the database";
    // The outcome table of this harness, in the test log.
    std::printf("fault %s%s%s during \"%s\": %s (%s)\n", c.component, *c.member ? "." : "", c.member, c.action,
                Named(c.outcome), c.why);
}

INSTANTIATE_TEST_SUITE_P(Navigator, FaultInjection, ::testing::Combine(::testing::ValuesIn(kCases), QUENTA_CONSOLE_BACKENDS),
                         [](const ::testing::TestParamInfo<FaultInjection::ParamType>& info) {
                             return std::to_string(info.index / 2) +
                                    (std::get<1>(info.param) == Backend::Sqlite ? "_Sqlite" : "_Postgres");
                         });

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
    const WriteCase& c = TheCase();
    const QStringList before = Dump(*db);

    const std::string fail = std::string("fail ") + c.component + (*c.member ? std::string(" ") + c.member : "");
    const std::string lead = std::string(kStart) + kSchemes + c.setup;
    QStringList lines = RunScript(dir, db->ConsoleArgs(), lead + fail + "\n" + c.action + "\n");
    ASSERT_FALSE(lines.isEmpty());
    const QString faulty = lines.last();
    EXPECT_TRUE(faulty.contains(QStringLiteral("\"ok\":true"))) << faulty.toStdString();
    EXPECT_TRUE(faulty.contains(QStringLiteral("\"injected\":[\"")))
        << "the fault never went off, so the case tests nothing: " << faulty.toStdString();
    const int reported = ErrorsOn(faulty);
    EXPECT_EQ(reported, 1) << "a failed write must be reported once: " << faulty.toStdString();
    EXPECT_EQ(Dump(*db), before) << "the failed command changed the database";

    lines = RunScript(dir, db->ConsoleArgs(), lead + c.action + "\n");
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(ErrorsOn(lines.last()), 0) << lines.last().toStdString();
    EXPECT_NE(Dump(*db), before) << "the command stored nothing without the fault";
    std::printf("fault %s%s%s during \"%s\": reported once, database unchanged\n", c.component,
                *c.member ? "." : "", c.member, c.action);
}

std::string WriteCaseName(const ::testing::TestParamInfo<WriteFaults::ParamType>& info) {
    const WriteCase& c = std::get<0>(info.param);
    std::string name = std::string(c.component) + c.member;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name + "_" + std::to_string(info.index / 2) +
           (std::get<1>(info.param) == Backend::Sqlite ? "_Sqlite" : "_Postgres");
}

INSTANTIATE_TEST_SUITE_P(Maintenance, WriteFaults, ::testing::Combine(::testing::ValuesIn(kWriteCases), QUENTA_CONSOLE_BACKENDS),
                         WriteCaseName);

}  // namespace
