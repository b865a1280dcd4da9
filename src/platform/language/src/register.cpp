#include "language/register.h"

#include "language/form_font_loader.h"
#include "language/language_service.h"
#include "language/text_loader.h"
#include "quenta/contracts/prog_ids.h"
#include "runtime/component_registry.h"

namespace platform::language {

namespace progid = quenta::contracts::progid;

void RegisterLanguage() {
    auto& registry = runtime::ComponentRegistry::Instance();
    registry.Register(progid::kLanguageService, [] { return std::make_shared<LanguageService>(); });
    // A new loader per creation: the library prepares a fresh one when the language changes.
    registry.Register(progid::kTextLoader, [] { return std::make_shared<TextLoader>(); });
    registry.Register(progid::kFormResourceLoader, [] { return std::make_shared<FormFontLoader>(); });
}

}  // namespace platform::language
