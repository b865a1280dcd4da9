#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSettings>
#include <QUrl>
#include <QUuid>
#include <QStandardPaths>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <optional>

#include "change_record.h"
#include "db_impl.h"
#include "migrations.h"
#include "seed.h"

namespace services {

namespace {
Q_LOGGING_CATEGORY(lcSql, "quenta.sql", QtWarningMsg)
}  // namespace

QString ServiceText(const char* source) { return QCoreApplication::translate("Services", source); }

namespace sql {

void Fail(const QSqlError& e, std::string_view what) {
    qCInfo(lcSql) << "statement failed:" << Q(what) << e.text();
    const QString code = e.nativeErrorCode();
    // PostgreSQL gives its five-character SQLSTATE, SQLite its result code (an extended one keeps
    // the primary code in its low byte).
    const bool sqlite = code.size() != 5;
    const int sqliteCode = code.toInt() & 0xff;
    if (code == QLatin1String("55P03") || code == QLatin1String("40P01") || code == QLatin1String("57014") ||
        (sqlite && (sqliteCode == 5 || sqliteCode == 6)))
        throw runtime::Error(kDatabaseBusy,
                             S(ServiceText("数据库正忙：别的用户正在修改，等待超时。请稍后再试。")),
                             "Quenta.Services");
    if (code == QLatin1String("25006") || (sqlite && sqliteCode == 8))
        throw runtime::Error(kReadOnlyDatabase, S(ServiceText("数据库是只读的，修改没有保存。")), "Quenta.Services");
    // The server's first line only: PostgreSQL adds the statement on the lines after it.
    QString text = e.databaseText().isEmpty() ? e.text() : e.databaseText();
    text = text.section(QLatin1Char('\n'), 0, 0).trimmed();
    throw runtime::Error(kDatabaseError, S(ServiceText("数据库操作失败：%1").arg(text)), "Quenta.Services");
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
        const std::string message = S(ServiceText("数据库是只读的，修改没有保存：%1").arg(Q(d_.config.sqlitePath)));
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
        ChangesBegin(d_);
    }
    ++d_.txDepth;
}

Transaction::~Transaction() {
    --d_.txDepth;
    if (!outer_ || done_) return;
    ChangesBegin(d_);  // what it recorded goes with it
    if (d_.pg()) d_.db().rollback();
    else QSqlQuery(d_.db()).exec(QStringLiteral("ROLLBACK"));
}

void Transaction::Commit() {
    if (!outer_) return;
    ChangesBeforeCommit(d_);
    if (d_.pg()) {
        if (!d_.db().commit()) Fail(d_.db().lastError(), "commit");
    } else {
        Exec(d_, QStringLiteral("COMMIT"));
    }
    done_ = true;
}

int32_t NextId(Database::Impl& d, const char* table, const char* column, int32_t minimum, int32_t count) {
    Transaction tx(d);  // the write lock: the mark is read and moved by one writer at a time
    // Table and column names are constants of this library, never outside input.
    const QString t = QString::fromLatin1(table), c = QString::fromLatin1(column);
    if (d.pg()) Exec(d, QStringLiteral("LOCK TABLE %1 IN SHARE ROW EXCLUSIVE MODE").arg(t));
    const std::string key = std::string(table) + "." + column;
    int64_t next = minimum;
    {
        // Rows written with an id of their own (the demo data) or before the mark existed
        // count too.
        QSqlQuery q(d.db());
        if (!q.exec(QStringLiteral("SELECT MAX(%1) FROM %2").arg(c, t))) Fail(q.lastError(), "next id");
        if (q.next() && !q.isNull(0)) next = std::max<int64_t>(next, q.value(0).toLongLong() + 1);
    }
    {
        Query q(d, "SELECT fnext FROM id_marks WHERE fname = ?");
        q.Bind(key).Exec();
        if (q.Next()) next = std::max<int64_t>(next, q.Int(0));
    }
    if (next + count > INT32_MAX)
        throw runtime::Error(kDatabaseError, "数据库中的编号已用完。", "Quenta.Services");
    Query q(d, "INSERT INTO id_marks (fname, fnext) VALUES (?, ?) ON CONFLICT (fname) DO UPDATE SET fnext = excluded.fnext");
    q.Bind(key).Bind(static_cast<int32_t>(next + count)).Exec();
    tx.Commit();
    return static_cast<int32_t>(next);
}

void GiveBackIds(Database::Impl& d, const char* table, const char* column, int32_t from, int32_t end) {
    Query q(d, "UPDATE id_marks SET fnext = ? WHERE fname = ? AND fnext = ?");
    q.Bind(from).Bind(std::string(table) + "." + column).Bind(end).Exec();
}

}  // namespace sql

