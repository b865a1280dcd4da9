#include "tree_rows.h"

#include <QSqlDriver>

#include <sqlite3.h>

#include <algorithm>
#include <memory>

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

std::string TypeName(const std::map<int32_t, std::string>& types, int32_t type) {
    auto it = types.find(type);
    return it == types.end() ? std::string() : it->second;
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

// One tree record as the list holds it.
template <class Reader>
std::vector<runtime::Variant> ReadListRow(const Reader& r, const std::map<int32_t, std::string>& types) {
    const int32_t type = r.Int(4);
    return {r.Int(0), r.Int(1), r.Text(2), r.Text(3), type, r.DateAt(5), r.Int(6) != 0, r.Int(7) != 0,
            r.Int(8) != 0, r.Text(9), r.Text(10), TypeName(types, type), r.Text(11), r.Int(12), r.Text(13),
            r.Int(14) != 0, r.Int(15), r.Int(16)};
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
    std::string Text(int i) const {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
        return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(st, i))) : std::string();
    }
    runtime::Variant DateAt(int i) const {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
        return p ? DateValue(std::string_view(p, static_cast<size_t>(sqlite3_column_bytes(st, i)))) : runtime::Variant();
    }
};

sqlite3* SqliteHandle(Database::Impl& d) {
    if (d.pg()) return nullptr;
    const QVariant h = d.db().driver()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0) return nullptr;
    return *static_cast<sqlite3* const*>(h.data());
}

using Rows = std::vector<std::vector<runtime::Variant>>;

void ReadWithSqlite(sqlite3* db, const std::string& text, const TreeSelection& sel,
                    const std::map<int32_t, std::string>& types, runtime::Recordset& rs) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, text.c_str(), -1, &st, nullptr) != SQLITE_OK)
        throw runtime::Error(kDatabaseError, std::string("数据库操作失败（") + text + "）：" + sqlite3_errmsg(db),
                             "Quenta.Services");
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> guard(st, sqlite3_finalize);
    int n = 0;
    for (int32_t s : sel.scopes) sqlite3_bind_int(st, ++n, s);
    if (!sel.keyFrom.empty()) {
        sqlite3_bind_text(st, ++n, sel.keyFrom.data(), static_cast<int>(sel.keyFrom.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, ++n, sel.keyTo.data(), static_cast<int>(sel.keyTo.size()), SQLITE_TRANSIENT);
    }
    int rc;
    const SqliteReader r{st};
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) rs.AddNew(TreeFieldNames(), ReadListRow(r, types));
    if (rc != SQLITE_DONE)
        throw runtime::Error(kDatabaseError, std::string("数据库操作失败（") + text + "）：" + sqlite3_errmsg(db),
                             "Quenta.Services");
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
    while (q.next()) rs.AddNew(TreeFieldNames(), ReadListRow(r, types));
}

runtime::RecordsetRef Build(Rows rows) {
    auto rs = runtime::Recordset::Create(TreeFieldNames());
    for (auto& row : rows) {
        rs->AddNew(TreeFieldNames(), row);
        std::vector<runtime::Variant>().swap(row);
    }
    if (!rows.empty()) rs->MoveFirst();
    return rs;
}

}  // namespace

runtime::RecordsetRef LoadTreeList(Database::Impl& d, const TreeSelection& sel, const std::string& filter) {
    const auto types = TypeNames(d);
    std::string text = std::string("SELECT ") + kTreeColumns + " FROM tree_nodes WHERE 1 = 1";
    if (!sel.scopes.empty()) {
        text += " AND fscope IN (";
        for (size_t i = 0; i < sel.scopes.size(); ++i) text += i ? ", ?" : "?";
        text += ")";
    }
    if (!sel.keyFrom.empty()) text += " AND fpathkey >= ? AND fpathkey < ?";
    // sorted by the database: cheaper than holding the rows to sort them here
    text += " ORDER BY fpathid, fnumber";

    // appended record by record, which measured several times faster than handing all rows
    // over at once for lists of 100k records
    auto all = runtime::Recordset::Create(TreeFieldNames());
    if (sqlite3* h = SqliteHandle(d)) ReadWithSqlite(h, text, sel, types, *all);
    else ReadWithQt(d, text, sel, types, *all);
    if (all->RecordCount() > 0) all->MoveFirst();
    if (filter.empty()) return all;

    all->SetFilter(filter);  // the engine parses it; a bad filter raises here
    Rows kept;
    const int fields = all->FieldCount();
    for (; !all->Eof(); all->MoveNext()) {
        std::vector<runtime::Variant> row;
        row.reserve(fields);
        for (int i = 0; i < fields; ++i) row.push_back(all->Field(i));
        kept.push_back(std::move(row));
    }
    return Build(std::move(kept));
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
