#include "support/register.h"

#include "quenta/contracts/prog_ids.h"
#include "runtime/component_registry.h"
#include "support/diagnostics_log.h"
#include "support/help_viewer.h"
#include "support/property_store.h"
#include "support/tips_window.h"

namespace platform::support {

namespace progid = quenta::contracts::progid;

void RegisterSupport() {
    auto& registry = runtime::ComponentRegistry::Instance();
    registry.Register(progid::kSharedPropertyStore, [] { return std::make_shared<SharedPropertyStore>(); });
    // One log for the process, so handles stay unique whoever creates it.
    auto log = std::make_shared<DiagnosticsLog>();
    registry.Register(progid::kDiagnosticsLog, [log] { return log; });
    registry.Register(progid::kHelp, [] { return std::make_shared<HelpViewer>(); });
    registry.Register(progid::kTips, [] { return std::make_shared<TipsWindow>(); });
}

}  // namespace platform::support
