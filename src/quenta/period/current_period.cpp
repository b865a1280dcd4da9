/*
 * Keeps the process's current report period in the module state, creating it on first access and
 * initialising it with the console's login properties. It formats that period as display text, and
 * can write the text into a panel of the console's status bar.
 */
#include "quenta/period/current_period.h"

#include "quenta/contracts/console.h"
#include "quenta/contracts/prog_ids.h"
#include "quenta/foundation/language.h"
#include "quenta/foundation/text_lookup.h"
#include "quenta/session/framework_objects.h"
#include "quenta/session/login.h"
#include "quenta/module_state.h"
#include "runtime/component_registry.h"
#include "runtime/text.h"

namespace quenta::period {

using foundation::LookupText;

namespace {
// The cycle kind whose periods are named by a report date rather than by a year and a period
// number; BuildPeriodString then uses the date form.
constexpr int32_t kCycleKindByDate = 1;
constexpr int32_t kPeriodPanel = 4;
}  // namespace

contracts::IReportPeriod& CurrentPeriod() {
    auto& period = State().currentPeriod;
    // Only the first call creates and initialises the period; later calls return the stored
    // object.
    if (!period) {
        period = runtime::CreateObject<contracts::IReportPeriod>(contracts::progid::kReportPeriod);
        period->Init(session::GetLoginProps(), runtime::Variant());
    }
    return *period;
}

std::string BuildPeriodString() {
    const std::string lang = runtime::text::ToUpperAscii(foundation::CurrentLanguage());
    contracts::IReportPeriod& p = CurrentPeriod();
    if (p.CycleKind() == kCycleKindByDate)
        return p.ReportDate().ToDateString() + "[" + LookupText(p.CycleName()) + "]";
    // The separator is a blank only when the upper-cased language equals the English code: year
    // 2004, period 5 becomes "2004 年 5 期[...]", with each literal passed through LookupText.
    const std::string s = lang == foundation::kLanguageEnglish ? " " : "";
    return std::to_string(p.Year()) + s + LookupText("年") + s + std::to_string(p.Period()) + s +
           LookupText("期[") + LookupText(p.CycleName()) + "]";
}

void ShowPeriodInStatusBar(const std::string& periodString) {
    // In standalone mode nothing is written, and no console service is even created.
    if (State().standaloneMode) return;
    auto service = runtime::CreateObject<contracts::IConsoleService>(contracts::progid::kConsoleService);
    auto bar = service->StatusBar();
    // Require raises the object-not-set error, naming the part, when the bar or the panel is null.
    auto panel = session::Require(bar, "StatusBar").Panels(kPeriodPanel);
    session::Require(panel, "Panels(4)").Text(periodString);
}

}  // namespace quenta::period
