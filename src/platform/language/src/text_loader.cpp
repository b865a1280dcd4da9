/*
 * Loads a compiled Qt translation file from the resources for a base name and language, and looks
 * keys up in it. When no translation applies, it returns the key itself. TextLoader loads lazily:
 * a changed base name or language only clears loaded_, and the next lookup reloads. Simplified
 * Chinese ("CHS", any case, blanks trimmed) needs no file. Translator keeps one loader on the
 * "TRO" base and reads the current language on every call.
 */
#include "language/text_loader.h"

#include <QString>
#include <QTranslator>

#include "language/language_service.h"
#include "runtime/text.h"

namespace platform::language {

namespace {
// Accepts only non-empty ASCII letters, digits, "_" and "-", so neither part of the resource path
// can bring in a separator or a dot.
bool IsPlainName(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

bool IsSimplifiedChinese(const std::string& language) {
    return runtime::text::EqualsNoCase(runtime::text::Trim(language), "CHS");
}
}  // namespace

TextLoader::TextLoader() = default;
TextLoader::~TextLoader() = default;

void TextLoader::ResFileBaseName(const std::string& name) {
    // Only a real change clears loaded_, so setting the same name again keeps the loaded
    // translator.
    if (name != base_) loaded_ = false;
    base_ = name;
}

void TextLoader::LanguageID(const std::string& language) {
    if (language != language_) loaded_ = false;
    language_ = language;
}

// Example: base "TRO" with language " EN " gives ":/i18n/TRO_en.qm", while a language such as
// "../x" gives an empty path.
std::string TextLoader::ResourcePath(const std::string& base, const std::string& language) {
    std::string code = runtime::text::ToLowerAscii(runtime::text::Trim(language));
    if (!IsPlainName(base) || !IsPlainName(code)) return {};
    return ":/i18n/" + base + "_" + code + ".qm";
}

void TextLoader::EnsureLoaded() {
    if (loaded_) return;
    // Set before loading, so a missing file is tried once per base and language rather than on
    // every lookup; translator_ then stays null.
    loaded_ = true;
    translator_.reset();
    if (IsSimplifiedChinese(language_)) return;
    std::string path = ResourcePath(base_, language_);
    if (path.empty()) return;
    auto translator = std::make_unique<QTranslator>();
    if (translator->load(QString::fromStdString(path))) translator_ = std::move(translator);
}

bool TextLoader::HasTranslation() {
    EnsureLoaded();
    return translator_ != nullptr;
}

std::optional<std::string> TextLoader::Lookup(const std::string& key) {
    EnsureLoaded();
    if (!translator_ || key.empty()) return std::nullopt;
    // The base name is the translation context, so keys are looked up in that file's context only.
    QByteArray context = QByteArray::fromStdString(base_);
    QByteArray source = QByteArray::fromStdString(key);
    QString text = translator_->translate(context.constData(), source.constData());
    // An empty translation counts as absent, so LoadString falls back to the key.
    if (text.isEmpty()) return std::nullopt;
    return text.toStdString();
}

std::string TextLoader::LoadString(const std::string& key) { return Lookup(key).value_or(key); }

Translator::Translator(std::shared_ptr<const LanguageSetting> language) : language_(std::move(language)) {
    loader_.ResFileBaseName("TRO");
}

std::string Translator::operator()(const std::string& key) {
    // Without a setting the language counts as Simplified Chinese, so every key comes back
    // unchanged.
    const std::string language = language_ ? language_->Current() : std::string("CHS");
    if (IsSimplifiedChinese(language)) return key;
    loader_.LanguageID(language);
    return loader_.LoadString(key);
}

}  // namespace platform::language
