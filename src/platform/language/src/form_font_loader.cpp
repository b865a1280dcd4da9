/*
 * FormFonts turns a language code into a font family and character set. It queries the font
 * database once per Chinese code and caches the family under a mutex. FormFontLoader applies that
 * choice to a form, changing only the family name and charset of the form's current font.
 */
#include "language/form_font_loader.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QString>
#include <QStringList>

#include <vector>

#include "quenta/contracts/widgets/form.h"
#include "runtime/text.h"

namespace platform::language {

namespace {
// Candidates in order of preference; the first is used when none is installed or no GUI
// application exists.
const std::vector<std::string> kSimplified = {"SimSun", "宋体", "NSimSun", "Noto Serif CJK SC", "AR PL UMing CN",
                                              "Noto Sans CJK SC", "WenQuanYi Zen Hei", "WenQuanYi Micro Hei"};
const std::vector<std::string> kTraditional = {"PMingLiU", "新細明體", "MingLiU", "Noto Serif CJK TC",
                                               "AR PL UMing TW", "Noto Sans CJK TC", "WenQuanYi Zen Hei",
                                               "WenQuanYi Micro Hei"};

// The font database needs a GUI application; without one the first candidate stands.
std::string FirstInstalled(const std::vector<std::string>& candidates) {
    // qobject_cast of a missing or non-GUI application gives null, so the font database is not
    // touched then.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        const QStringList families = QFontDatabase::families();
        for (const auto& c : candidates)
            if (families.contains(QString::fromStdString(c), Qt::CaseInsensitive)) return c;
    }
    return candidates.front();
}
}  // namespace

std::optional<FontChoice> FormFonts::For(const std::string& language) {
    std::string code = runtime::text::ToUpperAscii(runtime::text::Trim(language));
    // EN needs no lookup, so it skips the lock and the cache.
    if (code == "EN") return FontChoice{"Arial", 0};
    if (code != "CHS" && code != "CHT") return std::nullopt;
    std::lock_guard guard(lock_);
    auto it = chosen_.find(code);
    // The lookup runs while the lock is held, so two threads asking at once still query the
    // database only once.
    if (it == chosen_.end()) it = chosen_.emplace(code, FirstInstalled(code == "CHS" ? kSimplified : kTraditional)).first;
    return FontChoice{it->second, code == "CHS" ? 134 : 136};
}

void FormFontLoader::SetFrmFont(quenta::contracts::widgets::IForm& form, const std::string& language) {
    auto choice = fonts_->For(language);
    if (!choice) return;
    auto font = form.GetFont();
    font.name = choice->family;
    font.charset = choice->charset;
    form.SetFont(font);
}

}  // namespace platform::language
