/*
 * Reads process facts from the Linux /proc file system: the process id from the /proc/self link,
 * and the library's folder from /proc/self/maps. Each returns a neutral value (0 or empty) instead
 * of raising when /proc cannot be read.
 */
#include "quenta/session/platform_info.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace quenta::session {

namespace fs = std::filesystem;

int32_t CurrentProcessId() {
    // /proc/self names the process; other systems give 0.
    std::error_code ec;
    const std::string name = fs::read_symlink("/proc/self", ec).filename().string();
    if (ec) return 0;
    int32_t pid = 0;
    // The link target is the bare id, for example "4711". from_chars must consume the whole name,
    // so any other text gives 0.
    auto [p, err] = std::from_chars(name.data(), name.data() + name.size(), pid);
    return err == std::errc() && p == name.data() + name.size() ? pid : 0;
}

namespace {
void Anchor() {}
}  // namespace

std::string LibraryFolder() {
    // The mapping that holds this function's code is this library's file.
    const auto here = reinterpret_cast<std::uintptr_t>(&Anchor);
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        std::istringstream in(line);
        std::string range, perms, offset, dev, inode, path;
        in >> range >> perms >> offset >> dev >> inode;
        std::getline(in >> std::ws, path);
        const auto dash = range.find('-');
        // Anonymous mappings and pseudo entries such as [heap] have no path starting with '/', so
        // they are skipped.
        if (dash == std::string::npos || path.empty() || path[0] != '/') continue;
        const auto lo = std::stoull(range.substr(0, dash), nullptr, 16);
        const auto hi = std::stoull(range.substr(dash + 1), nullptr, 16);
        if (here >= lo && here < hi) return fs::path(path).parent_path().string();
    }
    return {};
}

}  // namespace quenta::session
