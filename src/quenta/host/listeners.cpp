/*
 * Listeners passed to ShowForm. SubAppEvent creates the navigator from the factory in the module
 * state and embeds it in the child control's window. It forwards navigator fields and other users'
 * changes when the navigator supports those interfaces. ControlAppEvent keeps the host, control
 * class and context from Setup. Its AttachObject shows the report maintenance or combined report
 * control while the container is hidden.
 */
#include "quenta/host/listeners.h"

#include "quenta/contracts/console_controls.h"
#include "quenta/contracts/prog_ids.h"
#include "quenta/session/framework_objects.h"
#include "quenta/module_state.h"
#include "runtime/text.h"

namespace quenta::host {

using namespace session;  // the login context this entry works in

namespace progid = contracts::progid;

namespace {

template <class T>
std::shared_ptr<T> ObjectAs(const runtime::ObjectRef& obj, std::string_view what) {
    // A null object and a wrong type raise different errors: object not set first, then type
    // mismatch.
    if (!obj) ThrowObjectNotSet(what);
    // The cast result shares ownership with obj, so it keeps the control alive.
    auto typed = std::dynamic_pointer_cast<T>(obj);
    if (!typed)
        throw runtime::Error(runtime::err::kTypeMismatch, "Type mismatch: " + std::string(what), "Quenta");
    return typed;
}

}  // namespace

runtime::Variant SubAppEvent::Init(std::shared_ptr<contracts::IConsoleMain> oRODava) {
    host_ = std::move(oRODava);
    return {};
}

bool SubAppEvent::AttachObject(const std::shared_ptr<contracts::IControlContainer>& oLoadCtl,
                               const contracts::ChildFrameRef& oParentWindow) {
    childControl_ = ObjectAs<contracts::IChildControl>(Require(oLoadCtl, "oLoadCtl").Object(), "ChildControl");
    auto& factory = State().navigatorFactory;
    // A missing factory and a factory that returns null end in the same error.
    navigator_ = factory ? factory() : nullptr;
    if (!navigator_)
        throw runtime::Error(runtime::err::kCannotCreateObject, "Cannot create the navigator window", "frmCRSub");
    // The navigator is wired before Show: first its parent window handle from the child control,
    // then the frame, then the child control learns the navigator's handle.
    navigator_->SystemName("");
    navigator_->m_lParentHWND(childControl_->hwnd());
    navigator_->ThisForm(oParentWindow);
    // The navigator's handle is converted to intptr_t for ChildHWND.
    childControl_->ChildHWND(static_cast<std::intptr_t>(navigator_->Handle()));
    navigator_->Show();
    return true;
}

void ControlAppEvent::Setup(std::shared_ptr<contracts::IConsoleMain> host, std::string controlClass,
                            runtime::ObjectRef dataService, contracts::SystemContextRef systemContext) {
    host_ = std::move(host);
    controlClass_ = std::move(controlClass);
    dataService_ = std::move(dataService);
    systemContext_ = std::move(systemContext);
}

bool ControlAppEvent::AttachObject(const std::shared_ptr<contracts::IControlContainer>& oLoadCtl,
                                   const contracts::ChildFrameRef& oParentWindow) {
    loadedControl_ = oLoadCtl;
    // The container is stored before the null check, so each call replaces the previous one.
    auto& container = Require(loadedControl_, "oLoadCtl");
    runtime::ObjectRef control = container.Object();
    // The container stays hidden while the control shows itself, and it becomes visible again only
    // on success; a false Show leaves it hidden.
    container.Visible(false);
    bool shown;
    // Class names are compared without regard to letter case.
    if (runtime::text::EqualsNoCase(controlClass_, progid::kReportMaintain)) {
        auto maintain = ObjectAs<contracts::IReportMaintainControl>(control, controlClass_);
        // Report maintenance receives the system context before Show.
        maintain->m_crWin(systemContext_);
        shown = maintain->Show(oParentWindow);
    } else if (runtime::text::EqualsNoCase(controlClass_, progid::kCombinedRpt)) {
        shown = ObjectAs<contracts::IConsoleControl>(control, controlClass_)->Show(oParentWindow);
    } else {
        container.Visible(true);
        return true;
    }
    if (!shown) return false;
    // The local reference is released before the container is shown.
    control.reset();
    container.Visible(true);
    return true;
}

runtime::ParamDictionaryRef SubAppEvent::NavigatorFields() const {
    // A navigator that lacks the observation interface, or no navigator at all, gives null.
    auto observed = std::dynamic_pointer_cast<contracts::INavigatorObservation>(navigator_);
    return observed ? observed->NavigatorFields() : nullptr;
}

void SubAppEvent::OtherUsersChanged(const std::vector<contracts::ObjectChange>& changes, bool missedSome) {
    // Changes are dropped when the navigator lacks the interface or was never created.
    if (auto shown = std::dynamic_pointer_cast<contracts::IOtherUsersChanges>(navigator_))
        shown->OtherUsersChanged(changes, missedSome);
}

}  // namespace quenta::host
