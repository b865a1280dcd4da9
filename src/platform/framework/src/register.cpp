#include "framework/register.h"

#include "framework/common_utilities.h"
#include "framework/qt_services.h"
#include "framework/settings_store.h"
#include "quenta/contracts/prog_ids.h"
#include "runtime/component_registry.h"

namespace platform::framework {

namespace progid = quenta::contracts::progid;

void RegisterFramework(TextFn text) {
    // One object each for the process, as the console keeps them.
    auto services = std::make_shared<QtFrameworkServices>(std::move(text));
    auto utilities = std::make_shared<CommonUtilities>(std::make_shared<QSettingsStore>());
    auto& registry = runtime::ComponentRegistry::Instance();
    registry.Register(progid::kFrameworkServices, [services] { return services; });
    registry.Register(progid::kCommonUtilities, [utilities] { return utilities; });
}

}  // namespace platform::framework
