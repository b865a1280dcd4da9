#pragma once
// The tree-info service (progid::kTreeViewInfo) and the tree-update service
// (progid::kTreeViewUpdate); both are created for each call. props is the login property
// string of the system context.
#include <cstdint>
#include <string>

#include "runtime/date.h"
#include "runtime/object.h"
#include "runtime/param_dictionary.h"
#include "runtime/recordset.h"
#include "runtime/variant.h"

namespace quenta::contracts {

class ITreeViewInfo : public runtime::Object {
public:
    // The schemes valid at the report date: "FClassID", "FClassName", "FRptFrameworkID",
    // "FFrameworkName", "FLevel", "FVerNumber"; null when there are none.
    virtual runtime::RecordsetRef GetClassList(const std::string& props, runtime::Date reportDate) = 0;
    // Whether the login holds the right on a scheme.
    virtual bool GetClassRight(const std::string& props, int32_t& schemeId) = 0;
    // Tree records of the subsystem's objects, chosen by "ShowType", "FRptFrameworkID",
    // "FClassID", "FVerNumber" and either "Day" (a date) or "Filter" (a filter on FFullPath
    // that the service evaluates as a filter expression, never as SQL); null when none.
    virtual runtime::RecordsetRef GetTreeList(const std::string& props, runtime::ParamDictionaryRef& params) = 0;
    // Object types: at least "FTypeID" and "FTypeName".
    virtual runtime::RecordsetRef GetTypeList(const std::string& props) = 0;
    // The fields of the one object meeting a criterion such as "FPathID=45" (at least
    // "FFullPath"), or null when there is no such object.
    virtual runtime::ParamDictionaryRef GetDetail(const std::string& props, const std::string& criterion) = 0;
};

// The error of a write refused because another user changed or deleted the object since it
// was read; nothing was stored, and the user may cancel and edit again.
inline constexpr int32_t kConcurrentChange = static_cast<int32_t>(0x80044020u);

class ITreeViewUpdate : public runtime::Object {
public:
    // Applies the entries ("FRemark", "FReadOnly", "FDeleted", "FVisible") to an object;
    // later tree lists show them. The result is not read. With "Old.<entry>" (what the
    // dialog showed) and "Old.FName", only the entries the user changed are written, and one
    // that another user changed meanwhile refuses the whole write with kConcurrentChange.
    virtual runtime::Variant Update(const std::string& props, int32_t pathId, runtime::ParamDictionaryRef& values) = 0;
};

}  // namespace quenta::contracts
