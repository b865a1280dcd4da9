// Rights of the login's user, the login property string, the database identity, the function
// log and the database's migrations.
#include <QStandardPaths>

#include <cstdlib>

#include "migrations.h"
#include "quenta/contracts/database_identity.h"
#include "quenta/contracts/function_log.h"
#include "quenta/contracts/prog_ids.h"
#include "quenta/contracts/security.h"
#include "quenta/contracts/tree_services.h"
#include "services/login_props.h"
#include "services_fixture.h"

namespace {

namespace c = quenta::contracts;
namespace progid = quenta::contracts::progid;
using runtime::CreateObject;
using services_test::ServicesTest;

// A login string, a right, the kind bits asked for and the expected answer.
struct RightCase {
    const char* who;
    const char* props;
    int32_t right, kind;
    bool allowed;
};

std::ostream& operator<<(std::ostream& os, const RightCase& c) {
    return os << c.who << " right " << c.right << " kind " << c.kind;
}

// Kind acts as bits that must all be granted: the clerk has right 44 with all of 15, and right 19
// with 16 but not 17 (16+1). Admin passes any right; kind 0, an unknown user or none is refused,
// and the auditor's user matches in another case.
const RightCase kRightCases[] = {
    {"admin", ServicesTest::kAdmin, 3, 1, true},
    {"admin", ServicesTest::kAdmin, 999, 8, true},
    {"clerk open", ServicesTest::kClerk, 3, 1, true},
    {"clerk create without it", ServicesTest::kClerk, 3, 2, false},
    {"clerk rates delete", ServicesTest::kClerk, 44, 8, true},
    {"clerk rates all bits", ServicesTest::kClerk, 44, 15, true},
    {"clerk special kind", ServicesTest::kClerk, 19, 16, true},
    {"clerk special and open", ServicesTest::kClerk, 19, 17, false},
    {"clerk not granted", ServicesTest::kClerk, 10, 8, false},
    {"auditor, login in other case", ServicesTest::kAuditor, 3, 1, true},
    {"auditor", ServicesTest::kAuditor, 44, 1, false},
    {"user without rights", ServicesTest::kNobody, 3, 1, false},
    {"unknown user", "Database=quenta-demo;User=ghost;", 3, 1, false},
    {"no user", "Database=quenta-demo;", 3, 1, false},
    {"kind 0", ServicesTest::kAdmin, 3, 0, false},
};

class SecurityTest : public ServicesTest {};
QUENTA_SERVICES_SUITE(SecurityTest);

TEST_P(SecurityTest, AccessCheckFollowsTheStoredRights) {
    auto security = CreateObject<c::ISecurityInfo>(progid::kSecurity);
    for (const auto& rc : kRightCases) {
        // With the last argument false a refusal is only false; with true it throws.
        EXPECT_EQ(security->AccessCheck(rc.props, 64500, rc.right, rc.kind, false), rc.allowed) << rc;
        if (rc.allowed) {
            EXPECT_TRUE(security->AccessCheck(rc.props, 64500, rc.right, rc.kind, true)) << rc;
            continue;
        }
        try {
            security->AccessCheck(rc.props, 64500, rc.right, rc.kind, true);
            ADD_FAILURE() << "no error for " << rc;
        } catch (const runtime::Error& e) {
            // The error names the right asked for but never the password in the login string.
            EXPECT_EQ(e.Number(), runtime::err::kNoRight) << rc;
            EXPECT_NE(e.Description().find(std::to_string(rc.right)), std::string::npos) << e.Description();
            EXPECT_EQ(e.Description().find("s3cret"), std::string::npos);
        }
    }
    // rights belong to a subsystem
    EXPECT_FALSE(security->AccessCheck(kClerk, 6450, 3, 1, false));
}

TEST_P(SecurityTest, SchemeRights) {
    auto info = CreateObject<c::ITreeViewInfo>(progid::kTreeViewInfo);
    // Scheme 99 is refused even for admin because it does not exist.
    auto right = [&info](const char* props, int32_t scheme) { return info->GetClassRight(props, scheme); };
    EXPECT_TRUE(right(kAdmin, 3));
    EXPECT_FALSE(right(kAdmin, 99));  // no such scheme
    EXPECT_TRUE(right(kClerk, 1));
    EXPECT_FALSE(right(kClerk, 3));
    EXPECT_TRUE(right(kAuditor, 1));
    EXPECT_FALSE(right(kNobody, 1));
}

TEST_P(SecurityTest, DatabaseIdentity) {
    auto base = CreateObject<c::IBaseInfo>(progid::kBaseInfo);
    auto dict = runtime::ParamDictionary::Create();
    // A dictionary naming no database passes; a Database entry is compared in any case.
    EXPECT_TRUE(base->IsSameDatabase(dict));  // names none
    dict->Item("Database", "QUENTA-DEMO");
    EXPECT_TRUE(base->IsSameDatabase(dict));
    dict->Item("Database", "erp-prod");
    EXPECT_FALSE(base->IsSameDatabase(dict));
    auto byProps = runtime::ParamDictionary::Create();
    byProps->Item("PropsString", "Server=x;Database=erp-prod;User=admin;");
    // A PropsString entry naming another database is refused as well.
    EXPECT_FALSE(base->IsSameDatabase(byProps));
    EXPECT_EQ(db_->Name(), "quenta-demo");
}

TEST_P(SecurityTest, FunctionLogStoresEachEvent) {
    auto log = CreateObject<c::IFunctionLog>(progid::kFunctionLog);
    // WriteLog returns the new row's id, and ids run on by one.
    const int32_t first = log->WriteLog("CR00001", 1, std::string()).ToLong();
    const int32_t second = log->WriteLog("CR00002", 3, "关闭导航").ToLong();
    EXPECT_EQ(second, first + 1);
    services::sql::Query q(db_->impl(), "SELECT fcode, fkind, fdetail FROM function_log WHERE fid = ?");
    q.Bind(second).Exec();
    ASSERT_TRUE(q.Next());
    EXPECT_EQ(q.Text(0), "CR00002");
    EXPECT_EQ(q.Int(1), 3);
    EXPECT_EQ(q.Text(2), "关闭导航");
}

TEST(LoginPropsTest, ReadsEntriesAndNeverShowsThePassword) {
    // Keys and values are trimmed and keys match in any case; a value splits at its first '=', so
    // "p=w" survives; empty and key-less entries are dropped.
    const auto p = services::LoginProps::Parse(" Server = demo ;database=quenta-demo;User=admin;PASSWORD=p=w;;junk;");
    EXPECT_EQ(p.Get("server"), "demo");
    EXPECT_EQ(p.DatabaseName(), "quenta-demo");
    EXPECT_EQ(p.User(), "admin");
    EXPECT_EQ(p.Get("Password"), "p=w");
    EXPECT_EQ(p.Get("Language"), "");
    EXPECT_FALSE(p.Has("junk"));
    // Redacted keeps keys as written and in order, masks only the password's value and ends each
    // entry with ';'.
    EXPECT_EQ(p.Redacted(), "Server=demo;database=quenta-demo;User=admin;PASSWORD=***;");
}

// Runs on SQLite only: a second open of the same file migrates nothing and seeds nothing, and a
// file from a newer program is refused.
TEST(DatabaseTest, ReopenKeepsDataAndRefusesNewerSchemas) {
    QTemporaryDir dir;
    const auto config = services::DatabaseConfig::Sqlite(dir.filePath("q.sqlite").toStdString());
    int32_t created;
    {
        auto db = services::Database::Open(config);
        EXPECT_EQ(db->SchemaVersion(), services::LatestSchemaVersion());
        created = services::Catalog(db).CreateCompany("复开测试公司", "C900");
    }
    {
        auto db = services::Database::Open(config);
        services::sql::Query q(db->impl(), "SELECT COUNT(*) FROM tree_nodes WHERE fpathid = 1");
        q.Exec();
        ASSERT_TRUE(q.Next());
        // Seed row 1 appears once.
        EXPECT_EQ(q.Int(0), 1);  // not seeded twice
        // Company ids continue from stored data across a reopen.
        EXPECT_EQ(services::Catalog(db).CreateCompany("另一公司", "C901"), created + 1);
        // With version 99 recorded, the next Open refuses the file.
        services::sql::Exec(db->impl(), "INSERT INTO schema_version (version) VALUES (99)");
    }
    EXPECT_THROW(services::Database::Open(config), runtime::Error);
}

// QUENTA_PG wins over QUENTA_DB, which wins over the file in the user's data folder.
TEST(DatabaseTest, ConfigurationFromTheEnvironment) {
    // Test mode moves QStandardPaths to test folders, so the default path is not the real user's.
    QStandardPaths::setTestModeEnabled(true);
    // Both variables are cleared first to see the default, and again at the end so later tests do
    // not inherit them.
    unsetenv("QUENTA_PG");
    unsetenv("QUENTA_DB");
    auto c = services::DatabaseConfig::FromEnvironment();
    EXPECT_EQ(c.kind, services::DatabaseConfig::Kind::Sqlite);
    EXPECT_TRUE(QString::fromStdString(c.sqlitePath).endsWith(QStringLiteral("/quenta-demo.sqlite")));
    setenv("QUENTA_DB", "/tmp/elsewhere.sqlite", 1);
    c = services::DatabaseConfig::FromEnvironment();
    EXPECT_EQ(c.sqlitePath, "/tmp/elsewhere.sqlite");
    setenv("QUENTA_PG", "host=127.0.0.1 dbname=q", 1);
    c = services::DatabaseConfig::FromEnvironment();
    EXPECT_EQ(c.kind, services::DatabaseConfig::Kind::Postgres);
    EXPECT_EQ(c.pgConnection, "host=127.0.0.1 dbname=q");
    unsetenv("QUENTA_PG");
    unsetenv("QUENTA_DB");
}

}  // namespace
