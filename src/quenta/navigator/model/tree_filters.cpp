/*
 * Builds the text criteria the navigator passes to its tree list. Id filters compare FPathID or
 * FParentID with the number, some also requiring FDETAIL=0 or FShowType 1 or 2. Path filters
 * compare FFullPath with a literal made by runtime::FilterLiteral. ReferencePathId reads the
 * numeric id out of a reference tag, so tag text itself never enters a criterion.
 */
#include "quenta/navigator/model/tree_filters.h"

#include "quenta/navigator/model/node_model.h"
#include "runtime/recordset.h"
#include "runtime/text.h"

namespace quenta::navigator {

std::string PathIdFilter(int32_t id) { return "FPathID=" + std::to_string(id); }

std::string RecordFilter(int32_t id) { return PathIdFilter(id) + " AND FDETAIL=0"; }

std::string FirstLevelFilter(int32_t id) { return "FParentID=" + std::to_string(id) + " AND FDETAIL=0"; }

std::string ChildrenFilter(int32_t id) {
    const std::string n = std::to_string(id);
    return "(FParentID=" + n + " AND FDETAIL=0 AND FShowType=1) Or (FParentID=" + n +
           " AND FDETAIL=0 AND FShowType=2)";
}

std::string ListChildrenFilter(int32_t id) {
    const std::string n = std::to_string(id);
    return "(FParentID=" + n + " AND FShowType=1) OR (FParentID=" + n + " AND FShowType=2)";
}

std::string BelowPathFilter(std::string_view path) {
    std::string prefix(path);
    prefix.push_back('\\');
    std::string literal = runtime::FilterLiteral(prefix, true);
    literal.pop_back();  // the closing quote: the one wildcard goes inside it
    std::string filter = "FFullPath Like ";
    // The literal's closing quote was removed above, so appending %' adds the wildcard and closes
    // the literal again.
    filter.append(literal).append("%'");
    return filter;
}

std::string FullPathFilter(std::string_view path) { return "FFullPath = " + runtime::FilterLiteral(path); }

std::optional<int32_t> ReferencePathId(std::string_view tag) {
    if (!IsReferenceTag(tag)) return std::nullopt;
    // Only a number is searched for: the text comes from data and is never pasted into a criterion.
    double value = 0;
    // A target that does not parse as a number gives nullopt.
    if (!runtime::text::ParseNumber(ReferenceTarget(tag), value)) return std::nullopt;
    try {
        // Any exception from ToInt32 is turned into nullopt, so a failed conversion reads like a
        // tag that names no path.
        return runtime::text::ToInt32(value);
    } catch (...) {
        return std::nullopt;
    }
}

}  // namespace quenta::navigator
