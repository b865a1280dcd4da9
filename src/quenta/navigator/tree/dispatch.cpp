/*
 * Opens the function of the tree list's current record. FLookView selects either the list of
 * children or a dispatch-table row, whose rights are checked before its control is hosted.
 * Reopening the view already shown refills the list or re-shows the hosted control with a fresh
 * context. Drawing stays suspended during the switch, and failures while switching put the
 * no-right control, with the error text, in the pane.
 */
#include "quenta/navigator/tree/dispatch.h"

#include <string>

#include "quenta/contracts/prog_ids.h"
#include "quenta/foundation/text_lookup.h"
#include "quenta/session/framework_objects.h"
#include "quenta/session/login.h"
#include "quenta/navigator/shell/frm_crsub.h"
#include "quenta/navigator/tree/hosting.h"

namespace quenta::navigator {

namespace {

// Drawing stays suspended until Resume or the end of the scope, whichever comes first.
class Suspended {
public:
    explicit Suspended(w::IForm& form) : form_(form) { form_.SuspendDrawing(); }
    ~Suspended() { Resume(); }
    void Resume() {
        // Resume is idempotent, so the destructor after an explicit Resume does not resume drawing
        // twice.
        if (suspended_) form_.ResumeDrawing();
        suspended_ = false;
    }

private:
    w::IForm& form_;
    bool suspended_ = true;
};

int32_t SelectedNodeId(const FrmCRSub& frm) {
    w::TreeNode node = frm.TV().SelectedNode();
    // With no selected node, an object-not-set error is raised.
    if (!node) throw runtime::Error(w::widget_err::kObjectNotSet, "Object variable or With block variable not set");
    return GetKeyID(node);
}

void SetCaptionFromPath(FrmCRSub& frm) {
    session::Require(frm.ThisForm, "ThisForm").SetWindowCaption(foundation::LookupPathText(frm.CurPathName, "\\"));
}

void ReShow(FrmCRSub& frm) {
    if (frm.Inner().CurLookView == kListFunction) {
        frm.FillList(SelectedNodeId(frm));
        return;
    }
    // With no selector entry chosen, nothing is re-shown.
    if (frm.CboClass().SelectedIndex() < 0) return;
    auto context = BuildContextDictionary(frm, frm.Inner().LastInfo);
    if (HostedControlRef hosted = frm.SubAppObject) {
        ShowHostedContainer(frm);
        session::Require(hosted->Object, "hosted control").Show(frm.ThisForm, frm.CrWin(), context);
    }
}

void SwitchTo(FrmCRSub& frm, int32_t lookView) {
    if (lookView == kListFunction) {
        SetListHidden(frm, false);
        if (frm.SubAppObject) UnloadSubControl(frm);
        frm.FillList(SelectedNodeId(frm));
    } else if (const DispatchRow* row = FindDispatchRow(lookView)) {
        // A failed right check raises out of SwitchTo, and OpenFunction then hosts the no-right
        // control.
        for (const RightCheck& check : row->Rights())
            session::CheckRight(session::ContextProps(), check.right, check.kind, true);
        LoadSubControl(frm, std::string(row->progId), std::string(row->extraText));
    } else {
        FrmCRSub::ShowMessage("未知的功能调用");
    }
    // This runs after every branch; it does nothing when no control is hosted.
    ShowHostedContainer(frm);
}

std::string NoRightText(const runtime::Error& error) {
    const char* reason = error.Number() == runtime::err::kNoRight ? "没有权限" : "错误描述:";
    // Example: a no-right error gives a line break, the looked-up no-right text, a blank line and
    // the description. Any other error uses the error-description label instead.
    return "\r\n" + foundation::LookupText(reason) + "\r\n\r\n" + error.Description();
}

}  // namespace

void OpenFunction(FrmCRSub& frm) {
    Suspended drawing(frm.Form());
    if (!frm.Inner().ClassRight) {
        w::TreeNode node = frm.TV().SelectedNode();
        // Without the class right, the scheme-guarded nodes 30 and 45 are not opened.
        if (node && IsSchemeGuarded(GetKeyID(node))) return;
    }

    const int32_t lookView = session::Require(frm.Inner().TreeList, "tree list").Field("FLookView").ToLong();
    if (lookView == frm.Inner().CurLookView) {
        // Re-showing is not guarded, so its failures reach the caller.
        ReShow(frm);
        SetCaptionFromPath(frm);
        return;
    }

    if (lookView != kListFunction) {
        // Unloading shows the list again, so it goes first: the pane of a function stays
        // without the list even when no control comes.
        if (frm.SubAppObject) UnloadSubControl(frm);
        if (frm.LV().Visible()) SetListHidden(frm, true);
    }
    // The new view is recorded before switching, so a failed switch still counts as the view
    // shown.
    frm.Inner().CurLookView = lookView;
    try {
        SwitchTo(frm, lookView);
        // Hosting passes events: the window may have been closed meanwhile.
        if (!frm.Form().Loaded()) return;
        SetCaptionFromPath(frm);
    } catch (...) {
        const runtime::Error error = runtime::CurrentExceptionAsError();
        // Drawing resumes before the no-right control is hosted, because hosting runs pending
        // events.
        drawing.Resume();
        if (!frm.Form().Loaded()) return;
        LoadSubControl(frm, std::string(contracts::progid::kNoRight), NoRightText(error));
        ShowHostedContainer(frm);
        SetCaptionFromPath(frm);
    }
}

}  // namespace quenta::navigator
