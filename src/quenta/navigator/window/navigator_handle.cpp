/*
 * Forwards each call a hosted control makes on its navigator handle to the window, once the window
 * has been checked. Every forwarding member goes through Window(), which locks the weak pointer
 * and raises an object-required error when the window is gone or no longer loaded. Open makes the
 * same test but returns false instead of raising, so a control can check before calling.
 */
#include "quenta/navigator/window/navigator_handle.h"

#include "quenta/library.h"
#include "quenta/navigator/window/frm_crsub.h"
#include "runtime/error.h"

namespace quenta::navigator {

bool NavigatorHandle::Open() const {
    auto window = window_.lock();
    return window && window->Form().Loaded();
}

std::shared_ptr<FrmCRSub> NavigatorHandle::Window() const {
    auto window = window_.lock();
    // The window counts as closed when its object is gone or when its form is no longer loaded.
    if (!window || !window->Form().Loaded())
        throw runtime::Error(runtime::err::kObjectRequired, "The navigator window hosting this control is closed",
                             kLibraryName);
    return window;
}

contracts::NavigatorFields NavigatorHandle::Fields() const {
    // Fields returns a copy taken at the time of the call. Later changes to the model don't reach
    // it.
    const contracts::NavigatorFields& fields = Window()->Model();
    return fields;
}

bool NavigatorHandle::LoadSubControl(const std::string& ObjectName, const std::string& sInfo) {
    return Window()->LoadSubControl(ObjectName, sInfo);
}

void NavigatorHandle::UnloadSubControl() { Window()->UnloadSubControl(); }

void NavigatorHandle::NotifyMessage(const std::string& strMsg, const runtime::VariantArray& Params) {
    Window()->NotifyMessage(strMsg, Params);
}

bool NavigatorHandle::LoadDefineRpt(const std::string& ObjectName, const std::string& Caption, bool bRefresh,
                                    int32_t SubSysID, const std::string& RptName, const std::string& SubSysName,
                                    bool NoReport) {
    return Window()->LoadDefineRpt(ObjectName, Caption, bRefresh, SubSysID, RptName, SubSysName, NoReport);
}

void NavigatorHandle::RefreshNode(const runtime::VariantArray& NodeList) { Window()->RefreshNode(NodeList); }

void NavigatorHandle::SetToolBar(const std::shared_ptr<contracts::widgets::IToolbar>& tb) { Window()->SetToolBar(tb); }

void NavigatorHandle::ClearToolBar(const runtime::ObjectRef& x) { Window()->ClearToolBar(x); }

void NavigatorHandle::InitCboClass() { Window()->InitCboClass(); }

void NavigatorHandle::InitLVHeader(int32_t lType) { Window()->InitLVHeader(lType); }

contracts::SystemContextRef NavigatorHandle::CrWin() const { return Window()->CrWin(); }

std::shared_ptr<contracts::IReportPeriod> NavigatorHandle::CurCycle() const { return Window()->CurCycle(); }

void NavigatorHandle::ThisForm_ToolBarClick(const std::shared_ptr<contracts::widgets::ITool>& Tool, bool& bUse) {
    Window()->ThisForm_ToolBarClick(Tool, bUse);
}

void NavigatorHandle::ThisForm_MenuBandOpen(const std::shared_ptr<contracts::widgets::IBand>& Band) {
    Window()->ThisForm_MenuBandOpen(Band);
}

}  // namespace quenta::navigator
