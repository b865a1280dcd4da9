#pragma once
// The diagnostics log: while tracing is on, LogStart appends a start record and LogEnd an end
// record with the status and the duration in milliseconds, one line each:
//   2024-05-31T10:15:02.120 START 1 Quenta.Application.IBizConsole_CallFunc
//   2024-05-31T10:15:02.480 END 1 Quenta.Application.IBizConsole_CallFunc status=0 duration_ms=360
// Tracing is on while QUENTA_TRACE names a file, or else the per-user setting
// Console/Diagnostics/TraceFile does; it is read anew at each call. Writing never raises:
// tracing must not disturb the traced code. Texts are kept to one line and secrets masked.
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "quenta/contracts/diagnostics_log.h"

namespace platform::support {

class DiagnosticsLog : public quenta::contracts::IDiagnosticsLog {
public:
    using PathSource = std::function<std::string()>;
    explicit DiagnosticsLog(PathSource traceFile = DefaultTraceFile);

    // A handle from 1 up while tracing is on; 0 (and no record) while it is off.
    runtime::Variant LogStart(const std::string& text) override;
    // Unknown handles (0 among them) write nothing.
    void LogEnd(int32_t handle, int32_t status) override;
    bool IsEnabled() const override;

    static std::string DefaultTraceFile();

private:
    struct Open {
        std::string text;
        std::chrono::steady_clock::time_point start;
    };
    void Append(const std::string& path, const std::string& line) const;
    PathSource traceFile_;
    std::map<int32_t, Open> open_;
    int32_t next_ = 1;
};

}  // namespace platform::support
