#pragma once
// The library's entry point: the console calls it through IBizConsole to open a function of
// the subsystem; it starts the login context, checks the right and asks the console to open
// a window, or starts a wizard.
#include <memory>
#include <string>

#include "quenta/contracts/console.h"
#include "quenta/contracts/observation.h"
#include "quenta/host/live_objects.h"
#include "runtime/object.h"

namespace quenta::host {

// Function ids the console passes as "FUNCID".
namespace funcid {
inline constexpr int32_t kNavigator = 64500101;
inline constexpr int32_t kSystemManagement = 64500102;
inline constexpr int32_t kReportMaintain = 64500103;
inline constexpr int32_t kImportWizard = 64500104;
inline constexpr int32_t kCombinedRpt = 64500105;
inline constexpr int32_t kGroupExport = 64500301;
inline constexpr int32_t kGroupImport = 64500302;
inline constexpr int32_t kReportMaintainAlt = 50506401;
}  // namespace funcid

inline constexpr const char* kSubsystemCode = "cr";
inline constexpr const char* kSubsystemTitleKey = "合并报表";

class Application : public contracts::IBizConsole, public contracts::IStandaloneStart, private LiveObject {
public:
    // --- IBizConsole ---
    // Never raises: errors outside the routing end the call quietly.
    void CallFunc(runtime::ParamDictionaryRef dctPara, std::shared_ptr<contracts::IConsoleMain> oRODava) override;
    std::string GetPeriodString() override { return PeriodString; }
    void OneTimeAlert() override {}
    std::string SubID() override { return kSubsystemCode; }

    // --- Published members, in their published order ---
    // Asks the console to open a child window; the console's result is handed back.
    runtime::ObjectRef ShowForm(std::string sCtrlProgID, std::string sFormID = {}, bool bGlobal = false,
                                std::string sTitle = {}, bool bRefresh = true,
                                std::shared_ptr<contracts::ILoadCtrlListener> oEvnt = nullptr);
    // Runs the period dialog and rebuilds the period text; true when the user confirmed.
    bool SwitchPeriod();
    void RefreshSystem();
    // Opens the navigator window in the console.
    void ShowCRSub();
    void ShowReportMaintain();
    void ShowCombinedRpt();
    // Shows the period text in the console's status bar (not in standalone mode).
    void ChangePeriod();
    // Standalone start without the console.
    void DoTest() override;

private:
    void RouteFunction();
    void ShowSiblingControl(int32_t right, const char* controlClass, const char* captionKey);

    // The console owns this object; a strong reference back would keep both alive for ever.
    std::weak_ptr<contracts::IConsoleMain> host_;
    std::string PeriodString;
};

}  // namespace quenta::host
