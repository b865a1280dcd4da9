/*
 * Writes a plain-text trace of timed operations to a file. The path is asked for again on each
 * call, so a source that starts returning an empty path stops the tracing. LogStart gives out a
 * handle, keeps the masked one-line text and the start time, and appends a START line. LogEnd
 * looks the handle up, appends an END line with the status and the elapsed milliseconds, and then
 * forgets the handle. DefaultTraceFile takes the path from the QUENTA_TRACE environment variable
 * and falls back to the per-user Console/Diagnostics/TraceFile setting.
 */
#include "support/diagnostics_log.h"

#include <QDateTime>

#include <cstdlib>
#include <fstream>

#include "framework/secrets.h"
#include "framework/settings_store.h"
#include "runtime/text.h"

namespace platform::support {

namespace {
// Secrets are masked first, then carriage returns, newlines and tabs become spaces so each entry
// stays on one trace line; "a\nb" becomes "a b".
std::string OneLine(const std::string& text) {
    std::string out = framework::MaskSecrets(text);
    for (char& c : out)
        if (c == '\r' || c == '\n' || c == '\t') c = ' ';
    return out;
}

std::string Timestamp() { return QDateTime::currentDateTime().toString(Qt::ISODateWithMs).toStdString(); }
}  // namespace

DiagnosticsLog::DiagnosticsLog(PathSource traceFile) : traceFile_(std::move(traceFile)) {}

std::string DiagnosticsLog::DefaultTraceFile() {
    if (const char* env = std::getenv("QUENTA_TRACE")) {
        std::string path = runtime::text::Trim(env);
        if (!path.empty()) return path;
    }
    // A failure reading the settings gives an empty path, which LogStart treats as tracing being
    // off.
    try {
        framework::QSettingsStore store;
        return runtime::text::Trim(store.ReadSetting("Console", "Diagnostics", "TraceFile", "").ToString());
    } catch (...) {
        return {};
    }
}

bool DiagnosticsLog::IsEnabled() const { return traceFile_ && !traceFile_().empty(); }

runtime::Variant DiagnosticsLog::LogStart(const std::string& text) {
    std::string path = traceFile_ ? traceFile_() : std::string();
    // Handle 0 means nothing was started; LogEnd finds no entry for 0 and writes nothing.
    if (path.empty()) return int32_t{0};
    int32_t handle = next_++;
    if (next_ <= 0) next_ = 1;  // handles stay positive after wrapping
    // The text is stored with the handle so the END line can repeat it without the caller passing
    // it again.
    open_[handle] = {OneLine(text), std::chrono::steady_clock::now()};
    Append(path, Timestamp() + " START " + std::to_string(handle) + " " + open_[handle].text);
    return handle;
}

void DiagnosticsLog::LogEnd(int32_t handle, int32_t status) {
    auto it = open_.find(handle);
    // Unknown handles and handles that have already ended are ignored.
    if (it == open_.end()) return;
    auto elapsed = std::chrono::steady_clock::now() - it->second.start;
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
    std::string line = Timestamp() + " END " + std::to_string(handle) + " " + it->second.text +
                       " status=" + std::to_string(status) + " duration_ms=" + std::to_string(ms);
    // The entry is dropped even when the path has become empty, so open_ does not keep handles
    // whose END line is never written.
    open_.erase(it);
    std::string path = traceFile_ ? traceFile_() : std::string();
    if (!path.empty()) Append(path, line);
}

void DiagnosticsLog::Append(const std::string& path, const std::string& line) const {
    // The file is opened for each line, in append mode, and in binary so '\n' is written as is; if
    // the file cannot be opened the line is dropped silently.
    std::ofstream out(path, std::ios::app | std::ios::binary);
    if (out) out << line << '\n';
}

}  // namespace platform::support
