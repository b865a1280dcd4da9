#pragma once
// `--timing`: how long the console takes from process start until the navigator shows and
// until the first function is hosted, and the peak memory by then. Prints one JSON line to
// standard output and quits.
#include <memory>

namespace platform::console {
class MainWindow;
}
namespace platform::controls {
struct ControlLog;
}

namespace console_app {

// Watches the window's workspace and the control log. With waitForHosted the run ends after
// the first hosted control showed, otherwise once the navigator showed.
void ReportStartup(platform::console::MainWindow& window, platform::controls::ControlLog& log, bool waitForHosted);

}  // namespace console_app
