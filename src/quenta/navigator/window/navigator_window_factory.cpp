#include "quenta/navigator/window/navigator_window_factory.h"

#include "quenta/session/framework_objects.h"
#include "quenta/module_state.h"

namespace quenta::navigator {

std::shared_ptr<quenta::INavigatorWindow> MakeNavigatorWindow() {
    session::Require(State().toolkit, "widget toolkit");
    return std::make_shared<CRSubWindow>(FrmCRSub::Create(State().toolkit));
}

void RegisterNavigatorWindow() { State().navigatorFactory = MakeNavigatorWindow; }

}  // namespace quenta::navigator
