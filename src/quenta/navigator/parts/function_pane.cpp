#include "quenta/navigator/parts/function_pane.h"

#include <memory>

#include "quenta/foundation/text_lookup.h"
#include "quenta/navigator/parts/common.h"
#include "quenta/session/framework_objects.h"
#include "quenta/session/login.h"
#include "runtime/component_registry.h"

namespace quenta::navigator {

namespace w = contracts::widgets;
using runtime::IgnoreStep;

FunctionPane::FunctionPane(NavigatorModel& model, w::IForm& form, w::ITreeView& tree, w::IListView& list,
                           IFrame& frame, ISchemeChoice& selector, IListPane& listPane)
    : model_(model), form_(form), tv_(tree), lv_(list), frame_(frame), selector_(selector), listPane_(listPane) {}

bool FunctionPane::StillHosted(const HostedControlRef& hosted) const {
    return hosted && model_.SubAppObject == hosted && HostedContainer() != nullptr;
}

w::IControl* FunctionPane::HostedContainer() const { return form_.Control(kHostedControlName); }

// The container comes hidden: the control shows once it has its context. A second control
// cannot be hosted while the first still holds the name.
HostedControlRef FunctionPane::CreateHostedControl(const std::string& progId) {
    auto hosted = std::make_shared<HostedControl>();
    hosted->Object = runtime::CreateObject<contracts::IFunctionControl>(progId);
    if (handle_ && hosted->Object) hosted->Object->AttachNavigator(handle_);
    w::IHostControl& container = form_.AddHost(kHostedControlName);
    container.SetVisible(false);
    return hosted;
}

void FunctionPane::SetListHidden(bool hide) { lv_.SetVisible(!hide); }

runtime::ParamDictionaryRef FunctionPane::BuildContextDictionary(const std::string& errInfo) {
    const SelectorTag& tag = model_.ChosenScheme();
    auto dict = runtime::ParamDictionary::Create();
    dict->Item("CurPathKey", model_.CurPathKey);
    dict->Item("FRptFrameworkID", tag.schemeTypeId);
    dict->Item("FClassID", tag.schemeId);
    dict->Item("FCurVer", tag.version);
    dict->Item("SetToolBar", true);
    if (!errInfo.empty()) dict->Item("ErrInfo", errInfo);
    dict->Item("CurCycle", runtime::ObjectRef(CurrentCycle()));
    return dict;
}

bool FunctionPane::LoadSubControl(const std::string& ObjectName, const std::string& sInfo) {
    SetListHidden(true);
    if (ObjectName.empty()) return true;
    try {
        SetCaptionFromPath();

        model_.SubAppObjectName = ObjectName;
        HostedControlRef hosted = CreateHostedControl(ObjectName);
        model_.SubAppObject = hosted;
        model_.FirstShowPending = true;

        selector_.EnsureChoice();
        auto context = BuildContextDictionary(sInfo);
        if (!sInfo.empty()) model_.LastInfo = sInfo;

        hosted->Object->Show(model_.ThisForm, session::SystemContext(), context);

        // The control's own start-up runs here; it may already have been replaced, or have
        // closed the window.
        frame_.DoEvents();
        if (!form_.Loaded()) return false;
        if (StillHosted(hosted)) {
            w::IControl* container = HostedContainer();
            container->SetVisible(true);
            container->SetHeight(container->Height() + 1000);
        }
        frame_.DoEvents();
        if (!form_.Loaded()) return false;
        frame_.ArrangeControls();
        frame_.DoEvents();
        return form_.Loaded();
    } catch (...) {
        ReportError(runtime::CurrentExceptionAsError());
        return false;
    }
}

void FunctionPane::UnloadSubControl() {
    if (HostedControlRef hosted = model_.SubAppObject) {
        // The answer is not read: the control cannot refuse its removal.
        IgnoreStep([&] { session::Require(hosted->Object, "hosted control").NotifyMessage(message::kQueryUnload); });
        runtime::PendingError().reset();
        // The message may have closed the window or put another control in place; that one
        // is not ours to remove.
        if (model_.SubAppObject && model_.SubAppObject != hosted) return;
        if (w::IControl* container = HostedContainer()) {
            container->SetVisible(false);
            form_.RemoveControl(kHostedControlName);
        }
        SetListHidden(false);
    }
    model_.SubAppObject = nullptr;
}

void FunctionPane::NotifyHosted(std::string_view msg) {
    // Held here, so that an unload the message causes does not free the control mid-call.
    if (HostedControlRef hosted = model_.SubAppObject)
        IgnoreStep([&] { session::Require(hosted->Object, "hosted control").NotifyMessage(std::string(msg)); });
}

void FunctionPane::QueryUnloadHosted(int16_t& Cancel, int16_t& UnloadMode) {
    if (HostedControlRef hosted = model_.SubAppObject)
        IgnoreStep([&] {
            session::Require(hosted->Object, "hosted control").NotifyMessage(message::kQueryUnload, Cancel, UnloadMode);
        });
}

void FunctionPane::ShowHostedContainer() {
    if (!model_.SubAppObject) return;
    if (w::IControl* container = HostedContainer(); container && !container->Visible()) container->SetVisible(true);
}

}  // namespace quenta::navigator
