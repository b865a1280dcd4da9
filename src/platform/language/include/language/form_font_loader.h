#pragma once
// The form font loader: gives a form the font family and character set of a language, keeping
// its size and style. CHS gets a Song-style family, CHT a Traditional Chinese Ming family, EN
// "Arial"; for the Chinese ones the first family installed is taken, else Qt's font matching
// substitutes for the first. Other codes leave the form's font alone.
#include <optional>
#include <string>

#include "quenta/contracts/language.h"
#include "quenta/contracts/widgets/types.h"

namespace platform::language {

struct FontChoice {
    std::string family;
    int charset = 0;  // 134 GB2312, 136 Big5, 0 ANSI
};

// Nothing for a code other than CHS, CHT and EN (any case).
std::optional<FontChoice> FontForLanguage(const std::string& language);

class FormFontLoader : public quenta::contracts::IFormResourceLoader {
public:
    void SetFrmFont(quenta::contracts::widgets::IForm& form, const std::string& language) override;
};

}  // namespace platform::language
