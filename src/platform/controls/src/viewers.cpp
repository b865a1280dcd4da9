/*
 * Puts both viewers in the process-wide component registry under their program ids. Each factory
 * captures copies of the toolkit, database and log pointers, so every object created later shares
 * those three; UnregisterViewers removes both entries.
 */
#include "controls/viewers.h"

#include "quenta/contracts/prog_ids.h"
#include "runtime/component_registry.h"
#include "viewer_base.h"

namespace platform::controls {

namespace progid = quenta::contracts::progid;

void RegisterViewers(std::shared_ptr<w::IToolkit> toolkit, services::DatabaseRef database,
                     std::shared_ptr<ViewerLog> log) {
    auto& registry = runtime::ComponentRegistry::Instance();
    registry.Register(progid::kViewOrg,
                      [toolkit, database, log]() -> runtime::ObjectRef { return MakeViewOrg(toolkit, database, log); });
    registry.Register(progid::kViewMain,
                      [toolkit, database, log]() -> runtime::ObjectRef { return MakeViewMain(toolkit, database, log); });
}

void UnregisterViewers() {
    auto& registry = runtime::ComponentRegistry::Instance();
    registry.Unregister(progid::kViewOrg);
    registry.Unregister(progid::kViewMain);
}

}  // namespace platform::controls
