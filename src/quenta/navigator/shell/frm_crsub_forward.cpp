// The window's public members whose work lives in the navigator's separate pieces.
#include "quenta/navigator/shell/frm_crsub.h"
#include "quenta/navigator/shell/report_view.h"
#include "quenta/navigator/tree/dispatch.h"
#include "quenta/navigator/tree/hosting.h"
#include "quenta/navigator/tree/notifications.h"

namespace quenta::navigator {

// Runs the function of the tree list's current record. Opening the function already shown re-shows
// it instead of hosting it again.
void FrmCRSub::OpenFunction() { navigator::OpenFunction(*this); }

bool FrmCRSub::LoadSubControl(const std::string& ObjectName, const std::string& sInfo) {
    return navigator::LoadSubControl(*this, ObjectName, sInfo);
}

// Tells the hosted control to unload, removes it and shows the list again. Without a hosted
// control it only clears SubAppObject.
void FrmCRSub::UnloadSubControl() { navigator::UnloadSubControl(*this); }

void FrmCRSub::SetListHidden(bool hide) { navigator::SetListHidden(*this, hide); }

void FrmCRSub::NotifyMessage(const std::string& strMsg, const runtime::VariantArray& Params) {
    navigator::NotifyMessage(*this, strMsg, Params);
}

void FrmCRSub::GotoPath(int32_t pathId, int32_t schemeId) { navigator::GotoPath(*this, pathId, schemeId); }

// On a failed creation or a false Show, the whole window is unloaded, not only the control.
bool FrmCRSub::LoadDefineRpt(const std::string& ObjectName, const std::string& Caption, bool bRefresh,
                             int32_t SubSysID, const std::string& RptName, const std::string& SubSysName,
                             bool NoReport) {
    return navigator::LoadDefineRpt(*this, ObjectName, Caption, bRefresh, SubSysID, RptName, SubSysName, NoReport);
}

// Form_Activate enables this timer only in standalone mode.
void FrmCRSub::TimTest_Timer() { RunSelfTest(*this); }

}  // namespace quenta::navigator
