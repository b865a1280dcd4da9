/*
 * Builds the navigator window on the module's widget toolkit and registers that builder as the
 * navigator factory.
 */
#include "quenta/navigator/shell/navigator_window_factory.h"

#include "quenta/host/framework_objects.h"
#include "quenta/module_state.h"

namespace quenta::navigator {

std::shared_ptr<host::INavigatorWindow> MakeNavigatorWindow() {
    host::Require(State().toolkit, "widget toolkit");
    return std::make_shared<CRSubWindow>(FrmCRSub::Create(State().toolkit));
}

void RegisterNavigatorWindow() { State().navigatorFactory = MakeNavigatorWindow; }

}  // namespace quenta::navigator
