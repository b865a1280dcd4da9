/*
 * Works out the default language code from the environment, then the settings store, then CHS.
 * LanguageSetting keeps the current code and fills it lazily on first read.
 */
#include "language/language_service.h"

#include <cstdlib>

#include "framework/settings_store.h"
#include "runtime/text.h"

namespace platform::language {

namespace {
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

std::string LanguageSetting::Current() const {
    {
        std::lock_guard guard(lock_);
        if (current_) return *current_;
    }
    // This is computed outside the lock because it may read settings; if another thread stored a
    // code meanwhile, that code is kept.
    std::string code = DefaultLanguage();
    std::lock_guard guard(lock_);
    if (!current_) current_ = code;
    return *current_;
}

void LanguageSetting::Set(const std::string& code) {
    std::string normalized = Normalize(code);
    // An empty or blank code evaluates the default again now, so a changed QUENTA_LANG or setting
    // takes effect; " cht " becomes CHT.
    if (normalized.empty()) normalized = DefaultLanguage();
    std::lock_guard guard(lock_);
    current_ = normalized;
}

}  // namespace platform::language
