#pragma once
// Registers the console's components under their programmatic identifiers: the generic child
// control "Z5URIRuraziv.ChildControl" and the main service "RoDava.RODavaService" of this
// console's status bar.
#include <memory>

namespace platform::console {

class Console;

void RegisterConsole(const std::shared_ptr<Console>& console);
void UnregisterConsole();

}  // namespace platform::console
