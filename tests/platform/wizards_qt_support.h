#pragma once
// The widget application the wizard tests need, made once on the offscreen platform.
#include <QApplication>

namespace wizards_test {

inline void EnsureWidgetApplication() {
    static int argc = 1;
    static char name[] = "wizards_qt_test";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QApplication(argc, argv);
    }
}

}  // namespace wizards_test
