#pragma once
// What hosted controls and the navigator's own commands ask of the window through its public
// NotifyMessage, navigation to an object by its path id, and the standalone self-test walk.
//
// The window forwards its public NotifyMessage here; the navigation command calls GotoPath
// through "GotoFunction"; the window's timTest tick calls RunSelfTest.
#include <cstdint>
#include <memory>
#include <string>

#include "quenta/contracts/widgets/form.h"
#include "quenta/contracts/widgets/timer.h"
#include "quenta/contracts/widgets/toolbar.h"
#include "quenta/contracts/widgets/tree_view.h"
#include "quenta/navigator/model/navigator_model.h"
#include "quenta/navigator/parts/ports.h"
#include "runtime/variant.h"

namespace quenta::navigator {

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

class Notifications : public INotify, public IGoToPath {
public:
    Notifications(NavigatorModel& model, contracts::widgets::IForm& form, contracts::widgets::ITreeView& tree,
                  contracts::widgets::ITimer& selfTestTimer, std::shared_ptr<contracts::widgets::IToolbar> bar,
                  IFrame& frame, ISchemeChoice& selector, ITreeBuilder& builder, INodeSelection& selection,
                  IFunctionPane& pane);

    // "GotoFunction" (path id, and optionally a scheme id), "Close", "SetToolbar" and
    // "RefreshTreeNode" ("RefreshTemplate" or anything else). Other messages, and messages with
    // the wrong number of values, are ignored; so is every failure.
    void NotifyMessage(const std::string& strMsg, const runtime::VariantArray& Params) override;

    // Moves the selector, the tree and the pane to the object of pathId and opens its function.
    // The scheme id chooses the selector entry for objects outside system management; 0 or
    // less means none. A missing object is reported to the user; other failures end it silently.
    void GotoPath(int32_t pathId, int32_t schemeId) override;

    // The standalone self-test: builds the system-management tree, expands the nodes 5, 180,
    // 1300 and 1400 with their children, then hides the window.
    void RunSelfTest();

private:
    void GotoFunction(const runtime::VariantArray& params);
    void Close();
    void RefreshTreeNode(const runtime::VariantArray& params);
    void WalkToTarget(int32_t pathId);
    void PassEvents();
    void ExpandAndPass(int32_t id);
    void ExpandChildren(int32_t id);

    NavigatorModel& model_;
    contracts::widgets::IForm& form_;
    contracts::widgets::ITreeView& tv_;
    contracts::widgets::ITimer& selfTestTimer_;
    std::shared_ptr<contracts::widgets::IToolbar> bar_;
    IFrame& frame_;
    ISchemeChoice& selector_;
    ITreeBuilder& builder_;
    INodeSelection& selection_;
    IFunctionPane& pane_;
};

}  // namespace quenta::navigator
