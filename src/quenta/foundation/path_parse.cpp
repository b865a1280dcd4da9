/*
 * PathName stores the path and rebuilds the part list, which SubPath and EndPath then read until
 * the next PathName call.
 */
#include "quenta/foundation/path_parse.h"

#include "runtime/error.h"
#include "runtime/text.h"

namespace quenta::foundation {

void CPathParse::PathName(std::string_view path) {
    path_ = std::string(path);
    parts_.clear();
    if (!path.empty()) parts_ = runtime::text::Split(path, '\\');
}

std::string CPathParse::SubPath(int32_t lLevel) const {
    if (lLevel <= 0 || lLevel > PartCount()) return {};
    // Levels are 1-based, so level 1 is parts_[0]; e.g. "a\b" with level 2 gives "b".
    return parts_[static_cast<size_t>(lLevel - 1)];
}

std::string CPathParse::EndPath() const {
    if (parts_.empty()) throw runtime::Error(runtime::err::kSubscript, "Subscript out of range", "CPathParse");
    return parts_.back();
}

}  // namespace quenta::foundation
