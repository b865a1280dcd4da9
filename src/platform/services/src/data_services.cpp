// Rate systems, currency translation schemes, organisation and company look-ups, the
// security check, the database identity and the function log.
#include <QDateTime>

#include "factories.h"
#include "quenta/contracts/data_services.h"
#include "quenta/contracts/database_identity.h"
#include "quenta/contracts/function_log.h"
#include "quenta/contracts/security.h"
#include "rights.h"
#include "runtime/text.h"
#include "services/catalog.h"
#include "services/login_props.h"
#include "tree_store.h"

namespace services {

namespace {

namespace c = quenta::contracts;
using runtime::Variant;

// Right number that RateUpdate::Delete demands, together with kRightsSubsystem and kDeleteKind.
constexpr int32_t kRateRight = 44;
// Right number that SchemaUpdate::Delete demands before it removes a currency translation scheme.
constexpr int32_t kCurrencySchemeRight = 10;
// Kind passed with both delete demands in this file.
constexpr int32_t kDeleteKind = 8;

// Turns a contract id given as a double into an int32 key. Any value outside 1 to 2147483647
// becomes 0, so 0.5 or -3 both give 0, while 12 gives 12.
int32_t IdOf(double id) {
    // The check is written negated so that NaN also yields 0, because every comparison with NaN is
    // false.
    if (!(id >= 1 && id <= 2147483647.0)) return 0;
    return runtime::text::ToInt32(id);
}

// Routes the contract's access check to the rights helpers of this database.
class SecurityInfo : public c::ISecurityInfo {
public:
    explicit SecurityInfo(DatabaseRef db) : db_(std::move(db)) {}
    bool AccessCheck(const std::string& props, int32_t subsystem, int32_t right, int32_t kind,
                     bool raiseOnDenial) override {
        // With raiseOnDenial set, true is returned only after DemandRight has returned. Otherwise
        // HasRight's answer is passed back unchanged.
        if (raiseOnDenial) {
            DemandRight(db_->impl(), props, subsystem, right, kind);
            return true;
        }
        return HasRight(db_->impl(), props, subsystem, right, kind);
    }

private:
    DatabaseRef db_;
};

// Read side of rate systems: the whole list, or one row by id.
class RateInfo : public c::IRateInfo {
public:
    explicit RateInfo(DatabaseRef db) : db_(std::move(db)) {}

    // Lists every rate system sorted by number and then by id, so rows that share a number still
    // come out in a fixed order.
    runtime::RecordsetRef GetListAll(const std::string&) override {
        sql::Query q(db_->impl(), "SELECT fpathid, fname, fid, fnumber, fbasecurrencyname, fbasecurrencynumber, foperator"
                                  " FROM rate_systems ORDER BY fnumber, fid");
        q.Exec();
        // Each row holds its values in the order of the column names given to FromRows, so the two
        // lists must stay aligned.
        std::vector<std::vector<Variant>> rows;
        while (q.Next()) rows.push_back({q.Int(0), q.Text(1), q.Int(2), q.Text(3), q.Text(4), q.Text(5), q.Text(6)});
        return runtime::Recordset::FromRows(
            {"FPathID", "FName", "FID", "FNumber", "FBaseCurrencyName", "FBaseCurrencyNumber", "FOperator"},
            std::move(rows));
    }

