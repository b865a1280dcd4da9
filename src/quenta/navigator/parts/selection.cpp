/*
 * Makes a tree node current and decides which toolbar the frame shows. SelectNode checks the
 * chosen scheme's right through the selector and refuses two guarded key ids without it. It then
 * toggles the node's expansion and filters the shared tree list to the node's path. That row is
 * copied into the model's current path, into the captions and into the selection state, and the
 * node's function opens when asked. NodeClick follows up with HandOverToolbar, which attaches
 * either the hosted function's menu bar or the navigator's own bar to model_.ThisForm.
 */
#include "quenta/navigator/parts/selection.h"

#include "quenta/foundation/wait_cursor.h"
#include "quenta/navigator/model/dispatch_table.h"
#include "quenta/navigator/model/tree_filters.h"
#include "quenta/navigator/parts/common.h"
#include "quenta/navigator/parts/toolbar_names.h"
#include "quenta/session/framework_objects.h"

namespace quenta::navigator {

namespace w = contracts::widgets;
using runtime::IgnoreStep;

NodeSelection::NodeSelection(NavigatorModel& model, w::IForm& form, w::ILabel& leftCaption, w::ILabel& rightCaption,
                             std::shared_ptr<w::IToolbar> bar, ISchemeChoice& selector, IFunctionPane& pane)
    : model_(model), form_(form), leftCaption_(leftCaption), rightCaption_(rightCaption), bar_(std::move(bar)),
      selector_(selector), pane_(pane) {}

void NodeSelection::SelectNode(w::TreeNode node, bool open) {
    foundation::WaitCursor wait;
    if (!node) return;
    try {
        // The right is asked for anew on each selection and kept in model_.ClassRight. Without it,
        // the guarded folder is collapsed and refused, and the guarded node is refused.
        model_.ClassRight = selector_.HasClassRight();
        if (!model_.ClassRight) {
            const int32_t guarded = GetKeyID(node);
            if (guarded == ids::kSchemeGuardedFolder) {
                node.Collapse();
                ShowMessage("没有权限，不能执行该操作");
                return;
            }
            if (guarded == ids::kSchemeGuardedNode) {
                ShowMessage("没有权限，不能执行该操作");
                return;
            }
        }
        // The suspension lives until the method returns, covering every change below.
        w::DrawingSuspension suspend(form_);
        const int32_t id = GetKeyID(node);
        // New, edit and delete on bandMain show only while the kRateSystems node is current.
        SetBandMainObjectTools(id == ids::kRateSystems);
        // A root node always expands; any other node toggles, so a second click collapses it.
        if (!node.Parent()) node.Expand();
        else node.SetExpanded(!node.Expanded());

        model_.CurPathKey = id;
        runtime::Recordset& list = session::Require(model_.TreeList, "tree list");
        list.SetFilter(PathIdFilter(id));
        // A path id without a row ends the call here, with CurPathKey already changed but the
        // current path, captions and pane left as they were.
        if (list.Eof()) return;
        model_.SetCurrentPath(list);
        SetCaptionsFromRecord(list);
        model_.ClearListSelection(true);
        if (open) pane_.OpenFunction();
        ShowSchemeTool(model_.CurPathTypeID);
        model_.SelectionSource = kTreeNodeSelection;
    } catch (...) {
        ReportError(runtime::CurrentExceptionAsError());
    }
}

void NodeSelection::SetCaptionsFromRecord(const runtime::Recordset& rs) {
    const std::string name = DisplayName(rs);
    leftCaption_.SetCaption(name);
    // Adds three leading spaces; kNameOnlyCaption shows the name alone, and other types show
    // "name:remark".
    if (model_.CurPathTypeID == types::kNameOnlyCaption) rightCaption_.SetCaption("   " + name);
    else rightCaption_.SetCaption("   " + name + ":" + DisplayRemark(rs));
}

void NodeSelection::SetBandMainObjectTools(bool visible) {
    auto band = session::Require(bar_, "Bar").Band(bar::kBandMain);
    for (const char* name : {bar::kLvNew, bar::kLvEdit, bar::kLvDelete})
        session::Require(session::Require(band, bar::kBandMain).Tool(name), name).SetVisible(visible);
}

void NodeSelection::NodeClick(w::TreeNode node) {
    SelectNode(node, true);
    HandOverToolbar();
}

void NodeSelection::HandOverToolbar() {
    // The hosted object's menu bar is used for any view other than the list; a failing attach is
    // dropped.
    if (model_.CurLookView != kListFunction && model_.SubAppObject) {
        IgnoreStep([&] {
            session::Require(model_.ThisForm, "ThisForm").AttachBar(model_.SubAppObject->Object->MenuBar());
        });
        return;
    }
    // The list, or an empty pane (a function without a row, or a control that could not be
    // made): the bar of a control already unloaded must not stay in the frame.
    ClearToolBar(model_.ThisForm);
}

void NodeSelection::ShowSchemeTool(int32_t typeId) {
    auto tool = session::Require(session::Require(bar_, "Bar").Band(bar::kBandLV), bar::kBandLV).Tool(bar::kUniteFrame);
    // uniteFrame is visible only for the scheme type, which also gets the navigator's bar
    // attached.
    session::Require(tool, bar::kUniteFrame).SetVisible(typeId == types::kScheme);
    if (typeId == types::kScheme) SetToolBar(bar_);
}

void NodeSelection::SetToolBar(const std::shared_ptr<w::IToolbar>& tb) {
    if (!tb) return;
    // Refresh and attach are separate steps, so a failing refresh still lets the bar be attached.
    IgnoreStep([&] { tb->Refresh(); });
    IgnoreStep([&] { session::Require(model_.ThisForm, "ThisForm").AttachBar(tb); });
}

void NodeSelection::ClearToolBar(const runtime::ObjectRef& x) {
    // x is only checked for null; the bar attached is always the navigator's own bar_.
    if (!x) return;
    IgnoreStep([&] { session::Require(model_.ThisForm, "ThisForm").AttachBar(bar_); });
}

}  // namespace quenta::navigator
