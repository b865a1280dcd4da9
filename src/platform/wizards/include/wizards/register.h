#pragma once
// Registers the group export/import ("TRCCRFileApply.ViewMain") and the import wizard
// ("TRCCRImportTool.ViewMain") on one database. They ask for files through a chooser, report
// through the framework services of the registry, and never let an error escape.
#include <functional>
#include <string>

#include "services/database.h"

namespace platform::wizards {

enum class FileMode { Open, Save };

// Asks the user for a group file; an empty result means the choice was cancelled.
using FileChooser = std::function<std::string(FileMode mode, const std::string& caption)>;

// An empty chooser means the Qt file dialog.
void RegisterWizards(services::DatabaseRef db, FileChooser chooser = {});
void UnregisterWizards();

}  // namespace platform::wizards
