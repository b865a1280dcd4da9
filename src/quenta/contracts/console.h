#pragma once
// The host console as the library meets it: the plug-in interface it calls (`IBizConsole`),
// the listener it reports loaded controls to, its main object and main service, and the
// objects of a child window. The child frame is in child_frame.h.
#include <cstdint>
#include <memory>
#include <string>

#include "quenta/contracts/child_frame.h"
#include "runtime/object.h"
#include "runtime/param_dictionary.h"

namespace quenta::contracts {

class IConsoleMain;

// Implemented by the library's Application; called by the console.
class IBizConsole : public runtime::Object {
public:
    // Opens the function named by "FUNCID" of dctPara (which may be null). Never raises.
    virtual void CallFunc(runtime::ParamDictionaryRef dctPara, std::shared_ptr<IConsoleMain> oRODava) = 0;
    // The period text for the console's status bar.
    virtual std::string GetPeriodString() = 0;
    virtual void OneTimeAlert() = 0;
    // The subsystem code, "cr".
    virtual std::string SubID() = 0;
};

// The container of a control the console loaded into a child window (`oLoadCtl`).
class IControlContainer : public runtime::Object {
public:
    // The loaded control itself.
    virtual runtime::ObjectRef Object() = 0;
    virtual bool Visible() const = 0;
    virtual void Visible(bool visible) = 0;
};

// Implemented by the library's listeners; the console calls AttachObject, then AfterShow,
// once per window.
class ILoadCtrlListener : public runtime::Object {
public:
    // Connects and shows the loaded control; true on success.
    virtual bool AttachObject(const std::shared_ptr<IControlContainer>& oLoadCtl,
                              const ChildFrameRef& oParentWindow) = 0;
    virtual bool AfterShow() = 0;
};

// Marker interface of the console, offered by the sibling-control listener.
class ISpecialControl : public runtime::Object {
public:
    virtual void Foo() = 0;
};

// The console's generic child control (progid::kChildControl), which carries another window.
class IChildControl : public runtime::Object {
public:
    // Handle of the child control's own window: the navigator becomes its child.
    virtual std::intptr_t hwnd() const = 0;
    // The window the child control is to carry.
    virtual void ChildHWND(std::intptr_t handle) = 0;
};

// The console's main object (`oRODava`), handed over with every CallFunc.
class IConsoleMain : public runtime::Object {
public:
    // Opens a child window hosting a control of class sCtrlProgID, captions it sTitle and
    // reports the loaded control to oEvnt (AttachObject, then AfterShow). All arguments are
    // the caller's variables; the result is the console's.
    virtual runtime::ObjectRef ShowForm(std::string& title, std::string& sCtrlProgID, std::string& sFormID,
                                        bool& bGlobal, std::string& sTitle, bool& bRefresh,
                                        std::shared_ptr<ILoadCtrlListener>& oEvnt) = 0;
    // The console refreshes itself.
    virtual void RefreshSystem() = 0;
};

class IStatusPanel : public runtime::Object {
public:
    virtual std::string Text() const = 0;
    virtual void Text(const std::string& text) = 0;
};

class IStatusBar : public runtime::Object {
public:
    // Panel by 1-based position; the period text goes to panel 4.
    virtual std::shared_ptr<IStatusPanel> Panels(int32_t index) = 0;
};

// The console's main service (progid::kConsoleService).
class IConsoleService : public runtime::Object {
public:
    virtual std::shared_ptr<IStatusBar> StatusBar() = 0;
};

}  // namespace quenta::contracts
