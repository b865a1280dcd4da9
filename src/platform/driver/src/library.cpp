/*
 * Finds the Quenta shared library from the executable's directory, loads it into the plugin
 * library with the headless toolkit, and returns the application it creates; no library found
 * raises error 48.
 */
#include <QCoreApplication>

#include "console/session.h"
#include "runtime/error.h"
#include "world.h"

namespace driver {

std::shared_ptr<quenta::contracts::IBizConsole> ConnectQuenta(
    platform::console::PluginLibrary& library, const std::shared_ptr<widgets::model::HeadlessToolkit>& toolkit) {
    const QString path = platform::console::FindLibrary(QCoreApplication::applicationDirPath());
    if (path.isEmpty()) throw runtime::Error(48, "找不到 libQuenta.so（可执行文件所在目录、../lib 或 ../lib/quenta）", "Driver");
    library.Load(path, toolkit);
    return library.CreateApplication();
}

}  // namespace driver
