/*
 * Writes the object_changes rows that each write transaction leaves, and removes duplicates within
 * a transaction through recordedThisWrite. A tree record's change is mapped to the table and id of
 * the object the record stands for. At commit, ChangesBeforeCommit prunes old rows in batches and
 * stores the highest pruned sequence in meta. On PostgreSQL it also sends pg_notify with the
 * writer id, on a channel named after the schema.
 */
#include "change_record.h"

#include <QDateTime>

#include <cstdio>

#include "services/changes.h"
#include "runtime/text.h"
#include "tree_store.h"

namespace services {

namespace {

constexpr const char* kPrunedKey = "changes_pruned";
// PostgreSQL takes channel names up to 63 bytes.
constexpr size_t kMaxChannel = 63;

int32_t IdFromText(const std::string& text) {
    return runtime::text::ToInt32(runtime::text::LeadingNumber(text));
}

// "FClassID:1|FCompanyID:7|0301" -> 7
int32_t CompanyOfTag(const std::string& tag) {
    const std::string key = "FCompanyID:";
    const size_t at = tag.find(key);
    // Gives 0 when the tag has no company key.
    return at == std::string::npos ? 0 : IdFromText(tag.substr(at + key.size()));
}

std::string KeyOf(ChangeKind kind, const RecordedChange& c) {
    // The key is kind|table|id|path, so the same object under another path counts as a separate
    // entry.
    return std::to_string(static_cast<int>(kind)) + "|" + c.table + "|" + std::to_string(c.objectId) + "|" + c.path;
}

int64_t ReadPruned(Database::Impl& d) {
    sql::Query q(d, "SELECT fvalue FROM meta WHERE fkey = ?");
    q.Bind(kPrunedKey).Exec();
    return q.Next() ? q.raw().value(0).toLongLong() : 0;
}

void Prune(Database::Impl& d) {
    // A changesKept of 0 or below falls back to kChangesKept.
    const int64_t kept = d.changesKept > 0 ? d.changesKept : kChangesKept;
    int64_t newest = 0;
    {
        sql::Query q(d, "SELECT MAX(fseq) FROM object_changes");
        q.Exec();
        if (q.Next() && !q.IsNull(0)) newest = q.raw().value(0).toLongLong();
    }
    const int64_t pruned = ReadPruned(d);
    // In batches: a tenth of what is kept at a time, so most writes delete nothing.
    if (newest - pruned <= kept + kept / 10) return;
    const int64_t upTo = newest - kept;
    sql::Query del(d, "DELETE FROM object_changes WHERE fseq <= ?");
    del.Bind(QVariant(static_cast<qlonglong>(upTo))).Exec();
    sql::Query mark(d, "INSERT INTO meta (fkey, fvalue) VALUES (?, ?)"
                       " ON CONFLICT (fkey) DO UPDATE SET fvalue = excluded.fvalue");
    // ChangeReader::Read compares this mark with its lastSeen to find rows it missed.
    mark.Bind(kPrunedKey).Bind(std::to_string(upTo)).Exec();
}

}  // namespace

std::string FolderOfPath(const std::string& path) {
    const size_t cut = path.rfind('\\');
    // "A\\B\\C" gives "A\\B"; a path without a backslash gives "".
    return cut == std::string::npos ? std::string() : path.substr(0, cut);
}

void RecordChange(Database::Impl& d, const RecordedChange& c) {
    if (!d.recordChanges) return;
    // Already recorded under this kind and key in this transaction.
    if (d.recordedThisWrite.count(KeyOf(c.kind, c))) return;
    // A Created row already covers later changes to the same object within the transaction.
    if (c.kind == ChangeKind::Changed && d.recordedThisWrite.count(KeyOf(ChangeKind::Created, c))) return;
    d.recordedThisWrite.insert(KeyOf(c.kind, c));
    sql::Query q(d, "INSERT INTO object_changes (ftable, fobjectid, fpath, ffolderpath, foldfolderpath, fkind, fwriter,"
                    " ftime) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    q.Bind(c.table).Bind(c.objectId).Bind(c.path).Bind(c.folderPath).Bind(c.oldFolderPath);
    // To the millisecond, in UTC: how long others take to show it is measured from here.
    q.Bind(static_cast<int32_t>(c.kind)).Bind(d.writer);
    q.Bind(QVariant(QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs))).Exec();
}

void RecordTreeChange(Database::Impl& d, ChangeKind kind, int32_t pathId, int32_t type, const std::string& tag,
                      const std::string& path, const std::string& oldFolderPath) {
    RecordedChange c;
    c.kind = kind;
    c.table = "tree";
    c.objectId = pathId;
    // The catalogue's objects are kept in tables of their own; their records carry the id.
    const char* table = nullptr;
    int32_t id = 0;
    // Type codes select a catalogue table. The id comes from the tag: its leading number, or for
    // companies the number after FCompanyID:.
    switch (type) {
    case 10001: table = "scheme_types"; id = IdFromText(tag); break;
    case 10002: table = "schemes"; id = IdFromText(tag); break;
    case 10003:
    case 10004: table = "companies"; id = CompanyOfTag(tag); break;
    case 115: table = "rate_systems"; id = IdFromText(tag); break;
    case 170: table = "currency_schemes"; id = IdFromText(tag); break;
    default: break;
    }
    // An unmapped type, or a tag without a positive id, keeps table "tree" and the FPathID.
    if (table && id > 0) {
        c.table = table;
        c.objectId = id;
    }
    c.path = path;
    c.folderPath = FolderOfPath(path);
    c.oldFolderPath = oldFolderPath;
    RecordChange(d, c);
}

void RecordTreeChangeOf(Database::Impl& d, ChangeKind kind, int32_t pathId) {
    if (!d.recordChanges) return;
    // No oldFolderPath is passed from here.
    if (auto row = FindAnyScope(d, pathId)) RecordTreeChange(d, kind, row->pathId, row->type, row->tag, row->fullPath);
}

void ChangesBegin(Database::Impl& d) {
    d.recordedThisWrite.clear();
}

void ChangesBeforeCommit(Database::Impl& d) {
    // When nothing was recorded, there is no pruning and no notification.
    if (d.recordedThisWrite.empty()) return;
    // Cleared before Prune, which adds no change rows of its own.
    d.recordedThisWrite.clear();
    Prune(d);
    if (d.pg()) {
        // Delivered at commit, and only then: a rolled-back write wakes no one.
        sql::Query q(d, "SELECT pg_notify(?, ?)");
        // The payload is the writer id; a listening reader drops notices whose payload equals its
        // own writer.
        q.Bind(ChangeChannel(d)).Bind(d.writer).Exec();
    }
}

std::string ChangeChannel(Database::Impl& d) {
    // Cached after the first PostgreSQL lookup; on SQLite the member is returned as it is.
    if (!d.channel.empty() || !d.pg()) return d.channel;
    std::string schema = d.config.pgSchema;
    if (schema.empty()) {
        sql::Query q(d, "SELECT current_schema()");
        q.Exec();
        // With no configured schema, the connection's current schema names the channel.
        if (q.Next()) schema = q.Text(0);
    }
    std::string channel = "quenta_changes_" + runtime::text::ToLowerAscii(schema);
    if (channel.size() > kMaxChannel) {
        // A long schema name is told apart by a hash of it (FNV-1a, the same in every console).
        uint64_t h = 1469598103934665603ull;
        for (unsigned char ch : schema) h = (h ^ ch) * 1099511628211ull;
        char hex[17];
        std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
        // 46 characters of the name, "_" and 16 hex digits make exactly 63. The hash runs over the
        // schema as given, not the lowered one.
        channel = channel.substr(0, kMaxChannel - 17) + "_" + hex;
    }
    d.channel = channel;
    return channel;
}

}  // namespace services
