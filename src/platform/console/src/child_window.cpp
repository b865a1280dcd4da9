/*
 * Ties one console child window to its frame, view, hosted control, container and listener. Close
 * is the teardown path: it asks a carried form first, then detaches the frame, destroys the view
 * and has the console forget the window. ControlContainer and ChildControl reach the window only
 * through weak pointers, so they do nothing once it is gone.
 */
#include "console/child_window.h"

#include "console/console.h"
#include "widgets/model/form.h"
#include "widgets/model/toolkit.h"

namespace platform::console {

ChildWindow::ChildWindow(Console& console, int id, std::string formId, std::string progId)
    : console_(console), id_(id), formId_(std::move(formId)), progId_(std::move(progId)),
      frame_(std::make_shared<ChildFrame>(*this)) {}

ChildWindow::~ChildWindow() { frame_->Detach(); }

// True when the window is closed, including when it was already closed; false only when the
// carried form refuses.
bool ChildWindow::Close() {
    if (closed_) return true;
    // The console's list holds the last owner, and Forget below removes it.
    auto keep = shared_from_this();
    if (carried_) {
        // The carried window may refuse, the way its own close box would let it.
        auto* form = dynamic_cast<widgets::model::FormImpl*>(console_.Toolkit().FormByHandle(carried_));
        if (form && form->Loaded() && !form->UserClose()) return false;
    }
    // Set before teardown, so a Close reached again during teardown returns true at once.
    closed_ = true;
    frame_->Detach();
    if (view_) view_->Destroy();
    console_.Forget(*this);
    listener_.reset();
    container_.reset();
    control_.reset();
    return true;
}

void ControlContainer::Visible(bool visible) {
    visible_ = visible;
    if (auto w = window_.lock(); w && w->View()) w->View()->SetContentVisible(visible);
}

std::intptr_t ChildControl::hwnd() const {
    auto w = window_.lock();
    return w ? static_cast<std::intptr_t>(w->ContainerHandle()) : 0;
}

void ChildControl::ChildHWND(std::intptr_t handle) {
    if (auto w = window_.lock()) w->SetCarriedHandle(static_cast<w::WindowHandle>(handle));
}

}  // namespace platform::console
