#pragma once
// The resource-string loader: ResFileBaseName ("TRO") and LanguageID pick the embedded
// translation ":/i18n/<base>_<language>.qm" (TRO_cht, TRO_en). Keys are the Simplified
// Chinese texts, the context is the base name.
//
// LoadString returns the translation; for a key without one, for "CHS", and when no
// translation file exists for the pair, it returns the key itself, so the user sees the
// Chinese text rather than nothing.
#include <memory>
#include <optional>
#include <string>

#include "quenta/contracts/language.h"

class QTranslator;

namespace platform::language {

class TextLoader : public quenta::contracts::ITextLoader {
public:
    TextLoader();
    ~TextLoader() override;

    std::string ResFileBaseName() const override { return base_; }
    void ResFileBaseName(const std::string& name) override;
    std::string LanguageID() const override { return language_; }
    void LanguageID(const std::string& language) override;
    std::string LoadString(const std::string& key) override;

    // Whether a translation file was found for the current base name and language.
    bool HasTranslation();
    // The translation of a key; nothing when the file has none (LoadString then gives the key).
    std::optional<std::string> Lookup(const std::string& key);
    // The resource path for a base name and language; empty when either is not a plain name
    // (letters, digits, "_" and "-"), so outside text never turns into a path.
    static std::string ResourcePath(const std::string& base, const std::string& language);

private:
    void EnsureLoaded();
    std::string base_, language_;
    std::unique_ptr<QTranslator> translator_;
    bool loaded_ = false;  // translator_ matches base_ and language_
};

class LanguageSetting;

// Translates keys of the "TRO" texts into the console's current language (the key itself in
// "CHS"); for the console's own labels. The console keeps one, so the translation file is
// loaded again only when the language changes.
class Translator {
public:
    explicit Translator(std::shared_ptr<const LanguageSetting> language);
    std::string operator()(const std::string& key);

private:
    std::shared_ptr<const LanguageSetting> language_;
    TextLoader loader_;
};

}  // namespace platform::language
