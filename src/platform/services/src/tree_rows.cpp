#include "tree_rows.h"

#include <QSqlDriver>

#include <sqlite3.h>

#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

#include "runtime/date.h"

namespace services {

namespace {

int Digits(const char* p, int n) {
    int v = 0;
    for (int i = 0; i < n; ++i) {
        if (p[i] < '0' || p[i] > '9') return -1;
        v = v * 10 + (p[i] - '0');
    }
    return v;
}

// Stored dates are "yyyy-mm-dd hh:mm:ss"; read them without the general parser, as a list
// of a hundred thousand records reads one per record.
runtime::Variant DateValue(std::string_view s) {
    if (s.empty()) return {};
    if (s.size() == 19 && s[4] == '-' && s[7] == '-' && s[10] == ' ') {
        const char* p = s.data();
        const int y = Digits(p, 4), mo = Digits(p + 5, 2), d = Digits(p + 8, 2), h = Digits(p + 11, 2),
                  mi = Digits(p + 14, 2), se = Digits(p + 17, 2);
        if (y >= 0 && mo >= 0 && d >= 0 && h >= 0 && mi >= 0 && se >= 0 && runtime::Date::IsValid(y, mo, d))
            return runtime::Date(y, mo, d, h, mi, se);
    }
    if (auto parsed = runtime::Date::Parse(s)) return *parsed;
    return {};
}

std::string_view TypeName(const std::map<int32_t, std::string>& types, int32_t type) {
    auto it = types.find(type);
    return it == types.end() ? std::string_view() : std::string_view(it->second);
}

}  // namespace

const std::vector<std::string>& TreeFieldNames() {
    static const std::vector<std::string> names = {
        "FPathID", "FParentID", "FName",  "FNumber",   "FType",     "FDate",     "FReadOnly", "FVisible", "FDetail",
        "FRemark", "FIconName", "FTypeName", "FTag",   "FLookView", "FFullPath", "FDeleted",  "FShowType", "FIndex"};
    return names;
}

std::map<int32_t, std::string> TypeNames(Database::Impl& d) {
    std::map<int32_t, std::string> out;
    sql::Query q(d, "SELECT ftypeid, ftypename FROM obj_types");
    q.Exec();
    while (q.Next()) out[q.Int(0)] = q.Text(1);
    return out;
}

namespace {

// One tree record as the list holds it, written straight into the set: a full list holds
// a hundred thousand records, too many to pass through a Variant per value.
template <class Reader>
void WriteListRow(const Reader& r, const std::map<int32_t, std::string>& types, runtime::Recordset::Writer& w) {
    const int32_t type = r.Int(4);
    w.Long(r.Int(0)).Long(r.Int(1)).Text(r.Text(2)).Text(r.Text(3)).Long(type).Value(r.DateAt(5));
    w.Boolean(r.Int(6) != 0).Boolean(r.Int(7) != 0).Boolean(r.Int(8) != 0).Text(r.Text(9)).Text(r.Text(10));
    w.Text(TypeName(types, type));
    w.Text(r.Text(11)).Long(r.Int(12)).Text(r.Text(13)).Boolean(r.Int(14) != 0).Long(r.Int(15)).Long(r.Int(16));
    w.EndRecord();
}

struct QtReader {
    QSqlQuery& q;
    int32_t Int(int i) const { return q.value(i).toInt(); }
    std::string Text(int i) const { return q.value(i).toString().toStdString(); }
    runtime::Variant DateAt(int i) const { return DateValue(Text(i)); }
};

// SQLite's own interface on Qt's connection: the texts arrive as UTF-8 without a round trip
// through QString, which is most of the time of a long list.
struct SqliteReader {
    sqlite3_stmt* st;
    int32_t Int(int i) const { return sqlite3_column_int(st, i); }
    // valid until the statement steps on, which is after the writer has copied it
    std::string_view Text(int i) const {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
        return p ? std::string_view(p, static_cast<size_t>(sqlite3_column_bytes(st, i))) : std::string_view();
    }
    runtime::Variant DateAt(int i) const { return DateValue(Text(i)); }
};

sqlite3* SqliteHandle(Database::Impl& d) {
    if (d.pg()) return nullptr;
    const QVariant h = d.db().driver()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0) return nullptr;
    return *static_cast<sqlite3* const*>(h.data());
}

[[noreturn]] void SqliteFailed(sqlite3* db, const std::string& text) {
    throw runtime::Error(kDatabaseError, std::string("数据库操作失败（") + text + "）：" + sqlite3_errmsg(db),
                         "Quenta.Services");
}

using Statement = std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)>;

