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
#include <cstdlib>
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

// libpq reads "key=value" pairs with quoted values and backslash escapes; Qt's driver hands the
// options on after making every ";" a blank. A quoted value used to be cut at its first blank
// (so the documented application_name='my console' failed), and a ";" inside one became a
// further option: the console connected to another database than its message named.
struct ConnectionCase {
    const char* name;
    const char* connection;
    const char* options;  // what Qt's driver gets; nullptr: refused
    const char* dbname;   // the database connected to (and named in messages)
};

class ConnectionValues : public ::testing::TestWithParam<ConnectionCase> {};

TEST_P(ConnectionValues, ReachLibpqAsWrittenOrAreRefusedNamingTheSetting) {
    const ConnectionCase& c = GetParam();
    DatabaseConfig config = DatabaseConfig::Postgres(c.connection);
    config.origin = "QUENTA_PG";
    if (!c.options) {
        const std::string message = OpenError(config);
        EXPECT_NE(message.find("QUENTA_PG"), std::string::npos) << message;
        EXPECT_NE(message.find("application_name"), std::string::npos) << message;
        return;
    }
    const auto settings = services::ReadPgSettings(config);
    EXPECT_EQ(settings.options, c.options);
    EXPECT_EQ(settings.dbname, c.dbname);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ConnectionValues,
    ::testing::Values(
        ConnectionCase{"QuotedWithBlank", "dbname=q application_name='my console'",
                       "application_name='my console';connect_timeout=5", "q"},
        ConnectionCase{"BlanksAroundEquals", "dbname = q application_name = 'a b' connect_timeout = 7",
                       "application_name='a b';connect_timeout=7", "q"},
        ConnectionCase{"EscapedQuoteAndBackslash", R"(dbname=q application_name='it\'s a\\b')",
                       R"(application_name='it\'s a\\b';connect_timeout=5)", "q"},
        ConnectionCase{"EscapedBlankUnquoted", R"(dbname=q application_name=my\ console)",
                       "application_name='my console';connect_timeout=5", "q"},
        ConnectionCase{"EmptyQuoted", "dbname=q application_name=''", "application_name='';connect_timeout=5", "q"},
        ConnectionCase{"LastOfTwiceGivenWins", "dbname=first dbname='second'", "connect_timeout=5", "second"},
        // Refused: the ";" would reach libpq as a separator.
        ConnectionCase{"SemicolonSmugglesAnOption", "dbname=q application_name='x;dbname=other'", nullptr, ""},
        ConnectionCase{"SemicolonUnquoted", "dbname=q application_name=x;dbname=other", nullptr, ""}),
    [](const ::testing::TestParamInfo<ConnectionCase>& info) { return std::string(info.param.name); });

// The quoted value reaches the server whole, on the database the connection string names.
TEST(PgConnection, AQuotedValueReachesTheServerWhole) {
    const char* server = std::getenv("QUENTA_TEST_PG");
    if (!server || !*server) GTEST_SKIP() << "QUENTA_TEST_PG names no PostgreSQL server";
    const std::string schema = "quenta_conn_" + std::to_string(getpid());
    auto db = services::Database::Open(
        DatabaseConfig::Postgres(std::string(server) + R"( application_name='my \'quoted\' console')", schema));
    QSqlQuery q(db->impl().db());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT current_setting('application_name'), current_database()")) && q.next());
    EXPECT_EQ(q.value(0).toString().toStdString(), "my 'quoted' console");
    const auto named = services::ReadPgSettings(DatabaseConfig::Postgres(server)).dbname;
    EXPECT_EQ(q.value(1).toString().toStdString(), named);
    EXPECT_NE(db->Describe().find("dbname=" + named), std::string::npos) << db->Describe();
    services::sql::Exec(db->impl(), QString::fromStdString("DROP SCHEMA " + schema + " CASCADE"));
}

TEST(LockTimeoutSetting, ABadValueIsAnErrorNamingIt) {
    for (const char* bad : {"soon", "0", "-3", "99999"}) {
        setenv("QUENTA_LOCK_TIMEOUT", bad, 1);
        std::string message = "accepted";
        try {
            DatabaseConfig::FromEnvironment();
        } catch (const runtime::Error& e) {
            message = e.Description();
        }
        EXPECT_NE(message.find("QUENTA_LOCK_TIMEOUT"), std::string::npos) << bad << ": " << message;
    }
    setenv("QUENTA_LOCK_TIMEOUT", "12", 1);
    EXPECT_EQ(DatabaseConfig::FromEnvironment().lockTimeout, 12);
    unsetenv("QUENTA_LOCK_TIMEOUT");
    EXPECT_EQ(DatabaseConfig::FromEnvironment().lockTimeout, services::kDefaultLockTimeout);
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

// A file holding anyone else's tables is not ours, even one with a table named schema_version
// (such a file used to be migrated and seeded beside the user's own tables), and the demo
// goes only into an empty file even when creating is asked for.
TEST_F(SqliteFiles, AnotherProgramsTablesAreNeverJoinedByTheDemo) {
    for (const bool create : {false, true}) {
        const std::string path = Path(create ? "theirs-create.sqlite" : "theirs.sqlite");
        {
            auto other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other-program"));
            other.setDatabaseName(QString::fromStdString(path));
            ASSERT_TRUE(other.open());
            QSqlQuery(other).exec(QStringLiteral("CREATE TABLE notes (id INTEGER PRIMARY KEY, text TEXT)"));
            QSqlQuery(other).exec(QStringLiteral("CREATE TABLE schema_version (version INTEGER NOT NULL)"));
            other.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("other-program"));
        QFile f(QString::fromStdString(path));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray before = f.readAll();
        f.close();
        DatabaseConfig config = Named(path);
        config.create = create;
        const std::string message = OpenError(config);
        EXPECT_NE(message.find("QUENTA_DB"), std::string::npos) << message;
        EXPECT_NE(message.find("not a Quenta database"), std::string::npos) << message;
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), before) << "create=" << create;
    }
}

