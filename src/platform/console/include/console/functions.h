#pragma once
// The subsystem's functions as the console offers them in its function menu.
#include <cstdint>
#include <span>

namespace platform::console {

struct FunctionEntry {
    int32_t funcId;
    const char* caption;  // the console translates it when shown
};

std::span<const FunctionEntry> SubsystemFunctions();

}  // namespace platform::console
