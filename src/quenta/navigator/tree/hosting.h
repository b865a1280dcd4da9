#pragma once
// Hosting a function control in the navigator's content pane, in place of the list, and the
// messages the navigator sends to it.
//
// The window forwards its public LoadSubControl and UnloadSubControl here. Its activation,
// deactivation and close handling and its F1 key send their messages through NotifyHosted and
// QueryUnloadHosted. Hosting lets pending events run, so anything may happen meanwhile,
// another hosting included; the functions re-read the window's state after each pass.
#include <cstdint>
#include <string>
#include <string_view>

#include "quenta/navigator/tree/navigator_state.h"
#include "runtime/param_dictionary.h"

namespace quenta::navigator {

class FrmCRSub;

// Message names the hosted control understands.
namespace message {
inline constexpr const char* kFirstShow = "FirstShow";
inline constexpr const char* kActivate = "Activate";
inline constexpr const char* kDeactivate = "Deactivate";
inline constexpr const char* kQueryUnload = "QueryUnload";
inline constexpr const char* kKeyDown = "KeyDown";
}  // namespace message

// Hosts the control of ObjectName with the extra text sInfo and hands it the context. True on
// success and for an empty ObjectName (which only hides the list); false when hosting failed,
// after the error was reported, or when the window was closed while the control started.
bool LoadSubControl(FrmCRSub& frm, const std::string& ObjectName, const std::string& sInfo);

// Tells the hosted control "QueryUnload", removes it and shows the list again. Without a
// hosted control it only clears SubAppObject.
void UnloadSubControl(FrmCRSub& frm);

// Hides (true) or shows (false) the list.
void SetListHidden(FrmCRSub& frm, bool hide);

// The dictionary a function control's Show receives: the current node, the chosen selector
// entry's scheme type, scheme and version, "SetToolBar", the current period, and "ErrInfo"
// when errInfo is not empty.
runtime::ParamDictionaryRef BuildContextDictionary(FrmCRSub& frm, const std::string& errInfo);

// Sends a message to the hosted control, if there is one; failures are ignored.
void NotifyHosted(FrmCRSub& frm, std::string_view msg);
// "QueryUnload" with the close request's flags; the control may set Cancel. Failures are
// ignored; nothing happens without a hosted control.
void QueryUnloadHosted(FrmCRSub& frm, int16_t& Cancel, int16_t& UnloadMode);

// Creates the control of progId and its container, named "Control", on the window; the
// container comes hidden. Raises when the progId cannot be created or a control still holds
// the name. Does not touch the window's state.
HostedControlRef CreateHostedControl(FrmCRSub& frm, const std::string& progId);

// Makes the hosted control's container visible; nothing without one.
void ShowHostedContainer(FrmCRSub& frm);

}  // namespace quenta::navigator
