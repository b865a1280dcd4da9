#pragma once
// The listeners the console reports a loaded control to: SubAppEvent embeds the navigator
// window in the console's child control; ControlAppEvent hands the system context to the
// report-maintenance control and shows the sibling controls.
#include <memory>
#include <string>

#include "quenta/contracts/console.h"
#include "quenta/contracts/consolidation.h"
#include "quenta/contracts/observation.h"
#include "quenta/contracts/other_users_changes.h"
#include "quenta/host/live_objects.h"
#include "quenta/navigator_window.h"

namespace quenta::host {

class SubAppEvent : public contracts::ILoadCtrlListener,
                    public contracts::INavigatorObservation,
                    public contracts::IOtherUsersChanges,
                    private LiveObject {
public:
    // Keeps the console's main object; the result is an empty value.
    runtime::Variant Init(std::shared_ptr<contracts::IConsoleMain> oRODava);

    bool AttachObject(const std::shared_ptr<contracts::IControlContainer>& oLoadCtl,
                      const contracts::ChildFrameRef& oParentWindow) override;
    bool AfterShow() override { return true; }

    std::shared_ptr<INavigatorWindow> Navigator() const { return navigator_; }
    // The embedded window's fields; null before AttachObject or for a window that offers none.
    runtime::ParamDictionaryRef NavigatorFields() const override;
    // Hands the round to the embedded window; nothing before AttachObject or for a window
    // that does not show other users' changes.
    void OtherUsersChanged(const std::vector<contracts::ObjectChange>& changes, bool missedSome) override;

private:
    std::shared_ptr<contracts::IConsoleMain> host_;
    std::shared_ptr<contracts::IChildControl> childControl_;
    std::shared_ptr<INavigatorWindow> navigator_;
};

class ControlAppEvent : public contracts::ILoadCtrlListener, public contracts::ISpecialControl, private LiveObject {
public:
    void Setup(std::shared_ptr<contracts::IConsoleMain> host, std::string controlClass,
               runtime::ObjectRef dataService, contracts::SystemContextRef systemContext);
    runtime::ObjectRef DataSrv() const { return dataService_; }

    bool AttachObject(const std::shared_ptr<contracts::IControlContainer>& oLoadCtl,
                      const contracts::ChildFrameRef& oParentWindow) override;
    bool AfterShow() override { return true; }
    void Foo() override {}

private:
    std::shared_ptr<contracts::IConsoleMain> host_;
    std::string controlClass_;
    runtime::ObjectRef dataService_;
    contracts::SystemContextRef systemContext_;
    std::shared_ptr<contracts::IControlContainer> loadedControl_;
};

}  // namespace quenta::host