Statement Prepare(sqlite3* db, const std::string& text) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, text.c_str(), -1, &st, nullptr) != SQLITE_OK) SqliteFailed(db, text);
    return Statement(st, sqlite3_finalize);
}

// FPathID, then FNumber as the database compares texts (bytes).
bool RowBefore(sqlite3_stmt* a, sqlite3_stmt* b) {
    const int64_t x = sqlite3_column_int64(a, 0), y = sqlite3_column_int64(b, 0);
    if (x != y) return x < y;
    const SqliteReader ra{a}, rb{b};
    return ra.Text(3) < rb.Text(3);
}

// Calls `row` with the statement standing on each row, in (FPathID, FNumber) order. The rows of
// each scope come in that order from the table's own key (scope, FPathID) and are merged here:
// asked for in one statement over several scopes, the database read the rows through another
// index, in path order, and sorted them all.
template <class Row>
void StepRows(sqlite3* db, const std::string& text, std::vector<Statement>& parts, Row&& row) {
    std::vector<sqlite3_stmt*> live;  // parts standing on a row
    const auto step = [&](sqlite3_stmt* st) {
        const int rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) return true;
        if (rc != SQLITE_DONE) SqliteFailed(db, text);
        return false;
    };
    for (auto& st : parts)
        if (step(st.get())) live.push_back(st.get());
    if (live.size() == 1) {
        sqlite3_stmt* st = live.front();
        do row(st);
        while (step(st));
        return;
    }
    while (!live.empty()) {
        // Ties go to the earlier scope; there are at most a few parts.
        size_t first = 0;
        for (size_t i = 1; i < live.size(); ++i)
            if (RowBefore(live[i], live[first])) first = i;
        row(live[first]);
        if (!step(live[first])) live.erase(live.begin() + static_cast<std::ptrdiff_t>(first));
    }
}

// Rows copied out of the statement, for the other side of the read-ahead.
struct RowChunk {
    static constexpr int kColumns = 17;  // as WriteListRow reads them
    static constexpr size_t kRows = 2048;
    struct Value {
        int32_t number;  // a text's start in `texts`
        uint32_t size;   // a text's length
    };
    std::vector<Value> values;
    std::string texts;

    size_t Rows() const { return values.size() / kColumns; }

    // textColumns: bit i set when column i is declared as text.
    void Add(sqlite3_stmt* st, uint32_t textColumns) {
        for (int i = 0; i < kColumns; ++i) {
            if (textColumns & (1u << i)) {
                const std::string_view t = SqliteReader{st}.Text(i);
                values.push_back({static_cast<int32_t>(texts.size()), static_cast<uint32_t>(t.size())});
                texts.append(t);
            } else {
                values.push_back({sqlite3_column_int(st, i), 0});
            }
        }
    }
    void Clear() {
        values.clear();
        texts.clear();
    }
};

struct ChunkReader {
    const RowChunk* chunk;
    size_t base;  // the row's first value
    int32_t Int(int i) const { return chunk->values[base + static_cast<size_t>(i)].number; }
    std::string_view Text(int i) const {
        const RowChunk::Value& v = chunk->values[base + static_cast<size_t>(i)];
        return std::string_view(chunk->texts).substr(static_cast<size_t>(v.number), v.size);
    }
    runtime::Variant DateAt(int i) const { return DateValue(Text(i)); }
};

