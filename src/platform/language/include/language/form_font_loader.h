#pragma once
// The form font loader: gives a form the font family and character set of a language, keeping
// its size and style. CHS gets a Song-style family, CHT a Traditional Chinese Ming family, EN
// "Arial"; for the Chinese ones the first family installed is taken, else Qt's font matching
// substitutes for the first. Other codes leave the form's font alone.
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "quenta/contracts/language.h"
#include "quenta/contracts/widgets/types.h"

namespace platform::language {

struct FontChoice {
    std::string family;
    int charset = 0;  // 134 GB2312, 136 Big5, 0 ANSI
};

// The fonts chosen so far: the font database is asked once per language. The console keeps
// one for all the loaders it hands out.
class FormFonts {
public:
    // Nothing for a code other than CHS, CHT and EN (any case).
    std::optional<FontChoice> For(const std::string& language);

private:
    std::mutex lock_;
    std::map<std::string, std::string> chosen_;  // code -> family
};

class FormFontLoader : public quenta::contracts::IFormResourceLoader {
public:
    explicit FormFontLoader(std::shared_ptr<FormFonts> fonts = std::make_shared<FormFonts>())
        : fonts_(std::move(fonts)) {}
    void SetFrmFont(quenta::contracts::widgets::IForm& form, const std::string& language) override;

private:
    std::shared_ptr<FormFonts> fonts_;
};

}  // namespace platform::language
