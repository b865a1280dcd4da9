/*
 * Turns the window's NotifyMessage calls into actions, and carries out navigation to a path id and
 * the standalone self-test. NotifyMessage matches the message name without regard to case and
 * dispatches inside IgnoreStep, so any failure in a handler is dropped. GotoPath asks the
 * tree-view info service whether the target exists, chooses the selector entry, then WalkToTarget
 * makes each ancestor current from the root down before the pane opens the function. RunSelfTest
 * rebuilds the system-management tree and expands fixed nodes, letting frame events run between
 * steps. Most steps filter the shared tree list in the model and clear the filter again
 * afterwards.
 */
#include "quenta/navigator/parts/notifications.h"

#include <string>
#include <vector>

#include "quenta/contracts/prog_ids.h"
#include "quenta/contracts/tree_services.h"
#include "quenta/session/framework_objects.h"
#include "quenta/session/login.h"
#include "quenta/navigator/model/tree_filters.h"
#include "quenta/navigator/parts/common.h"
#include "runtime/component_registry.h"
#include "runtime/text.h"

namespace quenta::navigator {

namespace text = runtime::text;
namespace w = contracts::widgets;
using runtime::IgnoreStep;

namespace {

// Notification values are read by their leading number; an empty or odd text reads as 0.
int32_t LeadingInt(const runtime::Variant& v) {
    // Text, empty and null values go through their leading number, so "42abc" reads as 42 and ""
    // as 0; any other Variant is converted with ToLong.
    if (v.IsText() || v.IsEmpty() || v.IsNull()) return text::ToInt32(text::LeadingNumber(v.ToString()));
    return v.ToLong();
}

}  // namespace

Notifications::Notifications(NavigatorModel& model, w::IForm& form, w::ITreeView& tree, w::ITimer& selfTestTimer,
                             std::shared_ptr<w::IToolbar> bar, IFrame& frame, ISchemeChoice& selector,
                             ITreeBuilder& builder, INodeSelection& selection, IFunctionPane& pane)
    : model_(model), form_(form), tv_(tree), selfTestTimer_(selfTestTimer), bar_(std::move(bar)), frame_(frame),
      selector_(selector), builder_(builder), selection_(selection), pane_(pane) {}

void Notifications::GotoFunction(const runtime::VariantArray& params) {
    // The first value is the path id and an optional second is the scheme id; no values, or more
    // than two, end the message silently.
    if (params.empty() || params.size() > 2) return;
    const int32_t pathId = LeadingInt(params[0]);
    // Without a scheme id, -1 is passed, which GotoPath accepts only for targets under the
    // system-administration path.
    const int32_t schemeId = params.size() == 2 ? LeadingInt(params[1]) : -1;
    GotoPath(pathId, schemeId);
}

void Notifications::Close() {
    // Closing runs the console's own close tool on ThisForm; a missing bar or form makes Require
    // raise, which NotifyMessage's IgnoreStep drops.
    auto tool = session::Require(bar_, "Bar").CreateTool(notification::kCloseTool);
    session::Require(model_.ThisForm, "ThisForm").ExecuteTool(tool);
}

void Notifications::RefreshTreeNode(const runtime::VariantArray& params) {
    if (params.empty()) return;
    // Only "RefreshTemplate" (in any case) reloads just the templates branch; any other first
    // value rebuilds the whole tree.
    if (!text::EqualsNoCase(params[0].ToString(), notification::kRefreshTemplate)) {
        builder_.BuildTree(false);
        return;
    }
    // The branch's records are reloaded before its child nodes, so the nodes are rebuilt from the
    // fresh list, and only then is the selected-template node looked up.
    builder_.ReloadSubtree(ids::kTemplates);
    builder_.ReloadChildNodes(ids::kTemplates);
    const std::string key = NodeKey(ids::kTemplateSelected);
    w::TreeNode selected = tv_.Node(key);
    // A missing node raises kElementNotFound, which the caller's IgnoreStep swallows.
    if (!selected) throw runtime::Error(w::widget_err::kElementNotFound, "Element not found", key);
    tv_.SetSelectedNode(selected);
}

// Makes every ancestor of the target current in turn, from the root down, so that each
// collapsed one opens and loads the level below before the walk reaches it.
void Notifications::WalkToTarget(int32_t pathId) {
    // Filtering by the target's id leaves the list on its record, whose FFullPath is split at "\"
    // into names from the root down.
    runtime::Recordset& list = session::Require(model_.TreeList, "tree list");
    list.SetFilter(PathIdFilter(pathId));
    const std::vector<std::string> pieces = text::Split(list.Field("FFullPath").ToString(), '\\');
    std::string prefix;
    for (const std::string& piece : pieces) {
        // The prefix grows one name per pass: "A\B\C" gives "A", then "A\B", then "A\B\C", the
        // last being the target itself.
        prefix += piece;
        // The tree list may have been replaced while the last node opened.
        runtime::Recordset& current = session::Require(model_.TreeList, "tree list");
        // A prefix with no record in the list is passed over rather than treated as an error.
        current.SetFilter(FullPathFilter(prefix));
        if (!current.Eof()) {
            w::TreeNode node = tv_.Node(NodeKey(current.Field("FPathID").ToLong()));
            if (!node) throw runtime::Error(w::widget_err::kElementNotFound, "Element not found", prefix);
            tv_.SetSelectedNode(node);
            // The tree's selection and the part's selection handling are both told, so the node
            // opens and loads the level below before the next prefix is looked up.
            selection_.SelectNode(node, false);
        }
        prefix += "\\";
    }
}

void Notifications::NotifyMessage(const std::string& strMsg, const runtime::VariantArray& Params) {
    IgnoreStep([&] {
        if (text::EqualsNoCase(strMsg, notification::kGotoFunction)) GotoFunction(Params);
        else if (text::EqualsNoCase(strMsg, notification::kClose)) Close();
        else if (text::EqualsNoCase(strMsg, notification::kSetToolbar))
            selection_.SetToolBar(session::Require(model_.ThisForm, "ThisForm").ConsoleBar());
        else if (text::EqualsNoCase(strMsg, notification::kRefreshTreeNode)) RefreshTreeNode(Params);
    });
}

void Notifications::GotoPath(int32_t pathId, int32_t schemeId) {
    IgnoreStep([&] {
        const std::string criterion = PathIdFilter(pathId);
        runtime::ParamDictionaryRef detail;
        {
            auto service = runtime::CreateObject<contracts::ITreeViewInfo>(contracts::progid::kTreeViewInfo);
            detail = service->GetDetail(session::ContextProps(), criterion);
        }
        // No detail means the service found no object for the id; the filter is cleared so the
        // shared list is not left narrowed.
        if (!detail) {
            ShowMessage("目标位置不存在！");
            if (model_.TreeList) model_.TreeList->SetFilter("");
            return;
        }

        std::string key;
        // A target whose full path contains the system-administration part always uses that fixed
        // entry; any other needs a positive scheme id, otherwise navigation stops here.
        if (detail->Item("FFullPath").ToString().find(kSysAdminPathPart) != std::string::npos) {
            key = std::string(kSysAdminKey);
        } else {
            if (schemeId <= 0) return;
            key = NodeKey(schemeId);
        }
        // When the selector cannot choose the entry, neither the tree nor the pane is touched.
        if (!selector_.ChooseEntry(key)) return;

        WalkToTarget(pathId);
        // The walk leaves the tree list on the target's record.
        pane_.OpenFunction();
        // The control just unloaded must not keep its bar in the frame.
        selection_.HandOverToolbar();
        // Clearing the filter last returns the shared list to unfiltered for the other parts; a
        // failure earlier in the step skips this line.
        session::Require(model_.TreeList, "tree list").SetFilter("");
    });
}

namespace {
// The number of DoEvents rounds each pass runs, giving queued events such as those from an
// expansion or a build time to run.
constexpr int kEventPasses = 4;
}  // namespace

void Notifications::PassEvents() {
    for (int i = 0; i < kEventPasses; ++i) frame_.DoEvents();
}

// Expands a node, when it is there, and lets the expansion's events run.
void Notifications::ExpandAndPass(int32_t id) {
    IgnoreStep([&] {
        // A node that is not in the tree is skipped without an error.
        if (w::TreeNode node = tv_.Node(NodeKey(id))) node.Expand();
    });
    PassEvents();
}

// Expands each child of a node in order; the children are collected first, since an
// expansion may add nodes while the walk goes on.
void Notifications::ExpandChildren(int32_t id) {
    std::vector<std::string> keys;
    IgnoreStep([&] {
        if (w::TreeNode node = tv_.Node(NodeKey(id)))
            for (w::TreeNode c = node.FirstChild(); c; c = c.Next()) keys.push_back(c.Key());
    });
    // Each child is expanded under its own IgnoreStep, so one that fails does not stop the rest;
    // no events are passed between them.
    for (const std::string& key : keys)
        IgnoreStep([&] {
            if (w::TreeNode child = tv_.Node(key)) child.Expand();
        });
}

void Notifications::RunSelfTest() {
    // Stopping the timer first keeps its tick, which the events passed below could deliver, from
    // starting the walk again.
    IgnoreStep([&] { selfTestTimer_.SetEnabled(false); });
    PassEvents();
    IgnoreStep([&] { selector_.SelectEntry(kSysAdminKey); });
    IgnoreStep([&] {
        // The list is unfiltered before the full build so that the build reads every record.
        if (model_.TreeList) model_.TreeList->SetFilter("");
    });
    IgnoreStep([&] { builder_.BuildTree(false); });
    PassEvents();
    ExpandAndPass(ids::kSystemManagement);
    ExpandAndPass(ids::kTemplates);
    ExpandAndPass(ids::kSelfTestFirst);
    ExpandChildren(ids::kSelfTestFirst);
    ExpandAndPass(ids::kSelfTestSecond);
    ExpandChildren(ids::kSelfTestSecond);
    // Every step is guarded on its own, so the window is hidden even when an earlier step failed.
    IgnoreStep([&] { form_.Hide(); });
}

}  // namespace quenta::navigator
