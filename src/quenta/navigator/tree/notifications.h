#pragma once
// What hosted controls and the navigator's own commands ask of the window through its public
// NotifyMessage, navigation to an object by its path id, and the standalone self-test walk.
//
// The window forwards its public NotifyMessage here; the navigation command calls GotoPath
// through "GotoFunction"; the window's timTest tick calls RunSelfTest.
#include <cstdint>
#include <string>

#include "runtime/variant.h"

namespace quenta::navigator {

class FrmCRSub;

// Message names, compared without regard to case.
namespace notification {
inline constexpr const char* kGotoFunction = "GotoFunction";
inline constexpr const char* kClose = "Close";
inline constexpr const char* kSetToolbar = "SetToolbar";
inline constexpr const char* kRefreshTreeNode = "RefreshTreeNode";
inline constexpr const char* kRefreshTemplate = "RefreshTemplate";
// The console's tool that closes a child window.
inline constexpr const char* kCloseTool = "close";
}  // namespace notification

// "GotoFunction" (path id, and optionally a scheme id), "Close", "SetToolbar" and
// "RefreshTreeNode" ("RefreshTemplate" or anything else). Other messages, and messages with
// the wrong number of values, are ignored; so is every failure.
void NotifyMessage(FrmCRSub& frm, const std::string& strMsg, const runtime::VariantArray& Params);

// Moves the selector, the tree and the pane to the object of pathId and opens its function.
// The scheme id chooses the selector entry for objects outside system management; 0 or less
// means none. A missing object is reported to the user; other failures end it silently.
void GotoPath(FrmCRSub& frm, int32_t pathId, int32_t schemeId);

// The standalone self-test: builds the system-management tree, expands the nodes 5, 180,
// 1300 and 1400 with their children, then hides the window.
void RunSelfTest(FrmCRSub& frm);

}  // namespace quenta::navigator