// Another connection holds a lock on the file. SQLite's own "database is locked" used to
// reach the user as "not a database" at start, and a write's failure named its statement
// ("BEGIN IMMEDIATE").
class LockedSqlite : public SqliteFiles {
protected:
    void SetUp() override {
        path = Path("shared.sqlite");
        services::Database::Open(DatabaseConfig::Sqlite(path));  // the demo, in WAL mode
        holder = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("holder"));
        holder.setDatabaseName(QString::fromStdString(path));
        ASSERT_TRUE(holder.open());
    }
    void TearDown() override {
        QSqlQuery(holder).exec(QStringLiteral("ROLLBACK"));
        holder.close();
        holder = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("holder"));
    }
    void Hold(const char* statement) { ASSERT_TRUE(QSqlQuery(holder).exec(QString::fromLatin1(statement))) << statement; }
    DatabaseConfig Config() const {
        DatabaseConfig config = Named(path);
        config.lockTimeout = 1;
        return config;
    }
    static void ExpectPlainWords(const std::string& message) {
        for (const char* sql : {"BEGIN", "IMMEDIATE", "SELECT", "INSERT", "PRAGMA", "not a database"})
            EXPECT_EQ(message.find(sql), std::string::npos) << sql << " in: " << message;
    }
    std::string path;
    QSqlDatabase holder;
};

TEST_F(LockedSqlite, AWriterElsewhereLeavesItReadableAndAWriteSaysBusy) {
    Hold("BEGIN IMMEDIATE");
    Hold("DELETE FROM function_log");
    auto db = services::Database::Open(Config());
    EXPECT_EQ(db->Name(), "quenta-demo");
    try {
        services::Catalog(db).CreateCompany("等锁", "L1");
        ADD_FAILURE() << "the write went through a held lock";
    } catch (const runtime::Error& e) {
        EXPECT_EQ(e.Number(), services::kDatabaseBusy) << e.Description();
        EXPECT_NE(e.Description().find("忙"), std::string::npos) << e.Description();
        ExpectPlainWords(e.Description());
    }
}

TEST_F(LockedSqlite, AFileLockedForReadingToo) {
    Hold("PRAGMA locking_mode = EXCLUSIVE");
    Hold("BEGIN EXCLUSIVE");
    Hold("DELETE FROM function_log");
    const std::string message = OpenError(Config());
    EXPECT_NE(message.find(path), std::string::npos) << message;
    EXPECT_NE(message.find("锁"), std::string::npos) << message;
    ExpectPlainWords(message);
}

// A WAL database in a folder that cannot be written: SQLite cannot make the shared-memory file
// beside it, so the database used to be refused as "not a database".
TEST_F(SqliteFiles, AWalDatabaseInAFolderThatCannotBeWrittenOpensReadOnly) {
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                     QFile::ExeGroup | QFile::ExeOther));
    const QString folder = dir.filePath(QStringLiteral("shelf"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const std::string path = (folder + QStringLiteral("/wal.sqlite")).toStdString();
    int companies = 0;
    {
        auto db = services::Database::Open(DatabaseConfig::Sqlite(path));
        companies = Count(db, "companies");
    }
    for (const char* beside : {"-wal", "-shm"}) QFile::remove(QString::fromStdString(path + beside));
    ASSERT_TRUE(QFile::setPermissions(QString::fromStdString(path), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));

    enum { kReadOnly = 0, kWritable = 1, kNotOpened = 2, kWrongContent = 3 };
    const int outcome = AsUnprivilegedOwner({folder.toStdString(), path}, [&] {
        try {
            auto db = services::Database::Open(Named(path));
            if (db->Name() != "quenta-demo" || Count(db, "companies") != companies) return int(kWrongContent);
            return db->ReadOnly() ? int(kReadOnly) : int(kWritable);
        } catch (const runtime::Error& e) {
            std::fprintf(stderr, "%s\n", e.Description().c_str());
            return int(kNotOpened);
        }
    });
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(outcome, kReadOnly) << "1: opened writable, 2: not opened, 3: wrong content, 90: could not give up "
                                     "root, negative: the other user could not be set up";
}

}  // namespace
