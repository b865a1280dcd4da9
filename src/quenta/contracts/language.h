#pragma once
// The console's language components: the current language, the resource-string loader and
// the form font loader. Each is created on first use and kept.
#include <string>

#include "runtime/object.h"

namespace quenta::contracts::widgets {
class IForm;
}  // namespace quenta::contracts::widgets

namespace quenta::contracts {

// progid::kLanguageService
class ILanguageService : public runtime::Object {
public:
    // "CHS", "CHT", "EN" or another code; read anew at each call.
    virtual std::string CurrentLanguage() const = 0;
};

// progid::kTextLoader
class ITextLoader : public runtime::Object {
public:
    virtual std::string ResFileBaseName() const = 0;
    virtual void ResFileBaseName(const std::string& name) = 0;  // the library sets "TRO"
    virtual std::string LanguageID() const = 0;
    virtual void LanguageID(const std::string& language) = 0;
    // The text of a Chinese key in the loader's language; what comes back for an unknown
    // key is the loader's choice.
    virtual std::string LoadString(const std::string& key) = 0;
};

// progid::kFormResourceLoader
class IFormResourceLoader : public runtime::Object {
public:
    // Gives the form the font of the language.
    virtual void SetFrmFont(widgets::IForm& form, const std::string& language) = 0;
};

}  // namespace quenta::contracts
