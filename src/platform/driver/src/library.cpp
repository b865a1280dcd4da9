#include <QCoreApplication>
#include <QLibrary>

#include "console/library_link.h"
#include "console/session.h"
#include "runtime/error.h"
#include "world.h"

namespace driver {

std::shared_ptr<quenta::contracts::IBizConsole> ConnectQuenta(
    const std::shared_ptr<widgets::model::HeadlessToolkit>& toolkit) {
    static QLibrary library;  // stays loaded for the process, as in the Qt console
    const QString path = platform::console::FindLibrary(QCoreApplication::applicationDirPath());
    if (path.isEmpty()) throw runtime::Error(48, "找不到 libQuenta.so（可执行文件所在目录或 ../lib）", "Driver");
    auto app = platform::console::LoadLibrary(library, path);
    platform::console::ConnectLibrary(toolkit);
    return app;
}

}  // namespace driver
