/*
 * Adds the file-apply and import-tool wizard factories to the process-wide component registry and
 * removes them again. Each factory captures the database reference and chooser given at
 * registration.
 */
#include "wizards/register.h"

#include "components.h"
#include "quenta/contracts/prog_ids.h"
#include "runtime/component_registry.h"

namespace platform::wizards {

namespace progid = quenta::contracts::progid;

void RegisterWizards(services::DatabaseRef db, FileChooser chooser) {
    // An empty chooser is replaced by QtChooseFile before capture, so both factories hold the same
    // usable chooser.
    if (!chooser) chooser = QtChooseFile;
    auto& registry = runtime::ComponentRegistry::Instance();
    registry.Register(progid::kFileApply, [db, chooser] { return runtime::ObjectRef(MakeFileApply(db, chooser)); });
    registry.Register(progid::kImportTool, [db, chooser] { return runtime::ObjectRef(MakeImportTool(db, chooser)); });
}

void UnregisterWizards() {
    auto& registry = runtime::ComponentRegistry::Instance();
    registry.Unregister(progid::kFileApply);
    registry.Unregister(progid::kImportTool);
}

}  // namespace platform::wizards
