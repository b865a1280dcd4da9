/*
 * Keeps the single ModuleState in a function-local slot, built lazily by State and replaced
 * wholesale by ResetStateForTests.
 */
#include "quenta/module_state.h"

namespace quenta {

namespace {
std::unique_ptr<ModuleState>& Slot() {
    static std::unique_ptr<ModuleState> state;
    return state;
}
}  // namespace

ModuleState& State() {
    auto& slot = Slot();
    if (!slot) slot = std::make_unique<ModuleState>();
    return *slot;
}

void ResetStateForTests() { Slot() = std::make_unique<ModuleState>(); }

}  // namespace quenta
