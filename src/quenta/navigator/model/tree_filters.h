#pragma once
// The filter expressions the navigator hands to its tree list. Paths come from data, so they
// are written as escaped literals: a name with an apostrophe or a wildcard matches itself.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quenta::navigator {

// "FPathID=" + id
std::string PathIdFilter(int32_t id);
// "FPathID=" + id + " AND FDETAIL=0"
std::string RecordFilter(int32_t id);
// "FParentID=" + id + " AND FDETAIL=0"
std::string FirstLevelFilter(int32_t id);
// The tree children of a node: FDetail false and FShowType 1 or 2, as two groups joined by Or.
std::string ChildrenFilter(int32_t id);
// The listed children of a node: FShowType 1 or 2, folders and details alike.
std::string ListChildrenFilter(int32_t id);
// Every record below a path: "FFullPath Like '" + path + "\%'".
std::string BelowPathFilter(std::string_view path);
// The record of a path: "FFullPath = '" + path + "'".
std::string FullPathFilter(std::string_view path);

// The FPathID a reference tag names, when the tag is a reference and names a number.
std::optional<int32_t> ReferencePathId(std::string_view tag);

}  // namespace quenta::navigator
