#include <QCoreApplication>
#include <QObject>
#include <QSqlDriver>

#include "change_record.h"
#include "services/changes.h"

namespace services {

namespace c = quenta::contracts;

// Shared by the reader and the notification lambda, which holds a raw pointer to it.
struct ChangeReader::Impl {
    DatabaseRef db;
    // The highest fseq read so far, this connection's own rows included.
    int64_t lastSeen = 0;
    int64_t dataVersion = -1;  // SQLite: the connection's data_version at the last look
    bool announced = false;    // PostgreSQL: a notification came since the last Read
    QString listenConnection;
    std::unique_ptr<QObject> context;  // ends the notification's connection with the reader
    std::function<void()> news;

    // The services' connection; every query here runs on it, and only the subscription uses the
    // listen connection.
    Database::Impl& d() { return db->impl(); }

    int64_t DataVersion() {
        sql::Query q(d(), "PRAGMA data_version");
        q.Exec();
        return q.Next() ? q.raw().value(0).toLongLong() : -1;
    }
};

ChangeReader::ChangeReader(DatabaseRef db) : d_(std::make_unique<Impl>()) {
    d_->db = std::move(db);
    auto& d = d_->d();
    {
        sql::Query q(d, "SELECT MAX(fseq) FROM object_changes");
        q.Exec();
        // Starts at the newest row, so changes made before the reader existed are never returned;
        // an empty table leaves 0.
        if (q.Next() && !q.IsNull(0)) d_->lastSeen = q.raw().value(0).toLongLong();
    }
    if (!d.pg()) {
        d_->dataVersion = d_->DataVersion();
        return;
    }
    // Notices come through the event loop of the application's thread; without one, a reader
    // can only be asked.
    if (!QCoreApplication::instance()) return;
    // Its own connection: on the one the services use, a notice read in the middle of a
    // query's reply would wait there until the next one.
    d_->listenConnection = d.connection + QStringLiteral("-listen");
    // A clone of the services' connection settings under the name connection + "-listen".
    QSqlDatabase listen = QSqlDatabase::cloneDatabase(d.connection, d_->listenConnection);
    if (!listen.open()) {
        const QSqlError e = listen.lastError();
        // The handle is dropped before removeDatabase so the connection is no longer in use when
        // it is removed.
        listen = QSqlDatabase();
        QSqlDatabase::removeDatabase(d_->listenConnection);
        sql::Fail(e, "listen");
    }
    const QString channel = sql::Q(ChangeChannel(d));
    d_->context = std::make_unique<QObject>();
    const QString mine = sql::Q(d.writer);
    // The lambda keeps a raw Impl pointer; the destructor resets context first, which ends the Qt
    // connection before Impl is freed.
    Impl* self = d_.get();
    QObject::connect(listen.driver(), &QSqlDriver::notification, d_->context.get(),
                     [self, channel, mine](const QString& name, QSqlDriver::NotificationSource, const QVariant& payload) {
                         // Its own writes it has shown already.
                         if (name != channel || payload.toString() == mine) return;
                         // Stays set until the next Read; on PostgreSQL, MayHaveNews returns it.
                         self->announced = true;
                         if (self->news) self->news();
                     });
    if (!listen.driver()->subscribeToNotification(channel)) sql::Fail(listen.driver()->lastError(), "listen");
}

ChangeReader::~ChangeReader() {
    // Only a PostgreSQL reader that set up its listen connection has anything to release.
    if (d_->listenConnection.isEmpty()) return;
    d_->context.reset();
    {
        // The handle is fetched without opening it and scoped, so it is released before
        // removeDatabase.
        QSqlDatabase listen = QSqlDatabase::database(d_->listenConnection, false);
        if (listen.isValid()) listen.close();
    }
    QSqlDatabase::removeDatabase(d_->listenConnection);
}

bool ChangeReader::MayHaveNews() {
    if (d_->d().pg()) return d_->announced;
    // Moves when another connection commits, never for this one's own writes.
    return d_->DataVersion() != d_->dataVersion;
}

ChangeRound ChangeReader::Read() {
    auto& d = d_->d();
    // Taken before the rows are read, so a commit during the read moves the version again and
    // shows as news next time.
    if (!d.pg()) d_->dataVersion = d_->DataVersion();
    d_->announced = false;
    ChangeRound round;
    {
        sql::Query q(d, "SELECT fvalue FROM meta WHERE fkey = 'changes_pruned'");
        q.Exec();
        const int64_t pruned = q.Next() ? q.raw().value(0).toLongLong() : 0;
        // Rows up to pruned were deleted. If some of them were never seen, the round says so and
        // reading resumes after them.
        if (pruned > d_->lastSeen) {
            round.missedSome = true;
            d_->lastSeen = pruned;
        }
    }
    sql::Query q(d, "SELECT fseq, fkind, ftable, fobjectid, fpath, ffolderpath, foldfolderpath, fwriter"
                    " FROM object_changes WHERE fseq > ? ORDER BY fseq");
    q.Bind(QVariant(static_cast<qlonglong>(d_->lastSeen))).Exec();
    while (q.Next()) {
        const int64_t seq = q.raw().value(0).toLongLong();
        // Moves past own rows too, so they are never read again.
        d_->lastSeen = std::max(d_->lastSeen, seq);
        if (q.Text(7) == d.writer) continue;
        c::ObjectChange change;
        change.seq = seq;
        const int kind = q.Int(1);
        // Kinds outside 0..3 are reported as Changed.
        change.kind = kind >= 0 && kind <= 3 ? static_cast<c::ChangeKind>(kind) : c::ChangeKind::Changed;
        change.table = q.Text(2);
        change.objectId = q.Int(3);
        change.path = q.Text(4);
        change.folderPath = q.Text(5);
        change.oldFolderPath = q.Text(6);
        change.writer = q.Text(7);
        round.changes.push_back(std::move(change));
    }
    return round;
}

int64_t ChangeReader::LastSeen() const { return d_->lastSeen; }

int64_t ChangeReader::NewestByOthers() {
    auto& d = d_->d();
    sql::Query q(d, "SELECT MAX(fseq) FROM object_changes WHERE fwriter <> ?");
    q.Bind(d.writer).Exec();
    // Gives 0 when no other writer has a row.
    return q.Next() && !q.IsNull(0) ? q.raw().value(0).toLongLong() : 0;
}

void ChangeReader::OnNews(std::function<void()> news) { d_->news = std::move(news); }

// True only when the listen connection was made; otherwise callers must ask MayHaveNews.
bool ChangeReader::Announced() const { return !d_->listenConnection.isEmpty(); }

std::string WriterOf(const Database& db) { return const_cast<Database&>(db).impl().writer; }

void SetChangesKept(Database& db, int64_t kept) { db.impl().changesKept = kept; }

}  // namespace services
