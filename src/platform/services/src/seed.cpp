/*
 * Gives a database its identity and, when it is new, fills it from a JSON demo resource.
 * EnsureIdentityAndSeed reads the stored name inside a write transaction. When no name is stored,
 * it writes the configured name, runs SeedDemo if the configuration asks, and commits only after
 * seeding returns. SeedDemo inserts users, rights, cycles and object types with plain SQL. It then
 * creates tree nodes, scheme types, schemes, companies, rate systems and scheme objects through
 * Catalog. The order matters because later sections refer to ids and names made by earlier ones.
 */
#include "seed.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <map>

#include "db_impl.h"
#include "runtime/text.h"
#include "services/catalog.h"

namespace services {

namespace {

constexpr int32_t kSubsystem = 64500;
// Every seeded node gets this fixed date through NodeOf.
const runtime::Date kSeedDate(2024, 1, 1, 9, 0, 0);

// A missing key yields an empty string, or the given default for Int and Flag.
std::string Str(const QJsonObject& o, const char* key) { return o.value(QLatin1String(key)).toString().toStdString(); }
int32_t Int(const QJsonObject& o, const char* key, int32_t def = 0) { return o.value(QLatin1String(key)).toInt(def); }
bool Flag(const QJsonObject& o, const char* key, bool def = false) { return o.value(QLatin1String(key)).toBool(def); }

// Unlike the other readers, a date gets no default: any text Date::Parse rejects raises
// kTypeMismatch naming that text.
runtime::Date DateOf(const std::string& text) {
    auto d = runtime::Date::Parse(text);
    if (!d) throw runtime::Error(runtime::err::kTypeMismatch, "演示数据中的日期无效：" + text, "Quenta.Services");
    return *d;
}

// Defaults apply for absent keys: scope kScopeAll, look 1, visible true, showType 1, and 0 for id
// and parent.
ObjectSpec NodeOf(const QJsonObject& o) {
    ObjectSpec s;
    s.pathId = Int(o, "id");
    s.parentId = Int(o, "parent");
    s.scope = Int(o, "scope", kScopeAll);
    s.name = Str(o, "name");
    s.number = Str(o, "number");
    s.type = Int(o, "type");
    s.icon = Str(o, "icon");
    s.lookView = Int(o, "look", 1);
    s.detail = Flag(o, "detail");
    s.readOnly = Flag(o, "readOnly");
    s.visible = Flag(o, "visible", true);
    s.remark = Str(o, "remark");
    s.tag = Str(o, "tag");
    s.showType = Int(o, "showType", 1);
    s.date = kSeedDate;
    return s;
}

void SeedDemo(const std::shared_ptr<Database>& db) {
    QFile file(QStringLiteral(":/quenta/quenta-demo.json"));
    if (!file.open(QIODevice::ReadOnly))
        throw runtime::Error(kDatabaseError, "找不到演示数据资源。", "Quenta.Services");
    QJsonParseError perr;
    const QJsonObject root = QJsonDocument::fromJson(file.readAll(), &perr).object();
    // A document that parses but is not an object yields an empty root, so every section below is
    // skipped.
    if (perr.error != QJsonParseError::NoError)
        throw runtime::Error(kDatabaseError, "演示数据格式错误：" + sql::S(perr.errorString()), "Quenta.Services");

    auto& d = db->impl();
    Catalog catalog(db);
    // Maps each lower-cased login to its id, so later sections may name users in any case; a user
    // missing here makes users.at throw std::out_of_range.
    std::map<std::string, int32_t, std::less<>> users;
    for (const auto& v : root.value(QLatin1String("users")).toArray()) {
        const QJsonObject u = v.toObject();
        sql::Query q(d, "INSERT INTO users (fuserid, flogin, fname, fisadmin) VALUES (?, ?, ?, ?)");
        q.Bind(Int(u, "id")).Bind(Str(u, "login")).Bind(Str(u, "name")).Bind(Flag(u, "admin")).Exec();
        users[runtime::text::ToLowerAscii(Str(u, "login"))] = Int(u, "id");
    }
    // Keyed by (user, right id); kinds given for the same pair are OR-ed together, e.g. 1 then 4
    // store 5, so user_rights gets one row per pair.
    std::map<std::pair<int32_t, int32_t>, int32_t> rights;
    for (const auto& v : root.value(QLatin1String("rights")).toArray()) {
        const QJsonObject r = v.toObject();
        const int32_t user = users.at(runtime::text::ToLowerAscii(Str(r, "user")));
        for (const auto& n : r.value(QLatin1String("rights")).toArray()) rights[{user, n.toInt()}] |= Int(r, "kinds");
    }
    for (const auto& [key, kinds] : rights) {
        sql::Query q(d, "INSERT INTO user_rights (fuserid, fsubsystem, frightid, fkinds) VALUES (?, ?, ?, ?)");
        // Every seeded right is filed under the one subsystem kSubsystem.
        q.Bind(key.first).Bind(kSubsystem).Bind(key.second).Bind(kinds).Exec();
    }
    for (const auto& v : root.value(QLatin1String("cycles")).toArray()) {
        const QJsonObject c = v.toObject();
        sql::Query q(d, "INSERT INTO cycles (fcycleid, fcyclename, ftype, fyear, fmonths, fweeks, fdays, fkind)"
                        " VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
        q.Bind(Int(c, "id")).Bind(Str(c, "name")).Bind(Int(c, "type")).Bind(Int(c, "year")).Bind(Int(c, "months"));
        q.Bind(Int(c, "weeks")).Bind(Int(c, "days")).Bind(Int(c, "kind")).Exec();
    }
    for (const auto& v : root.value(QLatin1String("types")).toArray()) {
        // Each type entry is a two-element array holding id then name.
        const QJsonArray t = v.toArray();
        sql::Query q(d, "INSERT INTO obj_types (ftypeid, ftypename) VALUES (?, ?)");
        q.Bind(t.at(0).toInt()).Bind(t.at(1).toString().toStdString()).Exec();
    }

    std::vector<ObjectSpec> nodes;
    for (const auto& v : root.value(QLatin1String("tree")).toArray()) nodes.push_back(NodeOf(v.toObject()));
    // All tree nodes are parsed first and then added in a single call.
    catalog.AddObjects(nodes);

    for (const auto& v : root.value(QLatin1String("schemeTypes")).toArray()) {
        const QJsonObject t = v.toObject();
        const int32_t id = catalog.CreateSchemeType(Str(t, "name"), Str(t, "number"));
        // CreateSchemeType assigns the id itself; the id in the JSON must equal the one returned,
        // so entries must be listed in the order the ids come out.
        if (id != Int(t, "id")) throw runtime::Error(kDatabaseError, "演示数据的方案类型编号不连续。", "Quenta.Services");
    }
    for (const auto& v : root.value(QLatin1String("schemes")).toArray()) {
        const QJsonObject s = v.toObject();
        std::optional<runtime::Date> to;
        // An empty or absent "to" passes no end date.
        if (!Str(s, "to").empty()) to = DateOf(Str(s, "to"));
        const int32_t id = catalog.CreateScheme(Int(s, "type"), Int(s, "parent"), Str(s, "name"), Str(s, "number"),
                                                DateOf(Str(s, "from")), to);
        if (id != Int(s, "id")) throw runtime::Error(kDatabaseError, "演示数据的方案编号不连续。", "Quenta.Services");
    }
    for (const auto& v : root.value(QLatin1String("companies")).toArray()) {
        const QJsonObject c = v.toObject();
        // Company ids are not checked here; schemeCompanies refers to them by number, so their
        // order must match.
        catalog.CreateCompany(Str(c, "name"), Str(c, "number"));
    }
    for (const auto& v : root.value(QLatin1String("schemeCompanies")).toArray()) {
        const QJsonObject c = v.toObject();
        // The membership kind defaults to 1.
        catalog.AddCompanyToScheme(Int(c, "scheme"), Int(c, "company"), Int(c, "kind", 1), Flag(c, "holding"));
    }
    for (const auto& v : root.value(QLatin1String("classRights")).toArray()) {
        const QJsonObject r = v.toObject();
        for (const auto& s : r.value(QLatin1String("schemes")).toArray()) {
            sql::Query q(d, "INSERT INTO class_rights (fuserid, fclassid) VALUES (?, ?)");
            q.Bind(users.at(runtime::text::ToLowerAscii(Str(r, "user")))).Bind(s.toInt()).Exec();
        }
    }
    for (const auto& v : root.value(QLatin1String("rateSystems")).toArray()) {
        const QJsonObject r = v.toObject();
        catalog.CreateRateSystem({Int(r, "id"), Str(r, "name"), Str(r, "number"), Str(r, "baseCurrencyName"),
                                  Str(r, "baseCurrencyNumber"), Str(r, "operator")});
    }
    for (const auto& v : root.value(QLatin1String("currencySchemes")).toArray()) {
        const QJsonObject c = v.toObject();
        catalog.CreateCurrencyScheme({Int(c, "id"), Str(c, "name"), Str(c, "number"), Str(c, "remark"), Int(c, "rateSystem")});
    }
    std::map<std::string, int32_t, std::less<>> named;
    for (const auto& v : root.value(QLatin1String("schemeObjects")).toArray()) {
        const QJsonObject o = v.toObject();
        ObjectSpec s = NodeOf(o);
        // The scheme id replaces NodeOf's scope.
        s.scope = Int(o, "scheme");
        // A parent of 0 is resolved by name among the scheme objects added earlier in this loop,
        // so a parent must come before its children. A missing name makes named.at throw, and a
        // repeated name points to the later object.
        if (s.parentId == 0) s.parentId = named.at(Str(o, "parentName"));
        named[s.name] = catalog.AddObject(s);
    }
}

}  // namespace

std::string EnsureIdentityAndSeed(const std::shared_ptr<Database>& db) {
    auto& d = db->impl();
    // The identity is read holding the write lock: of consoles starting together, one seeds.
    sql::Transaction tx(d);
    {
        sql::Query q(d, "SELECT fvalue FROM meta WHERE fkey = 'name'");
        q.Exec();
        // A database that already carries a name is neither renamed nor seeded.
        if (q.Next()) return q.Text(0);
    }
    sql::Query q(d, "INSERT INTO meta (fkey, fvalue) VALUES ('name', ?)");
    q.Bind(d.config.name).Exec();
    if (d.config.seedDemo) {
        // A new database: no console has shown anything of it yet.
        d.recordChanges = false;
        try {
            SeedDemo(db);
        } catch (...) {
            d.recordChanges = true;
            throw;
        }
        d.recordChanges = true;
    }
    tx.Commit();
    // Set only after the commit, and true only when this call did the seeding.
    d.seededNow = d.config.seedDemo;
    return d.config.name;
}

}  // namespace services
