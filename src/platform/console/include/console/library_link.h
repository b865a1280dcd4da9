#pragma once
// Hands the library what it takes from its host process besides the registry: the widget
// toolkit its windows are made with, the screen, and the navigator window's maker. The library
// publishes no member for this, so this is the one place that writes its module state.
#include <memory>

namespace widgets::model {
class HeadlessToolkit;
}

namespace platform::console {

void ConnectLibrary(const std::shared_ptr<widgets::model::HeadlessToolkit>& toolkit);

}  // namespace platform::console
