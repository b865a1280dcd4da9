/*
 * Translates the console's own texts through Qt's translation system under one context, and
 * switches the single process-wide translator when the language changes.
 */
#include "console/console_text.h"

#include <QCoreApplication>
#include <QString>
#include <QTranslator>

#include <memory>

#include "runtime/text.h"

namespace platform::console {

namespace {
constexpr const char* kContext = "Console";

// One translation at a time, for the whole process.
std::unique_ptr<QTranslator>& Installed() {
    static std::unique_ptr<QTranslator> translator;
    return translator;
}
}  // namespace

QString ConsoleText(const char* source) { return QCoreApplication::translate(kContext, source); }

std::string ConsoleTextUtf8(const char* source) { return ConsoleText(source).toStdString(); }

// The code is trimmed and lowercased before use, for example " EN " becomes "en" and loads
// ":/i18n/console_en.qm". Returns true only when a translation was loaded; an empty code, "chs", a
// code with other characters or a missing file all leave no translator, so texts show as written
// in the source.
bool UseConsoleLanguage(const std::string& code) {
    const std::string lower = runtime::text::ToLowerAscii(runtime::text::Trim(code));
    std::unique_ptr<QTranslator> next;
    if (!lower.empty() && lower != "chs") {
        bool plain = true;
        // Only ASCII letters and digits may reach the resource path.
        for (char c : lower) plain = plain && ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'));
        auto t = std::make_unique<QTranslator>();
        if (plain && t->load(QStringLiteral(":/i18n/console_%1.qm").arg(QString::fromStdString(lower))))
            next = std::move(t);
    }
    auto& installed = Installed();
    // The old translator is removed from the application before the move assignment deletes it.
    if (installed) QCoreApplication::removeTranslator(installed.get());
    installed = std::move(next);
    if (installed) QCoreApplication::installTranslator(installed.get());
    return installed != nullptr;
}

}  // namespace platform::console