    // Fetches one rate system. IdOf turns an out-of-range id into 0, and a missing row ends in
    // ThrowNotFound with the id as the caller gave it.
    Variant GetDetailByID(const std::string&, double id) override {
        sql::Query q(db_->impl(), "SELECT fid, fname, fnumber, fbasecurrencyname, fbasecurrencynumber, foperator, fpathid"
                                  " FROM rate_systems WHERE fid = ?");
        q.Bind(IdOf(id)).Exec();
        if (!q.Next()) ThrowNotFound("汇率体系 " + runtime::text::FormatNumber(id));
        // The keys are the same as GetListAll's column names, so a detail and a list row can be
        // read alike.
        auto d = runtime::ParamDictionary::Create();
        d->Item("FID", q.Int(0));
        d->Item("FName", q.Text(1));
        d->Item("FNumber", q.Text(2));
        d->Item("FBaseCurrencyName", q.Text(3));
        d->Item("FBaseCurrencyNumber", q.Text(4));
        d->Item("FOperator", q.Text(5));
        d->Item("FPathID", q.Int(6));
        return d;
    }

private:
    DatabaseRef db_;
};

class RateUpdate : public c::IRateUpdate {
public:
    explicit RateUpdate(DatabaseRef db) : db_(std::move(db)) {}
    // The right is demanded before the catalog is touched, so a caller without it changes no row.
    // A false return from DeleteRateSystem is reported as a concurrent change.
    bool Delete(const std::string& props, double id) override {
        DemandRight(db_->impl(), props, kRightsSubsystem, kRateRight, kDeleteKind);
        // Another console may have deleted it since this one listed it: say so.
        if (!Catalog(db_).DeleteRateSystem(IdOf(id)))
            throw runtime::Error(kConcurrentChange, "该汇率体系已被其他用户删除。", "Quenta.Services");
        return true;
    }

private:
    DatabaseRef db_;
};

class SchemaInfo : public c::ISchemaInfo {
public:
    explicit SchemaInfo(DatabaseRef db) : db_(std::move(db)) {}
    // Both LEFT JOINs keep the scheme row when its rate system or its tree node (scope 0, same
    // path) is absent. In that case FRateSystemName or FRemark is read from a null column.
    Variant GetDetailByID(const std::string&, double id) override {
        // the remark is the tree record's, the one the list and the properties show
        sql::Query q(db_->impl(), "SELECT c.fid, c.fname, c.fnumber, c.fratesystemid, t.fremark, c.fpathid, r.fname"
                                  " FROM currency_schemes c LEFT JOIN rate_systems r ON r.fid = c.fratesystemid"
                                  " LEFT JOIN tree_nodes t ON t.fscope = 0 AND t.fpathid = c.fpathid"
                                  " WHERE c.fid = ?");
        q.Bind(IdOf(id)).Exec();
        if (!q.Next()) ThrowNotFound("外币折算方案 " + runtime::text::FormatNumber(id));
        auto d = runtime::ParamDictionary::Create();
        d->Item("FID", q.Int(0));
        d->Item("FName", q.Text(1));
        d->Item("FNumber", q.Text(2));
        d->Item("FRateSystemID", q.Int(3));
        d->Item("FRemark", q.Text(4));
        d->Item("FPathID", q.Int(5));
        d->Item("FRateSystemName", q.Text(6));
        return d;
    }

private:
    DatabaseRef db_;
};

class SchemaUpdate : public c::ISchemaUpdate {
public:
    explicit SchemaUpdate(DatabaseRef db) : db_(std::move(db)) {}
    // For any kind other than 1 this returns false without checking rights or touching the
    // database.
    bool Delete(const std::string& props, int16_t kind, double id) override {
        // kind 1: currency translation schemes, the only kind kept here
        if (kind != 1) return false;
        DemandRight(db_->impl(), props, kRightsSubsystem, kCurrencySchemeRight, kDeleteKind);
        // The user chose it from a list: gone since, another console deleted it.
        if (!Catalog(db_).DeleteCurrencyScheme(IdOf(id)))
            throw runtime::Error(kConcurrentChange, "该外币折算方案已被其他用户删除。", "Quenta.Services");
        return true;
    }

private:
    DatabaseRef db_;
};

class OrgFrameWorkInfo : public c::IOrgFrameWorkInfo {
public:
    explicit OrgFrameWorkInfo(DatabaseRef db) : db_(std::move(db)) {}
    // The framework id is the scheme's ftypeid. An unknown scheme raises not found instead of
    // returning a value.
    int32_t GetFrameWorkID(const std::string&, double schemeId) override {
        sql::Query q(db_->impl(), "SELECT ftypeid FROM schemes WHERE fid = ?");
        q.Bind(IdOf(schemeId)).Exec();
        if (!q.Next()) ThrowNotFound("合并方案 " + runtime::text::FormatNumber(schemeId));
        return q.Int(0);
    }

private:
    DatabaseRef db_;
};

class OrgCompanyInfo : public c::IOrgCompanyInfo {
public:
    explicit OrgCompanyInfo(DatabaseRef db) : db_(std::move(db)) {}
    // 0 when the scheme has no holding company.
    int32_t GetHoldCompany(const std::string&, int32_t& schemeId) override {
        auto& d = db_->impl();
        sql::Query s(d, "SELECT 1 FROM schemes WHERE fid = ?");
        s.Bind(schemeId).Exec();
        if (!s.Next()) ThrowNotFound("合并方案 " + std::to_string(schemeId));
        sql::Query q(d, "SELECT fcompanyid FROM scheme_companies WHERE fclassid = ? AND fisholding = 1");
        q.Bind(schemeId).Exec();
        return q.Next() ? q.Int(0) : 0;
    }

private:
    DatabaseRef db_;
};

// The consolidation data belong to the console's login when its dictionary names this
// database, or names none (a console that does not tell works on the one configured here).
class BaseInfo : public c::IBaseInfo {
public:
    explicit BaseInfo(DatabaseRef db) : db_(std::move(db)) {}
    // A null dictionary counts as this database. The trimmed "Database" item is used first, and
    // the login props' database name only when that item is blank. For example, a blank item and
    // props naming this database in other letter case give true.
    bool IsSameDatabase(const runtime::ParamDictionaryRef& dct) override {
        if (!dct) return true;
        std::string named = runtime::text::Trim(dct->Item("Database").ToString());
        if (named.empty()) named = runtime::text::Trim(LoginProps::Parse(dct->Item("PropsString").ToString()).DatabaseName());
        return named.empty() || runtime::text::EqualsNoCase(named, db_->Name());
    }

private:
    DatabaseRef db_;
};

class FunctionLog : public c::IFunctionLog {
public:
    explicit FunctionLog(DatabaseRef db) : db_(std::move(db)) {}
    // The fid comes from NextId, whose nested transaction is not the outer one, so its id mark
    // commits together with this insert. If Exec throws, tx is destroyed without Commit and both
    // are rolled back.
    Variant WriteLog(const std::string& code, int32_t kind, const Variant& detail) override {
        auto& d = db_->impl();
        sql::Transaction tx(d);
        const int32_t id = sql::NextId(d, "function_log", "fid", 1);
        sql::Query q(d, "INSERT INTO function_log (fid, ftime, fcode, fkind, fdetail) VALUES (?, ?, ?, ?, ?)");
        // The time is stored as a date-time string of the current moment, and the detail as its
        // string form.
        q.Bind(id).Bind(runtime::Date::Now().ToDateTimeString()).Bind(code).Bind(kind).Bind(detail.ToString()).Exec();
        tx.Commit();
        return id;
    }

private:
    DatabaseRef db_;
};

}  // namespace

// Each factory returns a new object that keeps its own copy of the DatabaseRef for as long as it
// lives.
runtime::ObjectRef MakeSecurityInfo(const DatabaseRef& db) { return std::make_shared<SecurityInfo>(db); }
runtime::ObjectRef MakeRateInfo(const DatabaseRef& db) { return std::make_shared<RateInfo>(db); }
runtime::ObjectRef MakeRateUpdate(const DatabaseRef& db) { return std::make_shared<RateUpdate>(db); }
runtime::ObjectRef MakeSchemaInfo(const DatabaseRef& db) { return std::make_shared<SchemaInfo>(db); }
runtime::ObjectRef MakeSchemaUpdate(const DatabaseRef& db) { return std::make_shared<SchemaUpdate>(db); }
runtime::ObjectRef MakeOrgFrameWorkInfo(const DatabaseRef& db) { return std::make_shared<OrgFrameWorkInfo>(db); }
runtime::ObjectRef MakeOrgCompanyInfo(const DatabaseRef& db) { return std::make_shared<OrgCompanyInfo>(db); }
runtime::ObjectRef MakeBaseInfo(const DatabaseRef& db) { return std::make_shared<BaseInfo>(db); }
runtime::ObjectRef MakeFunctionLog(const DatabaseRef& db) { return std::make_shared<FunctionLog>(db); }

}  // namespace services
