#pragma once
// The organisation viewer (progid::kViewOrg) and the main viewer (progid::kViewMain): sibling
// components with their own dialogs that create, change, delete and show consolidation
// objects. Each is created for one command; CrWin is set before the calls that need it.
// Boolean results are true when the change was stored.
#include <cstdint>
#include <optional>
#include <string>

#include "quenta/contracts/consolidation.h"
#include "runtime/object.h"
#include "runtime/param_dictionary.h"
#include "runtime/variant.h"

namespace quenta::contracts {

class IViewOrg : public runtime::Object {
public:
    virtual SystemContextRef CrWin() const = 0;
    virtual void CrWin(SystemContextRef crWin) = 0;

    // Version history of a scheme.
    virtual void VersionList(int32_t& id) = 0;
    // Archives the configuration of a scheme; the result is not used.
    virtual bool CheckIn(double tag) = 0;

    // A new scheme type.
    virtual bool CreateFrame() = 0;
    // A new scheme in a scheme type; with parentId a sub-scheme of that scheme.
    virtual bool CreateClass(int32_t frameworkId, std::optional<int32_t> parentId = std::nullopt) = 0;
    // Changes the companies of a scheme; kind is given (2) only for the second kind of company.
    virtual bool AddCompanyToClass(double schemeId, int32_t& frameworkId,
                                   std::optional<int16_t> kind = std::nullopt) = 0;

    virtual bool UpdateFrame(double frameworkId) = 0;
    virtual bool UpdateClass(double schemeId) = 0;
    // companyTag is the company record's tag, unchanged; kind 1 or 2.
    virtual bool UpdateCompany(const std::string& companyTag, int32_t& selectedKey, int16_t kind) = 0;

    virtual bool DeleteFrame(double frameworkId) = 0;
    virtual bool DeleteClass(double schemeId) = 0;
    virtual bool RemoveCompanyFromClass(double schemeId, double companyId) = 0;

    // Moves a scheme: "FClassID", and "FNewParentID" when it becomes a sub-scheme (without it,
    // a first-level scheme of its type).
    virtual bool MoveClass(runtime::ParamDictionaryRef& params) = 0;
};

class IViewMain : public runtime::Object {
public:
    virtual SystemContextRef CrWin() const = 0;
    virtual void CrWin(SystemContextRef crWin) = 0;

    // Consolidation structure of a scheme.
    virtual void ViewUniteFrame(SystemContextRef crWin, double tag) = 0;
    // A new exchange-rate system (mode 0).
    virtual bool EditRate(SystemContextRef crWin, int16_t mode) = 0;
    // An existing one (mode 1), described by the rate service's detail object.
    virtual bool EditRate(SystemContextRef crWin, int16_t mode, runtime::Variant& detail) = 0;
    // Mode 0 with a new empty dictionary creates; mode 1 with the scheme service's detail edits.
    virtual bool EditCurrencySchema(int16_t mode, runtime::Variant& detail) = 0;
};

}  // namespace quenta::contracts
