/*
 * Free helpers that convert tree-list values to strings and back. They build and parse node keys
 * of the form "K.<id>", find reference tags and their targets, split and build "|"-separated
 * selector tags, prefix icon names into image keys, and route system objects' display texts
 * through text lookup. There is no shared state; only the display helpers read a record.
 */
#include "quenta/navigator/model/node_model.h"

#include "quenta/foundation/text_lookup.h"
#include "runtime/error.h"
#include "runtime/text.h"

namespace quenta::navigator {

namespace txt = runtime::text;

// A fixed set of four path ids; any other id, including 0, gives false.
bool IsCycleBound(int32_t pathId) {
    return pathId == 255 || pathId == 285 || pathId == 2550 || pathId == 2600;
}

std::string NodeKey(int32_t id) { return "K." + std::to_string(id); }

// Example: "K.42" gives 42 and "K.42.7" also gives 42, while "K42" throws.
int32_t GetKeyID(std::string_view key) {
    const auto dot = key.find('.');
    if (dot == std::string_view::npos)
        throw runtime::Error(runtime::err::kSubscript, "Subscript out of range: key \"" + std::string(key) +
                                                            "\" has no \".\"");
    const auto rest = key.substr(dot + 1);
    // Only the second piece counts, as when the key is split at every ".".
    const auto piece = rest.substr(0, rest.find('.'));
    return runtime::Variant(std::string(piece)).ToLong();
}


bool IsReferenceTag(std::string_view tag) { return txt::ContainsNoCase(tag, kReferenceMark); }

// For a reference tag, the target is the text after the first colon up to the next one: "…:12:x"
// gives "12". With no second colon, everything after the first colon is returned.
std::string ReferenceTarget(std::string_view tag) {
    if (!IsReferenceTag(tag)) return {};
    const auto colon = tag.find(':');
    if (colon == std::string_view::npos) return {};
    const auto rest = tag.substr(colon + 1);
    return std::string(rest.substr(0, rest.find(':')));
}

bool SelectorTag::IsClass() const { return txt::EqualsNoCase(kind, kClassKind); }
bool SelectorTag::IsSysAdmin() const { return txt::EqualsNoCase(kind, kSysAdminKind); }

namespace {
// A missing piece or one whose conversion throws reads as 0, so a short or malformed tag never
// fails.
int32_t LeadingInt(const std::vector<std::string>& parts, size_t i) {
    if (i >= parts.size()) return 0;
    try {
        return txt::ToInt32(txt::LeadingNumber(parts[i]));
    } catch (...) {
        return 0;
    }
}
}  // namespace

// Example: "a|3|17|2" gives kind "a" with ids 3, 17 and 2; "a|x" gives a schemeTypeId of 0 and the
// remaining fields 0.
SelectorTag ParseSelectorTag(std::string_view tag) {
    const auto parts = txt::Split(tag, '|');
    SelectorTag t;
    if (!parts.empty()) t.kind = parts[0];
    t.schemeTypeId = LeadingInt(parts, 1);
    t.schemeId = LeadingInt(parts, 2);
    t.version = LeadingInt(parts, 3);
    return t;
}

// Writes the pieces as given, with no checks, in the order ParseSelectorTag reads them back.
std::string MakeClassTag(std::string_view schemeTypeId, std::string_view schemeId, std::string_view version) {
    std::string tag(kClassKind);
    tag.append("|").append(schemeTypeId).append("|").append(schemeId).append("|").append(version);
    return tag;
}

namespace {
// Built by appending: GCC 12 warns (falsely) about "x" + std::string in inlined code.
std::string Prefixed(char prefix, std::string_view name) {
    std::string key;
    key.reserve(name.size() + 1);
    key.push_back(prefix);
    key.append(name);
    return key;
}
}  // namespace

// Example: "folder" becomes "Kfolder" here and "Sfolder" as the selected key.
std::string ImageKey(std::string_view iconName) { return Prefixed('K', iconName); }
std::string SelectedImageKey(std::string_view iconName) { return Prefixed('S', iconName); }

bool NameIsLookedUp(int32_t pathId, std::string_view name) {
    return pathId < ids::kSystemObjectLimit || name == kTranslatedRateTable;
}

namespace {
// Whether to look up is decided by FName and FPathID even when FRemark is shown, so a system
// object's remark is looked up too.
std::string Shown(const runtime::Recordset& rs, std::string_view field) {
    const std::string name = rs.Field("FName").ToString();
    const std::string value = field == "FName" ? name : rs.Field(field).ToString();
    if (NameIsLookedUp(rs.Field("FPathID").ToLong(), name)) return foundation::LookupText(value);
    return value;
}
}  // namespace

std::string DisplayName(const runtime::Recordset& treeList) { return Shown(treeList, "FName"); }
std::string DisplayRemark(const runtime::Recordset& treeList) { return Shown(treeList, "FRemark"); }

}  // namespace quenta::navigator
