/*
 * Implements the console entry. CallFunc keeps the host and a clone of the login dictionary,
 * starts the login context and, unless the call only opens the system, routes FUNCID. Routing
 * refuses one platform and checks rights, then opens the navigator or a sibling control through
 * the console's ShowForm, or starts a wizard. Errors inside routing are reported there; any other
 * error in CallFunc is cleared. DoTest runs the navigator modally without the console.
 */
#include "quenta/host/application.h"

#include <cmath>
#include <limits>

#include "quenta/contracts/database_identity.h"
#include "quenta/contracts/prog_ids.h"
#include "quenta/contracts/wizards.h"
#include "quenta/foundation/charset.h"
#include "quenta/foundation/diagnostics_log.h"
#include "quenta/foundation/text_lookup.h"
#include "quenta/foundation/windows_version.h"
#include "quenta/session/framework_objects.h"
#include "quenta/host/listeners.h"
#include "quenta/session/login.h"
#include "quenta/host/startup.h"
#include "quenta/module_state.h"
#include "quenta/period/current_period.h"
#include "quenta/period/period_dialog.h"
#include "runtime/component_registry.h"
#include "runtime/text.h"

namespace quenta::host {

using namespace session;  // the login context this entry works in

namespace progid = contracts::progid;
using foundation::LookupText;

namespace {

constexpr const char* kOpenSystem = "OpenSystem";
constexpr const char* kWin98TraditionalRefusal = "合并报表不支持Windows98繁体版！";
constexpr const char* kReportMaintainCaption = "报表维护";
constexpr const char* kCombinedRptCaption = "组合查询";

constexpr int32_t kRightSystemManagement = 43;
constexpr int32_t kRightReportMaintain = 51;
constexpr int32_t kRightCombinedRpt = 53;
constexpr int32_t kRightImport = 54;

// "FUNCID" as a number. A text is read by its leading number, so an empty or non-numeric
// text is 0, which opens nothing. A number no 32-bit id can hold is no listed function
// either: it opens nothing rather than being reported as an overflow.
int32_t FunctionIdOf(const runtime::Variant& value) {
    // The value is rounded with nearbyint; e.g. the text "64500101abc" reads as 64500101, and 12.5
    // rounds to 12 under the default rounding mode.
    const double id = std::nearbyint(value.IsText() ? runtime::text::LeadingNumber(value.ToString()) : value.ToDouble());
    // The negated range test also sends NaN to 0, because every comparison with NaN is false.
    if (!(id >= std::numeric_limits<int32_t>::min() && id <= std::numeric_limits<int32_t>::max())) return 0;
    return runtime::text::ToInt32(id);
}

bool HasLogin() {
    auto ctx = SystemContext();
    // Both the system context and its login info must exist.
    return ctx && ctx->LoginInfo();
}

std::shared_ptr<INavigatorWindow> NewNavigator() {
    auto& factory = State().navigatorFactory;
    // Raised both when no factory is registered and when the factory returns nothing.
    if (!factory) throw runtime::Error(runtime::err::kCannotCreateObject, "Cannot create the navigator window", "frmCRSub");
    auto nav = factory();
    if (!nav) throw runtime::Error(runtime::err::kCannotCreateObject, "Cannot create the navigator window", "frmCRSub");
    return nav;
}

}  // namespace

void Application::CallFunc(runtime::ParamDictionaryRef dctPara, std::shared_ptr<contracts::IConsoleMain> oRODava) {
    const int32_t handle = foundation::LogStart(foundation::kTraceCallFunc);
    try {
        // Kept weakly; ShowForm and RefreshSystem lock it later.
        host_ = std::move(oRODava);
        // A null dictionary becomes an empty one, so the clone always has something to copy.
        if (!dctPara) dctPara = runtime::ParamDictionary::Create();
        // RouteFunction reads this stored clone, not dctPara.
        State().loginDictionary = dctPara->Clone();
        InitializeSystem();
        auto base = runtime::CreateObject<contracts::IBaseInfo>(progid::kBaseInfo);
        // A different database ends the call without routing.
        if (!base->IsSameDatabase(dctPara)) return;
        // Only the exact value marks the console's opening call (the tips test ignores case).
        if (State().loginDictionary->GetValue(kOpenSystem, "").ToString() != kOpenSystem) RouteFunction();
        // Status 0 closes the trace entry after a completed or skipped routing.
        foundation::LogEnd(handle, 0);
    } catch (...) {
        // The console never receives an error from here.
        runtime::PendingError().reset();
    }
}

void Application::RouteFunction() {
    // Errors inside are reported through ErrorReport by the boundary helper, and the pending error
    // is cleared afterwards.
    runtime::ReportAtBoundary(ErrorReport(), [&] {
        // The only refusal: code 3 together with the Big5 charset 136 shows a message and opens
        // nothing.
        if (foundation::WindowsVersionCode() == foundation::kWindows98 &&
            foundation::SystemCharset() == foundation::kCharsetBig5) {
            FrameworkServices().ShowMessage(LookupText(kWin98TraditionalRefusal));
            return;
        }
        if (!HasLogin()) return;
        auto& dict = Require(State().loginDictionary, "LoginDictionary");
        const int32_t funcId = FunctionIdOf(dict.GetValue("FUNCID", int32_t{0}));
        switch (funcId) {
            case funcid::kNavigator:
                // The navigator opens only after the period dialog is confirmed, and its period
                // text is shown first.
                if (!SwitchPeriod()) return;
                ChangePeriod();
                ShowCRSub();
                break;
            case funcid::kSystemManagement:
                // System management sets a new empty scheme type before the navigator opens.
                if (!CheckRight(ContextProps(), kRightSystemManagement, kAccessOpen, true)) return;
                SetCurrentSchemeType(NewEmptySchemeType());
                ShowCRSub();
                break;
            case funcid::kReportMaintain:
            // Two ids open the same report maintenance control.
            case funcid::kReportMaintainAlt:
                ShowReportMaintain();
                break;
            case funcid::kImportWizard:
                // The import wizard checks the create right, not the open right.
                if (!CheckRight(ContextProps(), kRightImport, kAccessCreate, true)) return;
                runtime::CreateObject<contracts::IImportTool>(progid::kImportTool)->ViewWizard();
                break;
            case funcid::kCombinedRpt:
                ShowCombinedRpt();
                break;
            case funcid::kGroupExport:
                runtime::CreateObject<contracts::IFileApply>(progid::kFileApply)->ViewGroupExport();
                break;
            case funcid::kGroupImport:
                runtime::CreateObject<contracts::IFileApply>(progid::kFileApply)->ViewGroupImport();
                break;
            // Unknown ids, including the 0 from an unreadable FUNCID, do nothing.
            default:
                break;
        }
    });
    runtime::PendingError().reset();  // reported; it ends here
}

runtime::ObjectRef Application::ShowForm(std::string sCtrlProgID, std::string sFormID, bool bGlobal,
                                         std::string sTitle, bool bRefresh,
                                         std::shared_ptr<contracts::ILoadCtrlListener> oEvnt) {
    // Require raises when the console has been released.
    auto host = host_.lock();
    auto& console = Require(host, "host object");
    // The console receives the translated subsystem title first, then the caller's arguments.
    std::string title = LookupText(kSubsystemTitleKey);
    return console.ShowForm(title, sCtrlProgID, sFormID, bGlobal, sTitle, bRefresh, oEvnt);
}

bool Application::SwitchPeriod() {
    try {
        // The period text is rebuilt even when the dialog was cancelled; any error counts as not
        // confirmed.
        const bool result = period::RunPeriodDialog();
        PeriodString = period::BuildPeriodString();
        return result;
    } catch (...) {
        return false;
    }
}

void Application::RefreshSystem() { Require(host_.lock(), "host object").RefreshSystem(); }

void Application::ShowCRSub() {
    // The listener holds the host; its AttachObject creates the navigator and embeds it in the
    // child control.
    auto listener = std::make_shared<SubAppEvent>();
    listener->Init(host_.lock());
    const std::string title = LookupText(kSubsystemTitleKey);
    // The translated title serves as both the form id and the window title.
    ShowForm(std::string(progid::kChildControl), title, false, title, true, listener);
}

void Application::ShowSiblingControl(int32_t right, const char* controlClass, const char* captionKey) {
    // Report maintenance and combined report share this path and differ only in right, class and
    // caption; a denied right ends quietly.
    if (!CheckRight(ContextProps(), right, kAccessOpen, true)) return;
    auto listener = std::make_shared<ControlAppEvent>();
    // No data service is passed; the system context goes to the report maintenance control.
    listener->Setup(host_.lock(), controlClass, nullptr, SystemContext());
    const std::string caption = LookupText(captionKey);
    ShowForm(controlClass, caption, false, caption, true, listener);
}

void Application::ShowReportMaintain() {
    ShowSiblingControl(kRightReportMaintain, progid::kReportMaintain.data(), kReportMaintainCaption);
}

void Application::ShowCombinedRpt() {
    ShowSiblingControl(kRightCombinedRpt, progid::kCombinedRpt.data(), kCombinedRptCaption);
}

void Application::ChangePeriod() { period::ShowPeriodInStatusBar(PeriodString); }

void Application::DoTest() {
    // Set first, so that ChangePeriod below runs in standalone mode.
    State().standaloneMode = true;
    InitializeSystem();
    if (!HasLogin()) return;
    if (!SwitchPeriod()) return;
    ChangePeriod();
    // Raises when no navigator can be created; the window is unloaded once the modal loop returns.
    auto nav = NewNavigator();
    nav->ShowModal();
    nav->Unload();
}

}  // namespace quenta::host
