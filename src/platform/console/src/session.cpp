#include "console/session.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include <cstdint>

#include "quenta/contracts/console.h"
#include "quenta/contracts/prog_ids.h"
#include "runtime/component_registry.h"
#include "runtime/error.h"

namespace platform::console {

namespace {

constexpr const char* kLibraryFile = "libQuenta.so";
constexpr int32_t kCannotLoad = 48;  // the platform's "error in loading DLL"

}  // namespace

QString FindLibrary(const QString& executableDir) {
    const QDir dir(executableDir);
    for (const QString& candidate : {dir.filePath(QString::fromLatin1(kLibraryFile)),
                                     dir.filePath(QStringLiteral("../lib/") + QString::fromLatin1(kLibraryFile))}) {
        if (QFileInfo::exists(candidate)) return QFileInfo(candidate).canonicalFilePath();
    }
    return {};
}

std::shared_ptr<quenta::contracts::IBizConsole> LoadLibrary(QLibrary& library, const QString& path) {
    library.setFileName(path);
    if (!library.load())
        throw runtime::Error(kCannotLoad, "无法加载 " + path.toStdString() + "：" + library.errorString().toStdString(),
                             "Console");
    using RegisterFn = int32_t (*)();
    auto reg = reinterpret_cast<RegisterFn>(library.resolve("DllRegisterServer"));
    if (!reg) throw runtime::Error(kCannotLoad, path.toStdString() + " 没有 DllRegisterServer", "Console");
    if (reg() != 0) throw runtime::Error(kCannotLoad, path.toStdString() + " 注册失败", "Console");
    return runtime::CreateObject<quenta::contracts::IBizConsole>(quenta::contracts::progid::kApplication);
}

}  // namespace platform::console
