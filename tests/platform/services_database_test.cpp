// Opening the database from its configuration: bad settings are clear errors naming the
// setting, a file the user names must already be a database, a read-only file opens read-only
// and refuses writes aloud, and PostgreSQL connects with a time-out.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "db_impl.h"
#include "services/catalog.h"
#include "services/database.h"

namespace {

using services::DatabaseConfig;

std::string OpenError(const DatabaseConfig& config) {
    try {
        services::Database::Open(config);
    } catch (const runtime::Error& e) {
        return e.Description();
    } catch (const std::exception& e) {
        return std::string("not the project's error: ") + e.what();
    }
    return "opened";
}

// --- PostgreSQL settings -------------------------------------------------------------------

struct BadSettingCase {
    const char* name;
    const char* connection;
    const char* named;  // what the message must name besides the setting
};

class BadPgSettings : public ::testing::TestWithParam<BadSettingCase> {};

// A port that is not a number used to end the console with "terminate called" (std::stoi).
TEST_P(BadPgSettings, AreAnErrorNamingTheSettingAndNeverThePassword) {
    DatabaseConfig config = DatabaseConfig::Postgres(GetParam().connection);
    config.origin = "QUENTA_PG";
    const std::string message = OpenError(config);
    EXPECT_NE(message.find("QUENTA_PG"), std::string::npos) << message;
    EXPECT_NE(message.find(GetParam().named), std::string::npos) << message;
    EXPECT_EQ(message.find("s3cr3t"), std::string::npos) << message;
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadPgSettings,
    ::testing::Values(BadSettingCase{"PortNotANumber", "host=/nowhere port=abc password=s3cr3t", "port"},
                      BadSettingCase{"PortOutOfRange", "host=/nowhere port=70000 password=s3cr3t", "port"},
                      BadSettingCase{"PortWithJunk", "host=/nowhere port=54x password=s3cr3t", "port"},
                      BadSettingCase{"EntryWithoutValue", "host=/nowhere dbname password=s3cr3t", "key=value"},
                      BadSettingCase{"UnterminatedQuote", "host=/nowhere password='s3cr3t", "password"},
                      BadSettingCase{"TimeoutNotSeconds", "host=/nowhere connect_timeout=soon password=s3cr3t",
                                     "connect_timeout"}),
    [](const ::testing::TestParamInfo<BadSettingCase>& info) { return std::string(info.param.name); });

TEST(BadPgSchema, IsNamedWithTheSetting) {
    DatabaseConfig config = DatabaseConfig::Postgres("host=/nowhere password=s3cr3t", "x;y");
    config.origin = "QUENTA_PG";
    const std::string message = OpenError(config);
    EXPECT_NE(message.find("x;y"), std::string::npos) << message;
    EXPECT_NE(message.find("QUENTA_PG"), std::string::npos) << message;
}

// Without a time-out an unreachable server kept the console waiting for as long as the network
// let it.
TEST(PgSettings, ConnectWithATimeOutThatTheConnectionStringCanChange) {
    auto settings = services::ReadPgSettings(DatabaseConfig::Postgres("host=db1 port=5433 dbname=q sslmode=disable"));
    EXPECT_EQ(settings.host, "db1");
    EXPECT_EQ(settings.port, 5433);
    EXPECT_EQ(settings.options,
              "sslmode=disable;connect_timeout=" + std::to_string(services::kDefaultConnectTimeout));
    EXPECT_GT(services::kDefaultConnectTimeout, 0);
    EXPECT_LE(services::kDefaultConnectTimeout, 10);

    settings = services::ReadPgSettings(DatabaseConfig::Postgres("host=db1 connect_timeout=30"));
    EXPECT_EQ(settings.options, "connect_timeout=30");
}

// --- SQLite files ----------------------------------------------------------------------------

class SqliteFiles : public ::testing::Test {
protected:
    std::string Path(const char* name) const { return dir.filePath(name).toStdString(); }
    // What the console makes of QUENTA_DB.
    static DatabaseConfig Named(const std::string& path) {
        setenv("QUENTA_DB", path.c_str(), 1);
        DatabaseConfig config = DatabaseConfig::FromEnvironment();
        unsetenv("QUENTA_DB");
        return config;
    }
    void Write(const std::string& path, const QByteArray& bytes) const {
        QFile f(QString::fromStdString(path));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static int Count(const services::DatabaseRef& db, const char* table) {
        services::sql::Query q(db->impl(), (std::string("SELECT COUNT(*) FROM ") + table).c_str());
        q.Exec();
        return q.Next() ? q.Int(0) : -1;
    }
    QTemporaryDir dir;
};

// A typo in QUENTA_DB used to show a fresh demo database as if it were the user's.
TEST_F(SqliteFiles, ANamedFileThatIsMissingIsAnErrorAndIsNotCreated) {
    const std::string path = Path("typo.sqlite");
    const std::string message = OpenError(Named(path));
    EXPECT_NE(message.find("QUENTA_DB"), std::string::npos) << message;
    EXPECT_NE(message.find(path), std::string::npos) << message;
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(path)));
}

