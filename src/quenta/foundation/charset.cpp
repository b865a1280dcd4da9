/*
 * Maps a locale string to a Windows ANSI character-set number and caches the process's value in
 * the module state. SystemCharset takes the locale from the state's localeProvider, or from the
 * environment when no provider is set, and parses it with CharsetOfLocale. A provider that throws
 * counts as an empty locale. An empty locale has an empty language, so it maps to kCharsetAnsi.
 */
#include "quenta/foundation/charset.h"

#include <cstdlib>
#include <string>

#include "quenta/module_state.h"
#include "runtime/text.h"

namespace quenta::foundation {

namespace {

// The locale the process runs in, as the C library would choose it.
std::string EnvironmentLocale() {
    // Same precedence as the C library: LC_ALL overrides LC_CTYPE, which overrides LANG; unset or
    // empty variables are skipped.
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"})
        if (const char* v = std::getenv(name); v && *v) return v;
    return {};
}

// Windows ANSI character sets by language, for the languages that have their own.
int32_t AnsiCharsetOfLanguage(const std::string& lang) {
    struct Entry {
        const char* lang;
        int32_t charset;
    };
    static constexpr Entry kTable[] = {
        {"ja", 128},  {"ko", 129},  {"el", 161},  {"tr", 162},  {"vi", 163},  {"he", 177},  {"ar", 178},
        {"fa", 178},  {"ur", 178},  {"lt", 186},  {"lv", 186},  {"et", 186},  {"ru", 204},  {"uk", 204},
        {"be", 204},  {"bg", 204},  {"sr", 204},  {"mk", 204},  {"th", 222},  {"pl", 238},  {"cs", 238},
        {"sk", 238},  {"hu", 238},  {"sl", 238},  {"hr", 238},  {"ro", 238},  {"sq", 238},
    };
    // Linear search of lower-case language codes; an unlisted or empty language yields
    // kCharsetAnsi.
    for (const Entry& e : kTable)
        if (lang == e.lang) return e.charset;
    return kCharsetAnsi;
}

}  // namespace

int32_t CharsetOfLocale(std::string_view locale) {
    // language[_-]territory[.codeset][@modifier]
    const std::size_t end = locale.find_first_of(".@");
    const std::string_view head = locale.substr(0, end);
    const std::size_t sep = head.find_first_of("_-");
    const std::string lang = runtime::text::ToLowerAscii(head.substr(0, sep));
    const std::string territory =
        sep == std::string_view::npos ? std::string() : runtime::text::ToUpperAscii(head.substr(sep + 1));
    // Only Chinese depends on the territory; "zh" with any other territory, or none, falls back to
    // ANSI.
    if (lang == "zh") {
        if (territory == "TW") return kCharsetBig5;
        if (territory == "CN") return kCharsetGB2312;
        return kCharsetAnsi;
    }
    return AnsiCharsetOfLanguage(lang);
}

int32_t SystemCharset() {
    ModuleState& state = State();
    // Zero marks the value as not yet computed, so the locale is read once and later calls return
    // the cached number.
    if (state.systemCharset == 0) {
        std::string locale;
        try {
            locale = state.localeProvider ? state.localeProvider() : EnvironmentLocale();
        } catch (...) {
            locale.clear();
        }
        state.systemCharset = CharsetOfLocale(locale);
    }
    return state.systemCharset;
}

}  // namespace quenta::foundation