// A long list is read on two cores: a second thread steps the database (its pages, its
// records) a few thousand rows ahead while this one stores the rows in the set. The connection
// is used by that thread alone until it is joined.
void ReadAhead(sqlite3* db, const std::string& text, std::vector<Statement>& parts,
               const std::map<int32_t, std::string>& types, runtime::Recordset::Writer& w) {
    constexpr size_t kAhead = 4;  // chunks read and not yet stored
    uint32_t textColumns = 0;  // as the table declares them
    for (int i = 0; i < RowChunk::kColumns; ++i) {
        const char* type = sqlite3_column_decltype(parts.front().get(), i);
        if (type && sqlite3_strnicmp(type, "TEXT", 4) == 0) textColumns |= 1u << i;
    }
    std::mutex lock;
    std::condition_variable changed;
    std::deque<RowChunk> ready, spare;
    bool done = false, stop = false;
    std::exception_ptr failure;

    std::thread reader([&] {
        try {
            RowChunk chunk;
            const auto hand = [&] {
                std::unique_lock<std::mutex> held(lock);
                changed.wait(held, [&] { return stop || ready.size() < kAhead; });
                if (stop) return false;
                ready.push_back(std::move(chunk));
                if (!spare.empty()) {
                    chunk = std::move(spare.front());
                    spare.pop_front();
                }
                chunk.Clear();
                changed.notify_all();
                return true;
            };
            struct Stopped {};
            StepRows(db, text, parts, [&](sqlite3_stmt* st) {
                chunk.Add(st, textColumns);
                if (chunk.Rows() == RowChunk::kRows && !hand()) throw Stopped{};
            });
            if (chunk.Rows() > 0) hand();
        } catch (...) {
            std::lock_guard<std::mutex> held(lock);
            failure = std::current_exception();
        }
        std::lock_guard<std::mutex> held(lock);
        done = true;
        changed.notify_all();
    });
    // However this side ends, the reader is stopped and joined before the statements go.
    struct Join {
        std::thread& reader;
        std::mutex& lock;
        std::condition_variable& changed;
        bool& stop;
        ~Join() {
            {
                std::lock_guard<std::mutex> held(lock);
                stop = true;
            }
            changed.notify_all();
            reader.join();
        }
    } join{reader, lock, changed, stop};

    RowChunk chunk;
    for (;;) {
        {
            std::unique_lock<std::mutex> held(lock);
            if (!chunk.values.empty() && spare.size() < 2) spare.push_back(std::move(chunk));
            changed.wait(held, [&] { return !ready.empty() || done; });
            if (ready.empty()) break;
            chunk = std::move(ready.front());
            ready.pop_front();
            changed.notify_all();
        }
        for (size_t r = 0; r < chunk.Rows(); ++r) WriteListRow(ChunkReader{&chunk, r * RowChunk::kColumns}, types, w);
    }
    std::lock_guard<std::mutex> held(lock);
    if (failure) std::rethrow_exception(failure);
}

