#pragma once
// One child window of the console's workspace: its view, its frame, the loaded control and
// the container the listener receives, and the window the child control carries.
#include <cstdint>
#include <memory>
#include <string>

#include "console/child_frame.h"
#include "console/workspace.h"
#include "quenta/contracts/console.h"

namespace platform::console {

class Console;

class ChildWindow : public std::enable_shared_from_this<ChildWindow> {
public:
    ChildWindow(Console& console, int id, std::string formId, std::string progId);
    ~ChildWindow();

    int Id() const { return id_; }
    const std::string& FormId() const { return formId_; }
    const std::string& ProgId() const { return progId_; }
    Console& Owner() const { return console_; }

    IChildView* View() const { return view_.get(); }
    void SetView(std::unique_ptr<IChildView> view) { view_ = std::move(view); }
    const std::shared_ptr<ChildFrame>& Frame() const { return frame_; }
    const runtime::ObjectRef& Control() const { return control_; }
    void SetControl(runtime::ObjectRef control) { control_ = std::move(control); }
    const std::shared_ptr<quenta::contracts::IControlContainer>& Container() const { return container_; }
    void SetContainer(std::shared_ptr<quenta::contracts::IControlContainer> c) { container_ = std::move(c); }
    void SetListener(std::shared_ptr<quenta::contracts::ILoadCtrlListener> l) { listener_ = std::move(l); }
    const std::shared_ptr<quenta::contracts::ILoadCtrlListener>& Listener() const { return listener_; }

    w::WindowHandle ContainerHandle() const { return view_ ? view_->ContainerHandle() : 0; }
    w::WindowHandle CarriedHandle() const { return carried_; }
    void SetCarriedHandle(w::WindowHandle h) { carried_ = h; }
    bool Closed() const { return closed_; }

    // Asks the carried window (QueryUnload, Unload) and removes the window; false when the
    // carried window refused.
    bool Close();

private:
    Console& console_;
    int id_;
    std::string formId_, progId_;
    std::unique_ptr<IChildView> view_;
    std::shared_ptr<ChildFrame> frame_;
    runtime::ObjectRef control_;
    std::shared_ptr<quenta::contracts::IControlContainer> container_;
    std::shared_ptr<quenta::contracts::ILoadCtrlListener> listener_;
    w::WindowHandle carried_ = 0;
    bool closed_ = false;
};

// The container of the loaded control the listener receives (`oLoadCtl`).
class ControlContainer : public quenta::contracts::IControlContainer {
public:
    ControlContainer(std::weak_ptr<ChildWindow> window, runtime::ObjectRef control)
        : window_(std::move(window)), control_(std::move(control)) {}
    runtime::ObjectRef Object() override { return control_; }
    bool Visible() const override { return visible_; }
    void Visible(bool visible) override;

private:
    std::weak_ptr<ChildWindow> window_;
    runtime::ObjectRef control_;
    bool visible_ = true;
};

// A control the console places itself: it learns its child window before anyone else sees it.
class ISitedControl {
public:
    virtual ~ISitedControl() = default;
    virtual void SetSite(const std::shared_ptr<ChildWindow>& window) = 0;
};

// The generic child control "Z5URIRuraziv.ChildControl": its window is the child window's
// container, and it carries the window whose handle it is given.
class ChildControl : public quenta::contracts::IChildControl, public ISitedControl {
public:
    std::intptr_t hwnd() const override;
    void ChildHWND(std::intptr_t handle) override;
    void SetSite(const std::shared_ptr<ChildWindow>& window) override { window_ = window; }

private:
    std::weak_ptr<ChildWindow> window_;
};

}  // namespace platform::console
