#pragma once
// Registers the language service, the text loader and the form font loader under their
// programmatic identifiers in the process registry, over the console's language and fonts.
#include <memory>

namespace platform::language {

class FormFonts;
class LanguageSetting;

void RegisterLanguage(std::shared_ptr<const LanguageSetting> language, std::shared_ptr<FormFonts> fonts);
void UnregisterLanguage();

}  // namespace platform::language
