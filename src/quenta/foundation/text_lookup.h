#pragma once
// Every text the library shows is written in Simplified Chinese and passed through here: the
// Chinese text is the key, translated into the console's language and cached for the process.
#include <string>
#include <string_view>

#include "runtime/variant.h"

namespace quenta::foundation {

// The text to show for a key. A key of blanks only comes back unchanged; otherwise the key is
// trimmed, looked up in the cache (unless skipCache) and else translated. Never raises and
// leaves the caller's pending error as it was; on any failure the key is the result.
std::string LookupText(std::string_view key, bool skipCache = false) noexcept;

// The looked-up template with "%1", "%2"... filled from args. Falls back to the untranslated
// template; a failure of that fallback reaches the caller.
std::string FormatText(std::string_view templateKey, const runtime::VariantArray& args);

// The path with each part between delimiters looked up; unchanged in Simplified Chinese and
// on any failure. Never raises.
std::string LookupPathText(std::string_view path, std::string_view delimiter) noexcept;

}  // namespace quenta::foundation
