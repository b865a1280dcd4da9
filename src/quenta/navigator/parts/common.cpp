/*
 * Helpers shared by the navigator's parts. PathLevels splits a backslash path into 1-based levels,
 * passes each through the text lookup, and compares them without case. The other helpers report
 * errors and show messages while swallowing failures, and read the process-wide current period
 * from module state.
 */
#include "quenta/navigator/parts/common.h"

#include "quenta/foundation/text_lookup.h"
#include "quenta/module_state.h"
#include "quenta/period/current_period.h"
#include "quenta/session/framework_objects.h"
#include "runtime/text.h"

namespace quenta::navigator {

PathLevels::PathLevels(std::string_view fullPath) {
    if (fullPath.empty()) return;
    for (const std::string& part : runtime::text::Split(fullPath, '\\'))
        levels_.push_back(part.empty() ? part : foundation::LookupText(part));
}

const std::string& PathLevels::Level(int32_t n) const {
    static const std::string kEmpty;
    // A level of 0, or one past the last, returns a static empty string, so the reference stays
    // valid: for "A\B", Level(3) is "".
    return n >= 1 && static_cast<size_t>(n) <= levels_.size() ? levels_[static_cast<size_t>(n) - 1] : kEmpty;
}

bool PathLevels::Is(int32_t n, std::string_view chineseName) const {
    // Both sides go through LookupText, so the comparison holds in whatever language the lookup
    // yields.
    return runtime::text::EqualsNoCase(Level(n), foundation::LookupText(chineseName));
}

int32_t GetKeyID(const contracts::widgets::TreeNode& node) { return GetKeyID(node.Key()); }
int32_t GetKeyID(const contracts::widgets::ListItem& item) { return GetKeyID(item.Key()); }

void ReportError(const runtime::Error& error) {
    runtime::IgnoreStep([&] { session::ReportError(error); });
}

void ShowMessage(std::string_view chineseKey) {
    runtime::IgnoreStep([&] { session::FrameworkServices().ShowMessage(foundation::LookupText(chineseKey)); });
}

std::shared_ptr<contracts::IReportPeriod> CurrentCycle() {
    // This call is made only for its effect of creating the period in State().
    period::CurrentPeriod();  // made on first access
    return State().currentPeriod;
}

int32_t CurrentCycleId() {
    int32_t cycle = 0;
    // If reading the cycle raises, the result stays 0.
    runtime::IgnoreStep([&] { cycle = CurrentCycle()->CycleID(); });
    return cycle;
}

}  // namespace quenta::navigator
