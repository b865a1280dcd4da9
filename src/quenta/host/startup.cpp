/*
 * Runs the start-up steps of one console call in order under a wait cursor. It creates the system
 * context once and seeds its login properties, rebuilds the current period from the login's
 * property string, and restores the cycle and report date from the settings store. It then records
 * the help file path and shows tips for the opening call.
 */
#include "quenta/host/startup.h"

#include <filesystem>

#include "quenta/contracts/prog_ids.h"
#include "quenta/contracts/property_store.h"
#include "quenta/contracts/security.h"
#include "quenta/contracts/tips.h"
#include "quenta/foundation/wait_cursor.h"
#include "quenta/session/framework_objects.h"
#include "quenta/session/login.h"
#include "quenta/session/platform_info.h"
#include "quenta/module_state.h"
#include "quenta/period/current_period.h"
#include "runtime/component_registry.h"
#include "runtime/text.h"

namespace quenta::host {

using namespace session;  // the login context this entry works in

namespace progid = contracts::progid;
namespace text = runtime::text;

namespace {

constexpr std::string_view kMonthlyCycleFilter = "FType=2 And FMonths=1";
constexpr std::string_view kOpenSystem = "OpenSystem";

}  // namespace

void InitializeSystem() {
    foundation::WaitCursor wait;
    ModuleState& state = State();
    if (!state.systemContext) {
        state.systemContext = runtime::CreateObject<contracts::ISystemContext>(progid::kSystemContext);
        // Login properties are written only when the context is new; later calls reuse what the
        // context already holds.
        if (auto login = state.systemContext->LoginInfo()) login->PropsString(GetLoginProps());
    }
    auto login = state.systemContext->LoginInfo();
    // Without login info the period, help file and tips steps are all skipped, so helpFile keeps
    // its earlier value.
    if (!login) return;

    auto& period = period::CurrentPeriod();
    period.Init(login->PropsString(), runtime::Variant());
    {
        runtime::RecordsetRef cycles = period.CycleList();
        // After the filter the current record is the first monthly cycle, whose id becomes the
        // default when no cycle setting is stored.
        Require(cycles, "CycleList").SetFilter(kMonthlyCycleFilter);
        const runtime::Variant monthly = cycles->Field("FCycleID");
        const runtime::Variant stored = ReadSetting(kSettingCycleID, monthly);
        period.CycleID(text::ToInt32(text::LeadingNumber(stored.ToString())));
        // The default is today's date as text, so a missing setting sets the report date to today.
        const runtime::Variant lastDate = ReadSetting(kSettingLastDate, runtime::Date::Today().ToDateString());
        period.ReportDate(lastDate.ToDate());  // not a date: type mismatch
    }
    DoEvents();

    const std::string folder = LibraryFolder();
    state.helpFile = (std::filesystem::path(folder) / kHelpFileName).string();

    // Tips show only when a login dictionary exists and its OpenSystem value equals "OpenSystem"
    // ignoring case; a missing key reads as "" and shows nothing.
    if (state.loginDictionary &&
        text::EqualsNoCase(state.loginDictionary->GetValue(kOpenSystem, "").ToString(), kOpenSystem)) {
        auto tips = runtime::CreateObject<contracts::ITips>(progid::kTips);
        tips->Show(false, kTipsSubsystem);
    }
}

}  // namespace quenta::host
