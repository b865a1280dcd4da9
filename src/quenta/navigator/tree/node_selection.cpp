// Making a node current, its captions and tools, and handing the right toolbar to the console.
#include "quenta/foundation/wait_cursor.h"
#include "quenta/navigator/tree/dispatch_table.h"
#include "quenta/session/framework_objects.h"
#include "quenta/navigator/shell/frm_crsub.h"
#include "quenta/navigator/shell/toolbar_model_names.h"
#include "quenta/navigator/tree/tree_filters.h"

namespace quenta::navigator {

using runtime::IgnoreStep;

// Makes a node current. The wait cursor covers the whole call, including every early return. A
// node without the class right is stopped by two guarded ids. The record for the node id fills the
// CurPath fields and the captions. Callers that walk through ancestors pass open as false, so only
// the final node opens its function. Any exception is passed to ReportError.
void FrmCRSub::SelectNode(w::TreeNode node, bool open) {
    foundation::WaitCursor wait;
    if (!node) return;
    try {
        // The right is read again on every selection and cached in inner_.ClassRight. Without it,
        // the guarded folder is also collapsed so its children stay hidden, and both guarded ids
        // show the no-right message.
        inner_.ClassRight = HasClassRight();
        if (!inner_.ClassRight) {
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
        // Drawing stays suspended until the call ends, including the return when no record is
        // found.
        w::DrawingSuspension suspend(*form_);
        const int32_t id = GetKeyID(node);
        // New, Edit and Delete on the main band are visible only while the rate-systems node is
        // current.
        SetBandMainObjectTools(id == ids::kRateSystems);
        // A root node is always expanded. Any other node toggles, so a second click on an open
        // child closes it.
        if (!node.Parent()) node.Expand();
        else node.SetExpanded(!node.Expanded());

        // Set before the lookup, so when no record matches, CurPathKey still changes while the
        // other CurPath fields keep their old values. The filter stays on the tree list
        // afterwards.
        CurPathKey = id;
        runtime::Recordset& list = session::Require(inner_.TreeList, "tree list");
        list.SetFilter(PathIdFilter(id));
        if (list.Eof()) return;
        CurPathKey = list.Field("FPathID").ToLong();
        CurPathTypeName = list.Field("FTypeName").ToString();
        CurPathTypeID = list.Field("FType").ToLong();
        CurPathReadOnly = list.Field("FReadOnly").ToBool();
        CurPathName = list.Field("FFullPath").ToString();
        CurPathTag = list.Field("FTag").ToString();
        SetCaptionsFromRecord(list);
        ClearListSelection(true);
        if (open) OpenFunction();
        ShowSchemeTool(CurPathTypeID);
        inner_.SelectionSource = kTreeNodeSelection;
    } catch (...) {
        ReportError(runtime::CurrentExceptionAsError());
    }
}

// For a remark of "B" on a node named "A", the right caption reads "   A:B". For kNameOnlyCaption
// it reads "   A".
void FrmCRSub::SetCaptionsFromRecord(const runtime::Recordset& rs) {
    const std::string name = DisplayName(rs);
    sslbLeftCaption_->SetCaption(name);
    if (CurPathTypeID == types::kNameOnlyCaption) sslbRightCaption_->SetCaption("   " + name);
    else sslbRightCaption_->SetCaption("   " + name + ":" + DisplayRemark(rs));
}

// Require throws on a missing bar, band or tool, so the tools after a missing one keep their old
// visibility. Inside SelectNode that throw ends the selection in ReportError.
void FrmCRSub::SetBandMainObjectTools(bool visible) {
    auto band = session::Require(bar_, "Bar").Band(bar::kBandMain);
    for (const char* name : {bar::kLvNew, bar::kLvEdit, bar::kLvDelete})
        session::Require(session::Require(band, bar::kBandMain).Tool(name), name).SetVisible(visible);
}

void FrmCRSub::ClearListSelection(bool selectedReadOnly) {
    SelectedKey = 0;
    SelectedTypeID = 0;
    SelectedTypeName.clear();
    SelectedTag.clear();
    SelectedDetail = false;
    SelectedReadOnly = selectedReadOnly;
}

// After selecting and opening, the list-function view gives the console the window's own bar.
// Otherwise the sub application's menu bar is attached, replacing any bar ShowSchemeTool attached.
// Failures to attach are ignored.
void FrmCRSub::TV_NodeClick(w::TreeNode node) {
    SelectNode(node, true);
    if (inner_.CurLookView == kListFunction) {
        ClearToolBar(ThisForm);
    } else if (SubAppObject) {
        IgnoreStep([&] { session::Require(ThisForm, "ThisForm").AttachBar(SubAppObject->Object->MenuBar()); });
    }
}

// The UniteFrame tool on the LV band shows only for the scheme type, and only then is the window's
// bar refreshed and handed to the console.
void FrmCRSub::ShowSchemeTool(int32_t typeId) {
    auto tool = session::Require(session::Require(bar_, "Bar").Band(bar::kBandLV), bar::kBandLV).Tool(bar::kUniteFrame);
    session::Require(tool, bar::kUniteFrame).SetVisible(typeId == types::kScheme);
    if (typeId == types::kScheme) SetToolBar(bar_);
}

void FrmCRSub::SetToolBar(const std::shared_ptr<w::IToolbar>& tb) {
    if (!tb) return;
    // Refresh and attach are separate ignored steps, so a failed refresh still attaches the bar.
    IgnoreStep([&] { tb->Refresh(); });
    IgnoreStep([&] { session::Require(ThisForm, "ThisForm").AttachBar(tb); });
}

// x is only tested for null. The bar attached is always bar_.
void FrmCRSub::ClearToolBar(const runtime::ObjectRef& x) {
    if (!x) return;
    IgnoreStep([&] { session::Require(ThisForm, "ThisForm").AttachBar(bar_); });
}

}  // namespace quenta::navigator