void ReadWithSqlite(sqlite3* db, const std::string& text, const TreeSelection& sel,
                    const std::map<int32_t, std::string>& types, runtime::Recordset& rs) {
    // One read transaction for all parts, so that they show the same moment; ended after the
    // statements are finalized.
    const bool ownTransaction = sel.scopes.size() > 1 && sqlite3_get_autocommit(db) != 0;
    if (ownTransaction && sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) SqliteFailed(db, "BEGIN");
    struct EndRead {
        sqlite3* db;
        bool active;
        ~EndRead() {
            if (active) sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        }
    } endRead{db, ownTransaction};

    std::vector<Statement> parts;
    if (sel.scopes.size() > 1) {
        for (int32_t scope : sel.scopes) {
            parts.push_back(Prepare(db, text));
            sqlite3_bind_int(parts.back().get(), 1, scope);
        }
    } else {
        parts.push_back(Prepare(db, text));
        if (!sel.scopes.empty()) sqlite3_bind_int(parts.back().get(), 1, sel.scopes.front());
    }
    for (auto& st : parts) {
        if (sel.keyFrom.empty()) continue;
        const int n = sel.scopes.empty() ? 0 : 1;
        sqlite3_bind_text(st.get(), n + 1, sel.keyFrom.data(), static_cast<int>(sel.keyFrom.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st.get(), n + 2, sel.keyTo.data(), static_cast<int>(sel.keyTo.size()), SQLITE_TRANSIENT);
    }
    auto w = rs.Append();
    // A branch (a path range) is short: read it here.
    if (!sel.keyFrom.empty()) {
        StepRows(db, text, parts, [&](sqlite3_stmt* st) { WriteListRow(SqliteReader{st}, types, w); });
        return;
    }
    ReadAhead(db, text, parts, types, w);
}

void ReadWithQt(Database::Impl& d, const std::string& text, const TreeSelection& sel,
                const std::map<int32_t, std::string>& types, runtime::Recordset& rs) {
    QSqlQuery q(d.db());
    q.setForwardOnly(true);
    if (!q.prepare(QString::fromUtf8(text.c_str()))) sql::Fail(q.lastError(), text);
    for (int32_t s : sel.scopes) q.addBindValue(s);
    if (!sel.keyFrom.empty()) {
        q.addBindValue(sql::Q(sel.keyFrom));
        q.addBindValue(sql::Q(sel.keyTo));
    }
    if (!q.exec()) sql::Fail(q.lastError(), text);
    const QtReader r{q};
    auto w = rs.Append();
    while (q.next()) WriteListRow(r, types, w);
}

}  // namespace

runtime::RecordsetRef LoadTreeList(Database::Impl& d, const TreeSelection& sel, const std::string& filter) {
    const auto types = TypeNames(d);
    std::string text = std::string("SELECT ") + kTreeColumns + " FROM tree_nodes WHERE 1 = 1";
    sqlite3* sqlite = SqliteHandle(d);
    if (sqlite && !sel.scopes.empty()) {
        text += " AND fscope = ?";  // a statement per scope
    } else if (!sel.scopes.empty()) {
        text += " AND fscope IN (";
        for (size_t i = 0; i < sel.scopes.size(); ++i) text += i ? ", ?" : "?";
        text += ")";
    }
    if (!sel.keyFrom.empty()) text += " AND fpathkey >= ? AND fpathkey < ?";
    // sorted by the database: cheaper than holding the rows to sort them here
    text += " ORDER BY fpathid, fnumber";

    auto all = runtime::Recordset::Create(TreeFieldNames());
    if (sqlite) ReadWithSqlite(sqlite, text, sel, types, *all);
    else ReadWithQt(d, text, sel, types, *all);
    if (all->RecordCount() > 0) all->MoveFirst();
    if (filter.empty()) return all;

    all->SetFilter(filter);  // the engine parses it; a bad filter raises here
    return all->Copy();
}

runtime::ParamDictionaryRef DetailOf(const TreeRow& r, const std::map<int32_t, std::string>& types) {
    auto d = runtime::ParamDictionary::Create();
    d->Item("FPathID", r.pathId);
    d->Item("FParentID", r.parentId);
    d->Item("FName", r.name);
    d->Item("FNumber", r.number);
    d->Item("FType", r.type);
    d->Item("FDate", DateValue(r.date));
    d->Item("FReadOnly", r.readOnly);
    d->Item("FVisible", r.visible);
    d->Item("FDetail", r.detail);
    d->Item("FRemark", r.remark);
    d->Item("FIconName", r.icon);
    d->Item("FTypeName", TypeName(types, r.type));
    d->Item("FTag", r.tag);
    d->Item("FLookView", r.lookView);
    d->Item("FFullPath", r.fullPath);
    d->Item("FDeleted", r.deleted);
    d->Item("FShowType", r.showType);
    d->Item("FIndex", r.index);
    return d;
}

}  // namespace services
