#pragma once
// Process-wide state of the library, in one place. Created on first use and kept for the
// life of the process; tests reset it between cases.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "quenta/contracts/diagnostics_log.h"
#include "quenta/contracts/help.h"
#include "quenta/contracts/widgets/screen.h"

namespace quenta {

// Platform id, major and minor version as the host reports them.
struct PlatformVersion {
    int32_t platformId = 0;
    int32_t major = 0;
    int32_t minor = 0;
};
// Reads the version; empty when it cannot be read.
using VersionProvider = std::function<std::optional<PlatformVersion>()>;

struct ModuleState {
    // Screen of the host toolkit: mouse pointer and event pump. Empty until the host sets it;
    // without it the wait cursor still counts but shows nothing.
    std::shared_ptr<contracts::widgets::IScreen> screen;

    // Wait cursor: the number of WaitCursor objects alive.
    int32_t waitCursorCount = 0;

    // Diagnostics log: created by the first LogStart at most once, dropped when it reports
    // tracing off and never created again.
    std::shared_ptr<contracts::IDiagnosticsLog> diagnosticsLog;
    bool diagnosticsLogCreationAttempted = false;

    // Help component: created by the first F1 and kept.
    std::shared_ptr<contracts::IHelpViewer> help;

    // Platform information: the version source; empty means this build's own platform.
    VersionProvider versionProvider;
};

// The one module state, created on first use.
ModuleState& State();

// Replaces the module state by a fresh one. For tests only.
void ResetStateForTests();

}  // namespace quenta
