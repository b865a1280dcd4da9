#pragma once
// The stand-ins' and viewers' own texts: written in Simplified Chinese, shown in the console's
// current language (the "Controls" block of the console's translations).
#include <initializer_list>
#include <string>

class QString;

namespace platform::controls {

QString ControlText(const char* source);
std::string ControlTextUtf8(const char* source);
// The translated text with %1, %2, ... replaced by the arguments, in order.
std::string ControlFormat(const char* source, std::initializer_list<std::string> args);

}  // namespace platform::controls
