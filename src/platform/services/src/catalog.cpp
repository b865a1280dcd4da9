/*
 * Implements the catalogue writes, keeping each catalogue row and its tree record in step. Most
 * writes open a transaction, change the tree record through the tree store helpers (TreeWriter,
 * RenameNode, MoveNode, SetNodeNumber, RemoveNode) and then their own row, and commit both
 * together. On creation the tree record is inserted first, so the row can keep its path id in
 * fpathid, while the record's tag keeps the row id. The general object calls refuse records of
 * catalogue types, so those change only through their own methods. The Update methods read the
 * current rows and hand the matching one, with the new values, to a two-argument overload.
 */
#include "services/catalog.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "change_record.h"
#include "tree_store.h"

namespace services {

namespace {

constexpr const char* kSource = "Quenta.Services";

// Every refusal here is an invalid-call error from this source; rows that are missing go through
// ThrowNotFound instead.
runtime::Error Refused(const std::string& text) { return runtime::Error(runtime::err::kInvalidCall, text, kSource); }

// The tree record types the catalogue owns; they change only through it.
bool IsCatalogueType(int32_t type) {
    // These are the type codes the create methods below write: 10001 scheme types, 10002 schemes,
    // 10003 and 10004 scheme companies, 115 rate systems, 170 currency schemes.
    return type == 10001 || type == 10002 || type == 10003 || type == 10004 || type == 115 || type == 170;
}

struct SchemeRow {
    int32_t id = 0, typeId = 0, parentId = 0, pathId = 0;
    std::string name;
};

// Returns nullopt when no scheme has this id; NeedScheme turns that into a not-found error naming
// the id.
std::optional<SchemeRow> FindScheme(Database::Impl& d, int32_t id) {
    sql::Query q(d, "SELECT fid, ftypeid, fparentid, fpathid, fname FROM schemes WHERE fid = ?");
    q.Bind(id).Exec();
    if (!q.Next()) return std::nullopt;
    return SchemeRow{q.Int(0), q.Int(1), q.Int(2), q.Int(3), q.Text(4)};
}

SchemeRow NeedScheme(Database::Impl& d, int32_t id) {
    auto s = FindScheme(d, id);
    if (!s) ThrowNotFound("合并方案 " + std::to_string(id));
    return *s;
}

// The table name is pasted into the SQL text, and every caller here passes a fixed literal; a
// missing row raises not-found with what and the id.
int32_t PathIdOf(Database::Impl& d, const char* table, int32_t id, const std::string& what) {
    const std::string text = std::string("SELECT fpathid FROM ") + table + " WHERE fid = ?";
    sql::Query q(d, text.c_str());
    q.Bind(id).Exec();
    if (!q.Next()) ThrowNotFound(what + " " + std::to_string(id));
    return q.Int(0);
}

// The scheme and every scheme below it, parents first.
std::vector<int32_t> SchemeSubtree(Database::Impl& d, int32_t id) {
    // out grows while it is walked, one query per scheme: for A with children B and C, and D under
    // B, the result is A, B, C, D.
    std::vector<int32_t> out{id};
    for (size_t i = 0; i < out.size(); ++i) {
        sql::Query q(d, "SELECT fid FROM schemes WHERE fparentid = ? ORDER BY fid");
        q.Bind(out[i]).Exec();
        while (q.Next()) out.push_back(q.Int(0));
    }
    return out;
}

}  // namespace

// Raised both when the name scan finds a match and when the insert runs into the unique index.
void ThrowCompanyTaken(const std::string& name) { throw Refused("已有名为“" + name + "”的公司。"); }

// Compares NameKey values, so " ACME " and "acme" collide; the row with id self is skipped so a
// company keeps its own name, and the message shows the stored name as typed.
void CheckFreeCompanyName(Database::Impl& d, const std::string& name, int32_t self) {
    const std::string key = NameKey(name);
    sql::Query q(d, "SELECT fname FROM companies WHERE fid <> ?");
    q.Bind(self).Exec();
    while (q.Next())
        if (NameKey(q.Text(0)) == key) ThrowCompanyTaken(q.Text(0));
}

// Example: scheme 3, company 7 and number "01" give "FClassID:3|FCompanyID:7|01".
std::string CompanyTag(int32_t schemeId, int32_t companyId, const std::string& number) {
    return "FClassID:" + std::to_string(schemeId) + "|FCompanyID:" + std::to_string(companyId) + "|" + number;
}

Catalog::Catalog(std::shared_ptr<Database> db) : db_(std::move(db)) {}

void Catalog::InTransaction(const std::function<void()>& work) {
    // An exception from work skips Commit, so the transaction ends uncommitted.
    sql::Transaction tx(db_->impl());
    work();
    tx.Commit();
}

// --- tree objects ------------------------------------------------------------------------------

int32_t Catalog::AddObject(const ObjectSpec& object) {
    auto& d = db_->impl();
    sql::Transaction tx(d);
    // Insert returns the path id of the new record: the spec's own, or the next free one when
    // pathId is 0.
    const int32_t id = TreeWriter(d).Insert(object);
    tx.Commit();
    return id;
}

void Catalog::AddObjects(std::vector<ObjectSpec>& specs) {
    auto& d = db_->impl();
    sql::Transaction tx(d);
    TreeWriter w(d);
    // Each spec's pathId is overwritten with the id Insert returns, so the caller reads the new
    // ids back from the same vector; one writer serves the whole batch before Finish.
    for (auto& s : specs) s.pathId = w.Insert(s);
    w.Finish();
    tx.Commit();
}

void Catalog::RenameObject(int32_t pathId, const std::string& name, int32_t scope) {
    auto& d = db_->impl();
    auto node = FindNode(d, pathId, scope);
    // The check applies only when the node is found in this scope; otherwise the call goes on to
    // RenameNode as it is.
    if (node && IsCatalogueType(node->type))
        throw Refused("“" + node->name + "”请在它自己的维护功能中改名。");
    RenameNode(d, scope, pathId, name);
}

void Catalog::MoveObject(int32_t pathId, int32_t newParentId, int32_t scope) {
    auto& d = db_->impl();
    // Same guard as RenameObject: catalogue records are moved only through their own methods.
    auto node = FindNode(d, pathId, scope);
    if (node && IsCatalogueType(node->type))
        throw Refused("“" + node->name + "”请在它自己的维护功能中移动。");
    MoveNode(d, scope, pathId, newParentId);
}

void Catalog::DeleteObject(int32_t pathId, int32_t scope) {
    auto& d = db_->impl();
    // Same guard again; RemoveNode takes the record together with everything below it.
    auto node = FindNode(d, pathId, scope);
    if (node && IsCatalogueType(node->type))
        throw Refused("“" + node->name + "”请在它自己的维护功能中删除。");
    RemoveNode(d, scope, pathId);
}

// --- scheme types, schemes, companies ----------------------------------------------------------

int32_t Catalog::CreateSchemeType(const std::string& name, const std::string& number) {
    auto& d = db_->impl();
    // The name is checked before the transaction opens, so a bad name fails without opening one.
    CheckName(name, "合并方案类型");
    sql::Transaction tx(d);
    const int32_t id = sql::NextId(d, "scheme_types", "fid", 1);
    ObjectSpec s;
    s.parentId = kSchemeFolder;
    s.name = name;
    s.number = number;
    s.type = 10001;
    s.icon = "HBFALX";
    // The tag holds the scheme type id; the row's fpathid points back at the tree record inserted
    // here.
    s.tag = std::to_string(id);
    const int32_t pathId = TreeWriter(d).Insert(s);
    sql::Query q(d, "INSERT INTO scheme_types (fid, fname, fnumber, fpathid) VALUES (?, ?, ?, ?)");
    q.Bind(id).Bind(name).Bind(number).Bind(pathId).Exec();
    tx.Commit();
    return id;
}

void Catalog::RenameSchemeType(int32_t id, const std::string& name) {
    auto& d = db_->impl();
    sql::Transaction tx(d);
    // RenameNode applies the naming rules first; if it raises, the row keeps its old name and
    // nothing is committed.
    RenameNode(d, kScopeAll, PathIdOf(d, "scheme_types", id, "合并方案类型"), name);
    sql::Query q(d, "UPDATE scheme_types SET fname = ? WHERE fid = ?");
    q.Bind(name).Bind(id).Exec();
    tx.Commit();
}

void Catalog::RenumberSchemeType(int32_t id, const std::string& number) {
    auto& d = db_->impl();
    sql::Transaction tx(d);
    // The number changes on the tree record and on the row in the same transaction.
    SetNodeNumber(d, kScopeAll, PathIdOf(d, "scheme_types", id, "合并方案类型"), number);
    sql::Query q(d, "UPDATE scheme_types SET fnumber = ? WHERE fid = ?");
    q.Bind(number).Bind(id).Exec();
    tx.Commit();
}

void Catalog::DeleteSchemeType(int32_t id) {
    auto& d = db_->impl();
    sql::Transaction tx(d);
    // Looking up the path id first makes an unknown id a not-found error before the in-use check.
    const int32_t pathId = PathIdOf(d, "scheme_types", id, "合并方案类型");
    sql::Query used(d, "SELECT 1 FROM schemes WHERE ftypeid = ?");
    used.Bind(id).Exec();
    // Any scheme of this type blocks the delete, at whatever level of the hierarchy it sits.
    if (used.Next()) throw Refused("该合并方案类型下还有合并方案，不能删除。");
    RemoveNode(d, kScopeAll, pathId);
    sql::Query q(d, "DELETE FROM scheme_types WHERE fid = ?");
    q.Bind(id).Exec();
    tx.Commit();
}

int32_t Catalog::CreateScheme(int32_t typeId, int32_t parentSchemeId, const std::string& name,
                              const std::string& number, runtime::Date validFrom,
                              std::optional<runtime::Date> validTo) {
    auto& d = db_->impl();
    CheckName(name, "合并方案");
    sql::Transaction tx(d);
    // The type must exist even when a parent is given. A first-level scheme hangs under its type's
    // tree record; otherwise it hangs under the parent scheme's record, and that parent must be of
    // the same type.
    int32_t parentPath = PathIdOf(d, "scheme_types", typeId, "合并方案类型");
    if (parentSchemeId != 0) {
        const SchemeRow parent = NeedScheme(d, parentSchemeId);
        if (parent.typeId != typeId) throw Refused("上级方案属于另一个合并方案类型。");
        parentPath = parent.pathId;
    }
    const int32_t id = sql::NextId(d, "schemes", "fid", 1);
    ObjectSpec s;
    s.parentId = parentPath;
    s.name = name;
    s.number = number;
    s.type = 10002;
    s.icon = "HBFA";
    s.tag = std::to_string(id);
    const int32_t pathId = TreeWriter(d).Insert(s);
    sql::Query q(d, "INSERT INTO schemes (fid, fname, fnumber, ftypeid, fparentid, fvernumber, fbegindate, fenddate,"
                    " fpathid) VALUES (?, ?, ?, ?, ?, 1, ?, ?, ?)");
    // fvernumber starts at 1; an open-ended scheme gets a NULL fenddate.
    q.Bind(id).Bind(name).Bind(number).Bind(typeId).Bind(parentSchemeId).Bind(validFrom.ToDateString());
    if (validTo) q.Bind(validTo->ToDateString());
    else q.BindNull();
    q.Bind(pathId).Exec();
    tx.Commit();
    return id;
}

void Catalog::RenameScheme(int32_t id, const std::string& name) {
    auto& d = db_->impl();
    sql::Transaction tx(d);
    // The scheme's own row supplies the path id, so an unknown scheme raises not-found before
    // anything is renamed.
    RenameNode(d, kScopeAll, NeedScheme(d, id).pathId, name);
    sql::Query q(d, "UPDATE schemes SET fname = ? WHERE fid = ?");
    q.Bind(name).Bind(id).Exec();
    tx.Commit();
}

void Catalog::RenumberScheme(int32_t id, const std::string& number) {
    auto& d = db_->impl();
    sql::Transaction tx(d);
    SetNodeNumber(d, kScopeAll, NeedScheme(d, id).pathId, number);
    sql::Query q(d, "UPDATE schemes SET fnumber = ? WHERE fid = ?");
    q.Bind(number).Bind(id).Exec();
    tx.Commit();
}

void Catalog::MoveScheme(int32_t id, int32_t newParentSchemeId) {
    auto& d = db_->impl();
    sql::Transaction tx(d);
    const SchemeRow scheme = NeedScheme(d, id);
    // With newParentSchemeId 0 the scheme moves under its type's record, and no other check runs.
    int32_t targetPath = PathIdOf(d, "scheme_types", scheme.typeId, "合并方案类型");
    if (newParentSchemeId != 0) {
        const SchemeRow parent = NeedScheme(d, newParentSchemeId);
        if (parent.typeId != scheme.typeId) throw Refused("方案不允许跨方案类型移动。");
        // Example: moving A under D, where D sits below B below A, finds D in A's subtree and is
        // refused; moving A under A is refused too, as the subtree starts with A.
        const auto below = SchemeSubtree(d, id);
        if (std::find(below.begin(), below.end(), newParentSchemeId) != below.end())
            throw Refused("不能把方案移到它自己或它的下级方案之下。");
        targetPath = parent.pathId;
    }
    MoveNode(d, kScopeAll, scheme.pathId, targetPath);
    sql::Query q(d, "UPDATE schemes SET fparentid = ? WHERE fid = ?");
    // fparentid keeps the parent scheme id (0 for first level), while the tree move above uses
    // path ids.
    q.Bind(newParentSchemeId).Bind(id).Exec();
    tx.Commit();
}

void Catalog::DeleteScheme(int32_t id) {
    auto& d = db_->impl();
    sql::Transaction tx(d);
    const SchemeRow scheme = NeedScheme(d, id);
    // The question before a delete names this scheme only: its sub-schemes, their companies
    // and rights must not go with it unasked. Checked inside the write, as another console
    // may just have added one.
    std::string subs;
    {
        // Names come out ordered by number, then id, and are quoted and joined with "、" into one
        // list for the message.
        sql::Query q(d, "SELECT fname FROM schemes WHERE fparentid = ? ORDER BY fnumber, fid");
        q.Bind(id).Exec();
        while (q.Next()) subs += (subs.empty() ? "“" : "、“") + q.Text(0) + "”";
    }
    if (!subs.empty()) throw Refused("合并方案“" + scheme.name + "”下还有子方案" + subs + "，不能删除。");
    RemoveNode(d, kScopeAll, scheme.pathId);
    // After the scheme's own tree record, this removes its company memberships, its rights, every
    // tree record scoped to this scheme id, and last the scheme row.
    for (const char* text : {"DELETE FROM scheme_companies WHERE fclassid = ?", "DELETE FROM class_rights WHERE fclassid = ?",
                             "DELETE FROM tree_nodes WHERE fscope = ?", "DELETE FROM schemes WHERE fid = ?"}) {
        sql::Query q(d, text);
        q.Bind(id).Exec();
    }
    tx.Commit();
}

int32_t Catalog::CreateCompany(const std::string& name, const std::string& number) {
    auto& d = db_->impl();
    CheckName(name, "公司");
    sql::Transaction tx(d);
    // The scan runs inside the transaction; the insert below still treats a clash on the
    // "ux_company_" index as the name being taken.
    CheckFreeCompanyName(d, name, 0);
    const int32_t id = sql::NextId(d, "companies", "fid", 1);
    sql::Query q(d, "INSERT INTO companies (fid, fname, fnumber) VALUES (?, ?, ?)");
    q.Bind(id).Bind(name).Bind(number);
    if (!q.ExecUnlessTaken("ux_company_")) ThrowCompanyTaken(name);
    // No folder lists a company until a scheme holds it.
    RecordChange(d, {ChangeKind::Created, "companies", id, {}, {}, {}});
    tx.Commit();
    return id;
}

void Catalog::UpdateCompany(const CompanyInfo& company) {
    // every field as given, over the row as it is now
    InTransaction([&] {
        // Rows are read inside the transaction. The return leaves only the lambda, so an id with
        // no match reaches ThrowNotFound, and the transaction is undone.
        for (const auto& current : ListCompanies())
            if (current.id == company.id) {
                UpdateCompany(current, company);
                return;
            }
        ThrowNotFound("公司 " + std::to_string(company.id));
    });
}

void Catalog::AddCompanyToScheme(int32_t schemeId, int32_t companyId, int kind, bool holding) {
    auto& d = db_->impl();
    // The kind is checked before any transaction opens; only 1 and 2 pass.
    if (kind != 1 && kind != 2) throw Refused("公司类别只能是 1 或 2。");
    sql::Transaction tx(d);
    const SchemeRow scheme = NeedScheme(d, schemeId);
    sql::Query c(d, "SELECT fname, fnumber FROM companies WHERE fid = ?");
    c.Bind(companyId).Exec();
    if (!c.Next()) ThrowNotFound("公司 " + std::to_string(companyId));
    // The tree record copies the company's name and number as they stand now.
    const std::string name = c.Text(0), number = c.Text(1);
    sql::Query dup(d, "SELECT 1 FROM scheme_companies WHERE fclassid = ? AND fcompanyid = ?");
    dup.Bind(schemeId).Bind(companyId).Exec();
    // A company sits in a scheme at most once.
    if (dup.Next()) throw Refused("公司“" + name + "”已在该合并方案中。");
    if (holding) {
        // one holding company per scheme
        sql::Query h(d, "SELECT fpathid FROM scheme_companies WHERE fclassid = ? AND fisholding = 1");
        h.Bind(schemeId).Exec();
        while (h.Next()) {
            sql::Query r(d, "UPDATE tree_nodes SET fremark = '' WHERE fscope = 0 AND fpathid = ?");
            r.Bind(h.Int(0)).Exec();
            RecordTreeChangeOf(d, ChangeKind::Changed, h.Int(0));
        }
        // Clears the holding flag and fduplicate on every membership of the scheme, so the one
        // inserted below is the only holding company.
        sql::Query u(d, "UPDATE scheme_companies SET fisholding = 0, fduplicate = 0 WHERE fclassid = ?");
        u.Bind(schemeId).Exec();
    }
    ObjectSpec s;
    s.parentId = scheme.pathId;
    s.name = name;
    s.number = number;
    // Kind 2 gets type 10004 and icon "HYGS"; kind 1 gets type 10003 and icon "GS".
    s.type = kind == 2 ? 10004 : 10003;
    s.icon = kind == 2 ? "HYGS" : "GS";
    s.detail = true;
    s.lookView = 5;
    // The holding mark is shown through the tree record's remark.
    s.remark = holding ? "控股公司" : "";
    s.tag = CompanyTag(schemeId, companyId, number);
    const int32_t pathId = TreeWriter(d).Insert(s);
    sql::Query q(d, "INSERT INTO scheme_companies (fclassid, fcompanyid, fkind, fisholding, fpathid) VALUES (?, ?, ?, ?, ?)");
    q.Bind(schemeId).Bind(companyId).Bind(kind).Bind(holding).Bind(pathId).Exec();
    tx.Commit();
}

void Catalog::RemoveCompanyFromScheme(int32_t schemeId, int32_t companyId) {
    auto& d = db_->impl();
    sql::Transaction tx(d);
    sql::Query q(d, "SELECT fpathid, fisholding FROM scheme_companies WHERE fclassid = ? AND fcompanyid = ?");
    q.Bind(schemeId).Bind(companyId).Exec();
    if (!q.Next()) ThrowNotFound("方案中的公司 " + std::to_string(companyId));
    // The holding company is never removed this way; only other members can go.
    if (q.Bool(1)) throw Refused("不能从合并方案中移除控股公司。");
    RemoveNode(d, kScopeAll, q.Int(0));
    sql::Query del(d, "DELETE FROM scheme_companies WHERE fclassid = ? AND fcompanyid = ?");
    del.Bind(schemeId).Bind(companyId).Exec();
    tx.Commit();
}

// --- rate systems and currency translation schemes ---------------------------------------------

int32_t Catalog::CreateRateSystem(const RateSystem& r) {
    auto& d = db_->impl();
    CheckName(r.name, "汇率体系");
    sql::Transaction tx(d);
    // A positive r.id is used as given; otherwise the next id is taken.
    const int32_t id = r.id > 0 ? r.id : sql::NextId(d, "rate_systems", "fid", 1);
    ObjectSpec s;
    s.parentId = kRateFolder;
    s.name = r.name;
    s.number = r.number;
    s.type = 115;
    s.icon = "XTWJJ";
    s.lookView = 40;
    s.tag = std::to_string(id);
    const int32_t pathId = TreeWriter(d).Insert(s);
    sql::Query q(d, "INSERT INTO rate_systems (fid, fname, fnumber, fbasecurrencyname, fbasecurrencynumber, foperator,"
                    " fpathid) VALUES (?, ?, ?, ?, ?, ?, ?)");
    q.Bind(id).Bind(r.name).Bind(r.number).Bind(r.baseCurrencyName).Bind(r.baseCurrencyNumber).Bind(r.operatorName);
    q.Bind(pathId).Exec();
    tx.Commit();
    return id;
}

void Catalog::UpdateRateSystem(const RateSystem& r) {
    InTransaction([&] {
        for (const auto& current : ListRateSystems())
            if (current.id == r.id) {
                UpdateRateSystem(current, r);
                return;
            }
        ThrowNotFound("汇率体系 " + std::to_string(r.id));
    });
}

bool Catalog::DeleteRateSystem(int32_t id) {
    auto& d = db_->impl();
    sql::Transaction tx(d);
    sql::Query q(d, "SELECT fpathid FROM rate_systems WHERE fid = ?");
    q.Bind(id).Exec();
    // An unknown id returns false without raising, and nothing is committed.
    if (!q.Next()) return false;
    const int32_t pathId = q.Int(0);
    sql::Query used(d, "SELECT fname FROM currency_schemes WHERE fratesystemid = ?");
    used.Bind(id).Exec();
    // Any currency scheme using it blocks the delete; the message names the first one the query
    // returns.
    if (used.Next()) throw Refused("该汇率体系正被外币折算方案“" + used.Text(0) + "”使用，不能删除。");
    RemoveNode(d, kScopeAll, pathId);
    sql::Query del(d, "DELETE FROM rate_systems WHERE fid = ?");
    del.Bind(id).Exec();
    tx.Commit();
    return true;
}

int32_t Catalog::CreateCurrencyScheme(const CurrencyScheme& c) {
    auto& d = db_->impl();
    CheckName(c.name, "外币折算方案");
    sql::Transaction tx(d);
    // A rate system id of 0 means none. Any other id must exist: PathIdOf raises not-found, and
    // its result is not used.
    if (c.rateSystemId != 0) PathIdOf(d, "rate_systems", c.rateSystemId, "汇率体系");
    const int32_t id = c.id > 0 ? c.id : sql::NextId(d, "currency_schemes", "fid", 1);
    ObjectSpec s;
    s.parentId = kCurrencySchemeFolder;
    s.name = c.name;
    s.number = c.number;
    s.type = 170;
    s.icon = "BB";
    s.detail = true;
    s.lookView = 20;
    s.remark = c.remark;
    s.tag = std::to_string(id);
    // The tree record carries c.remark, which the row below does not store.
    const int32_t pathId = TreeWriter(d).Insert(s);
    // the remark lives in the tree record only, where the list and the properties show it
    sql::Query q(d, "INSERT INTO currency_schemes (fid, fname, fnumber, fratesystemid, fpathid) VALUES (?, ?, ?, ?, ?)");
    q.Bind(id).Bind(c.name).Bind(c.number).Bind(c.rateSystemId).Bind(pathId).Exec();
    tx.Commit();
    return id;
}

void Catalog::UpdateCurrencyScheme(const CurrencyScheme& c) {
    InTransaction([&] {
        for (const auto& current : ListCurrencySchemes())
            if (current.id == c.id) {
                UpdateCurrencyScheme(current, c);
                return;
            }
        ThrowNotFound("外币折算方案 " + std::to_string(c.id));
    });
}

bool Catalog::DeleteCurrencyScheme(int32_t id) {
    auto& d = db_->impl();
    sql::Transaction tx(d);
    sql::Query q(d, "SELECT fpathid FROM currency_schemes WHERE fid = ?");
    q.Bind(id).Exec();
    // As with rate systems, a missing id returns false; no in-use check comes before the removal.
    if (!q.Next()) return false;
    RemoveNode(d, kScopeAll, q.Int(0));
    sql::Query del(d, "DELETE FROM currency_schemes WHERE fid = ?");
    del.Bind(id).Exec();
    tx.Commit();
    return true;
}

// --- listings ----------------------------------------------------------------------------------

std::vector<SchemeTypeInfo> Catalog::ListSchemeTypes() const {
    // Listings open no transaction of their own and see the rows as they are when the query runs.
    sql::Query q(db_->impl(), "SELECT fid, fname, fnumber FROM scheme_types ORDER BY fid");
    q.Exec();
    std::vector<SchemeTypeInfo> out;
    while (q.Next()) out.push_back({q.Int(0), q.Text(1), q.Text(2)});
    return out;
}

std::vector<SchemeInfo> Catalog::ListSchemes() const {
    sql::Query q(db_->impl(),
                 "SELECT fid, ftypeid, fparentid, fname, fnumber, fbegindate, fenddate FROM schemes ORDER BY fid");
    q.Exec();
    std::vector<SchemeInfo> out;
    while (q.Next()) {
        SchemeInfo s{q.Int(0), q.Int(1), q.Int(2), q.Text(3), q.Text(4), {}, std::nullopt};
        // the catalogue writes these dates itself, so a bad one is left at the zero date
        if (auto from = runtime::Date::Parse(q.Text(5))) s.validFrom = *from;
        // A NULL end date stays nullopt, and so does a stored one that does not parse.
        if (!q.IsNull(6)) s.validTo = runtime::Date::Parse(q.Text(6));
        out.push_back(std::move(s));
    }
    return out;
}

std::vector<CompanyInfo> Catalog::ListCompanies() const {
    sql::Query q(db_->impl(), "SELECT fid, fname, fnumber FROM companies ORDER BY fid");
    q.Exec();
    std::vector<CompanyInfo> out;
    while (q.Next()) out.push_back({q.Int(0), q.Text(1), q.Text(2)});
    return out;
}

std::vector<SchemeCompanyInfo> Catalog::ListSchemeCompanies() const {
    sql::Query q(db_->impl(),
                 "SELECT fclassid, fcompanyid, fkind, fisholding FROM scheme_companies ORDER BY fclassid, fcompanyid");
    q.Exec();
    std::vector<SchemeCompanyInfo> out;
    while (q.Next()) out.push_back({q.Int(0), q.Int(1), q.Int(2), q.Bool(3)});
    return out;
}

std::vector<RateSystem> Catalog::ListRateSystems() const {
    sql::Query q(db_->impl(), "SELECT fid, fname, fnumber, fbasecurrencyname, fbasecurrencynumber, foperator"
                              " FROM rate_systems ORDER BY fid");
    q.Exec();
    std::vector<RateSystem> out;
    while (q.Next()) out.push_back({q.Int(0), q.Text(1), q.Text(2), q.Text(3), q.Text(4), q.Text(5)});
    return out;
}

std::vector<CurrencyScheme> Catalog::ListCurrencySchemes() const {
    // The remark is read from the scheme's tree record in scope 0 through its path id. The LEFT
    // JOIN keeps a scheme even when no such record exists.
    sql::Query q(db_->impl(), "SELECT c.fid, c.fname, c.fnumber, t.fremark, c.fratesystemid FROM currency_schemes c"
                              " LEFT JOIN tree_nodes t ON t.fscope = 0 AND t.fpathid = c.fpathid ORDER BY c.fid");
    q.Exec();
    std::vector<CurrencyScheme> out;
    while (q.Next()) out.push_back({q.Int(0), q.Text(1), q.Text(2), q.Text(3), q.Int(4)});
    return out;
}

}  // namespace services
