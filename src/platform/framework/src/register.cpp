/*
 * Puts the two given service objects into the process registry behind factories that hand back
 * those same objects, and removes both entries again.
 */
#include "framework/register.h"

#include "quenta/contracts/prog_ids.h"
#include "runtime/component_registry.h"

namespace platform::framework {

namespace progid = quenta::contracts::progid;

void RegisterFramework(std::shared_ptr<quenta::contracts::IFrameworkServices> services,
                       std::shared_ptr<quenta::contracts::ICommonUtilities> utilities) {
    // One object each for the console, whoever creates them.
    auto& registry = runtime::ComponentRegistry::Instance();
    // The lambda holds the shared pointer, so every creation through the registry returns this one
    // instance.
    registry.Register(progid::kFrameworkServices, [services] { return services; });
    registry.Register(progid::kCommonUtilities, [utilities] { return utilities; });
}

void UnregisterFramework() {
    auto& registry = runtime::ComponentRegistry::Instance();
    registry.Unregister(progid::kFrameworkServices);
    registry.Unregister(progid::kCommonUtilities);
}

}  // namespace platform::framework
