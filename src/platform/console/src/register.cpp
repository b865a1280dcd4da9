/*
 * Publishes two factories in the process-wide component registry, one for child controls and one
 * for the console service tied to the given console; UnregisterConsole removes both ids again.
 */
#include "console/register.h"

#include "console/child_window.h"
#include "console/console.h"
#include "quenta/contracts/prog_ids.h"
#include "runtime/component_registry.h"

namespace platform::console {

namespace progid = quenta::contracts::progid;

void RegisterConsole(const std::shared_ptr<Console>& console) {
    auto& registry = runtime::ComponentRegistry::Instance();
    registry.Register(progid::kChildControl, [] { return std::make_shared<ChildControl>(); });
    // Held weakly so the registry's factory does not keep the console alive; each creation locks
    // it anew and passes that console's current status to the new service.
    std::weak_ptr<Console> weak = console;
    registry.Register(progid::kConsoleService, [weak]() -> runtime::ObjectRef {
        auto c = weak.lock();
        if (!c) return nullptr;  // the console is gone: "cannot create object"
        return std::make_shared<ConsoleService>(c->Status());
    });
}

void UnregisterConsole() {
    auto& registry = runtime::ComponentRegistry::Instance();
    registry.Unregister(progid::kChildControl);
    registry.Unregister(progid::kConsoleService);
}

}  // namespace platform::console
