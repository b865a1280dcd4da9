#include "quenta/navigator/parts/common.h"

#include "quenta/foundation/text_lookup.h"
#include "quenta/module_state.h"
#include "quenta/period/current_period.h"
#include "quenta/session/framework_objects.h"

namespace quenta::navigator {

int32_t GetKeyID(const contracts::widgets::TreeNode& node) { return GetKeyID(node.Key()); }
int32_t GetKeyID(const contracts::widgets::ListItem& item) { return GetKeyID(item.Key()); }

void ReportError(const runtime::Error& error) {
    runtime::IgnoreStep([&] { session::ReportError(error); });
}

void ShowMessage(std::string_view chineseKey) {
    runtime::IgnoreStep([&] { session::FrameworkServices().ShowMessage(foundation::LookupText(chineseKey)); });
}

std::shared_ptr<contracts::IReportPeriod> CurrentCycle() {
    period::CurrentPeriod();  // made on first access
    return State().currentPeriod;
}

int32_t CurrentCycleId() {
    int32_t cycle = 0;
    runtime::IgnoreStep([&] { cycle = CurrentCycle()->CycleID(); });
    return cycle;
}

}  // namespace quenta::navigator
