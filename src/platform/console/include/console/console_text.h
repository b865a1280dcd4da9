#pragma once
// The console's own texts (menus, its commands on a child window, its dialogs). They are written
// in Simplified Chinese in the code and shown through the console's translation of the current
// language; the translations are compiled from data/translations/console_*.ts and embedded.
#include <string>

class QString;

namespace platform::console {

// The text in the console's language (as written when there is no translation).
QString ConsoleText(const char* source);
std::string ConsoleTextUtf8(const char* source);

// Installs the console's translation for a language code ("CHS", "CHT", "EN", any case);
// Simplified Chinese, and a code without a translation, remove it. Widgets learn of the change
// through the application's language-change event. True when a translation is in use.
bool UseConsoleLanguage(const std::string& code);

}  // namespace platform::console
