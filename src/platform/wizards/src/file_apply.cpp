/*
 * Implements the export/import component and the helpers both components share. Each action asks
 * the chooser for a path and stops quietly on an empty one. Otherwise it runs GroupExchange on the
 * held database and shows a one-line summary. A runtime::Error from any step is passed by Reported
 * to the framework services instead of leaving the method. QtChooseFile checks for a GUI before it
 * builds the Qt dialog.
 */
#include "components.h"

#include <QApplication>
#include <QFileDialog>

#include "errors.h"
#include "quenta/contracts/prog_ids.h"
#include "runtime/component_registry.h"
#include "wizards/group_exchange.h"

namespace platform::wizards {

namespace {

class FileApply : public quenta::contracts::IFileApply {
public:
    FileApply(services::DatabaseRef db, FileChooser chooser) : db_(std::move(db)), chooser_(std::move(chooser)) {}

    void ViewGroupExport() override {
        auto fw = Framework();
        Reported(*fw, [&] {
            const std::string path = chooser_(FileMode::Save, "导出集团文件");
            if (path.empty()) return;
            // Export returns the snapshot it wrote, so the message counts what is actually in the
            // file.
            const GroupFile written = GroupExchange(db_).Export(path);
            fw->ShowMessage("集团结构已导出到“" + path + "”：" + DescribeContents(written) + "。");
        });
    }

    void ViewGroupImport() override {
        auto fw = Framework();
        Reported(*fw, [&] {
            const std::string path = chooser_(FileMode::Open, "导入集团文件");
            if (path.empty()) return;
            // The file is read and its form checked before the database is touched; a refusal from
            // either step ends the action with no message shown.
            const ImportPlan done = GroupExchange(db_).Import(ReadGroupFile(path));
            fw->ShowMessage("集团文件已导入：" + done.Summary() + "。");
        });
    }

private:
    services::DatabaseRef db_;
    FileChooser chooser_;
};

}  // namespace

std::shared_ptr<quenta::contracts::IFileApply> MakeFileApply(services::DatabaseRef db, FileChooser chooser) {
    return std::make_shared<FileApply>(std::move(db), std::move(chooser));
}

std::shared_ptr<quenta::contracts::IFrameworkServices> Framework() {
    return runtime::CreateObject<quenta::contracts::IFrameworkServices>(quenta::contracts::progid::kFrameworkServices);
}

void RequireGui() {
    // A widget made without a widget application ends the process; refuse before that.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) Refuse("没有图形界面，无法打开对话框。");
}

std::string QtChooseFile(FileMode mode, const std::string& caption) {
    RequireGui();
    QFileDialog dialog(QApplication::activeWindow(), QString::fromStdString(caption));
    dialog.setNameFilters({QStringLiteral("集团文件 (*.json)"), QStringLiteral("所有文件 (*)")});
    dialog.setDefaultSuffix(QStringLiteral("json"));
    dialog.setAcceptMode(mode == FileMode::Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving accepts a new name, opening only an existing file.
    dialog.setFileMode(mode == FileMode::Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // A rejected dialog yields an empty string, which both callers here take as a cancelled
    // choice.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().front().toStdString();
}

}  // namespace platform::wizards
