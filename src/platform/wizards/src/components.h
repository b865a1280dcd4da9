#pragma once
// The two components and what they share: the file dialog, the check for a GUI and the
// boundary at which their errors are reported.
#include <memory>
#include <string>

#include "quenta/contracts/framework.h"
#include "quenta/contracts/wizards.h"
#include "runtime/error.h"
#include "services/database.h"
#include "wizards/register.h"

namespace platform::wizards {

std::shared_ptr<quenta::contracts::IFileApply> MakeFileApply(services::DatabaseRef db, FileChooser chooser);
std::shared_ptr<quenta::contracts::IImportTool> MakeImportTool(services::DatabaseRef db, FileChooser chooser);

// The Qt file dialog for group files.
std::string QtChooseFile(FileMode mode, const std::string& caption);
// Raises runtime::Error when the process has no widget application.
void RequireGui();

std::shared_ptr<quenta::contracts::IFrameworkServices> Framework();

// Runs body and reports its error, if any, through the framework services.
template <class F>
bool Reported(quenta::contracts::IFrameworkServices& fw, F&& body) {
    return runtime::ReportAtBoundary([&fw](const runtime::Error& e) { fw.ReportError(e, {}); }, body);
}

}  // namespace platform::wizards
