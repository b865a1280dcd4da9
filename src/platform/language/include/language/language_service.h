#pragma once
// The console's language: the code ("CHS", "CHT", "EN", ...) that the console sets and may
// change while running, kept by the console; the language service object reads it anew at
// every call.
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "quenta/contracts/language.h"

namespace platform::language {

// Where the default comes from when QUENTA_LANG is not set.
inline constexpr const char* kSettingApplication = "Console";
inline constexpr const char* kSettingSection = "Language";
inline constexpr const char* kSettingKey = "Current";

// QUENTA_LANG if set, else the per-user setting Console/Language/Current, else "CHS";
// upper-cased and trimmed.
std::string DefaultLanguage();

class LanguageSetting {
public:
    // The current code; DefaultLanguage() until Set is called.
    std::string Current() const;
    // Upper-cases and trims; an empty code goes back to the default.
    void Set(const std::string& code);

private:
    mutable std::mutex lock_;  // the console sets it from its UI thread; guard anyway, it is cheap
    mutable std::optional<std::string> current_;
};

class LanguageService : public quenta::contracts::ILanguageService {
public:
    explicit LanguageService(std::shared_ptr<const LanguageSetting> setting) : setting_(std::move(setting)) {}
    std::string CurrentLanguage() const override { return setting_->Current(); }

private:
    std::shared_ptr<const LanguageSetting> setting_;
};

}  // namespace platform::language
