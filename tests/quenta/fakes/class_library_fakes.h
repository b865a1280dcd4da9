#pragma once
// Fakes of the consolidation class library: the system context with its login, scheme types,
// schemes and a report period that follows the period rules for monthly, weekly and daily cycles.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "quenta/contracts/consolidation.h"
#include "runtime/recordset.h"

namespace quenta::fakes {

namespace c = quenta::contracts;

// Cycle ids of the standard cycle list.
inline constexpr int32_t kMonthlyCycle = 1;
inline constexpr int32_t kDailyCycle = 4;
// Not in the standard list; AddWeeklyCycle puts it there.
inline constexpr int32_t kWeeklyCycle = 3;

// "FCycleID", "FCycleName", "FType", "FYear", "FMonths", "FWeeks", "FDays".
runtime::RecordsetRef StandardCycleList();  // monthly ("月报表") then daily ("日报表")
runtime::RecordsetRef CycleListOf(std::vector<std::vector<runtime::Variant>> rows);
// Appends the weekly cycle ("周报表") to a cycle list; periods sharing its rows see it.
void AddWeeklyCycle(runtime::Recordset& cycles);

class FakeLoginInfo : public c::ILoginInfo {
public:
    std::string PropsString() const override { return props; }
    void PropsString(const std::string& p) override {
        props = p;
        writes.push_back(p);
    }
    std::string props;
    std::vector<std::string> writes;
};

class FakeSchemeType : public c::ISchemeType {
public:
    FakeSchemeType(int32_t id = 0, std::string name = {}) : id_(id), name_(std::move(name)) {}
    int32_t ID() const override { return id_; }
    std::string Name() const override { return name_; }

private:
    int32_t id_;
    std::string name_;
};

class FakeScheme : public c::IScheme {
public:
    FakeScheme(std::string name, int32_t typeId) : name_(std::move(name)), typeId_(typeId) {}
    std::string Name() const override { return name_; }
    int32_t SchemeTypeID() const override { return typeId_; }

private:
    std::string name_;
    int32_t typeId_;
};

class FakeSchemeTypeCatalogue : public c::ISchemeTypeCatalogue {
public:
    // "FID", "FName"; null when `noList`.
    runtime::RecordsetRef List() override;
    std::shared_ptr<c::ISchemeType> Item(int32_t id) override;

    std::map<int32_t, std::string> types{{1, "工业类"}, {2, "商业类"}};
    bool noList = false;
    std::vector<int32_t> itemCalls;
};

class FakeSchemeCatalogue : public c::ISchemeCatalogue {
public:
    std::shared_ptr<c::IScheme> Item(int32_t id) override;
    std::map<int32_t, std::shared_ptr<FakeScheme>> schemes;
};

// A report period over a cycle list. Periods of the daily cycle (a row with FDays=1) are
// identified by date (kind 1) and numbered by day of the year; those of a weekly cycle (a row
// with FWeeks=1) are seven-day spans from 1 January (kind 0; the report date is the span's
// last day, or 31 December); every other cycle follows monthly rules (kind 0; the report date
// is the last day of the month). Out-of-range years or periods raise error 5.
class FakeReportPeriod : public c::IReportPeriod {
public:
    explicit FakeReportPeriod(runtime::RecordsetRef cycles) : cycles_(std::move(cycles)) {}

    void Init(const std::string& props, const runtime::Variant& extra) override;
    runtime::RecordsetRef CycleList() override;  // a cursor of its own over the shared rows
    int32_t CycleID() const override { return cycle_; }
    void CycleID(int32_t id) override;
    std::string CycleName() const override;
    int32_t CycleKind() const override { return Daily() ? 1 : 0; }
    runtime::Date ReportDate() const override { return date_; }
    void ReportDate(runtime::Date date) override;
    int32_t Year() const override { return year_; }
    void Year(int32_t year) override;
    int32_t Period() const override { return period_; }
    void Period(int32_t period) override;

    std::vector<std::string> inits;  // props of every Init
    std::vector<std::string> log;    // "CycleID=4", "ReportDate=2004-05-31", "Year=2004", "Period=5"
    bool failInit = false;

private:
    bool Daily() const;
    bool Weekly() const;
    bool CycleFieldIsOne(const char* field) const;
    void Place();  // the date of year and period

    runtime::RecordsetRef cycles_;
    int32_t cycle_ = 0;
    runtime::Date date_;
    int32_t year_ = 0, period_ = 0;
};

class FakeSystemContext : public c::ISystemContext {
public:
    std::shared_ptr<c::ILoginInfo> LoginInfo() override { return login; }
    std::shared_ptr<c::IReportPeriod> CycleCatalog() override { return catalog; }
    std::shared_ptr<c::ISchemeTypeCatalogue> SchemeTypes() override { return schemeTypes; }
    std::shared_ptr<c::ISchemeCatalogue> Schemes(bool flag) override {
        schemeFlags.push_back(flag);
        return schemes;
    }

    std::shared_ptr<FakeLoginInfo> login = std::make_shared<FakeLoginInfo>();
    std::shared_ptr<FakeReportPeriod> catalog;
    std::shared_ptr<FakeSchemeTypeCatalogue> schemeTypes = std::make_shared<FakeSchemeTypeCatalogue>();
    std::shared_ptr<FakeSchemeCatalogue> schemes = std::make_shared<FakeSchemeCatalogue>();
    std::vector<bool> schemeFlags;
};

}  // namespace quenta::fakes
