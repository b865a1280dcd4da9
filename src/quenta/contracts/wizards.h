#pragma once
// Import and export wizards of sibling components, started by the console entry.
#include "runtime/object.h"

namespace quenta::contracts {

// progid::kImportTool
class IImportTool : public runtime::Object {
public:
    virtual void ViewWizard() = 0;
};

// progid::kFileApply
class IFileApply : public runtime::Object {
public:
    virtual void ViewGroupExport() = 0;
    virtual void ViewGroupImport() = 0;
};

}  // namespace quenta::contracts
