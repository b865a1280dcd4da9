#pragma once
// The system's character set, for the one refusal the console entry makes.
#include <cstdint>
#include <string_view>

namespace quenta::foundation {

inline constexpr int32_t kCharsetAnsi = 0;
inline constexpr int32_t kCharsetGB2312 = 134;
inline constexpr int32_t kCharsetBig5 = 136;

// The character set of a locale name such as "zh_TW.UTF-8", "zh-CN" or "de_DE": Chinese of
// Taiwan gives 136, of the PRC 134, other Chinese 0; other languages their ANSI character set
// (0 for Western and for names that cannot be read).
int32_t CharsetOfLocale(std::string_view locale);

// The stored character set, computed from the system locale while it is 0.
int32_t SystemCharset();

}  // namespace quenta::foundation