struct NotADatabaseCase {
    const char* name;
    QByteArray bytes;
};

class NotADatabase : public SqliteFiles, public ::testing::WithParamInterface<NotADatabaseCase> {};

// Such files used to become demo databases (empty) or failed naming an SQL statement.
TEST_P(NotADatabase, IsReportedByItsPathAndLeftUntouched) {
    const std::string path = Path("named.sqlite");
    Write(path, GetParam().bytes);
    const std::string message = OpenError(Named(path));
    EXPECT_NE(message.find(path), std::string::npos) << message;
    EXPECT_NE(message.find("not a database"), std::string::npos) << message;
    EXPECT_EQ(message.find("PRAGMA"), std::string::npos) << message;
    EXPECT_EQ(message.find("SELECT"), std::string::npos) << message;
    QFile f(QString::fromStdString(path));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Table, NotADatabase,
    ::testing::Values(NotADatabaseCase{"Empty", QByteArray()},
                      NotADatabaseCase{"RandomBytes", QByteArray::fromHex("8f13c2e07a9b44d1ee02c3a1b5f6d7e8091a2b3c"
                                                                          "4d5e6f708192a3b4c5d6e7f8091a2b3c4d5e6f70")
                                                                          .repeated(64)},
                      NotADatabaseCase{"Text", QByteArray("id;name\n1;Zhang\n")},
                      // SQLite's header over a damaged body
                      NotADatabaseCase{"DamagedBody", QByteArray("SQLite format 3\0", 16) + QByteArray(4080, '\xff')}),
    [](const ::testing::TestParamInfo<NotADatabaseCase>& info) { return std::string(info.param.name); });

