/*
 * Registers factories for the language service, the text loader and the form font loader, and
 * removes all three again. The objects they create share the console's language setting and font
 * cache.
 */
#include "language/register.h"

#include "language/form_font_loader.h"
#include "language/language_service.h"
#include "language/text_loader.h"
#include "quenta/contracts/prog_ids.h"
#include "runtime/component_registry.h"

namespace platform::language {

namespace progid = quenta::contracts::progid;

void RegisterLanguage(std::shared_ptr<const LanguageSetting> language, std::shared_ptr<FormFonts> fonts) {
    auto& registry = runtime::ComponentRegistry::Instance();
    // Each service made shares the one setting, so it sees a language change without being
    // recreated.
    registry.Register(progid::kLanguageService, [language] { return std::make_shared<LanguageService>(language); });
    // A new loader per creation: the library prepares a fresh one when the language changes.
    registry.Register(progid::kTextLoader, [] { return std::make_shared<TextLoader>(); });
    // The loaders share one FormFonts, so the font database is queried once per language across
    // all of them.
    registry.Register(progid::kFormResourceLoader, [fonts] { return std::make_shared<FormFontLoader>(fonts); });
}

void UnregisterLanguage() {
    auto& registry = runtime::ComponentRegistry::Instance();
    registry.Unregister(progid::kLanguageService);
    registry.Unregister(progid::kTextLoader);
    registry.Unregister(progid::kFormResourceLoader);
}

}  // namespace platform::language
