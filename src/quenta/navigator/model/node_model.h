#pragma once
// What the navigator knows of its objects: node keys, selector tags, shown names, image keys
// and the object ids and type ids it treats specially. No widgets here.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/recordset.h"

namespace quenta::navigator {

// --- Object ids with a fixed role ------------------------------------------------------------
namespace ids {
inline constexpr int32_t kRoot = 1;
inline constexpr int32_t kSystemManagement = 5;   // also the number of the selector key "KS.5"
inline constexpr int32_t kSchemePart = 10;        // children replaced when a scheme is chosen
inline constexpr int32_t kSchemeGuardedFolder = 30;  // collapsed without the scheme right
inline constexpr int32_t kSchemeGuardedNode = 45;    // navigation target in scheme mode
inline constexpr int32_t kRateSystems = 115;      // listed from the rate service
inline constexpr int32_t kTemplateSelected = 120;  // selected after a template refresh
inline constexpr int32_t kTemplates = 180;        // reloaded by a template refresh
inline constexpr int32_t kSysAdminTarget = 240;   // navigation target in system management
inline constexpr int32_t kSelfTestFirst = 1300;
inline constexpr int32_t kSelfTestSecond = 1400;
inline constexpr int32_t kSystemObjectLimit = 10000;  // below: names go through the text lookup
}  // namespace ids

// Object type ids with a fixed role.
namespace types {
inline constexpr int32_t kNameOnlyCaption = 27;  // the content caption leaves the remark out
inline constexpr int32_t kScheme = 10002;        // shows `uniteFrame` of `bandLV`
// Types offered by the "new" submenu.
inline constexpr int32_t kReportTemplate = 10;
inline constexpr int32_t kRateSystem = 115;
inline constexpr int32_t kTranslationScheme = 170;
inline constexpr int32_t kSchemeType = 10001;
inline constexpr int32_t kSchemeMember = 10003;  // its edit command reads "修改合并方法"
inline constexpr int32_t kSchemeMemberOther = 10004;
}  // namespace types

// Shown only while the current period's cycle is kCycleBoundCycle.
bool IsCycleBound(int32_t pathId);
inline constexpr int32_t kCycleBoundCycle = 2;
// Need the right on the chosen scheme.
inline bool IsSchemeGuarded(int32_t pathId) {
    return pathId == ids::kSchemeGuardedFolder || pathId == ids::kSchemeGuardedNode;
}

// The exchange-rate table whose name is translated whatever its id.
inline constexpr std::string_view kTranslatedRateTable = "中国人民银行外汇牌价";
// A path below this text lies in system management.
inline constexpr std::string_view kSysAdminPathPart = "\\系统管理\\";
inline constexpr std::string_view kReferenceMark = "ByRef PathID:";

// --- Keys ------------------------------------------------------------------------------------
// "K." + id for nodes, list items and scheme entries; "KS." + 5 for system management.
std::string NodeKey(int32_t id);
inline constexpr std::string_view kSysAdminKey = "KS.5";

// The id after the "." of a node or item key. A key without "." raises a subscript error; a
// second piece that is not a number raises a type mismatch.
int32_t GetKeyID(std::string_view key);

// The target FPathID of a reference tag ("ByRef PathID:1234"): the text after the first ":"
// up to the next ":" or the end. Empty when the tag is no reference.
bool IsReferenceTag(std::string_view tag);
std::string ReferenceTarget(std::string_view tag);

// --- Selector tags ---------------------------------------------------------------------------
inline constexpr std::string_view kClassKind = "CLASS";
inline constexpr std::string_view kSysAdminKind = "SYSADMIN";
inline constexpr std::string_view kSysAdminTag = "SYSADMIN|-1|-1|-1";

struct SelectorTag {
    std::string kind;          // field 0, as text
    int32_t schemeTypeId = 0;  // field 1
    int32_t schemeId = 0;      // field 2
    int32_t version = 0;       // field 3
    bool IsClass() const;
    bool IsSysAdmin() const;
};
// Fields 1 to 3 read by their leading number; a missing or non-numeric field reads as 0.
SelectorTag ParseSelectorTag(std::string_view tag);
// "CLASS|" + type id + "|" + scheme id + "|" + version, each as its text.
std::string MakeClassTag(std::string_view schemeTypeId, std::string_view schemeId, std::string_view version);

// --- Shown names and images ------------------------------------------------------------------
// Whether a record's name and remark are shown through the text lookup.
bool NameIsLookedUp(int32_t pathId, std::string_view name);
// `DisplayName` of the record set's current record (FPathID, FName).
std::string DisplayName(const runtime::Recordset& treeList);
// The remark shown for the current record, by the same rule.
std::string DisplayRemark(const runtime::Recordset& treeList);

std::string ImageKey(std::string_view iconName);          // "K" + FIconName
std::string SelectedImageKey(std::string_view iconName);  // "S" + FIconName
inline constexpr std::string_view kSchemeImage = "KHBFA";
inline constexpr std::string_view kSysAdminImage = "KXTWJJ";

}  // namespace quenta::navigator
