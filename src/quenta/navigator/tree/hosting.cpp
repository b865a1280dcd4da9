#include "quenta/navigator/tree/hosting.h"

#include <memory>

#include "quenta/foundation/text_lookup.h"
#include "quenta/session/framework_objects.h"
#include "quenta/navigator/shell/frm_crsub.h"
#include "runtime/component_registry.h"

namespace quenta::navigator {

using runtime::IgnoreStep;

namespace {

// Whether the given control is still the one the window hosts (a pass of pending events may
// have unloaded it or hosted another).
bool StillHosted(const FrmCRSub& frm, const HostedControlRef& hosted) {
    return hosted && frm.SubAppObject == hosted && frm.HostedContainer() != nullptr;
}

}  // namespace

// The container comes hidden: the control shows once it has its context. A second control
// cannot be hosted while the first still holds the name.
HostedControlRef CreateHostedControl(FrmCRSub& frm, const std::string& progId) {
    auto hosted = std::make_shared<HostedControl>();
    hosted->Object = runtime::CreateObject<contracts::IFunctionControl>(progId);
    w::IHostControl& container = frm.Form().AddHost(kHostedControlName);
    container.SetVisible(false);
    return hosted;
}

void SetListHidden(FrmCRSub& frm, bool hide) { frm.LV().SetVisible(!hide); }

runtime::ParamDictionaryRef BuildContextDictionary(FrmCRSub& frm, const std::string& errInfo) {
    const SelectorTag tag = ParseSelectorTag(frm.ChosenSelectorTag());
    auto dict = runtime::ParamDictionary::Create();
    dict->Item("CurPathKey", frm.CurPathKey);
    dict->Item("FRptFrameworkID", tag.schemeTypeId);
    dict->Item("FClassID", tag.schemeId);
    dict->Item("FCurVer", tag.version);
    dict->Item("SetToolBar", true);
    if (!errInfo.empty()) dict->Item("ErrInfo", errInfo);
    dict->Item("CurCycle", runtime::ObjectRef(frm.CurCycle()));
    return dict;
}

bool LoadSubControl(FrmCRSub& frm, const std::string& ObjectName, const std::string& sInfo) {
    SetListHidden(frm, true);
    if (ObjectName.empty()) return true;
    try {
        session::Require(frm.ThisForm, "ThisForm").SetWindowCaption(foundation::LookupPathText(frm.CurPathName, "\\"));

        frm.SubAppObjectName = ObjectName;
        HostedControlRef hosted = CreateHostedControl(frm, ObjectName);
        frm.SubAppObject = hosted;
        frm.Inner().FirstShowPending = true;

        frm.EnsureSelectorChoice();
        auto context = BuildContextDictionary(frm, sInfo);
        if (!sInfo.empty()) frm.Inner().LastInfo = sInfo;

        hosted->Object->Show(frm.ThisForm, frm.CrWin(), context);

        // The control's own start-up runs here; it may already have been replaced, or have
        // closed the window.
        frm.DoEvents();
        if (!frm.Form().Loaded()) return false;
        if (StillHosted(frm, hosted)) {
            w::IControl* container = frm.HostedContainer();
            container->SetVisible(true);
            container->SetHeight(container->Height() + 1000);
        }
        frm.DoEvents();
        if (!frm.Form().Loaded()) return false;
        frm.ArrangeControls();
        frm.DoEvents();
        return frm.Form().Loaded();
    } catch (...) {
        FrmCRSub::ReportError(runtime::CurrentExceptionAsError());
        return false;
    }
}

void UnloadSubControl(FrmCRSub& frm) {
    if (HostedControlRef hosted = frm.SubAppObject) {
        // The answer is not read: the control cannot refuse its removal.
        IgnoreStep([&] { session::Require(hosted->Object, "hosted control").NotifyMessage(message::kQueryUnload); });
        runtime::PendingError().reset();
        // The message may have closed the window or put another control in place; that one
        // is not ours to remove.
        if (frm.SubAppObject && frm.SubAppObject != hosted) return;
        if (w::IControl* container = frm.HostedContainer()) {
            container->SetVisible(false);
            frm.Form().RemoveControl(kHostedControlName);
        }
        SetListHidden(frm, false);
    }
    frm.SubAppObject = nullptr;
}

void NotifyHosted(FrmCRSub& frm, std::string_view msg) {
    // Held here, so that an unload the message causes does not free the control mid-call.
    if (HostedControlRef hosted = frm.SubAppObject)
        IgnoreStep([&] { session::Require(hosted->Object, "hosted control").NotifyMessage(std::string(msg)); });
}

void QueryUnloadHosted(FrmCRSub& frm, int16_t& Cancel, int16_t& UnloadMode) {
    if (HostedControlRef hosted = frm.SubAppObject)
        IgnoreStep([&] {
            session::Require(hosted->Object, "hosted control").NotifyMessage(message::kQueryUnload, Cancel, UnloadMode);
        });
}

void ShowHostedContainer(FrmCRSub& frm) {
    if (!frm.SubAppObject) return;
    if (w::IControl* container = frm.HostedContainer(); container && !container->Visible()) container->SetVisible(true);
}

}  // namespace quenta::navigator
