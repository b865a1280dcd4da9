#pragma once
// The one database behind every sibling service: SQLite by default, PostgreSQL when a
// connection is configured. Opening runs the versioned migrations and, for a new database,
// seeds the demo data. No Qt in this header. Configuration errors are runtime::Error with a
// message that names the setting.
#include <functional>
#include <memory>
#include <string>

namespace services {

// Seconds a statement waits for a lock held elsewhere unless configured otherwise.
inline constexpr int kDefaultLockTimeout = 5;

struct DatabaseConfig {
    enum class Kind { Sqlite, Postgres };
    Kind kind = Kind::Sqlite;
    std::string sqlitePath;    // the file
    std::string pgConnection;  // "host=... port=... dbname=... user=... password=... connect_timeout=..."
    std::string pgSchema;      // optional schema to work in (created when missing)
    std::string name = "quenta-demo";  // the identity "Database=" of the login names
    bool seedDemo = true;              // seed a new database with the demo data
    // A database is ours when it carries its identity. With create, a missing or empty SQLite
    // file, or a PostgreSQL schema without any table, becomes a new demo database; a database
    // holding anyone else's tables never does. Only the demo database at its default place, or
    // one asked for explicitly, is created, so a mistyped setting is an error rather than a
    // fresh demo database.
    bool create = true;
    // Opens SQLite read-only even where the file could be written.
    bool readOnly = false;
    // Seconds a statement waits for a lock another connection holds before it gives up and
    // says the database is busy: SQLite's busy time-out and PostgreSQL's lock_timeout alike.
    int lockTimeout = kDefaultLockTimeout;
    // Where the configuration came from ("QUENTA_PG", "QUENTA_DB", ...); errors name it.
    std::string origin;

    // QUENTA_PG (a connection) wins over QUENTA_DB (a file path), then the setting
    // "database/postgres" of the application's settings, then
    // <AppDataLocation>/quenta-demo.sqlite (created and seeded when missing). A database the
    // user names must already be a Quenta database. The lock wait comes from
    // QUENTA_LOCK_TIMEOUT, else the setting "database/lock_timeout"; a bad one raises an error
    // naming it.
    static DatabaseConfig FromEnvironment();
    // A file that is created and seeded when missing (tests, the default place).
    static DatabaseConfig Sqlite(std::string path);
    static DatabaseConfig Postgres(std::string connection, std::string schema = {});
};

// Seconds libpq waits for the server unless the connection string sets connect_timeout.
inline constexpr int kDefaultConnectTimeout = 5;

class Database {
public:
    // Opens, migrates and seeds; raises runtime::Error on failure. The description names the
    // server or file but never the password.
    static std::shared_ptr<Database> Open(const DatabaseConfig& config);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const std::string& Name() const;  // identity compared by IsSameDatabase
    bool IsPostgres() const;
    // A SQLite file that cannot be written (or was configured so) opens read-only: every write
    // then raises an error saying so, and the first one also calls the notice.
    bool ReadOnly() const;
    void SetReadOnlyNotice(std::function<void(const std::string& message)> notice);
    int SchemaVersion() const;
    // Whether this opening created the database and wrote the demo data into it.
    bool SeededNow() const;
    std::string Describe() const;  // driver and place, without secrets
    // Drops the PostgreSQL schema this database was opened in, with all it holds: for a run
    // that made a schema of its own. Nothing happens on SQLite or without a schema.
    void DropSchema();

    struct Impl;
    Impl& impl() { return *d_; }

private:
    explicit Database(std::unique_ptr<Impl> d);
    std::unique_ptr<Impl> d_;
};

using DatabaseRef = std::shared_ptr<Database>;

// Latest schema version the code knows.
int LatestSchemaVersion();

}  // namespace services
