#pragma once
// Start-up of the Qt console: the library loaded as a plug-in (QLibrary, its DllRegisterServer,
// then "Quenta.Application" from the registry).
#include <QString>

#include <memory>

class QLibrary;

namespace quenta::contracts {
class IBizConsole;
}

namespace platform::console {

// The library file in the executable's folder or in ../lib beside it; empty when neither has it.
QString FindLibrary(const QString& executableDir);
// Loads the library, registers its classes and creates its Application. Raises runtime::Error
// naming the file when any step fails.
std::shared_ptr<quenta::contracts::IBizConsole> LoadLibrary(QLibrary& library, const QString& path);

}  // namespace platform::console
