#pragma once
// Controls of sibling components that the console loads into a child window of its own:
// report maintenance (progid::kReportMaintain) and combined query (progid::kCombinedRpt).
#include "quenta/contracts/child_frame.h"
#include "quenta/contracts/consolidation.h"
#include "runtime/object.h"

namespace quenta::contracts {

class IConsoleControl : public runtime::Object {
public:
    // Shows the control in the console's child frame; false leaves it hidden.
    virtual bool Show(const ChildFrameRef& oParentWindow) = 0;
};

class IReportMaintainControl : public IConsoleControl {
public:
    // The system context, given before Show.
    virtual void m_crWin(SystemContextRef crWin) = 0;
};

}  // namespace quenta::contracts
