#pragma once
// What the navigator relies on from a function control it hosts in its content pane (the
// controls of the dispatch table, the no-right control progid::kNoRight, and anything put
// there by LoadDefineRpt). The container side (Visible, Height, SetFocus) belongs to the
// widget toolkit; this is the control's own object.
#include <cstdint>
#include <memory>
#include <string>

#include "quenta/contracts/child_frame.h"
#include "quenta/contracts/consolidation.h"
#include "quenta/contracts/navigator_handle.h"
#include "runtime/error.h"
#include "runtime/object.h"
#include "runtime/param_dictionary.h"

namespace quenta::contracts::widgets {
class IToolbar;
}  // namespace quenta::contracts::widgets

namespace quenta::contracts {

// Raised by members a control does not offer.
inline constexpr int32_t kNotSupported = 438;

// A control that overrides only the context form of Show brings the others back into
// view with `using IFunctionControl::Show;`.
class IFunctionControl : public runtime::Object {
public:
    // The navigator that hosts the control, handed over once after creation and before the
    // first Show. A control that never calls back may ignore it.
    virtual void AttachNavigator(const std::shared_ptr<INavigatorHandle>& navigator) { (void)navigator; }

    // Hands over the context: the console frame, the system context and a dictionary of
    // "CurPathKey", "FRptFrameworkID", "FClassID", "FCurVer", "SetToolBar", "CurCycle" and
    // optionally "ErrInfo". Called after hosting and on every re-open of the same function;
    // the result is not used.
    virtual bool Show(const ChildFrameRef& frame, const SystemContextRef& crWin,
                      runtime::ParamDictionaryRef& context) = 0;

    // The shorter forms used for controls opened on a hosted control's request; a control
    // that does not offer them raises kNotSupported.
    virtual bool Show(const ChildFrameRef& frame) {
        (void)frame;
        throw runtime::Error(kNotSupported, "Object doesn't support this property or method", "Show");
    }
    virtual bool Show(const ChildFrameRef& frame, bool bRefresh) {
        (void)frame;
        (void)bRefresh;
        throw runtime::Error(kNotSupported, "Object doesn't support this property or method", "Show");
    }

    // "FirstShow", "Activate", "Deactivate", "KeyDown", and "QueryUnload" before removal.
    virtual void NotifyMessage(const std::string& message) = 0;
    // "QueryUnload" when the window is asked to close; setting Cancel keeps it open.
    virtual void NotifyMessage(const std::string& message, int16_t& Cancel, int16_t& UnloadMode) = 0;

    // The toolbar the console frame shows while this control is current; may be null.
    virtual std::shared_ptr<widgets::IToolbar> MenuBar() = 0;
};

}  // namespace quenta::contracts
