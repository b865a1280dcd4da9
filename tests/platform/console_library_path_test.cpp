// Where the console looks for the library: beside the executable, in the build folder's lib/
// and in the installed plug-in folder, all relative to the executable's folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <string>
#include <vector>

#include "console/session.h"

namespace {

struct PathCase {
    const char* name;
    std::vector<QString> present;  // folders below the root holding a libQuenta.so
    QString found;                 // the one FindLibrary names; empty for none
};

const QString kBin = QStringLiteral(QUENTA_INSTALL_BINDIR);
const QString kPlugins = QStringLiteral(QUENTA_INSTALL_PLUGINDIR);

class LibraryPath : public ::testing::TestWithParam<PathCase> {};

TEST_P(LibraryPath, TheConsoleFindsTheLibraryRelativeToItsFolder) {
    const PathCase& c = GetParam();
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QDir dir(root.path());
    ASSERT_TRUE(dir.mkpath(kBin));
    for (const QString& folder : c.present) {
        ASSERT_TRUE(dir.mkpath(folder));
        QFile file(dir.filePath(folder + QStringLiteral("/libQuenta.so")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    const QString found = platform::console::FindLibrary(dir.filePath(kBin));

    const QString expected =
        c.found.isEmpty() ? QString() : QFileInfo(dir.filePath(c.found + QStringLiteral("/libQuenta.so"))).canonicalFilePath();
    EXPECT_EQ(found.toStdString(), expected.toStdString());
}

INSTANTIATE_TEST_SUITE_P(
    Table, LibraryPath,
    ::testing::Values(PathCase{"BesideTheExecutable", {kBin}, kBin},
                      PathCase{"BuildFolderLib", {QStringLiteral("lib")}, QStringLiteral("lib")},
                      PathCase{"InstalledPluginFolder", {kPlugins}, kPlugins},
                      // A build run in place never picks up an installed copy.
                      PathCase{"ExecutableFolderBeforeThePluginFolder", {kPlugins, kBin}, kBin},
                      PathCase{"ElsewhereIsNotFound", {QStringLiteral("share/quenta")}, QString()}),
    [](const ::testing::TestParamInfo<PathCase>& info) { return std::string(info.param.name); });

}  // namespace
