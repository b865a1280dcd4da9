/*
 * Puts factories for the four support components into the process-wide registry. Each factory
 * captures one of the console's shared objects, so every component it creates works over the same
 * store, log, help presenter or tips presenter. UnregisterSupport removes the same four
 * identifiers.
 */
#include "support/register.h"

#include "quenta/contracts/prog_ids.h"
#include "runtime/component_registry.h"
#include "support/diagnostics_log.h"
#include "support/help_viewer.h"
#include "support/property_store.h"
#include "support/tips_window.h"

namespace platform::support {

namespace progid = quenta::contracts::progid;

void RegisterSupport(const SupportObjects& objects) {
    auto& registry = runtime::ComponentRegistry::Instance();
    // Each creation makes a new read-only wrapper, but every wrapper shares the one PropertyStore.
    registry.Register(progid::kSharedPropertyStore, [store = objects.properties] {
        return std::make_shared<SharedPropertyStore>(store);
    });
    // One log for the console, so handles stay unique whoever creates it.
    registry.Register(progid::kDiagnosticsLog, [log = objects.log] { return log; });
    // Help viewers and tips windows are likewise new on each creation, and they forward to the
    // shared presenters.
    registry.Register(progid::kHelp, [help = objects.help] { return std::make_shared<HelpViewer>(help); });
    registry.Register(progid::kTips, [tips = objects.tips] { return std::make_shared<TipsWindow>(tips); });
}

void UnregisterSupport() {
    auto& registry = runtime::ComponentRegistry::Instance();
    // Only the factories are removed; components already created keep their captured objects alive
    // through shared pointers.
    for (auto id : {progid::kSharedPropertyStore, progid::kDiagnosticsLog, progid::kHelp, progid::kTips})
        registry.Unregister(id);
}

}  // namespace platform::support
