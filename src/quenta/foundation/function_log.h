#pragma once
// Writes an event code to the console's function log.
#include <cstdint>
#include <string_view>

#include "runtime/variant.h"

namespace quenta::foundation {

// Event codes the navigator writes when its window loads and unloads.
inline constexpr std::string_view kFunctionLogOpen = "CR00001";   // kind 1
inline constexpr std::string_view kFunctionLogClose = "CR00002";  // kind 3

// Creates the log component for this one call and returns what WriteLog answers, as a
// 32-bit integer. An empty detail is passed as an empty text. Never raises: any failure
// gives 0, and the caller's pending error is left as it was.
int32_t WriteFunctionLog(std::string_view code, int32_t kind, const runtime::Variant& detail = {}) noexcept;

}  // namespace quenta::foundation
