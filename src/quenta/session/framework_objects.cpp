/*
 * Creates the console's framework services and common utilities on first use and keeps them in the
 * module state. On top of them it builds settings access under a fixed application and section,
 * error reporting, the event pump and the platform's object-not-set error.
 */
#include "quenta/session/framework_objects.h"

#include "quenta/contracts/prog_ids.h"
#include "quenta/library.h"
#include "quenta/module_state.h"
#include "runtime/component_registry.h"

namespace quenta::session {

namespace progid = contracts::progid;

contracts::IFrameworkServices& FrameworkServices() {
    auto& fs = State().frameworkServices;
    // If creation raises, nothing is stored, and the next call tries again.
    if (!fs) fs = runtime::CreateObject<contracts::IFrameworkServices>(progid::kFrameworkServices);
    return *fs;
}

contracts::ICommonUtilities& CommonUtilities() {
    auto& cu = State().commonUtilities;
    if (!cu) cu = runtime::CreateObject<contracts::ICommonUtilities>(progid::kCommonUtilities);
    return *cu;
}

runtime::Variant ReadSetting(std::string_view key, const runtime::Variant& defaultValue) {
    // Require raises error 91 when the utilities expose no settings store.
    auto& store = Require(CommonUtilities().SettingsStore(), "SettingsStore");
    return store.ReadSetting(std::string(kSettingsApp), std::string(kSettingsSection), std::string(key),
                             defaultValue);
}

void WriteSetting(std::string_view key, const runtime::Variant& value) {
    auto& store = Require(CommonUtilities().SettingsStore(), "SettingsStore");
    store.WriteSetting(std::string(kSettingsApp), std::string(kSettingsSection), std::string(key), value);
}

void ReportError(const runtime::Error& error) { FrameworkServices().ReportError(error, {}); }

runtime::ErrorReporter ErrorReport() {
    // The lambda captures nothing; each report reaches FrameworkServices only when the error is
    // reported.
    return [](const runtime::Error& e) { ReportError(e); };
}

void DoEvents() {
    ModuleState& s = State();
    // The module's own screen is preferred, with the toolkit's screen as the fallback; with
    // neither, nothing is pumped.
    if (s.screen)
        s.screen->DoEvents();
    else if (s.toolkit)
        s.toolkit->Screen().DoEvents();
}

void ThrowObjectNotSet(std::string_view what) {
    // Error 91 carries the name of the missing object and the library's name as its source.
    throw runtime::Error(91, "Object variable or With block variable not set (" + std::string(what) + ")",
                         kLibraryName);
}

}  // namespace quenta::session
