#pragma once
// One seeded demo database that console processes share, on either back end: an SQLite file in
// the test's folder, or a schema of its own on the PostgreSQL server QUENTA_TEST_PG names
// (dropped at the end). The test reads it back with plain SQL.
#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QTemporaryDir>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

#include "services/database.h"
#include "test_backends.h"

namespace console_backend {

using test_backends::Backend;
using test_backends::BackendName;
using test_backends::PgServer;

// "key=value key=value" as the test server's connection is written (no quoting needed).
inline void Connect(QSqlDatabase& db, const std::string& connection) {
    for (const QString& item : QString::fromStdString(connection).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString key = item.section(QLatin1Char('='), 0, 0), value = item.section(QLatin1Char('='), 1);
        if (key == QLatin1String("host")) db.setHostName(value);
        else if (key == QLatin1String("port")) db.setPort(value.toInt());
        else if (key == QLatin1String("dbname")) db.setDatabaseName(value);
        else if (key == QLatin1String("user")) db.setUserName(value);
        else if (key == QLatin1String("password")) db.setPassword(value);
    }
}

class SharedDatabase {
public:
    // The caller skips the Postgres case first when PgServer() is null.
    SharedDatabase(Backend backend, const QTemporaryDir& dir) : backend_(backend) {
        if (backend == Backend::Postgres) {
            static std::atomic<int> n{0};
            schema_ = "quenta_shared_" + std::to_string(getpid()) + "_" + std::to_string(++n);
            db_ = services::Database::Open(services::DatabaseConfig::Postgres(PgServer(), schema_));
        } else {
            file_ = dir.filePath(QStringLiteral("quenta.sqlite"));
            db_ = services::Database::Open(services::DatabaseConfig::Sqlite(file_.toStdString()));
        }
    }
    ~SharedDatabase() {
        QSqlDatabase::removeDatabase(QStringLiteral("shared-check"));
        try {
            if (db_) db_->DropSchema();
        } catch (const std::exception& e) {
            ADD_FAILURE() << "the shared schema was not dropped: " << e.what();
        }
    }
    SharedDatabase(const SharedDatabase&) = delete;
    SharedDatabase& operator=(const SharedDatabase&) = delete;

    // What tells a console process to use this database.
    QStringList ConsoleArgs() const {
        if (backend_ == Backend::Sqlite) return {QStringLiteral("--db"), file_};
        return {QStringLiteral("--pg"), QString::fromLatin1(PgServer()), QStringLiteral("--schema"),
                QString::fromStdString(schema_)};
    }

    // Each row of the query as its cells joined by "|", sorted.
    QStringList Rows(const QString& sql) const {
        QStringList out;
        QSqlDatabase db = Connection();
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < q.record().count(); ++i) cells << q.value(i).toString();
            out << cells.join(QLatin1Char('|'));
        }
        out.sort();
        return out;
    }

    QStringList Tables() const {
        if (backend_ == Backend::Sqlite) return Rows(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
        return Rows(QStringLiteral("SELECT table_name FROM information_schema.tables WHERE table_schema = '%1'")
                        .arg(QString::fromStdString(schema_)));
    }

private:
    QSqlDatabase Connection() const {
        const QString name = QStringLiteral("shared-check");
        if (QSqlDatabase::contains(name)) return QSqlDatabase::database(name);
        QSqlDatabase db =
            QSqlDatabase::addDatabase(backend_ == Backend::Sqlite ? QStringLiteral("QSQLITE") : QStringLiteral("QPSQL"), name);
        if (backend_ == Backend::Sqlite) db.setDatabaseName(file_);
        else Connect(db, PgServer());
        EXPECT_TRUE(db.open()) << db.lastError().text().toStdString();
        if (backend_ == Backend::Postgres)
            QSqlQuery(db).exec(QStringLiteral("SET search_path TO ") + QString::fromStdString(schema_));
        return db;
    }

    Backend backend_;
    QString file_;
    std::string schema_;
    services::DatabaseRef db_;
};

#define QUENTA_CONSOLE_BACKENDS                                                                       \
    ::testing::Values(console_backend::Backend::Sqlite, console_backend::Backend::Postgres)

}  // namespace console_backend
