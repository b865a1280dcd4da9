#pragma once
// The console's language, the login's language for form fonts, and single entries of the
// login property string.
#include <string>
#include <string_view>

namespace quenta::contracts::widgets {
class IForm;
}

namespace quenta::foundation {

// Language codes the library tells apart (compared upper-cased).
inline constexpr std::string_view kLanguageSimplified = "CHS";
inline constexpr std::string_view kLanguageTraditional = "CHT";
inline constexpr std::string_view kLanguageEnglish = "EN";

// The console's language code, read anew at each call; the language service is created on
// first use and kept. Raises when the service fails.
std::string CurrentLanguage();

// Gives the form the font of the login's language through the console's form font loader.
// Raises when the loader fails; forms ignore that.
void ApplyLanguageFont(contracts::widgets::IForm& form);

// The value of "key=" in the login property string (first match, letter case ignored; a
// longer key ending in the same letters matches too). With no login property string at all it
// answers the console's language, whatever the key. Never raises; a failing step leaves the
// result as far as it had come.
std::string GetLoginProperty(std::string_view key) noexcept;

}  // namespace quenta::foundation
