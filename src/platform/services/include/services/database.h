#pragma once
// The one database behind every sibling service: SQLite by default, PostgreSQL when a
// connection is configured. Opening runs the versioned migrations and, for a new database,
// seeds the demo data. No Qt in this header.
#include <memory>
#include <string>

namespace services {

struct DatabaseConfig {
    enum class Kind { Sqlite, Postgres };
    Kind kind = Kind::Sqlite;
    std::string sqlitePath;    // file; created when missing
    std::string pgConnection;  // "host=... port=... dbname=... user=... password=..."
    std::string pgSchema;      // optional schema to work in (created when missing)
    std::string name = "quenta-demo";  // the identity "Database=" of the login names
    bool seedDemo = true;              // seed an empty database with the demo data

    // QUENTA_PG (a connection) wins over QUENTA_DB (a file path), then the setting
    // "database/postgres" of the application's settings, then
    // <AppDataLocation>/quenta-demo.sqlite.
    static DatabaseConfig FromEnvironment();
    static DatabaseConfig Sqlite(std::string path);
    static DatabaseConfig Postgres(std::string connection, std::string schema = {});
};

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
    int SchemaVersion() const;
    std::string Describe() const;  // driver and place, without secrets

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
