#pragma once
// The library's own name: the prefix of its programmatic identifiers.
namespace quenta {
inline constexpr const char* kLibraryName = "Quenta";
}  // namespace quenta
