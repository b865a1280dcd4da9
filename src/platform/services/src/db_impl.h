#pragma once
// Private side of Database: the Qt SQL connection, prepared queries with bound values,
// nested transactions and error conversion. Only the services' sources include it.
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "runtime/error.h"
#include "services/database.h"

namespace services {

// Failures of the database itself (connection, statement).
constexpr int32_t kDatabaseError = static_cast<int32_t>(0x80004005u);
// A write to a database opened read-only (the platform's "permission denied").
constexpr int32_t kReadOnlyDatabase = 70;
// A lock held elsewhere was not released within the lock time-out ("query timeout expired").
constexpr int32_t kDatabaseBusy = static_cast<int32_t>(0x80040E31u);

// A text of the services for the user, in the console's language: written in Simplified
// Chinese, translated under the context "Services" of the console's translations.
QString ServiceText(const char* source);

struct Database::Impl {
    QString connection;
    DatabaseConfig config;
    std::string name;
    int version = 0;
    int txDepth = 0;
    bool readOnly = false;
    bool readOnlyNoticed = false;
    bool seededNow = false;  // this opening wrote the demo data into a new database
    std::function<void(const std::string&)> readOnlyNotice;
    // Runs once, just before the next write takes the write lock: what another console does in
    // that moment. Tests only; a write must hold whatever it checked through this gap.
    std::function<void()> beforeWriteLock;

    // The change record: who this opening writes as, whether writes are recorded (not while
    // the demo data is seeded), how many entries stay, and what the open write recorded.
    std::string writer;
    bool recordChanges = true;
    int64_t changesKept = 0;
    std::set<std::string> recordedThisWrite;
    int64_t lastSeqThisWrite = 0;
    std::string channel;  // PostgreSQL: where writes are announced

    QSqlDatabase db() const { return QSqlDatabase::database(connection, false); }
    bool pg() const { return config.kind == DatabaseConfig::Kind::Postgres; }
};

// A PostgreSQL connection string read and checked: bad values raise an error naming the
// setting; options carry a connect_timeout (kDefaultConnectTimeout unless the string sets one).
struct PgSettings {
    std::string host, dbname, user, password;
    int port = 0;  // 0: libpq's default
    // "key=value;key=value" for Qt's driver, which turns every ";" into a blank and hands the
    // rest to libpq as it is: values are quoted libpq's way where they need it, and a value
    // holding ";" is refused.
    std::string options;
};
PgSettings ReadPgSettings(const DatabaseConfig& config);

namespace sql {

inline QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
inline std::string S(const QString& s) { return s.toStdString(); }

// Raises the failure of a statement. The user reads what happened (busy, read-only, the
// server's own first line); the statement itself goes to the "quenta.sql" log category.
[[noreturn]] void Fail(const QSqlError& e, std::string_view what);

// A prepared statement with positional "?" values.
class Query {
public:
    Query(Database::Impl& d, const char* text);
    Query& Bind(const QVariant& v) { q_.addBindValue(v); return *this; }
    Query& Bind(int32_t v) { return Bind(QVariant(v)); }
    Query& Bind(double v) { return Bind(QVariant(v)); }
    Query& Bind(bool v) { return Bind(QVariant(v ? 1 : 0)); }
    Query& Bind(const std::string& v) { return Bind(QVariant(Q(v))); }
    Query& Bind(const char* v) { return Bind(QVariant(QString::fromUtf8(v))); }
    // Replaces the value at a position, for a statement run many times.
    Query& At(int pos, const QVariant& v) { q_.bindValue(pos, v); return *this; }
    Query& BindNull() { return Bind(QVariant(QMetaType::fromType<QString>())); }
    void Exec();
    // Exec, but false when a unique index whose name starts with `index` refused the row, so
    // that the caller can say which name is taken rather than show the database's words. Any
    // other failure raises.
    bool ExecUnlessTaken(std::string_view index);
    bool Next() { return q_.next(); }
    int32_t Int(int i) const { return q_.value(i).toInt(); }
    double Double(int i) const { return q_.value(i).toDouble(); }
    bool Bool(int i) const { return q_.value(i).toInt() != 0; }
    bool IsNull(int i) const { return q_.isNull(i); }
    std::string Text(int i) const { return S(q_.value(i).toString()); }
    QSqlQuery& raw() { return q_; }

private:
    QSqlQuery q_;
    std::string text_;
};

// Runs one statement without values.
void Exec(Database::Impl& d, const QString& text);

// A transaction that nests: only the outermost one talks to the database; leaving any of them
// by an exception rolls the whole one back. Every write goes through one, so on a read-only
// database it is where a write is refused.
class Transaction {
public:
    explicit Transaction(Database::Impl& d);
    ~Transaction();
    void Commit();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

private:
    Database::Impl& d_;
    bool outer_;
    bool done_ = false;
};

// Takes `count` ids of a table column that no write ever had, at least `minimum`, and returns
// the first. An id is never handed out twice, not even once its row is gone: another console
// may still list the old object and would act on the new one. The mark lives in `id_marks`
// and moves with the write transaction, so a rolled-back write gives its ids back.
int32_t NextId(Database::Impl& d, const char* table, const char* column, int32_t minimum, int32_t count = 1);
// Gives back the ids [from, end) NextId took last and nobody used, inside the same transaction,
// so that a batch leaves no gap behind it.
void GiveBackIds(Database::Impl& d, const char* table, const char* column, int32_t from, int32_t end);

}  // namespace sql
}  // namespace services
