/*
 * Reads the console language through a language service that is created lazily and kept in the
 * module state. It applies the login language's font through a kept form font loader.
 * GetLoginProperty parses the session's property string, and falls back to CurrentLanguage when
 * there is none.
 */
#include "quenta/foundation/language.h"

#include "quenta/contracts/prog_ids.h"
#include "quenta/contracts/widgets/form.h"
#include "quenta/session/login.h"
#include "quenta/module_state.h"
#include "runtime/component_registry.h"
#include "runtime/error.h"
#include "runtime/text.h"

namespace quenta::foundation {

namespace progid = contracts::progid;

std::string CurrentLanguage() {
    auto& service = State().languageService;
    if (!service) service = runtime::CreateObject<contracts::ILanguageService>(progid::kLanguageService);
    return service->CurrentLanguage();
}

void ApplyLanguageFont(contracts::widgets::IForm& form) {
    ModuleState& state = State();
    // The font language is read only while it is empty, so an empty answer makes the next call ask
    // again.
    if (state.fontLanguage.empty()) state.fontLanguage = GetLoginProperty("Language");
    if (!state.formResourceLoader)
        state.formResourceLoader =
            runtime::CreateObject<contracts::IFormResourceLoader>(progid::kFormResourceLoader);
    state.formResourceLoader->SetFrmFont(form, state.fontLanguage);
}

std::string GetLoginProperty(std::string_view key) noexcept {
    runtime::PreserveError keep;
    std::string props, result;
    runtime::IgnoreStep([&] { props = session::GetLoginProps(); });
    if (props.empty()) {
        runtime::IgnoreStep([&] { result = CurrentLanguage(); });
        return result;
    }
    runtime::IgnoreStep([&] {
        // The trailing ';' lets find(';') end the last value too; e.g. "Language=EN" becomes
        // "Language=EN;" and yields "EN".
        if (props.back() != ';') props += ';';
        const std::string wanted = std::string(key) + "=";
        const std::size_t at = runtime::text::FindNoCase(props, wanted);
        if (at == std::string::npos) return;
        const std::size_t valueAt = at + wanted.size();
        result = props.substr(valueAt, props.find(';', valueAt) - valueAt);
    });
    return result;
}

}  // namespace quenta::foundation