TEST_F(SqliteFiles, AnotherProgramsDatabaseIsNeitherMigratedNorSeeded) {
    const std::string path = Path("other.sqlite");
    {
        auto other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other-program"));
        other.setDatabaseName(QString::fromStdString(path));
        ASSERT_TRUE(other.open());
        QSqlQuery(other).exec(QStringLiteral("CREATE TABLE notes (id INTEGER PRIMARY KEY, text TEXT)"));
        other.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other-program"));
    const std::string message = OpenError(Named(path));
    EXPECT_NE(message.find(path), std::string::npos) << message;
    EXPECT_NE(message.find("Quenta"), std::string::npos) << message;
}

TEST_F(SqliteFiles, ANamedDatabaseOpensAndAnExplicitRequestCreatesTheDemo) {
    const std::string path = Path("mine.sqlite");
    DatabaseConfig config = Named(path);
    config.create = true;  // what --create-demo asks
    int companies = 0;
    {
        auto db = services::Database::Open(config);
        companies = Count(db, "companies");
        EXPECT_GT(companies, 0);
    }
    auto db = services::Database::Open(Named(path));
    EXPECT_FALSE(db->ReadOnly());
    EXPECT_EQ(Count(db, "companies"), companies);
}

// Writes to a read-only file used to fail one by one, each as a bare SQL error.
TEST_F(SqliteFiles, AReadOnlyDatabaseOpensReadOnlyAndRefusesWritesAloudOnce) {
    const std::string path = Path("ro.sqlite");
    int companies = 0;
    {
        auto db = services::Database::Open(DatabaseConfig::Sqlite(path));
        companies = Count(db, "companies");
    }
    DatabaseConfig config = Named(path);
    config.readOnly = true;
    auto db = services::Database::Open(config);
    EXPECT_TRUE(db->ReadOnly());
    EXPECT_EQ(db->Name(), "quenta-demo");
    std::vector<std::string> notices;
    db->SetReadOnlyNotice([&](const std::string& m) { notices.push_back(m); });
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            services::Catalog(db).CreateCompany("只读测试", "R1");
            ADD_FAILURE() << "a write went through";
        } catch (const runtime::Error& e) {
            EXPECT_EQ(e.Number(), services::kReadOnlyDatabase);
            EXPECT_NE(e.Description().find(path), std::string::npos) << e.Description();
        }
    }
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find("只读"), std::string::npos);
    EXPECT_EQ(Count(db, "companies"), companies);
}

// Runs `check` as a user that owns `paths` but is not root, and returns its exit status (-1 when
// it did not end normally). Root writes any file whatever its permissions, and CI runs as root,
// so there the check runs in a child process that has given up root for "nobody".
int AsUnprivilegedOwner(const std::vector<std::string>& paths, const std::function<int()>& check) {
    if (geteuid() != 0) return check();
    const passwd* nobody = getpwnam("nobody");
    if (!nobody) return -2;
    for (const std::string& p : paths)
        if (chown(p.c_str(), nobody->pw_uid, nobody->pw_gid) != 0) return -3;
    const pid_t child = fork();
    if (child < 0) return -4;
    if (child == 0) {
        // Groups first: without root a process can no longer change them.
        if (setgroups(0, nullptr) != 0 || setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0 ||
            geteuid() == 0)
            _exit(90);
        _exit(check());
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child) return -5;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A file the user cannot write opens read-only instead of failing at the first write with
// SQLite's own words. The test used to skip itself as root, which CI is, so it never ran there.
TEST_F(SqliteFiles, AFileThatCannotBeWrittenOpensReadOnly) {
    // When root runs the test the folder is root's own: the other user must reach into it.
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                     QFile::ExeGroup | QFile::ExeOther));
    const QString folder = dir.filePath(QStringLiteral("data"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const std::string path = (folder + QStringLiteral("/locked.sqlite")).toStdString();
    services::Database::Open(DatabaseConfig::Sqlite(path));
    // Only the file is locked: its folder stays writable to its owner, as SQLite's journal needs.
    ASSERT_TRUE(QFile::setPermissions(QString::fromStdString(path), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));

    enum { kReadOnly = 0, kWritable = 1, kNotOpened = 2, kNotTheDemo = 3 };
    const int outcome = AsUnprivilegedOwner({folder.toStdString(), path}, [&] {
        try {
            auto db = services::Database::Open(Named(path));
            if (db->Name() != "quenta-demo") return int(kNotTheDemo);
            return db->ReadOnly() ? int(kReadOnly) : int(kWritable);
        } catch (const runtime::Error& e) {
            std::fprintf(stderr, "%s\n", e.Description().c_str());
            return int(kNotOpened);
        }
    });
    EXPECT_EQ(outcome, kReadOnly) << "1: opened writable, 2: not opened, 3: another database, 90: could not "
                                     "give up root, negative: the other user could not be set up";
}

}  // namespace
