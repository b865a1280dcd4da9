#pragma once
// Case-insensitive (ASCII) text comparison for the record set's hot paths: the same order
// as text::CompareNoCase, but inline and folding only where the bytes differ.
#include <algorithm>
#include <string_view>

namespace runtime::detail {

inline unsigned char Fold(unsigned char c) { return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c; }

inline int FoldCompare(std::string_view a, std::string_view b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x == y) continue;
        x = Fold(x);
        y = Fold(y);
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

inline bool FoldEquals(std::string_view a, std::string_view b) {
    return a.size() == b.size() && FoldCompare(a, b) == 0;
}

inline bool FoldStartsWith(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && FoldCompare(s.substr(0, prefix.size()), prefix) == 0;
}

// Position of `lowerNeedle` (already folded) in `s` from `from`, or npos.
inline size_t FoldFind(std::string_view s, std::string_view lowerNeedle, size_t from) {
    if (lowerNeedle.empty()) return from <= s.size() ? from : std::string_view::npos;
    const unsigned char first = static_cast<unsigned char>(lowerNeedle[0]);
    for (size_t i = from; i + lowerNeedle.size() <= s.size(); ++i) {
        if (Fold(static_cast<unsigned char>(s[i])) != first) continue;
        if (FoldCompare(s.substr(i, lowerNeedle.size()), lowerNeedle) == 0) return i;
    }
    return std::string_view::npos;
}

}  // namespace runtime::detail
