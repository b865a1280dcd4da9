/*
 * Finds and loads the business plug-in library, runs its registration entry and attaches the
 * console's headless toolkit to it as both widget toolkit and screen. CreateApplication then
 * reaches the application component through the component registry, so it depends on Load having
 * registered it. Release undoes attaching and registration only when Load got as far as attaching.
 * The destructor runs Release, so dropping the object detaches the library.
 */
#include "console/session.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include <cstdint>

#include "quenta/contracts/console.h"
#include "quenta/contracts/host_link.h"
#include "quenta/contracts/prog_ids.h"
#include "runtime/component_registry.h"
#include "runtime/error.h"
#include "widgets/model/toolkit.h"

namespace platform::console {

namespace {

constexpr const char* kLibraryFile = "libQuenta.so";
constexpr int32_t kCannotLoad = 48;  // the platform's "error in loading DLL"

using ServerEntry = int32_t (*)();

// Every load failure carries the same platform code and source, with the message starting at the
// library's path.
runtime::Error LoadError(const QString& path, const std::string& what) {
    return runtime::Error(kCannotLoad, path.toStdString() + what, "Console");
}

}  // namespace

// Tries next to the executable, then ../lib, then the plug-in folder. It returns the canonical
// path of the first file that exists, or an empty string when none does.
QString FindLibrary(const QString& executableDir) {
    const QDir dir(executableDir);
    const QString file = QString::fromLatin1(kLibraryFile);
    // The build folder keeps it in ../lib; an installed console in its plug-in folder, found
    // relative to the executable so that the installed tree can live under any prefix.
    for (const QString& candidate : {dir.filePath(file), dir.filePath(QStringLiteral("../lib/") + file),
                                     dir.filePath(QStringLiteral(QUENTA_PLUGIN_DIR "/") + file)}) {
        if (QFileInfo::exists(candidate)) return QFileInfo(candidate).canonicalFilePath();
    }
    return {};
}

PluginLibrary::PluginLibrary() : library_(std::make_unique<QLibrary>()) {}

PluginLibrary::~PluginLibrary() { Release(); }

void PluginLibrary::Load(const QString& path, const std::shared_ptr<widgets::model::HeadlessToolkit>& toolkit) {
    library_->setFileName(path);
    if (!library_->load())
        throw runtime::Error(kCannotLoad, "无法加载 " + path.toStdString() + "：" + library_->errorString().toStdString(),
                             "Console");
    // Both entries are resolved before either is checked, so a missing registration entry is
    // reported ahead of a missing attach entry; registration must return 0 before attaching is
    // tried.
    auto reg = reinterpret_cast<ServerEntry>(library_->resolve("DllRegisterServer"));
    auto attach = reinterpret_cast<quenta::contracts::AttachHostEntry>(
        library_->resolve(quenta::contracts::kAttachHostEntry));
    if (!reg) throw LoadError(path, " 没有 DllRegisterServer");
    if (!attach) throw LoadError(path, std::string(" 没有 ") + quenta::contracts::kAttachHostEntry);
    if (reg() != 0) throw LoadError(path, " 注册失败");
    const std::shared_ptr<quenta::contracts::widgets::IToolkit> widgets = toolkit;
    // The aliasing constructor shares ownership with the toolkit while pointing at its screen
    // interface, so both handed-over pointers keep the same object alive.
    const std::shared_ptr<quenta::contracts::widgets::IScreen> screen(toolkit, toolkit.get());
    if (attach(&widgets, &screen) != 0) throw LoadError(path, " 不接受控制台的窗口工具");
    // Set only after attach returned 0; Release checks this flag before calling into the library.
    attached_ = true;
}

std::shared_ptr<quenta::contracts::IBizConsole> PluginLibrary::CreateApplication() const {
    return runtime::CreateObject<quenta::contracts::IBizConsole>(quenta::contracts::progid::kApplication);
}

void PluginLibrary::Release() {
    if (!attached_) return;
    // Cleared before calling out, so a second Release, including the destructor's, does nothing; a
    // missing detach or unregister entry is simply skipped.
    attached_ = false;
    if (auto detach = reinterpret_cast<quenta::contracts::DetachHostEntry>(
            library_->resolve(quenta::contracts::kDetachHostEntry)))
        detach();
    if (auto unreg = reinterpret_cast<ServerEntry>(library_->resolve("DllUnregisterServer"))) unreg();
}

}  // namespace platform::console
