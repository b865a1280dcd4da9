#pragma once
// Registers the console's framework services and CommonUtilities under their programmatic
// identifiers in the process registry; the factories give the objects handed in.
#include <memory>

#include "quenta/contracts/framework.h"

namespace platform::framework {

void RegisterFramework(std::shared_ptr<quenta::contracts::IFrameworkServices> services,
                       std::shared_ptr<quenta::contracts::ICommonUtilities> utilities);
void UnregisterFramework();

}  // namespace platform::framework
