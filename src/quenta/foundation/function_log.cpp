/*
 * Writes one event through a log component created anew for each call. Preserving turns any
 * failure into 0 and keeps the caller's pending error as it was.
 */
#include "quenta/foundation/function_log.h"

#include "quenta/contracts/function_log.h"
#include "quenta/contracts/prog_ids.h"
#include "runtime/component_registry.h"
#include "runtime/error.h"

namespace quenta::foundation {

int32_t WriteFunctionLog(std::string_view code, int32_t kind, const runtime::Variant& detail) noexcept {
    return runtime::Preserving<int32_t>(0, [&] {
        auto log = runtime::CreateObject<contracts::IFunctionLog>(contracts::progid::kFunctionLog);
        const runtime::Variant passed = detail.IsEmpty() ? runtime::Variant(std::string()) : detail;
        return log->WriteLog(std::string(code), kind, passed).ToLong();
    });
}

}  // namespace quenta::foundation
