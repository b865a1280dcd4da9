#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <algorithm>
#include <atomic>
#include <cctype>

#include "db_impl.h"
#include "migrations.h"
#include "seed.h"

namespace services {

namespace sql {

void Fail(const QSqlError& e, std::string_view what) {
    std::string text = S(e.text());
    throw runtime::Error(kDatabaseError, "数据库操作失败（" + std::string(what) + "）：" + text, "Quenta.Services");
}

Query::Query(Database::Impl& d, const char* text) : q_(d.db()), text_(text) {
    if (!q_.prepare(QString::fromUtf8(text))) Fail(q_.lastError(), text);
}

void Query::Exec() {
    if (!q_.exec()) Fail(q_.lastError(), text_);
}

bool Query::ExecUnlessTaken(std::string_view index) {
    if (q_.exec()) return true;
    const QSqlError e = q_.lastError();
    const QString code = e.nativeErrorCode(), text = e.databaseText(), name = Q(index);
    // PostgreSQL's unique_violation names the constraint in quotes; SQLite's constraint code
    // names an index on expressions as "index 'name'".
    const bool taken = code == QLatin1String("23505") ? text.contains(QLatin1Char('"') + name)
                       : code == QLatin1String("19") || code == QLatin1String("2067")
                           ? text.contains(QLatin1String("index '") + name)
                           : false;
    if (!taken) Fail(e, text_);
    return false;
}

void Exec(Database::Impl& d, const QString& text) {
    QSqlQuery q(d.db());
    if (!q.exec(text)) Fail(q.lastError(), S(text));
}

Transaction::Transaction(Database::Impl& d) : d_(d), outer_(d.txDepth == 0) {
    if (d_.readOnly) {
        const std::string message = "数据库是只读的，修改没有保存：" + d_.config.sqlitePath;
        if (!d_.readOnlyNoticed && d_.readOnlyNotice) {
            d_.readOnlyNoticed = true;
            d_.readOnlyNotice(message);
        }
        throw runtime::Error(kReadOnlyDatabase, message, "Quenta.Services");
    }
    if (outer_) {
        if (auto meanwhile = std::exchange(d_.beforeWriteLock, nullptr)) meanwhile();
        // Writers take turns, as SQLite makes them: each write transaction holds the one write
        // lock from its start. Otherwise two consoles that lock rows and tables in different
        // orders deadlock on PostgreSQL, and on SQLite a transaction that read first cannot
        // wait for the lock when it comes to write ("database is locked" at once).
        if (d_.pg()) {
            if (!d_.db().transaction()) Fail(d_.db().lastError(), "begin");
            Exec(d_, QStringLiteral("SELECT pg_advisory_xact_lock(645001)"));
        } else {
            Exec(d_, QStringLiteral("BEGIN IMMEDIATE"));
        }
    }
    ++d_.txDepth;
}

Transaction::~Transaction() {
    --d_.txDepth;
    if (!outer_ || done_) return;
    if (d_.pg()) d_.db().rollback();
    else QSqlQuery(d_.db()).exec(QStringLiteral("ROLLBACK"));
}

void Transaction::Commit() {
    if (!outer_) return;
    if (d_.pg()) {
        if (!d_.db().commit()) Fail(d_.db().lastError(), "commit");
    } else {
        Exec(d_, QStringLiteral("COMMIT"));
    }
    done_ = true;
}

int32_t NextId(Database::Impl& d, const char* table, const char* column, int32_t minimum) {
    // Table and column names are constants of this library, never outside input.
    if (d.pg()) Exec(d, QStringLiteral("LOCK TABLE %1 IN SHARE ROW EXCLUSIVE MODE").arg(QString::fromLatin1(table)));
    QSqlQuery q(d.db());
    if (!q.exec(QStringLiteral("SELECT MAX(%1) FROM %2").arg(QString::fromLatin1(column), QString::fromLatin1(table))))
        Fail(q.lastError(), "next id");
    int32_t next = minimum;
    if (q.next() && !q.isNull(0)) next = std::max(minimum, q.value(0).toInt() + 1);
    return next;
}

}  // namespace sql

namespace {

// Qt keeps its named connections process-wide, so the counter that keeps their names apart
// is process-wide too; it holds nothing else.
std::atomic<int> connectionCounter{0};

bool IsIdentifier(const std::string& s) {
    if (s.empty() || !(std::isalpha(static_cast<unsigned char>(s[0])) || s[0] == '_')) return false;
    for (char c : s)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
    return true;
}

// The setting a configuration came from, for messages.
std::string SettingOf(const DatabaseConfig& config) {
    if (!config.origin.empty()) return config.origin;
    return config.kind == DatabaseConfig::Kind::Postgres ? "PostgreSQL 连接串" : "数据库文件";
}

[[noreturn]] void BadSetting(const DatabaseConfig& config, const std::string& what) {
    throw runtime::Error(runtime::err::kInvalidCall, SettingOf(config) + "：" + what, "Quenta.Services");
}

// libpq's "key=value key='quoted value'" form.
std::vector<std::pair<std::string, std::string>> ParseConnection(const DatabaseConfig& config) {
    const std::string& text = config.pgConnection;
    std::vector<std::pair<std::string, std::string>> out;
    size_t i = 0;
    const size_t n = text.size();
    while (i < n) {
        while (i < n && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        if (i >= n) break;
        size_t eq = text.find('=', i);
        if (eq == std::string::npos) BadSetting(config, "连接串格式错误，每一项应为 key=value。");
        std::string key = text.substr(i, eq - i);
        while (!key.empty() && std::isspace(static_cast<unsigned char>(key.back()))) key.pop_back();
        if (key.empty() || std::any_of(key.begin(), key.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); }))
            BadSetting(config, "连接串格式错误，每一项应为 key=value。");
        i = eq + 1;
        while (i < n && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        std::string value;
        if (i < n && text[i] == '\'') {
            ++i;
            while (i < n && text[i] != '\'') {
                if (text[i] == '\\' && i + 1 < n) ++i;
                value.push_back(text[i++]);
            }
            if (i >= n) BadSetting(config, key + " 的值缺少结束的引号。");
            ++i;
        } else {
            while (i < n && !std::isspace(static_cast<unsigned char>(text[i]))) value.push_back(text[i++]);
        }
        out.emplace_back(key, value);
    }
    return out;
}

bool AllDigits(const std::string& v) {
    return !v.empty() && std::all_of(v.begin(), v.end(), [](char c) { return c >= '0' && c <= '9'; });
}

int PortNumber(const DatabaseConfig& config, const std::string& v) {
    if (!AllDigits(v) || v.size() > 5 || std::stoi(v) < 1 || std::stoi(v) > 65535)
        BadSetting(config, "port 的值“" + v + "”不是端口号（1 到 65535）。");
    return std::stoi(v);
}

[[noreturn]] void NotADatabase(const DatabaseConfig& config, const std::string& why = {}) {
    throw runtime::Error(kDatabaseError,
                         SettingOf(config) + "：" + config.sqlitePath + " 不是数据库（not a database）" + why,
                         "Quenta.Services");
}

[[noreturn]] void NotOurs(const DatabaseConfig& config) {
    throw runtime::Error(kDatabaseError,
                         SettingOf(config) + "：" + config.sqlitePath + " 不是 Quenta 的数据库（not a Quenta database）",
                         "Quenta.Services");
}

// Checks the file before SQLite sees it; true when it is to be opened read-only. Only a
// configuration that may create makes a new database of a missing or empty file.
bool PrepareSqliteFile(const DatabaseConfig& config) {
    if (config.sqlitePath.empty()) BadSetting(config, "没有给出数据库文件。");
    const QString path = sql::Q(config.sqlitePath);
    const QFileInfo file(path);
    if (file.exists() && !file.isFile()) NotADatabase(config, "：不是文件。");
    if (!file.exists() || file.size() == 0) {
        if (!config.create) {
            if (!file.exists()) BadSetting(config, "数据库文件不存在：" + config.sqlitePath);
            NotADatabase(config, "：文件是空的。");
        }
        if (config.readOnly) BadSetting(config, "只读时不能新建数据库：" + config.sqlitePath);
        QDir().mkpath(file.absolutePath());
        return false;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        BadSetting(config, "无法读取数据库文件 " + config.sqlitePath + "：" + sql::S(f.errorString()));
    static const QByteArray kHeader("SQLite format 3\0", 16);
    if (f.read(kHeader.size()) != kHeader) NotADatabase(config);
    // SQLite writes its journal beside the file, so a locked folder makes it read-only too.
    return config.readOnly || !file.isWritable() || !QFileInfo(file.absolutePath()).isWritable();
}

// A file with SQLite's header may still be damaged; and a file the user named must be one of
// ours, or its tables would be migrated and seeded.
void CheckSqliteContent(Database::Impl& d) {
    QSqlQuery q(d.db());
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = 'schema_version'")) ||
        !q.next())
        NotADatabase(d.config);
    const bool ours = q.value(0).toInt() > 0;
    if (!ours && (!d.config.create || d.readOnly))
        NotOurs(d.config);
}

int ReadOnlyVersion(Database::Impl& d) {
    sql::Query q(d, "SELECT MAX(version) FROM schema_version");
    q.Exec();
    const int version = q.Next() && !q.IsNull(0) ? q.Int(0) : 0;
    if (version > LatestSchemaVersion())
        throw runtime::Error(kDatabaseError,
                             "数据库版本 " + std::to_string(version) + " 比程序支持的版本更新，请升级程序。",
                             "Quenta.Services");
    if (version < LatestSchemaVersion())
        throw runtime::Error(kReadOnlyDatabase, "数据库是只读的，不能升级到当前版本：" + d.config.sqlitePath,
                             "Quenta.Services");
    return version;
}

std::string ReadIdentity(Database::Impl& d) {
    sql::Query q(d, "SELECT fvalue FROM meta WHERE fkey = 'name'");
    q.Exec();
    if (!q.Next()) NotOurs(d.config);
    return q.Text(0);
}

}  // namespace

PgSettings ReadPgSettings(const DatabaseConfig& config) {
    PgSettings out;
    bool timeout = false;
    for (const auto& [k, v] : ParseConnection(config)) {
        if (k == "host" || k == "hostaddr") out.host = v;
        else if (k == "port") out.port = PortNumber(config, v);
        else if (k == "dbname") out.dbname = v;
        else if (k == "user") out.user = v;
        else if (k == "password") out.password = v;
        else {
            if (k == "connect_timeout") {
                if (!AllDigits(v)) BadSetting(config, "connect_timeout 的值“" + v + "”不是秒数。");
                timeout = true;
            }
            out.options += (out.options.empty() ? "" : ";") + k + "=" + v;
        }
    }
    // An unreachable server is reported after a few seconds instead of hanging the console.
    if (!timeout)
        out.options += (out.options.empty() ? "" : ";") + std::string("connect_timeout=") +
                       std::to_string(kDefaultConnectTimeout);
    return out;
}

DatabaseConfig DatabaseConfig::Sqlite(std::string path) {
    DatabaseConfig c;
    c.kind = Kind::Sqlite;
    c.sqlitePath = std::move(path);
    return c;
}

DatabaseConfig DatabaseConfig::Postgres(std::string connection, std::string schema) {
    DatabaseConfig c;
    c.kind = Kind::Postgres;
    c.pgConnection = std::move(connection);
    c.pgSchema = std::move(schema);
    return c;
}

DatabaseConfig DatabaseConfig::FromEnvironment() {
    const QByteArray pg = qgetenv("QUENTA_PG");
    if (!pg.isEmpty()) {
        DatabaseConfig c = Postgres(pg.toStdString());
        c.origin = "QUENTA_PG";
        return c;
    }
    const QByteArray file = qgetenv("QUENTA_DB");
    if (!file.isEmpty()) {
        // A file the user names must already be a database: a typo must not become demo data.
        DatabaseConfig c = Sqlite(QString::fromLocal8Bit(file).toStdString());
        c.create = false;
        c.origin = "QUENTA_DB";
        return c;
    }
    const QString setting = QSettings().value(QStringLiteral("database/postgres")).toString();
    if (!setting.isEmpty()) {
        DatabaseConfig c = Postgres(setting.toStdString());
        c.origin = "设置 database/postgres";
        return c;
    }
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return Sqlite((dir + QStringLiteral("/quenta-demo.sqlite")).toStdString());
}

int LatestSchemaVersion() { return static_cast<int>(Migrations().size()); }

Database::Database(std::unique_ptr<Impl> d) : d_(std::move(d)) {}

Database::~Database() {
    const QString name = d_->connection;
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        if (db.isValid()) db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

const std::string& Database::Name() const { return d_->name; }
bool Database::IsPostgres() const { return d_->pg(); }
bool Database::ReadOnly() const { return d_->readOnly; }
void Database::SetReadOnlyNotice(std::function<void(const std::string&)> notice) {
    d_->readOnlyNotice = std::move(notice);
}
int Database::SchemaVersion() const { return d_->version; }

std::string Database::Describe() const {
    if (!d_->pg()) return "SQLite " + d_->config.sqlitePath;
    std::string out = "PostgreSQL";
    for (const auto& [k, v] : ParseConnection(d_->config))
        if (k == "host" || k == "port" || k == "dbname") out += " " + k + "=" + v;
    if (!d_->config.pgSchema.empty()) out += " schema=" + d_->config.pgSchema;
    return out;
}

bool Database::SeededNow() const { return d_->seededNow; }

void Database::DropSchema() {
    if (!d_->pg() || d_->config.pgSchema.empty()) return;
    // The server's notice of each table dropped with it would only clutter standard error.
    sql::Exec(*d_, QStringLiteral("SET client_min_messages TO warning"));
    // The name was checked to be a plain identifier when the database was opened.
    sql::Exec(*d_, sql::Q("DROP SCHEMA " + d_->config.pgSchema + " CASCADE"));
}

std::shared_ptr<Database> Database::Open(const DatabaseConfig& config) {
    auto impl = std::make_unique<Impl>();
    impl->config = config;
    impl->connection = QStringLiteral("quenta-services-%1").arg(++connectionCounter);
    const bool pg = config.kind == DatabaseConfig::Kind::Postgres;
    std::shared_ptr<Database> db(new Database(std::move(impl)));
    Impl& d = db->impl();
    // Settings are checked before anything is opened or created.
    PgSettings settings;
    if (pg) {
        settings = ReadPgSettings(config);
        if (!config.pgSchema.empty() && !IsIdentifier(config.pgSchema))
            BadSetting(config, "模式名无效：" + config.pgSchema);
    } else {
        d.readOnly = PrepareSqliteFile(config);
    }
    QSqlDatabase q = QSqlDatabase::addDatabase(pg ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE"), d.connection);
    if (!q.isValid())
        throw runtime::Error(kDatabaseError, std::string("数据库驱动不可用：") + (pg ? "QPSQL" : "QSQLITE"),
                             "Quenta.Services");
    if (pg) {
        q.setHostName(sql::Q(settings.host));
        if (settings.port) q.setPort(settings.port);
        q.setDatabaseName(sql::Q(settings.dbname));
        q.setUserName(sql::Q(settings.user));
        q.setPassword(sql::Q(settings.password));
        q.setConnectOptions(sql::Q(settings.options));
    } else {
        q.setDatabaseName(QFileInfo(sql::Q(config.sqlitePath)).absoluteFilePath());
        if (d.readOnly) q.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    }
    if (!q.open())
        throw runtime::Error(kDatabaseError,
                             SettingOf(config) + "：无法打开数据库 " + db->Describe() + "：" +
                                 sql::S(q.lastError().text()),
                             "Quenta.Services");
    if (pg && !config.pgSchema.empty()) {
        sql::Exec(d, sql::Q("CREATE SCHEMA IF NOT EXISTS " + config.pgSchema));
        sql::Exec(d, sql::Q("SET search_path TO " + config.pgSchema));
    } else if (!pg) {
        CheckSqliteContent(d);
        sql::Exec(d, QStringLiteral("PRAGMA foreign_keys = ON"));
        if (!d.readOnly) sql::Exec(d, QStringLiteral("PRAGMA journal_mode = WAL"));
    }
    if (d.readOnly) {
        d.version = ReadOnlyVersion(d);
        d.name = ReadIdentity(d);
        return db;
    }
    d.version = Migrate(d);
    d.name = EnsureIdentityAndSeed(db);
    return db;
}

}  // namespace services
