#pragma once
// Splits the backslash paths of tree records ("Z/5合并报表\系统管理\合并方案") into parts.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quenta::foundation {

class CPathParse {
public:
    // Stores the path and splits it at every "\"; every part counts, empty ones too.
    // An empty path has no parts.
    void PathName(std::string_view path);
    const std::string& PathName() const { return path_; }

    // The part at position lLevel counting from 1; empty outside 1..number of parts.
    std::string SubPath(int32_t lLevel) const;
    // The last part; raises a subscript error when the path has no parts.
    std::string EndPath() const;
    int32_t PartCount() const { return static_cast<int32_t>(parts_.size()); }

private:
    std::string path_;
    std::vector<std::string> parts_;
};

}  // namespace quenta::foundation
