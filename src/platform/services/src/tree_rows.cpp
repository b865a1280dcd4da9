#include "tree_rows.h"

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
runtime::Variant DateValue(const std::string& s) {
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

runtime::RecordsetRef LoadTreeList(Database::Impl& d, const TreeSelection& sel, const std::string& filter) {
    const auto types = TypeNames(d);
    std::string text = std::string("SELECT ") + kTreeColumns + " FROM tree_nodes WHERE 1 = 1";
    if (!sel.scopes.empty()) {
        text += " AND fscope IN (";
        for (size_t i = 0; i < sel.scopes.size(); ++i) text += i ? ", ?" : "?";
        text += ")";
    }
    if (!sel.keyFrom.empty()) text += " AND fpathkey >= ? AND fpathkey < ?";
    text += " ORDER BY fpathid, fnumber";

    QSqlQuery q(d.db());
    q.setForwardOnly(true);
    if (!q.prepare(QString::fromUtf8(text.c_str()))) sql::Fail(q.lastError(), text);
    for (int32_t s : sel.scopes) q.addBindValue(s);
    if (!sel.keyFrom.empty()) {
        q.addBindValue(sql::Q(sel.keyFrom));
        q.addBindValue(sql::Q(sel.keyTo));
    }
    if (!q.exec()) sql::Fail(q.lastError(), text);

    std::vector<std::vector<runtime::Variant>> rows;
    auto str = [&q](int i) { return q.value(i).toString().toStdString(); };
    auto num = [&q](int i) { return static_cast<int32_t>(q.value(i).toInt()); };
    auto flag = [&q](int i) { return q.value(i).toInt() != 0; };
    while (q.next()) {
        const int32_t type = num(4);
        rows.push_back({num(0), num(1), str(2), str(3), type, DateValue(str(5)), flag(6), flag(7), flag(8), str(9),
                        str(10), TypeName(types, type), str(11), num(12), str(13), flag(14), num(15), num(16)});
    }
    auto all = runtime::Recordset::FromRows(TreeFieldNames(), std::move(rows));
    if (filter.empty()) return all;

    all->SetFilter(filter);  // the engine parses it; a bad filter raises here
    std::vector<std::vector<runtime::Variant>> kept;
    const int fields = all->FieldCount();
    for (; !all->Eof(); all->MoveNext()) {
        std::vector<runtime::Variant> row;
        row.reserve(fields);
        for (int i = 0; i < fields; ++i) row.push_back(all->Field(i));
        kept.push_back(std::move(row));
    }
    return runtime::Recordset::FromRows(TreeFieldNames(), std::move(kept));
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
