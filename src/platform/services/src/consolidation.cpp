// The consolidation class library: system context, login, report period, scheme types and
// schemes, read from the database.
#include <vector>

#include "db_impl.h"
#include "factories.h"
#include "period_rules.h"
#include "quenta/contracts/consolidation.h"
#include "tree_store.h"

namespace services {

namespace {

namespace c = quenta::contracts;
using runtime::Variant;

// Loads every cycle definition in id order; the eight columns fill CycleDef in that order.
std::vector<CycleDef> LoadCycles(Database::Impl& d) {
    std::vector<CycleDef> out;
    sql::Query q(d, "SELECT fcycleid, fcyclename, ftype, fyear, fmonths, fweeks, fdays, fkind FROM cycles ORDER BY fcycleid");
    q.Exec();
    while (q.Next()) out.push_back({q.Int(0), q.Text(1), q.Int(2), q.Int(3), q.Int(4), q.Int(5), q.Int(6), q.Int(7)});
    return out;
}

class Login : public c::ILoginInfo {
public:
    // Holds only a props string; SystemContext hands it to each report period it creates.
    std::string PropsString() const override { return props_; }
    void PropsString(const std::string& props) override { props_ = props; }

private:
    std::string props_;
};

class ReportPeriod : public c::IReportPeriod {
public:
    // Snaps today to its period's end under cycle 0; that first Cycle call already loads the
    // cycles from the database.
    explicit ReportPeriod(DatabaseRef db) : db_(std::move(db)) { ReportDate(runtime::Date::Today()); }

    void Init(const std::string& props, const Variant&) override {
        // Reloads the cycles so one added since construction is found, then re-derives the date
        // under the current cycle.
        props_ = props;
        cycles_ = LoadCycles(db_->impl());
        loaded_ = true;
        ReportDate(date_);
    }

    runtime::RecordsetRef CycleList() override {
        std::vector<std::vector<Variant>> rows;
        // Reads afresh on each call rather than from the cycles_ cache, and leaves fkind out of
        // the columns.
        for (const auto& cy : LoadCycles(db_->impl()))
            rows.push_back({cy.id, cy.name, cy.type, cy.year, cy.months, cy.weeks, cy.days});
        return runtime::Recordset::FromRows({"FCycleID", "FCycleName", "FType", "FYear", "FMonths", "FWeeks", "FDays"},
                                            std::move(rows));
    }

    int32_t CycleID() const override { return cycleId_; }
    void CycleID(int32_t id) override {
        // The date is re-snapped so the year, period and date follow the new cycle.
        cycleId_ = id;
        ReportDate(date_);
    }
    std::string CycleName() const override { return Cycle().name; }
    int32_t CycleKind() const override { return Cycle().kind; }

    runtime::Date ReportDate() const override { return date_; }
    void ReportDate(runtime::Date date) override {
        const CycleDef cy = Cycle();
        // The date keeps its year, the period becomes the one containing it, and date_ becomes
        // that period's end, so ReportDate later returns the end, not the date that was set.
        year_ = date.Year();
        period_ = PeriodOf(cy, date);
        date_ = PeriodEnd(cy, year_, period_);
    }
    int32_t Year() const override { return year_; }
    void Year(int32_t year) override {
        const CycleDef cy = Cycle();
        // The year is kept within 1..9999, and the period is clamped into the new year's count
        // before the end date is taken.
        year_ = std::clamp<int32_t>(year, 1, 9999);
        period_ = std::clamp<int32_t>(period_, 1, PeriodsInYear(cy, year_));
        date_ = PeriodEnd(cy, year_, period_);
    }
    int32_t Period() const override { return period_; }
    void Period(int32_t period) override {
        const CycleDef cy = Cycle();
        // A period outside 1..PeriodsInYear is clamped, so 0 gives 1.
        period_ = std::clamp<int32_t>(period, 1, PeriodsInYear(cy, year_));
        date_ = PeriodEnd(cy, year_, period_);
    }

private:
    // The definition of CycleID; an unknown id counts in months, with no name.
    CycleDef Cycle() const {
        // Loads lazily behind const, which is why cycles_ and loaded_ are mutable.
        if (!loaded_) {
            cycles_ = LoadCycles(db_->impl());
            loaded_ = true;
        }
        for (const auto& cy : cycles_)
            if (cy.id == cycleId_) return cy;
        // Fallback definition: the id is kept, the length is one month, and other fields stay
        // default.
        CycleDef none;
        none.id = cycleId_;
        none.months = 1;
        return none;
    }

