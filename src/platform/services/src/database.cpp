#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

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

void Exec(Database::Impl& d, const QString& text) {
    QSqlQuery q(d.db());
    if (!q.exec(text)) Fail(q.lastError(), S(text));
}

Transaction::Transaction(Database::Impl& d) : d_(d), outer_(d.txDepth == 0) {
    if (outer_ && !d_.db().transaction()) Fail(d_.db().lastError(), "begin");
    ++d_.txDepth;
}

Transaction::~Transaction() {
    --d_.txDepth;
    if (outer_ && !done_) d_.db().rollback();
}

void Transaction::Commit() {
    if (!outer_) return;
    if (!d_.db().commit()) Fail(d_.db().lastError(), "commit");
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

std::atomic<int> connectionCounter{0};

bool IsIdentifier(const std::string& s) {
    if (s.empty() || !(std::isalpha(static_cast<unsigned char>(s[0])) || s[0] == '_')) return false;
    for (char c : s)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
    return true;
}

// libpq's "key=value key='quoted value'" form.
std::vector<std::pair<std::string, std::string>> ParseConnection(const std::string& text) {
    std::vector<std::pair<std::string, std::string>> out;
    size_t i = 0;
    const size_t n = text.size();
    while (i < n) {
        while (i < n && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        if (i >= n) break;
        size_t eq = text.find('=', i);
        if (eq == std::string::npos)
            throw runtime::Error(runtime::err::kInvalidCall, "PostgreSQL 连接串格式错误：每一项应为 key=value。",
                                 "Quenta.Services");
        std::string key = text.substr(i, eq - i);
        while (!key.empty() && std::isspace(static_cast<unsigned char>(key.back()))) key.pop_back();
        i = eq + 1;
        while (i < n && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        std::string value;
        if (i < n && text[i] == '\'') {
            ++i;
            while (i < n && text[i] != '\'') {
                if (text[i] == '\\' && i + 1 < n) ++i;
                value.push_back(text[i++]);
            }
            ++i;
        } else {
            while (i < n && !std::isspace(static_cast<unsigned char>(text[i]))) value.push_back(text[i++]);
        }
        out.emplace_back(key, value);
    }
    return out;
}

}  // namespace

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
    if (!pg.isEmpty()) return Postgres(pg.toStdString());
    const QByteArray file = qgetenv("QUENTA_DB");
    if (!file.isEmpty()) return Sqlite(QString::fromLocal8Bit(file).toStdString());
    const QString setting = QSettings().value(QStringLiteral("database/postgres")).toString();
    if (!setting.isEmpty()) return Postgres(setting.toStdString());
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
int Database::SchemaVersion() const { return d_->version; }

std::string Database::Describe() const {
    if (!d_->pg()) return "SQLite " + d_->config.sqlitePath;
    std::string out = "PostgreSQL";
    for (const auto& [k, v] : ParseConnection(d_->config.pgConnection))
        if (k == "host" || k == "port" || k == "dbname") out += " " + k + "=" + v;
    if (!d_->config.pgSchema.empty()) out += " schema=" + d_->config.pgSchema;
    return out;
}

std::shared_ptr<Database> Database::Open(const DatabaseConfig& config) {
    auto impl = std::make_unique<Impl>();
    impl->config = config;
    impl->connection = QStringLiteral("quenta-services-%1").arg(++connectionCounter);
    const bool pg = config.kind == DatabaseConfig::Kind::Postgres;
    std::shared_ptr<Database> db(new Database(std::move(impl)));
    Impl& d = db->impl();
    QSqlDatabase q = QSqlDatabase::addDatabase(pg ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE"), d.connection);
    if (!q.isValid())
        throw runtime::Error(kDatabaseError, std::string("数据库驱动不可用：") + (pg ? "QPSQL" : "QSQLITE"),
                             "Quenta.Services");
    if (pg) {
        QStringList options;
        for (const auto& [k, v] : ParseConnection(config.pgConnection)) {
            if (k == "host" || k == "hostaddr") q.setHostName(sql::Q(v));
            else if (k == "port") q.setPort(std::stoi(v));
            else if (k == "dbname") q.setDatabaseName(sql::Q(v));
            else if (k == "user") q.setUserName(sql::Q(v));
            else if (k == "password") q.setPassword(sql::Q(v));
            else options << sql::Q(k + "=" + v);
        }
        q.setConnectOptions(options.join(';'));
    } else {
        const QFileInfo file(sql::Q(config.sqlitePath));
        QDir().mkpath(file.absolutePath());
        q.setDatabaseName(file.absoluteFilePath());
    }
    if (!q.open())
        throw runtime::Error(kDatabaseError,
                             "无法打开数据库 " + db->Describe() + "：" + sql::S(q.lastError().text()),
                             "Quenta.Services");
    if (pg && !config.pgSchema.empty()) {
        if (!IsIdentifier(config.pgSchema))
            throw runtime::Error(runtime::err::kInvalidCall, "模式名无效：" + config.pgSchema, "Quenta.Services");
        sql::Exec(d, sql::Q("CREATE SCHEMA IF NOT EXISTS " + config.pgSchema));
        sql::Exec(d, sql::Q("SET search_path TO " + config.pgSchema));
    } else if (!pg) {
        sql::Exec(d, QStringLiteral("PRAGMA foreign_keys = ON"));
        sql::Exec(d, QStringLiteral("PRAGMA journal_mode = WAL"));
    }
    d.version = Migrate(d);
    d.name = EnsureIdentityAndSeed(db);
    return db;
}

}  // namespace services