namespace {

// An hour: longer than anyone waits for a console.
constexpr int kMaxLockTimeout = 3600;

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

// libpq's "key=value key='quoted value'" form: blanks around "=" allowed, a backslash takes
// the next character as it is, in quoted and plain values alike.
std::vector<std::pair<std::string, std::string>> ParseConnection(const DatabaseConfig& config) {
    const std::string& text = config.pgConnection;
    std::vector<std::pair<std::string, std::string>> out;
    auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    size_t i = 0;
    const size_t n = text.size();
    while (i < n) {
        while (i < n && blank(text[i])) ++i;
        if (i >= n) break;
        size_t eq = text.find('=', i);
        if (eq == std::string::npos) BadSetting(config, "连接串格式错误，每一项应为 key=value。");
        std::string key = text.substr(i, eq - i);
        while (!key.empty() && blank(key.back())) key.pop_back();
        if (key.empty() || std::any_of(key.begin(), key.end(), blank))
            BadSetting(config, "连接串格式错误，每一项应为 key=value。");
        // libpq's keys are words; anything else would reach it as more than one.
        if (!std::all_of(key.begin(), key.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }))
            BadSetting(config, "“" + key + "”不是连接参数名。");
        i = eq + 1;
        while (i < n && blank(text[i])) ++i;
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
            while (i < n && !blank(text[i])) {
                if (text[i] == '\\' && i + 1 < n) ++i;
                value.push_back(text[i++]);
            }
        }
        out.emplace_back(key, value);
    }
    return out;
}

