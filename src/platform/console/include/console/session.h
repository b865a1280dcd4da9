#pragma once
// Start-up of the console: the library loaded as a plug-in at run time (no link to it), its
// classes registered through DllRegisterServer, the console's toolkit and screen handed over
// through its host entry point, and "Quenta.Application" created from the registry.
#include <QString>

#include <memory>

class QLibrary;

namespace quenta::contracts {
class IBizConsole;
}
namespace widgets::model {
class HeadlessToolkit;
}

namespace platform::console {

// The library file in the executable's folder, in ../lib beside it or in the installed plug-in
// folder (../lib/quenta); empty when none has it.
QString FindLibrary(const QString& executableDir);

class PluginLibrary {
public:
    PluginLibrary();
    // Releases the host and the registrations; the file itself stays mapped until the process
    // ends, as objects of it may still be referenced from the console's statics.
    ~PluginLibrary();
    PluginLibrary(const PluginLibrary&) = delete;
    PluginLibrary& operator=(const PluginLibrary&) = delete;

    // Loads the file, registers its classes and hands it the toolkit (also its screen). Raises
    // runtime::Error naming the file when any step fails.
    void Load(const QString& path, const std::shared_ptr<widgets::model::HeadlessToolkit>& toolkit);
    // A new "Quenta.Application" from the registry.
    std::shared_ptr<quenta::contracts::IBizConsole> CreateApplication() const;
    // Takes the toolkit and the console's objects back from the library; done by the destructor
    // too. Call it before the console's objects go.
    void Release();

    bool Loaded() const { return attached_; }

private:
    std::unique_ptr<QLibrary> library_;
    bool attached_ = false;
};

}  // namespace platform::console
