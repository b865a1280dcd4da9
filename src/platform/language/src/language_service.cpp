#include "language/language_service.h"

#include <cstdlib>
#include <mutex>
#include <optional>

#include "framework/settings_store.h"
#include "runtime/text.h"

namespace platform::language {

namespace {
struct LanguageState {
    std::mutex lock;  // the console sets it from its UI thread; guard anyway, it is cheap
    std::optional<std::string> current;
};

LanguageState& State() {
    static LanguageState state;
    return state;
}

std::string Normalize(std::string_view code) { return runtime::text::ToUpperAscii(runtime::text::Trim(code)); }
}  // namespace

std::string DefaultLanguage() {
    if (const char* env = std::getenv("QUENTA_LANG")) {
        std::string code = Normalize(env);
        if (!code.empty()) return code;
    }
    try {
        framework::QSettingsStore store;
        std::string code = Normalize(store.ReadSetting(kSettingApplication, kSettingSection, kSettingKey, "").ToString());
        if (!code.empty()) return code;
    } catch (...) {
        // An unreadable setting is no reason to fail: the console starts in Simplified Chinese.
    }
    return "CHS";
}

std::string CurrentLanguage() {
    auto& s = State();
    {
        std::lock_guard guard(s.lock);
        if (s.current) return *s.current;
    }
    std::string code = DefaultLanguage();
    std::lock_guard guard(s.lock);
    if (!s.current) s.current = code;
    return *s.current;
}

void SetCurrentLanguage(const std::string& code) {
    std::string normalized = Normalize(code);
    if (normalized.empty()) normalized = DefaultLanguage();
    auto& s = State();
    std::lock_guard guard(s.lock);
    s.current = normalized;
}

}  // namespace platform::language
