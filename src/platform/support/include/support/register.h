#pragma once
// Registers the shared property store, the diagnostics log, the help component and the tips
// window under their programmatic identifiers in the process registry, over the console's
// objects.
#include <memory>

namespace platform::support {

class DiagnosticsLog;
class HelpPresenter;
class PropertyStore;
class TipsPresenter;

struct SupportObjects {
    std::shared_ptr<PropertyStore> properties;
    std::shared_ptr<DiagnosticsLog> log;
    std::shared_ptr<HelpPresenter> help;
    std::shared_ptr<TipsPresenter> tips;
};

void RegisterSupport(const SupportObjects& objects);
void UnregisterSupport();

}  // namespace platform::support
