#pragma once
// The console's language: one process-wide code ("CHS", "CHT", "EN", ...) that the console sets
// and may change while running; the language service object reads it anew at every call.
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
// The current code; DefaultLanguage() until SetCurrentLanguage is called.
std::string CurrentLanguage();
// Upper-cases and trims; an empty code goes back to the default.
void SetCurrentLanguage(const std::string& code);

class LanguageService : public quenta::contracts::ILanguageService {
public:
    std::string CurrentLanguage() const override { return language::CurrentLanguage(); }
};

}  // namespace platform::language
