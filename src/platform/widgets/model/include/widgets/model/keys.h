#pragma once
// Hashing and equality of keys without regard to ASCII case, usable with string_view lookups
// (no lower-cased copy is made per lookup).
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

namespace widgets::model {

inline char FoldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

struct NoCaseHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept {
        std::size_t h = 14695981039346656037ull;  // FNV-1a over folded bytes
        for (char c : s) h = (h ^ static_cast<unsigned char>(FoldAscii(c))) * 1099511628211ull;
        return h;
    }
};

struct NoCaseEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const noexcept {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
        return true;
    }
};

template <class V>
using NoCaseMap = std::unordered_map<std::string, V, NoCaseHash, NoCaseEqual>;

}  // namespace widgets::model
