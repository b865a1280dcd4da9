#include "quenta/navigator/tree/notifications.h"

#include <string>
#include <vector>

#include "quenta/contracts/prog_ids.h"
#include "quenta/contracts/tree_services.h"
#include "quenta/session/framework_objects.h"
#include "quenta/session/login.h"
#include "quenta/navigator/shell/frm_crsub.h"
#include "quenta/navigator/tree/dispatch.h"
#include "quenta/navigator/tree/tree_filters.h"
#include "runtime/component_registry.h"
#include "runtime/text.h"

namespace quenta::navigator {

namespace text = runtime::text;
using runtime::IgnoreStep;

namespace {

// Notification values are read by their leading number; an empty or odd text reads as 0.
int32_t LeadingInt(const runtime::Variant& v) {
    if (v.IsText() || v.IsEmpty() || v.IsNull()) return text::ToInt32(text::LeadingNumber(v.ToString()));
    return v.ToLong();
}

void GotoFunction(FrmCRSub& frm, const runtime::VariantArray& params) {
    if (params.empty() || params.size() > 2) return;
    const int32_t pathId = LeadingInt(params[0]);
    const int32_t schemeId = params.size() == 2 ? LeadingInt(params[1]) : -1;
    GotoPath(frm, pathId, schemeId);
}

void Close(FrmCRSub& frm) {
    auto tool = session::Require(frm.Bar(), "Bar").CreateTool(notification::kCloseTool);
    session::Require(frm.ThisForm, "ThisForm").ExecuteTool(tool);
}

void RefreshTreeNode(FrmCRSub& frm, const runtime::VariantArray& params) {
    if (params.empty()) return;
    if (!text::EqualsNoCase(params[0].ToString(), notification::kRefreshTemplate)) {
        frm.BuildTree(false);
        return;
    }
    frm.ReloadSubtree(ids::kTemplates);
    frm.ReloadChildNodes(ids::kTemplates);
    const std::string key = NodeKey(ids::kTemplateSelected);
    w::TreeNode selected = frm.TV().Node(key);
    if (!selected) throw runtime::Error(w::widget_err::kElementNotFound, "Element not found", key);
    frm.TV().SetSelectedNode(selected);
}

// Chooses the selector entry of key and rebuilds the tree for it; false when the selector has
// no such entry or none is chosen afterwards.
bool ChooseSelectorEntry(FrmCRSub& frm, const std::string& key) {
    w::IImageCombo& cbo = frm.CboClass();
    const int index = cbo.FindKey(key);
    if (index < 0) return false;
    cbo.SetSelectedIndex(index);
    if (cbo.SelectedIndex() < 0) return false;
    frm.CboClass_Click();
    return true;
}

// Makes every ancestor of the target current in turn, from the root down, so that each
// collapsed one opens and loads the level below before the walk reaches it.
void WalkToTarget(FrmCRSub& frm, int32_t pathId) {
    runtime::Recordset& list = session::Require(frm.Inner().TreeList, "tree list");
    list.SetFilter(PathIdFilter(pathId));
    const std::vector<std::string> pieces = text::Split(list.Field("FFullPath").ToString(), '\\');
    std::string prefix;
    for (const std::string& piece : pieces) {
        prefix += piece;
        // The tree list may have been replaced while the last node opened.
        runtime::Recordset& current = session::Require(frm.Inner().TreeList, "tree list");
        current.SetFilter(FullPathFilter(prefix));
        if (!current.Eof()) {
            w::TreeNode node = frm.TV().Node(NodeKey(current.Field("FPathID").ToLong()));
            if (!node) throw runtime::Error(w::widget_err::kElementNotFound, "Element not found", prefix);
            frm.TV().SetSelectedNode(node);
            frm.SelectNode(node, false);
        }
        prefix += "\\";
    }
}

}  // namespace

void NotifyMessage(FrmCRSub& frm, const std::string& strMsg, const runtime::VariantArray& Params) {
    IgnoreStep([&] {
        if (text::EqualsNoCase(strMsg, notification::kGotoFunction)) GotoFunction(frm, Params);
        else if (text::EqualsNoCase(strMsg, notification::kClose)) Close(frm);
        else if (text::EqualsNoCase(strMsg, notification::kSetToolbar))
            frm.SetToolBar(session::Require(frm.ThisForm, "ThisForm").ConsoleBar());
        else if (text::EqualsNoCase(strMsg, notification::kRefreshTreeNode)) RefreshTreeNode(frm, Params);
    });
}

void GotoPath(FrmCRSub& frm, int32_t pathId, int32_t schemeId) {
    IgnoreStep([&] {
        const std::string criterion = PathIdFilter(pathId);
        runtime::ParamDictionaryRef detail;
        {
            auto service = runtime::CreateObject<contracts::ITreeViewInfo>(contracts::progid::kTreeViewInfo);
            detail = service->GetDetail(session::ContextProps(), criterion);
        }
        if (!detail) {
            FrmCRSub::ShowMessage("目标位置不存在！");
            if (frm.Inner().TreeList) frm.Inner().TreeList->SetFilter("");
            return;
        }

        std::string key;
        if (detail->Item("FFullPath").ToString().find(kSysAdminPathPart) != std::string::npos) {
            key = std::string(kSysAdminKey);
        } else {
            if (schemeId <= 0) return;
            key = NodeKey(schemeId);
        }
        if (!ChooseSelectorEntry(frm, key)) return;

        WalkToTarget(frm, pathId);
        // The walk leaves the tree list on the target's record.
        OpenFunction(frm);
        session::Require(frm.Inner().TreeList, "tree list").SetFilter("");
    });
}

namespace {

constexpr int kEventPasses = 4;

void PassEvents(FrmCRSub& frm) {
    for (int i = 0; i < kEventPasses; ++i) frm.DoEvents();
}

// Expands a node, when it is there, and lets the expansion's events run.
void ExpandAndPass(FrmCRSub& frm, int32_t id) {
    IgnoreStep([&] {
        if (w::TreeNode node = frm.TV().Node(NodeKey(id))) node.Expand();
    });
    PassEvents(frm);
}

// Expands each child of a node in order; the children are collected first, since an
// expansion may add nodes while the walk goes on.
void ExpandChildren(FrmCRSub& frm, int32_t id) {
    std::vector<std::string> keys;
    IgnoreStep([&] {
        if (w::TreeNode node = frm.TV().Node(NodeKey(id)))
            for (w::TreeNode c = node.FirstChild(); c; c = c.Next()) keys.push_back(c.Key());
    });
    for (const std::string& key : keys)
        IgnoreStep([&] {
            if (w::TreeNode child = frm.TV().Node(key)) child.Expand();
        });
}

}  // namespace

void RunSelfTest(FrmCRSub& frm) {
    IgnoreStep([&] { frm.TimTest().SetEnabled(false); });
    PassEvents(frm);
    IgnoreStep([&] {
        w::IImageCombo& cbo = frm.CboClass();
        cbo.SetSelectedIndex(cbo.FindKey(kSysAdminKey));
    });
    IgnoreStep([&] {
        if (frm.Inner().TreeList) frm.Inner().TreeList->SetFilter("");
    });
    IgnoreStep([&] { frm.BuildTree(false); });
    PassEvents(frm);
    ExpandAndPass(frm, ids::kSystemManagement);
    ExpandAndPass(frm, ids::kTemplates);
    ExpandAndPass(frm, ids::kSelfTestFirst);
    ExpandChildren(frm, ids::kSelfTestFirst);
    ExpandAndPass(frm, ids::kSelfTestSecond);
    ExpandChildren(frm, ids::kSelfTestSecond);
    IgnoreStep([&] { frm.Form().Hide(); });
}

}  // namespace quenta::navigator
