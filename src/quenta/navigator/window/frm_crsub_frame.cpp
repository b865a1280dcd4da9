// The window's frame: load, activation, closing, layout, splitter and the two title buttons.
#include "quenta/foundation/function_log.h"
#include "quenta/foundation/text_lookup.h"
#include "quenta/module_state.h"
#include "quenta/navigator/parts/common.h"
#include "quenta/navigator/parts/toolbar_model.h"
#include "quenta/navigator/window/frm_crsub.h"

#include "quenta/foundation/accessible_text.h"
#include "quenta/session/framework_objects.h"
#include "runtime/text.h"

namespace quenta::navigator {

using runtime::IgnoreStep;

namespace {
// Standalone reads the module state on every call. Load, activation and the toolbar hand-over each
// branch on it separately.
bool Standalone() { return State().standaloneMode; }
}  // namespace

// --- Load, activation, closing -----------------------------------------------------------------

void FrmCRSub::Form_Load() {
    // Key preview lets form-level key handling see a key press before the focused control does.
    controls_.form->SetKeyPreview(true);
    // Clicks and menus of the console frame come here; the frame holds the window weakly.
    IgnoreStep([&] {
        if (!model_.ThisForm) return;
        // This aliasing pointer shares the window's ownership but points at its IChildFrameEvents
        // base. shared_from_this needs the window to be owned by a shared_ptr already, as Create
        // returns it.
        std::shared_ptr<contracts::IChildFrameEvents> sink(shared_from_this(),
                                                           static_cast<contracts::IChildFrameEvents*>(this));
        model_.ThisForm->SetEventSink(sink);
    });
    IgnoreStep([&] { LocalizeToolbar(*controls_.form, *controls_.bar); });
    DescribeControls();
    // The load sequence runs inside the session's error-report boundary. reopen_.Restore then runs
    // after it, once the selector, layout and hosted notices are in place.
    runtime::ReportAtBoundary(session::ErrorReport(), [&] { LoadSequence(); });
    reopen_.Restore();
}

void FrmCRSub::LoadSequence() {
    // This is set before the first layout, which runs from Form_Activate below, so that layout
    // places the tree pane.
    model_.TreePaneVisible = true;
    if (!Standalone()) {
        // Embedded in the console, the form drops its border and takes the console's window as
        // parent. Standalone, it keeps its own frame.
        controls_.form->SetBorderStyle(w::BorderStyle::None);
        controls_.form->SetParentWindow(model_.m_lParentHWND);
    }
    selector_.InitCboClass();
    // Form_Activate is called directly here so the first layout and the hosted control's notices
    // happen during load, not only when the window is next activated.
    Form_Activate();
    // Standalone there is no console frame to take the bar: the hand-over is skipped.
    if (!Standalone()) selection_.ClearToolBar(controls_.bar);
    // The open entry is logged with 1. Form_Unload logs the close entry with 3.
    foundation::WriteFunctionLog(foundation::kFunctionLogOpen, 1, std::string());
}

void FrmCRSub::Form_Activate() {
    if (!Standalone()) {
        // Embedded with no hosted control yet, activation does nothing at all: no layout, no focus
        // and no notices.
        if (!model_.SubAppObject) return;
        if (model_.FirstShowPending) {
            // The flag is cleared before the steps so the first-show work runs only once per load.
            model_.FirstShowPending = false;
            IgnoreStep([&] { ArrangeControls(); });
            IgnoreStep([&] {
                w::IControl* c = HostedContainer();
                if (c && !c->Visible()) c->SetVisible(true);
            });
            pane_.NotifyHosted(message::kFirstShow);
        }
    }
    // While minimized, there is nothing to lay out or focus, so the activate notice is skipped
    // too.
    if (controls_.form->GetWindowState() == w::WindowState::Minimized) return;
    auto focusHosted = [&] {
        IgnoreStep([&] {
            if (w::IControl* c = HostedContainer()) c->SetFocus();
        });
    };
    // The hosted container gets the focus both before the activate notice and after the layout, so
    // it holds the focus once both have run.
    focusHosted();
    pane_.NotifyHosted(message::kActivate);
    IgnoreStep([&] { ArrangeControls(); });
    focusHosted();
    // The test timer is only ever enabled standalone.
    if (Standalone()) IgnoreStep([&] { controls_.timTest->SetEnabled(true); });
}

void FrmCRSub::Form_Deactivate() {
    pane_.NotifyHosted(message::kDeactivate);
}

void FrmCRSub::Form_QueryUnload(int& cancel, int unloadMode) {
    // The hosted query takes 16-bit values. Only cancel is copied back; for example, cancel 0
    // becomes 1 if the hosted control refuses to close.
    int16_t c = static_cast<int16_t>(cancel), mode = static_cast<int16_t>(unloadMode);
    pane_.QueryUnloadHosted(c, mode);
    cancel = c;
}

void FrmCRSub::Form_Unload(int& /*cancel*/) {
    // The place is saved first, while the model and the tree still hold it.
    reopen_.Save();
    IgnoreStep([&] { pane_.UnloadSubControl(); });
    // Each detach from the console frame is a separate step, so one failing doesn't stop the rest.
    // If ThisForm is null, Require's failure is ignored as well.
    IgnoreStep([&] { session::Require(model_.ThisForm, "ThisForm").SetEventSink({}); });
    IgnoreStep([&] { session::Require(model_.ThisForm, "ThisForm").AttachBar(nullptr); });
    IgnoreStep([&] { session::Require(model_.ThisForm, "ThisForm").SetWindowIcon(nullptr); });
    // ThisForm is dropped only after the three steps above, since they reach the frame through it.
    model_.ThisForm = nullptr;
    model_.SubAppObjectName.clear();
    foundation::WriteFunctionLog(foundation::kFunctionLogClose, 3, std::string());
}

void FrmCRSub::Form_Resize() { ArrangeControls(); }

// --- Layout ----------------------------------------------------------------------------------

void FrmCRSub::MoveIfChanged(w::IControl* control, float left, float top, float width, float height) {
    IgnoreStep([&] {
        if (!control) return;
        const w::Rect r = control->Geometry();
        // The four values are compared exactly. One Move call then sets all of them at once.
        if (r.left != left || r.top != top || r.width != width || r.height != height)
            control->Move(left, top, width, height);
    });
}

void FrmCRSub::ArrangeControls() {
    auto f = [](double v) { return static_cast<float>(v); };
    auto step = [](auto&& fn) { IgnoreStep(fn); };
    const NavigatorControls& c = controls_;
    // Width and height are read once. The title row is then placed from the form's right edge
    // inward.
    const double W = c.form->Width(), H = c.form->Height();
    // Hide sits flush right. With W=10140 and a width of 1200, its left is 8940.
    step([&] { MoveIfChanged(c.cmdHide, f(W - c.cmdHide->Width()), f(c.cmdHide->Top()), f(c.cmdHide->Width()),
                             f(c.cmdHide->Height())); });
    step([&] {
        // Refresh sits left of Hide with a 120 gap: 10140-1200-1200-120 gives a left of 7620.
        MoveIfChanged(c.cmdRefresh, f(W - c.cmdHide->Width() - c.cmdRefresh->Width() - 120), f(c.cmdRefresh->Top()),
                      f(c.cmdRefresh->Width()), f(c.cmdRefresh->Height()));
    });
    step([&] { MoveIfChanged(c.picTitle, f(c.picTitle->Left()), f(c.picTitle->Top()), f(c.lb->Width() + 120),
                             f(c.picTitle->Height())); });
    // The find field, while it is open, takes its room from the selector's right end.
    const double findWidth = finder_.FieldWidth();
    // The selector fills the space from the title's right end to Refresh's left. With a title
    // width of 1935, Refresh at 7620 and no find field, its width is 5685.
    step([&] {
        MoveIfChanged(c.cboClass, f(c.picTitle->Width()), f(c.cmdRefresh->Top()),
                      f(c.cmdRefresh->Left() - c.picTitle->Width() - findWidth), f(c.cboClass->Height()));
    });
    if (findWidth > 0)
        step([&] {
            finder_.ArrangeField(c.cboClass->Left() + c.cboClass->Width(), c.cboClass->Top(), c.cboClass->Height(), W);
        });
    // The splitter's position lives in sbPic's Left, which dragging and the arrow keys set. The
    // handle sbImg follows it here, and both take the tree's top and height.
    step([&] { MoveIfChanged(c.sbImg, f(c.sbPic->Left()), f(c.tv->Top()), f(c.sbImg->Width()), f(c.tv->Height())); });
    step([&] { MoveIfChanged(c.sbPic, f(c.sbPic->Left()), f(c.tv->Top()), f(c.sbPic->Width()), f(c.tv->Height())); });
    if (model_.TreePaneVisible) {
        // With the tree shown, the left title and the tree span from 0 up to the splitter's left.
        // The tree is 1350 shorter than the form.
        step([&] { MoveIfChanged(c.picLeftTitle, 0, 350, f(c.sbPic->Left()), 285); });
        step([&] { MoveIfChanged(c.tv, 0, 675, f(c.sbPic->Left()), f(H - 1350)); });
        step([&] {
            // The right title starts after the splitter and the tree. With a tree width of 3000
            // and a splitter width of 45, it sits at 3045 with width W-3045.
            MoveIfChanged(c.picRightTitle, f(c.sbPic->Width() + c.tv->Width()), f(c.tv->Top() - 330),
                          f(W - c.sbPic->Width() - c.tv->Width()), 285);
        });
    } else {
        // With the tree hidden, the right title spans the whole width.
        step([&] { MoveIfChanged(c.picRightTitle, 0, f(c.tv->Top() - 330), f(W), 285); });
    }
    // The content area is rounded to whole twips and kept for ContentArea. The list and the hosted
    // container get the same rectangle, so one lies over the other.
    auto whole = [](double v) { return runtime::text::ToInt32(v); };
    step([&] { contentLeft_ = whole(c.picRightTitle->Left()); });
    step([&] { contentTop_ = whole(c.tv->Top()); });
    step([&] { contentWidth_ = whole(c.picRightTitle->Width()); });
    step([&] { contentHeight_ = whole(c.tv->Height()); });
    const float l = f(contentLeft_), t = f(contentTop_), wd = f(contentWidth_), h = f(contentHeight_);
    step([&] { MoveIfChanged(c.lv, l, t, wd, h); });
    // HostedContainer is null when nothing is hosted; MoveIfChanged then returns without moving
    // anything.
    step([&] { MoveIfChanged(HostedContainer(), l, t, wd, h); });
}

// --- Splitter --------------------------------------------------------------------------------

void FrmCRSub::SbImg_MouseDown(int, int, double, double) {
    // The drag bar sbPic is laid over the handle and shown. During a drag only sbPic moves, and
    // the layout follows on mouse up.
    IgnoreStep([&] {
        const w::IPictureBox& handle = *controls_.sbImg;
        MoveIfChanged(controls_.sbPic, static_cast<float>(handle.Left()), static_cast<float>(handle.Top()),
                      static_cast<float>(handle.Width()), static_cast<float>(handle.Height()));
    });
    IgnoreStep([&] { controls_.sbPic->BringToFront(); });
    IgnoreStep([&] { controls_.sbPic->SetVisible(true); });
    splitterDragging_ = true;
}

void FrmCRSub::SbImg_MouseMove(int, int, double x, double) {
    if (!splitterDragging_) return;
    IgnoreStep([&] {
        const double W = controls_.form->Width();
        // x is relative to the handle. The new left is clamped between the margin and W minus the
        // margin: W=10140, left 3000, x=-50 gives 2950.
        const double candidate = controls_.sbImg->Left() + x;
        double left = candidate;
        if (candidate < design::kSplitterMargin) left = design::kSplitterMargin;
        else if (candidate > W - design::kSplitterMargin) left = W - design::kSplitterMargin;
        controls_.sbPic->SetLeft(left);
    });
}

bool FrmCRSub::SplitterKey(int keyCode, int shift) {
    // Only unshifted Left and Right are taken. Any other key returns false for other handlers.
    if (shift != 0 || (keyCode != w::vk::kLeft && keyCode != w::vk::kRight)) return false;
    if (controls_.form->ActiveControl() != controls_.sbImg || !model_.TreePaneVisible) return false;
    IgnoreStep([&] {
        const double W = controls_.form->Width();
        // A key moves the splitter 120 twips at a time, clamped like a drag. Unlike a drag, the
        // layout follows at once.
        double left = controls_.sbPic->Left() + (keyCode == w::vk::kLeft ? -design::kSplitterKeyStep : design::kSplitterKeyStep);
        if (left > W - design::kSplitterMargin) left = W - design::kSplitterMargin;
        if (left < design::kSplitterMargin) left = design::kSplitterMargin;
        controls_.sbPic->SetLeft(left);
        ArrangeControls();
    });
    // The result is true even if the move step failed, since the key was still taken.
    return true;
}

void FrmCRSub::DescribeControls() {
    using foundation::DescribeControl;
    // The screen-reader texts are fixed here. The selector's name is copied from the label's
    // caption, so it reads the same as the label.
    DescribeControl(*controls_.tv, "对象树", "合并报表系统的对象：方向键移动，加号展开");
    DescribeControl(*controls_.lv, "内容列表", "当前节点下的对象");
    DescribeControl(*controls_.sbImg, "分隔条", "左右方向键调整树的宽度");
    foundation::NameAfterLabel(*controls_.cboClass, controls_.lb->Caption());
}

void FrmCRSub::SbImg_MouseUp(int, int, double, double) {
    // The layout runs while sbPic still holds the final splitter position. Only then is the drag
    // bar hidden.
    IgnoreStep([&] { ArrangeControls(); });
    IgnoreStep([&] { controls_.sbPic->SetVisible(false); });
    // After this, SbImg_MouseMove ignores moves until the next mouse down.
    splitterDragging_ = false;
}

// --- Title buttons ----------------------------------------------------------------------------

void FrmCRSub::CmdHide_Click() {
    IgnoreStep([&] {
        // The caption is the only toggle state. A caption matching neither looked-up text counts
        // as shown, so the click shows the tree and sets the hide caption.
        const bool hide =
            runtime::text::EqualsNoCase(controls_.cmdHide->Caption(), foundation::LookupText("隐藏(&H)"));
        IgnoreStep([&] { controls_.sslbLeftCaption->SetVisible(!hide); });
        IgnoreStep([&] { controls_.tv->SetVisible(!hide); });
        // The model flag follows so the layout leaves out the tree while hidden.
        model_.TreePaneVisible = !hide;
        IgnoreStep([&] { controls_.cmdHide->SetCaption(foundation::LookupText(hide ? "显示(&S)" : "隐藏(&H)")); });
    });
    // The layout runs even if the toggle step failed.
    IgnoreStep([&] { ArrangeControls(); });
}

void FrmCRSub::CmdRefresh_Click() {
    runtime::ReportAtBoundary(session::ErrorReport(), [&] {
        treeWatch_.ReloadSubtree(model_.CurPathKey);
        // The list is refilled from the selected node's key. With no node selected, only the
        // subtree is reloaded.
        if (w::TreeNode node = controls_.tv->SelectedNode()) list_.FillList(GetKeyID(node));
    });
}

}  // namespace quenta::navigator
