#pragma once
// Plugs frmCRSub into the console entry: the window the listener embeds and the standalone
// start shows is made through ModuleState::navigatorFactory.
#include <memory>

#include "quenta/contracts/observation.h"
#include "quenta/contracts/other_users_changes.h"
#include "quenta/navigator_window.h"
#include "quenta/navigator/window/frm_crsub.h"

namespace quenta::navigator {

// The console entry's view of one navigator window.
class CRSubWindow : public quenta::INavigatorWindow,
                    public contracts::INavigatorObservation,
                    public contracts::IOtherUsersChanges {
public:
    explicit CRSubWindow(std::shared_ptr<FrmCRSub> window) : window_(std::move(window)) {}

    void SystemName(const std::string& name) override { window_->SystemName = name; }
    void m_lParentHWND(w::WindowHandle parent) override { window_->m_lParentHWND = parent; }
    void ThisForm(const contracts::ChildFrameRef& frame) override { window_->ThisForm = frame; }
    w::WindowHandle Handle() override { return window_->Form().Handle(); }
    void Show() override { window_->Form().Show(); }
    void ShowModal() override { window_->Form().ShowModal(); }
    void Unload() override { window_->Form().Unload(); }

    runtime::ParamDictionaryRef NavigatorFields() const override;
    void OtherUsersChanged(const std::vector<contracts::ObjectChange>& changes, bool missedSome) override {
        window_->OtherUsersChanged(changes, missedSome);
    }

    const std::shared_ptr<FrmCRSub>& Window() const { return window_; }

private:
    std::shared_ptr<FrmCRSub> window_;
};

// Makes frmCRSub with the module state's toolkit.
std::shared_ptr<quenta::INavigatorWindow> MakeNavigatorWindow();

// Sets ModuleState::navigatorFactory to MakeNavigatorWindow.
void RegisterNavigatorWindow();

}  // namespace quenta::navigator
