#pragma once
// Pieces of the list pane that do not need the window: help topics, date and flag texts.
#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/variant.h"

namespace quenta::navigator {

namespace help {
inline constexpr int32_t kGeneral = 70001;
inline constexpr int32_t kSchemes = 70052;
inline constexpr int32_t kRateSystems = 70121;
}  // namespace help

// Below this path the general topic gives way to the schemes' topic.
inline constexpr std::string_view kSchemeFolderPath = "Z/5合并报表\\系统管理\\合并方案";

// The help topic F1 opens after listing the node of that path id (before the path rule).
int32_t HelpTopicForPath(int32_t pathId);
// "yyyy-mm-dd hh:mm:ss"; empty for an empty date.
std::string ListDate(const runtime::Variant& value);
// "H" when hidden, then "R" when read-only.
std::string PropertyFlags(bool visible, bool readOnly);

}  // namespace quenta::navigator
