#pragma once
// Traces the library's console entry through the console's diagnostics log. Tracing never
// disturbs the caller: without the component, or with tracing off, both calls do nothing.
#include <cstdint>
#include <string_view>

namespace quenta::foundation {

inline constexpr std::string_view kTraceCallFunc = "Quenta.Application.IBizConsole_CallFunc";

// Opens an entry and returns its handle; 0 when nothing was logged. The first call tries to
// create the component, once for the process. Never raises.
int32_t LogStart(std::string_view text) noexcept;

// Closes an entry. The caller's pending error is the same afterwards, whatever the log did.
void LogEnd(int32_t handle, int32_t status) noexcept;

}  // namespace quenta::foundation