// A value as libpq reads it back: quoted, with quotes and backslashes escaped, where it must be.
std::string LibpqValue(const std::string& v) {
    if (!v.empty() && std::none_of(v.begin(), v.end(), [](char c) {
            return std::isspace(static_cast<unsigned char>(c)) || c == '\'' || c == '\\';
        }))
        return v;
    std::string out = "'";
    for (char c : v) {
        if (c == '\'' || c == '\\') out.push_back('\\');
        out.push_back(c);
    }
    return out + "'";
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

// The driver and place of a database, without secrets: of a key given twice libpq takes the
// last, and so does this.
std::string Place(const DatabaseConfig& config) {
    if (config.kind == DatabaseConfig::Kind::Sqlite) return "SQLite " + config.sqlitePath;
    const PgSettings settings = ReadPgSettings(config);
    std::string out = "PostgreSQL";
    if (!settings.host.empty()) out += " host=" + settings.host;
    if (settings.port) out += " port=" + std::to_string(settings.port);
    if (!settings.dbname.empty()) out += " dbname=" + settings.dbname;
    if (!config.pgSchema.empty()) out += " schema=" + config.pgSchema;
    return out;
}

[[noreturn]] void NotOurs(const DatabaseConfig& config, const char* why) {
    const QString place = sql::Q(config.kind == DatabaseConfig::Kind::Sqlite ? config.sqlitePath : Place(config));
    throw runtime::Error(kDatabaseError,
                         sql::S(ServiceText("%1：%2 不是 Quenta 的数据库（not a Quenta database）。%3")
                                    .arg(sql::Q(SettingOf(config)), place, why ? ServiceText(why) : QString())),
                         "Quenta.Services");
}

struct SqliteOpening {
    bool readOnly = false;
    bool immutable = false;  // nothing can change it: SQLite then needs no files beside it
};

// Checks the file before SQLite sees it and says how to open it. Only a configuration that
// may create makes a new database of a missing or empty file.
SqliteOpening PrepareSqliteFile(const DatabaseConfig& config) {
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
        return {};
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        BadSetting(config, "无法读取数据库文件 " + config.sqlitePath + "：" + sql::S(f.errorString()));
    static const QByteArray kHeader("SQLite format 3\0", 16);
    const QByteArray head = f.read(100);
    if (!head.startsWith(kHeader)) NotADatabase(config);
    // SQLite writes its journal beside the file, so a locked folder makes it read-only too.
    const bool folderWritable = QFileInfo(file.absolutePath()).isWritable();
    SqliteOpening out;
    out.readOnly = config.readOnly || !file.isWritable() || !folderWritable;
    // A WAL database (format 2 at byte 18) keeps its readers' shared memory in "-shm" beside
    // it. Where that file cannot be made, SQLite reads the database only as one that nothing
    // changes, which holds while no "-wal" log keeps changes not yet in the file.
    const bool wal = head.size() > 18 && head[18] == 2;
    if (out.readOnly && wal && !folderWritable && !QFileInfo::exists(path + QStringLiteral("-shm"))) {
        const QFileInfo log(path + QStringLiteral("-wal"));
        if (log.exists() && log.size() > 0)
            throw runtime::Error(
                kReadOnlyDatabase,
                sql::S(ServiceText("%1：%2 所在的文件夹不能写入，而它的日志 %2-wal 中还有没有写进数据库的修改，"
                                   "只读时无法读到它们。请在能写入的文件夹中打开一次。")
                           .arg(sql::Q(SettingOf(config)), path)),
                "Quenta.Services");
        out.immutable = true;
    }
    return out;
}

// What a database holds before anything is written to it.
struct Found {
    bool anyTable = false;                 // of anyone
    std::optional<std::string> identity;   // ours: the name it carries
    int version = 0;
};

Found Inspect(Database::Impl& d) {
    QSqlQuery list(d.db());
    const QString text =
        d.pg() ? QStringLiteral("SELECT c.relname FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace"
                                " WHERE n.nspname = current_schema() AND c.relkind IN ('r', 'p', 'v', 'm', 'f', 'S')")
               : QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table', 'view')");
    if (!list.exec(text)) {
        const int code = list.lastError().nativeErrorCode().toInt() & 0xff;
        if (!d.pg() && code != 5 && code != 6) NotADatabase(d.config);  // damaged
        if (!d.pg())
            throw runtime::Error(kDatabaseBusy,
                                 sql::S(ServiceText("%1：%2 被别的程序锁住了，等了 %3 秒仍不能读取，无法打开。")
                                            .arg(sql::Q(SettingOf(d.config)), sql::Q(d.config.sqlitePath))
                                            .arg(d.config.lockTimeout)),
                                 "Quenta.Services");
        sql::Fail(list.lastError(), "list tables");
    }
    QStringList names;
    while (list.next()) names << list.value(0).toString();
    Found found;
    found.anyTable = !names.isEmpty();
    if (!names.contains(QStringLiteral("meta")) || !names.contains(QStringLiteral("schema_version"))) return found;
    // Tables of those names in another program's database need not look like ours.
    try {
        sql::Query name(d, "SELECT fvalue FROM meta WHERE fkey = 'name'");
        name.Exec();
        if (!name.Next()) return found;
        found.identity = name.Text(0);
        sql::Query version(d, "SELECT MAX(version) FROM schema_version");
        version.Exec();
        found.version = version.Next() && !version.IsNull(0) ? version.Int(0) : 0;
    } catch (const runtime::Error& e) {
        if (e.Number() == kDatabaseBusy) throw;
        NotOurs(d.config, nullptr);
    }
    return found;
}

void CheckNotNewer(int version) {
    if (version > LatestSchemaVersion())
        throw runtime::Error(kDatabaseError,
                             "数据库版本 " + std::to_string(version) + " 比程序支持的版本更新，请升级程序。",
                             "Quenta.Services");
}

// A new or older database is set up holding the write lock, and what it holds is read again
// under it: consoles starting together take turns, and each one after the first finds the
// work done.
void SetUpUnderLock(const std::shared_ptr<Database>& db) {
    auto& d = db->impl();
    sql::Transaction tx(d);
    if (d.pg() && !d.config.pgSchema.empty() && d.config.create)
        sql::Exec(d, sql::Q("CREATE SCHEMA IF NOT EXISTS " + d.config.pgSchema));
    const Found found = Inspect(d);
    if (!found.identity) {
        if (found.anyTable) NotOurs(d.config, "里面有别的程序的表，演示数据只建在空数据库中。");
        if (!d.config.create) NotOurs(d.config, "它是空的；要在其中建立演示数据，请加 --create-demo。");
    }
    CheckNotNewer(found.version);
    d.version = Migrate(d);
    d.name = EnsureIdentityAndSeed(db);
    tx.Commit();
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
            // Qt's driver makes every ";" of the options a blank, quotes included: such a value
            // would reach libpq as further options of its own.
            if (v.find(';') != std::string::npos)
                BadSetting(config, k + " 的值不能含有分号（;）。");
            out.options += (out.options.empty() ? "" : ";") + k + "=" + LibpqValue(v);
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

namespace {

// The lock wait: QUENTA_LOCK_TIMEOUT, else the setting, else the default.
int LockTimeoutFromEnvironment() {
    QString origin = QStringLiteral("QUENTA_LOCK_TIMEOUT");
    QString text = qEnvironmentVariable("QUENTA_LOCK_TIMEOUT").trimmed();
    if (text.isEmpty()) {
        origin = QStringLiteral("设置 database/lock_timeout");
        text = QSettings().value(QStringLiteral("database/lock_timeout")).toString().trimmed();
    }
    if (text.isEmpty()) return kDefaultLockTimeout;
    bool ok = false;
    const int seconds = text.toInt(&ok);
    if (!ok || seconds < 1 || seconds > kMaxLockTimeout)
        throw runtime::Error(runtime::err::kInvalidCall,
                             sql::S(origin) + "：“" + sql::S(text) + "”不是等待锁的秒数（1 到 " +
                                 std::to_string(kMaxLockTimeout) + "）。",
                             "Quenta.Services");
    return seconds;
}

DatabaseConfig Configured() {
    const QByteArray pg = qgetenv("QUENTA_PG");
    if (!pg.isEmpty()) {
        // A database the user names must already be ours: it is never set up unasked.
        DatabaseConfig c = DatabaseConfig::Postgres(pg.toStdString());
        c.create = false;
        c.origin = "QUENTA_PG";
        return c;
    }
    const QByteArray file = qgetenv("QUENTA_DB");
    if (!file.isEmpty()) {
        // A typo must not become demo data.
        DatabaseConfig c = DatabaseConfig::Sqlite(QString::fromLocal8Bit(file).toStdString());
        c.create = false;
        c.origin = "QUENTA_DB";
        return c;
    }
    const QString setting = QSettings().value(QStringLiteral("database/postgres")).toString();
    if (!setting.isEmpty()) {
        DatabaseConfig c = DatabaseConfig::Postgres(setting.toStdString());
        c.create = false;
        c.origin = "设置 database/postgres";
        return c;
    }
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return DatabaseConfig::Sqlite((dir + QStringLiteral("/quenta-demo.sqlite")).toStdString());
}

}  // namespace

DatabaseConfig DatabaseConfig::FromEnvironment() {
    DatabaseConfig c = Configured();
    c.lockTimeout = LockTimeoutFromEnvironment();
    return c;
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
    return Place(d_->config);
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
    // Each opening writes as itself: a console leaves its own entries of the change record out.
    impl->writer = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
    const bool pg = config.kind == DatabaseConfig::Kind::Postgres;
    std::shared_ptr<Database> db(new Database(std::move(impl)));
    Impl& d = db->impl();
    // Settings are checked before anything is opened or created.
    if (config.lockTimeout < 1 || config.lockTimeout > kMaxLockTimeout)
        throw runtime::Error(runtime::err::kInvalidCall,
                             "等待锁的时间应为 1 到 " + std::to_string(kMaxLockTimeout) + " 秒，而不是 " +
                                 std::to_string(config.lockTimeout) + "。",
                             "Quenta.Services");
    PgSettings settings;
    SqliteOpening sqlite;
    if (pg) {
        settings = ReadPgSettings(config);
        if (!config.pgSchema.empty() && !IsIdentifier(config.pgSchema))
            BadSetting(config, "模式名无效：" + config.pgSchema);
    } else {
        sqlite = PrepareSqliteFile(config);
        d.readOnly = sqlite.readOnly;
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
        const QString file = QFileInfo(sql::Q(config.sqlitePath)).absoluteFilePath();
        QStringList options{QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(config.lockTimeout * 1000)};
        if (d.readOnly) options << QStringLiteral("QSQLITE_OPEN_READONLY");
        if (sqlite.immutable) {
            options << QStringLiteral("QSQLITE_OPEN_URI");
            q.setDatabaseName(QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded) + QStringLiteral("?immutable=1"));
        } else {
            q.setDatabaseName(file);
        }
        q.setConnectOptions(options.join(QLatin1Char(';')));
    }
    if (!q.open())
        throw runtime::Error(kDatabaseError,
                             SettingOf(config) + "：无法打开数据库 " + db->Describe() + "：" +
                                 sql::S(q.lastError().text()),
                             "Quenta.Services");
    if (pg) {
        // Reads wait on table locks and writes on the write lock: both give up in time.
        sql::Exec(d, QStringLiteral("SET lock_timeout = '%1s'").arg(config.lockTimeout));
        if (!config.pgSchema.empty()) sql::Exec(d, sql::Q("SET search_path TO " + config.pgSchema));
    } else {
        sql::Exec(d, QStringLiteral("PRAGMA foreign_keys = ON"));
    }
    // Only a database that carries its identity is ours; one that is ready opens without
    // waiting for the write lock.
    const Found found = Inspect(d);
    if (d.readOnly) {
        if (!found.identity) NotOurs(config, nullptr);
        CheckNotNewer(found.version);
        if (found.version < LatestSchemaVersion())
            throw runtime::Error(kReadOnlyDatabase, "数据库是只读的，不能升级到当前版本：" + config.sqlitePath,
                                 "Quenta.Services");
        d.version = found.version;
        d.name = *found.identity;
        return db;
    }
    if (found.identity && found.version == LatestSchemaVersion()) {
        d.version = found.version;
        d.name = *found.identity;
    } else {
        SetUpUnderLock(db);
    }
    if (!pg) sql::Exec(d, QStringLiteral("PRAGMA journal_mode = WAL"));
    return db;
}

}  // namespace services
