// Opening a node's function: the list, or the control of its dispatch table row.
#include <string>

#include "quenta/contracts/prog_ids.h"
#include "quenta/foundation/text_lookup.h"
#include "quenta/navigator/model/dispatch_table.h"
#include "quenta/navigator/parts/common.h"
#include "quenta/navigator/parts/function_pane.h"
#include "quenta/session/framework_objects.h"
#include "quenta/session/login.h"

namespace quenta::navigator {

namespace w = contracts::widgets;

namespace {

// Drawing stays suspended until Resume or the end of the scope, whichever comes first.
class Suspended {
public:
    explicit Suspended(w::IForm& form) : form_(form) { form_.SuspendDrawing(); }
    ~Suspended() { Resume(); }
    void Resume() {
        if (suspended_) form_.ResumeDrawing();
        suspended_ = false;
    }

private:
    w::IForm& form_;
    bool suspended_ = true;
};

}  // namespace

int32_t FunctionPane::SelectedNodeId() const {
    w::TreeNode node = tv_.SelectedNode();
    if (!node) throw runtime::Error(w::widget_err::kObjectNotSet, "Object variable or With block variable not set");
    return GetKeyID(node);
}

void FunctionPane::SetCaptionFromPath() {
    session::Require(model_.ThisForm, "ThisForm")
        .SetWindowCaption(foundation::LookupPathText(model_.CurPathName, "\\"));
}

void FunctionPane::ReShow() {
    if (model_.CurLookView == kListFunction) {
        // A failed fill may have left the no-right control in the list's place.
        if (model_.SubAppObject) UnloadSubControl();
        if (!lv_.Visible()) SetListHidden(false);
        listPane_.FillList(SelectedNodeId());
        return;
    }
    if (!model_.HasChosenScheme()) return;
    auto context = BuildContextDictionary(model_.LastInfo);
    if (HostedControlRef hosted = model_.SubAppObject) {
        ShowHostedContainer();
        session::Require(hosted->Object, "hosted control").Show(model_.ThisForm, session::SystemContext(), context);
    }
}

void FunctionPane::SwitchTo(int32_t lookView) {
    if (lookView == kListFunction) {
        SetListHidden(false);
        if (model_.SubAppObject) UnloadSubControl();
        listPane_.FillList(SelectedNodeId());
    } else if (const DispatchRow* row = FindDispatchRow(lookView)) {
        for (const RightCheck& check : row->Rights())
            session::CheckRight(session::ContextProps(), check.right, check.kind, true);
        LoadSubControl(std::string(row->progId), std::string(row->extraText));
    } else {
        ShowMessage("未知的功能调用");
    }
    ShowHostedContainer();
}

namespace {

std::string NoRightText(const runtime::Error& error) {
    const char* reason = error.Number() == runtime::err::kNoRight ? "没有权限" : "错误描述:";
    return "\r\n" + foundation::LookupText(reason) + "\r\n\r\n" + error.Description();
}

}  // namespace

void FunctionPane::OpenFunction() {
    Suspended drawing(form_);
    if (!model_.ClassRight) {
        w::TreeNode node = tv_.SelectedNode();
        if (node && IsSchemeGuarded(GetKeyID(node))) return;
    }

    const int32_t lookView = session::Require(model_.TreeList, "tree list").Field("FLookView").ToLong();
    if (lookView == model_.CurLookView) {
        ReShow();
        SetCaptionFromPath();
        return;
    }

    if (lookView != kListFunction) {
        // Unloading shows the list again, so it goes first: the pane of a function stays
        // without the list even when no control comes.
        if (model_.SubAppObject) UnloadSubControl();
        if (lv_.Visible()) SetListHidden(true);
    }
    model_.CurLookView = lookView;
    try {
        SwitchTo(lookView);
        // Hosting passes events: the window may have been closed meanwhile.
        if (!form_.Loaded()) return;
        SetCaptionFromPath();
    } catch (...) {
        const runtime::Error error = runtime::CurrentExceptionAsError();
        drawing.Resume();
        if (!form_.Loaded()) return;
        LoadSubControl(std::string(contracts::progid::kNoRight), NoRightText(error));
        ShowHostedContainer();
        SetCaptionFromPath();
    }
}

}  // namespace quenta::navigator
