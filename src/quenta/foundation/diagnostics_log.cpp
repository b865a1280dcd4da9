#include "quenta/foundation/diagnostics_log.h"

#include "quenta/contracts/prog_ids.h"
#include "quenta/module_state.h"
#include "runtime/component_registry.h"
#include "runtime/error.h"

namespace quenta::foundation {

namespace {
// Whether a call should reach the component. Tracing switched off drops the component, and
// as creation is never tried again, logging stays off for the rest of the process.
bool LoggingActive() {
    auto& log = State().diagnosticsLog;
    if (!log) return false;
    if (log->IsEnabled()) return true;
    log.reset();
    return false;
}
}  // namespace

int32_t LogStart(std::string_view text) noexcept {
    return runtime::Preserving<int32_t>(0, [&] {
        ModuleState& state = State();
        if (!state.diagnosticsLogCreationAttempted) {
            state.diagnosticsLogCreationAttempted = true;
            runtime::IgnoreStep([&] {
                state.diagnosticsLog =
                    runtime::CreateObject<contracts::IDiagnosticsLog>(contracts::progid::kDiagnosticsLog);
            });
        }
        if (!LoggingActive()) return 0;
        return state.diagnosticsLog->LogStart(std::string(text)).ToLong();
    });
}

void LogEnd(int32_t handle, int32_t status) noexcept {
    runtime::PreserveError keep;
    runtime::IgnoreStep([&] {
        if (LoggingActive()) State().diagnosticsLog->LogEnd(handle, status);
    });
}

}  // namespace quenta::foundation
