#include "startup_timing.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "console/main_window.h"
#include "controls/register.h"

namespace console_app {

namespace {

// Seconds since the process started, from the kernel's record of its start (clock ticks
// after boot), so that loading the shared libraries before main counts too.
double SinceProcessStart() {
    std::ifstream stat("/proc/self/stat");
    std::string line;
    std::getline(stat, line);
    // The command name may hold blanks; fields are counted after its closing parenthesis.
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    for (int i = 3; i <= 22 && fields >> field; ++i) {
    }
    const double started = std::stod(field) / static_cast<double>(sysconf(_SC_CLK_TCK));
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9 - started;
}

// Peak resident set size in KiB.
long PeakKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

struct Milestones {
    double shown = -1, hosted = -1;
    long shownKiB = -1, hostedKiB = -1;
    bool waitForHosted = false;
    bool done = false;

    void Finish() {
        if (done) return;
        done = true;
        std::printf("{\"navigatorShownSeconds\":%.3f,\"navigatorShownPeakKiB\":%ld,"
                    "\"functionHostedSeconds\":%.3f,\"functionHostedPeakKiB\":%ld}\n",
                    shown, shownKiB, hosted, hostedKiB);
        std::fflush(stdout);
        QCoreApplication::exit(0);
    }
};

}  // namespace

void ReportStartup(platform::console::MainWindow& window, platform::controls::ControlLog& log, bool waitForHosted) {
    auto marks = std::make_shared<Milestones>();
    marks->waitForHosted = waitForHosted;
    // A zero timer runs once the event that opened the window or hosted the control was fully
    // handled, i.e. when a person would see it.
    QObject::connect(window.Workspace(), &QMdiArea::subWindowActivated, &window, [marks, &window](QMdiSubWindow* w) {
        if (!w || marks->shown >= 0) return;
        QTimer::singleShot(0, &window, [marks] {
            marks->shown = SinceProcessStart();
            marks->shownKiB = PeakKiB();
            if (!marks->waitForHosted) marks->Finish();
        });
    });
    log.onCreated = [marks, &window](const std::shared_ptr<platform::controls::Record>&) {
        if (marks->hosted >= 0) return;
        marks->hosted = 0;
        QTimer::singleShot(0, &window, [marks] {
            marks->hosted = SinceProcessStart();
            marks->hostedKiB = PeakKiB();
            marks->Finish();
        });
    };
}

}  // namespace console_app
