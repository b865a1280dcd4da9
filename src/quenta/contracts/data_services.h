#pragma once
// Sibling data services, each created for one call: exchange-rate systems, currency
// translation schemes, the scheme type of a scheme and a scheme's holding company.
// props is the login property string; detail objects are opaque and only passed on.
#include <cstdint>
#include <string>

#include "runtime/object.h"
#include "runtime/recordset.h"
#include "runtime/variant.h"

namespace quenta::contracts {

// progid::kRateInfo
class IRateInfo : public runtime::Object {
public:
    // One record per rate system: "FPathID", "FName", "FID", "FNumber", "FBaseCurrencyName",
    // "FBaseCurrencyNumber", "FOperator", in no particular order; or null.
    virtual runtime::RecordsetRef GetListAll(const std::string& props) = 0;
    virtual runtime::Variant GetDetailByID(const std::string& props, double id) = 0;
};

// progid::kRateUpdate
class IRateUpdate : public runtime::Object {
public:
    // True when the rate system was deleted.
    virtual bool Delete(const std::string& props, double id) = 0;
};

// progid::kSchemaInfo
class ISchemaInfo : public runtime::Object {
public:
    virtual runtime::Variant GetDetailByID(const std::string& props, double id) = 0;
};

// progid::kSchemaUpdate
class ISchemaUpdate : public runtime::Object {
public:
    // True when the currency translation scheme was deleted; kind is 1 here.
    virtual bool Delete(const std::string& props, int16_t kind, double id) = 0;
};

// progid::kOrgFrameWorkInfo
class IOrgFrameWorkInfo : public runtime::Object {
public:
    // The scheme type id of a scheme.
    virtual int32_t GetFrameWorkID(const std::string& props, double schemeId) = 0;
};

// progid::kOrgCompanyInfo
class IOrgCompanyInfo : public runtime::Object {
public:
    // The company id of the scheme's holding company.
    virtual int32_t GetHoldCompany(const std::string& props, int32_t& schemeId) = 0;
};

}  // namespace quenta::contracts
