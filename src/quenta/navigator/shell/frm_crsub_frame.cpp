// The window's frame: load, activation, closing, layout, splitter and the two title buttons.
#include "quenta/foundation/function_log.h"
#include "quenta/foundation/text_lookup.h"
#include "quenta/session/framework_objects.h"
#include "quenta/module_state.h"
#include "quenta/navigator/shell/frm_crsub.h"
#include "quenta/navigator/shell/toolbar_model.h"
#include "quenta/navigator/tree/hosting.h"
#include "runtime/text.h"

namespace quenta::navigator {

using runtime::IgnoreStep;

namespace {
bool Standalone() { return State().standaloneMode; }
}  // namespace

// --- Load, activation, closing -----------------------------------------------------------------

void FrmCRSub::Form_Load() {
    // KeyPreview lets the form see keys before the focused control does.
    form_->SetKeyPreview(true);
    IgnoreStep([&] { LocalizeToolbar(*form_, *bar_); });
    // Failures in the load sequence go to the session's error report instead of leaving the event
    // handler.
    runtime::ReportAtBoundary(session::ErrorReport(), [&] { LoadSequence(); });
}

void FrmCRSub::LoadSequence() {
    // The tree pane starts visible, so ArrangeControls lays out the tree and its left title.
    inner_.TreePaneVisible = true;
    if (!Standalone()) {
        form_->SetBorderStyle(w::BorderStyle::None);
        // When embedded, the window is borderless and becomes a child of the console's
        // m_lParentHWND.
        form_->SetParentWindow(m_lParentHWND);
    }
    InitCboClass();
    // Activation runs once during load. Outside standalone mode it returns at once, since no
    // control is hosted yet. Standalone, it lays out the window and starts the self-test timer.
    Form_Activate();
    // Standalone there is no console frame to take the bar: the hand-over is skipped.
    if (!Standalone()) ClearToolBar(bar_);
    foundation::WriteFunctionLog(foundation::kFunctionLogOpen, 1, std::string());
}

void FrmCRSub::Form_Activate() {
    if (!Standalone()) {
        // Outside standalone mode, nothing happens until a control is hosted, including the focus
        // steps below.
        if (!SubAppObject) return;
        // LoadSubControl and LoadDefineRpt set this flag. The first activation afterwards lays out
        // the window, reveals the container (which is created hidden) and sends FirstShow exactly
        // once.
        if (inner_.FirstShowPending) {
            inner_.FirstShowPending = false;
            IgnoreStep([&] { ArrangeControls(); });
            IgnoreStep([&] {
                w::IControl* c = HostedContainer();
                if (c && !c->Visible()) c->SetVisible(true);
            });
            NotifyHosted(*this, message::kFirstShow);
        }
    }
    // A minimized window gets no focus change and no Activate message.
    if (form_->GetWindowState() == w::WindowState::Minimized) return;
    auto focusHosted = [&] {
        IgnoreStep([&] {
            if (w::IControl* c = HostedContainer()) c->SetFocus();
        });
    };
    focusHosted();
    NotifyHosted(*this, message::kActivate);
    IgnoreStep([&] { ArrangeControls(); });
    // Focus is set again after the message and the re-layout, so the container holds it at the end
    // even if those steps moved it.
    focusHosted();
    if (Standalone()) IgnoreStep([&] { timTest_->SetEnabled(true); });
}

void FrmCRSub::Form_Deactivate() {
    NotifyHosted(*this, message::kDeactivate);
}

void FrmCRSub::Form_QueryUnload(int& cancel, int unloadMode) {
    // QueryUnloadHosted takes 16-bit flags. Only cancel is copied back, because the control may
    // set it.
    int16_t c = static_cast<int16_t>(cancel), mode = static_cast<int16_t>(unloadMode);
    QueryUnloadHosted(*this, c, mode);
    cancel = c;
}

void FrmCRSub::Form_Unload(int& /*cancel*/) {
    // Each teardown step is isolated, so one failure does not stop the rest. The hosted control
    // goes first, while ThisForm is still set.
    IgnoreStep([&] { UnloadSubControl(); });
    IgnoreStep([&] { session::Require(ThisForm, "ThisForm").AttachBar(nullptr); });
    IgnoreStep([&] { session::Require(ThisForm, "ThisForm").SetWindowIcon(nullptr); });
    ThisForm = nullptr;
    SubAppObjectName.clear();
    foundation::WriteFunctionLog(foundation::kFunctionLogClose, 3, std::string());
}

void FrmCRSub::Form_Resize() { ArrangeControls(); }

// --- Layout ----------------------------------------------------------------------------------

void FrmCRSub::MoveIfChanged(w::IControl* control, float left, float top, float width, float height) {
    IgnoreStep([&] {
        if (!control) return;
        const w::Rect r = control->Geometry();
        if (r.left != left || r.top != top || r.width != width || r.height != height)
            control->Move(left, top, width, height);
    });
}

// The order matters: cboClass_ reads cmdRefresh_ after it has moved, and the content rectangle is
// read after the titles are placed. Example with W=9000 and both buttons 900 wide: cmdHide_ lands
// at 8100, and cmdRefresh_ at 9000-900-900-120=7080.
void FrmCRSub::ArrangeControls() {
    auto f = [](double v) { return static_cast<float>(v); };
    auto step = [](auto&& fn) { IgnoreStep(fn); };
    const double W = form_->Width(), H = form_->Height();
    step([&] { MoveIfChanged(cmdHide_, f(W - cmdHide_->Width()), f(cmdHide_->Top()), f(cmdHide_->Width()),
                             f(cmdHide_->Height())); });
    step([&] {
        MoveIfChanged(cmdRefresh_, f(W - cmdHide_->Width() - cmdRefresh_->Width() - 120), f(cmdRefresh_->Top()),
                      f(cmdRefresh_->Width()), f(cmdRefresh_->Height()));
    });
    step([&] { MoveIfChanged(picTitle_, f(picTitle_->Left()), f(picTitle_->Top()), f(lb_->Width() + 120),
                             f(picTitle_->Height())); });
    step([&] {
        // The selector fills the gap from the title's right edge to the refresh button's left
        // edge.
        MoveIfChanged(cboClass_, f(picTitle_->Width()), f(cmdRefresh_->Top()),
                      f(cmdRefresh_->Left() - picTitle_->Width()), f(cboClass_->Height()));
    });
    step([&] { MoveIfChanged(sbImg_, f(sbPic_->Left()), f(tv_->Top()), f(sbImg_->Width()), f(tv_->Height())); });
    step([&] { MoveIfChanged(sbPic_, f(sbPic_->Left()), f(tv_->Top()), f(sbPic_->Width()), f(tv_->Height())); });
    if (inner_.TreePaneVisible) {
        step([&] { MoveIfChanged(picLeftTitle_, 0, 350, f(sbPic_->Left()), 285); });
        // The tree starts at 675 and is H-1350 tall; its width ends at the splitter's left edge.
        step([&] { MoveIfChanged(tv_, 0, 675, f(sbPic_->Left()), f(H - 1350)); });
        step([&] {
            // Example: with a tree 3000 wide and a splitter 60 wide, the right title starts at
            // 3060 and is W-3060 wide.
            MoveIfChanged(picRightTitle_, f(sbPic_->Width() + tv_->Width()), f(tv_->Top() - 330),
                          f(W - sbPic_->Width() - tv_->Width()), 285);
        });
    } else {
        step([&] { MoveIfChanged(picRightTitle_, 0, f(tv_->Top() - 330), f(W), 285); });
    }
    // The content rectangle is rounded to whole numbers and kept in inner_ for the list and the
    // hosted container.
    auto whole = [](double v) { return runtime::text::ToInt32(v); };
    step([&] { inner_.ContentLeft = whole(picRightTitle_->Left()); });
    step([&] { inner_.ContentTop = whole(tv_->Top()); });
    step([&] { inner_.ContentWidth = whole(picRightTitle_->Width()); });
    step([&] { inner_.ContentHeight = whole(tv_->Height()); });
    const float l = f(inner_.ContentLeft), t = f(inner_.ContentTop), wd = f(inner_.ContentWidth),
                h = f(inner_.ContentHeight);
    step([&] { MoveIfChanged(lv_, l, t, wd, h); });
    step([&] { MoveIfChanged(HostedContainer(), l, t, wd, h); });
}

// --- Splitter --------------------------------------------------------------------------------

void FrmCRSub::SbImg_MouseDown(int, int, double, double) {
    // sbPic_ is placed over sbImg_ and brought to the front, so it serves as the drag indicator.
    IgnoreStep([&] {
        MoveIfChanged(sbPic_, static_cast<float>(sbImg_->Left()), static_cast<float>(sbImg_->Top()),
                      static_cast<float>(sbImg_->Width()), static_cast<float>(sbImg_->Height()));
    });
    IgnoreStep([&] { sbPic_->BringToFront(); });
    IgnoreStep([&] { sbPic_->SetVisible(true); });
    inner_.SplitterDragging = true;
}

void FrmCRSub::SbImg_MouseMove(int, int, double x, double) {
    if (!inner_.SplitterDragging) return;
    IgnoreStep([&] {
        const double W = form_->Width();
        // x is relative to sbImg_, so the candidate is in form coordinates. It is clamped to
        // between kSplitterMargin and W minus that margin.
        const double candidate = sbImg_->Left() + x;
        double left = candidate;
        if (candidate < design::kSplitterMargin) left = design::kSplitterMargin;
        else if (candidate > W - design::kSplitterMargin) left = W - design::kSplitterMargin;
        sbPic_->SetLeft(left);
    });
}

void FrmCRSub::SbImg_MouseUp(int, int, double, double) {
    // ArrangeControls takes sbPic_'s new left edge as the tree width and moves sbImg_ there; only
    // after that is the indicator hidden.
    IgnoreStep([&] { ArrangeControls(); });
    IgnoreStep([&] { sbPic_->SetVisible(false); });
    inner_.SplitterDragging = false;
}

// --- Title buttons ----------------------------------------------------------------------------

void FrmCRSub::CmdHide_Click() {
    IgnoreStep([&] {
        // A caption equal (ignoring case) to the looked-up hide text means the click hides the
        // tree pane and switches to the show text. Any other caption shows the pane.
        const bool hide = runtime::text::EqualsNoCase(cmdHide_->Caption(), foundation::LookupText("隐藏(&H)"));
        IgnoreStep([&] { sslbLeftCaption_->SetVisible(!hide); });
        IgnoreStep([&] { tv_->SetVisible(!hide); });
        inner_.TreePaneVisible = !hide;
        IgnoreStep([&] { cmdHide_->SetCaption(foundation::LookupText(hide ? "显示(&S)" : "隐藏(&H)")); });
    });
    IgnoreStep([&] { ArrangeControls(); });
}

void FrmCRSub::CmdRefresh_Click() {
    runtime::ReportAtBoundary(session::ErrorReport(), [&] {
        // The current path's subtree is reloaded before the list is refilled for the selected
        // node. Errors go to the session report.
        ReloadSubtree(CurPathKey);
        if (w::TreeNode node = tv_->SelectedNode()) FillList(GetKeyID(node));
    });
}

}  // namespace quenta::navigator