    DatabaseRef db_;
    std::string props_;
    mutable std::vector<CycleDef> cycles_;
    mutable bool loaded_ = false;
    int32_t cycleId_ = 0;
    runtime::Date date_;
    int32_t year_ = 0, period_ = 0;
};

class SchemeType : public c::ISchemeType {
public:
    SchemeType(int32_t id, std::string name) : id_(id), name_(std::move(name)) {}
    int32_t ID() const override { return id_; }
    std::string Name() const override { return name_; }

private:
    int32_t id_;
    std::string name_;
};

class Scheme : public c::IScheme {
public:
    Scheme(std::string name, int32_t typeId) : name_(std::move(name)), typeId_(typeId) {}
    std::string Name() const override { return name_; }
    int32_t SchemeTypeID() const override { return typeId_; }

private:
    std::string name_;
    int32_t typeId_;
};

class SchemeTypeCatalogue : public c::ISchemeTypeCatalogue {
public:
    explicit SchemeTypeCatalogue(DatabaseRef db) : db_(std::move(db)) {}
    runtime::RecordsetRef List() override {
        // Ordered by number, then by id when numbers are equal.
        sql::Query q(db_->impl(), "SELECT fid, fname FROM scheme_types ORDER BY fnumber, fid");
        q.Exec();
        std::vector<std::vector<Variant>> rows;
        while (q.Next()) rows.push_back({q.Int(0), q.Text(1)});
        return runtime::Recordset::FromRows({"FID", "FName"}, std::move(rows));
    }
    std::shared_ptr<c::ISchemeType> Item(int32_t id) override {
        sql::Query q(db_->impl(), "SELECT fid, fname FROM scheme_types WHERE fid = ?");
        q.Bind(id).Exec();
        // An unknown id throws through ThrowNotFound with the kind and the id.
        if (!q.Next()) ThrowNotFound("合并方案类型 " + std::to_string(id));
        return std::make_shared<SchemeType>(q.Int(0), q.Text(1));
    }

private:
    DatabaseRef db_;
};

class SchemeCatalogue : public c::ISchemeCatalogue {
public:
    explicit SchemeCatalogue(DatabaseRef db) : db_(std::move(db)) {}
    std::shared_ptr<c::IScheme> Item(int32_t id) override {
        sql::Query q(db_->impl(), "SELECT fname, ftypeid FROM schemes WHERE fid = ?");
        q.Bind(id).Exec();
        if (!q.Next()) ThrowNotFound("合并方案 " + std::to_string(id));
        return std::make_shared<Scheme>(q.Text(0), q.Int(1));
    }

private:
    DatabaseRef db_;
};

class SystemContext : public c::ISystemContext {
public:
    // One Login per context, shared by LoginInfo and every CycleCatalog.
    explicit SystemContext(DatabaseRef db) : db_(std::move(db)), login_(std::make_shared<Login>()) {}

    std::shared_ptr<c::ILoginInfo> LoginInfo() override { return login_; }
    // Each call builds a new ReportPeriod, initialised with the login's current props.
    std::shared_ptr<c::IReportPeriod> CycleCatalog() override {
        auto p = std::make_shared<ReportPeriod>(db_);
        p->Init(login_->PropsString(), Variant());
        return p;
    }
    std::shared_ptr<c::ISchemeTypeCatalogue> SchemeTypes() override {
        return std::make_shared<SchemeTypeCatalogue>(db_);
    }
    std::shared_ptr<c::ISchemeCatalogue> Schemes(bool) override { return std::make_shared<SchemeCatalogue>(db_); }

private:
    DatabaseRef db_;
    std::shared_ptr<c::ILoginInfo> login_;
};

}  // namespace

runtime::ObjectRef MakeSystemContext(const DatabaseRef& db) { return std::make_shared<SystemContext>(db); }
// Returned without Init: the cycles load on first use and the props stay empty.
runtime::ObjectRef MakeReportPeriod(const DatabaseRef& db) { return std::make_shared<ReportPeriod>(db); }
// A scheme type with id 0 and an empty name.
runtime::ObjectRef MakeSchemeType() { return std::make_shared<SchemeType>(0, std::string()); }

}  // namespace services
