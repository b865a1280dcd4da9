/*
 * Points the shared module state at the headless toolkit, as both toolkit and screen, with the
 * screen pointer sharing the toolkit's ownership, and registers the navigator window only if no
 * factory is set yet.
 */
#include "console/library_link.h"

#include "quenta/module_state.h"
#include "quenta/navigator/window/navigator_window_factory.h"
#include "widgets/model/toolkit.h"

namespace platform::console {

void ConnectLibrary(const std::shared_ptr<widgets::model::HeadlessToolkit>& toolkit) {
    quenta::ModuleState& state = quenta::State();
    state.toolkit = toolkit;
    state.screen = std::shared_ptr<quenta::contracts::widgets::IScreen>(toolkit, toolkit.get());
    if (!state.navigatorFactory) quenta::navigator::RegisterNavigatorWindow();
}

}  // namespace platform::console
