#pragma once
// The consolidation class library: the system context through which all consolidation data
// are reached, the report period, scheme types and schemes. Creatable classes:
// progid::kSystemContext, progid::kReportPeriod, progid::kSchemeType.
#include <cstdint>
#include <memory>
#include <string>

#include "runtime/date.h"
#include "runtime/object.h"
#include "runtime/recordset.h"
#include "runtime/variant.h"

namespace quenta::contracts {

// The login a system context is attached to.
class ILoginInfo : public runtime::Object {
public:
    // The login property string ("key=value;..."), handed whole to every sibling service.
    virtual std::string PropsString() const = 0;
    virtual void PropsString(const std::string& props) = 0;
};

// A consolidation scheme type. A new one is empty: its ID is not greater than 0, which the
// navigator reads as system-management mode.
class ISchemeType : public runtime::Object {
public:
    virtual int32_t ID() const = 0;
    virtual std::string Name() const = 0;
};

// A consolidation scheme.
class IScheme : public runtime::Object {
public:
    virtual std::string Name() const = 0;
    virtual int32_t SchemeTypeID() const = 0;
};

class ISchemeTypeCatalogue : public runtime::Object {
public:
    // Every scheme type: fields "FID" and "FName".
    virtual runtime::RecordsetRef List() = 0;
    // The scheme type of an id; raises when there is none.
    virtual std::shared_ptr<ISchemeType> Item(int32_t id) = 0;
};

class ISchemeCatalogue : public runtime::Object {
public:
    // The scheme of an id; raises when there is none.
    virtual std::shared_ptr<IScheme> Item(int32_t id) = 0;
};

// A report period: cycle, report date, year and period number. After CycleID and then
// ReportDate are set, ReportDate, Year and Period describe the period of that cycle the date
// belongs to; after Year or Period is set, ReportDate is that period's report date;
// CycleName and CycleKind always describe the cycle of CycleID.
class IReportPeriod : public runtime::Object {
public:
    // Attaches to the login of a login property string; extra is empty at every call.
    virtual void Init(const std::string& props, const runtime::Variant& extra) = 0;
    // All report cycles: "FCycleID", "FCycleName" (a Chinese key), "FType", "FYear",
    // "FMonths", "FWeeks", "FDays".
    virtual runtime::RecordsetRef CycleList() = 0;
    virtual int32_t CycleID() const = 0;
    virtual void CycleID(int32_t id) = 0;
    virtual std::string CycleName() const = 0;
    // 1 when periods are identified by their report date, else by year and period number.
    virtual int32_t CycleKind() const = 0;
    virtual runtime::Date ReportDate() const = 0;
    virtual void ReportDate(runtime::Date date) = 0;
    virtual int32_t Year() const = 0;
    virtual void Year(int32_t year) = 0;
    virtual int32_t Period() const = 0;
    virtual void Period(int32_t period) = 0;
};

// The system context, one per process, created with no arguments.
class ISystemContext : public runtime::Object {
public:
    // The login sub-object; null when the context cannot attach to a login.
    virtual std::shared_ptr<ILoginInfo> LoginInfo() = 0;
    // A period whose CycleList lists all report cycles.
    virtual std::shared_ptr<IReportPeriod> CycleCatalog() = 0;
    virtual std::shared_ptr<ISchemeTypeCatalogue> SchemeTypes() = 0;
    // Every caller passes true.
    virtual std::shared_ptr<ISchemeCatalogue> Schemes(bool flag) = 0;
};

using SystemContextRef = std::shared_ptr<ISystemContext>;

}  // namespace quenta::contracts
