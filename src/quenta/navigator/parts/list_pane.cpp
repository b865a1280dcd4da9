/*
 * Fills and drives the list of the current node's children. FillList picks a fill by path id: the
 * rate systems come from the rate service, and any other id lists the children from
 * model_.TreeList. It then stores the help topic F1 will open in model_.HelpContextID. Both fills
 * rebuild the columns and clear the list, keep it unsorted while adding and sort it at the end. An
 * item click points the shared TreeList at that item for the model and then sets it back to the
 * current node. A double click opens a folder in the tree through selection_, and hands anything
 * else to editor_.
 */
#include "quenta/navigator/parts/list_pane.h"

#include "quenta/contracts/data_services.h"
#include "quenta/contracts/prog_ids.h"
#include "quenta/foundation/text_lookup.h"
#include "quenta/session/framework_objects.h"
#include "quenta/navigator/model/tree_filters.h"
#include "quenta/navigator/parts/common.h"
#include "quenta/session/login.h"
#include "runtime/component_registry.h"
#include "runtime/text.h"

namespace quenta::navigator {

namespace w = contracts::widgets;
using runtime::IgnoreStep;

namespace {

// A list column: the caption goes through LookupText, key names the column, and width is handed to
// AddColumn as given.
struct Column {
    const char* caption;
    const char* key;
    double width;
};
// The order matters: entries 2 to 6 are the sub-items 1 to 5 that FillChildList sets.
constexpr Column kGeneralColumns[] = {{"名称", "FName", 2500},   {"编码", "FNumber", 1500},
                                      {"类型", "FType", 1200},   {"修改时间", "FDate", 1700},
                                      {"属性", "FProperty", 1200}, {"备注", "FRemark", 3000}};
// Sub-items 1 to 4 in FillRateSystemList fill these columns from the second one on.
constexpr Column kRateColumns[] = {{"名称", "FName", 2500},
                                   {"编码", "FNumber", 1500},
                                   {"本位币名称", "FBaseCurrencyName", 3500},
                                   {"本位币编码", "FBaseCurrencyNumber", 2500},
                                   {"折算方式", "FOperator", 2000}};

// The full path of a tree node as the tree shows it: the shown texts joined by "\".
std::string NodeFullPath(w::TreeNode node) {
    std::string path;
    // Walks up to the root, putting each parent's text in front: a node "B" under the root "A"
    // gives "A\B".
    for (; node; node = node.Parent()) path = path.empty() ? node.Text() : node.Text() + "\\" + path;
    return path;
}

}  // namespace

// Any id without a case gives kGeneral, which FillList may still turn into the schemes' topic.
int32_t HelpTopicForPath(int32_t pathId) {
    switch (pathId) {
        case ids::kRateSystems: return help::kRateSystems;
        case 140: return help::kSchemes;
        case 170: return 70123;
        case ids::kTemplates: return 70059;
        case 1700: return 70065;
        case 1800: return 70237;
        default: return help::kGeneral;
    }
}

std::string ListDate(const runtime::Variant& value) {
    // An empty value, null or blank text gives an empty cell instead of a converted date.
    if (value.IsEmpty() || value.IsNull()) return {};
    if (value.IsText() && runtime::text::Trim(value.ToString()).empty()) return {};
    return value.ToDate().ToDateTimeString();
}

std::string PropertyFlags(bool visible, bool readOnly) {
    std::string flags;
    // A hidden read-only record gives "HR"; a visible writable one gives "".
    if (!visible) flags += "H";
    if (readOnly) flags += "R";
    return flags;
}

ListPane::ListPane(NavigatorModel& model, w::IForm& form, w::IListView& list, w::ITreeView& tree,
                   INodeSelection& selection, IObjectEditor* editor)
    : model_(model), form_(form), lv_(list), tv_(tree), selection_(selection), editor_(editor) {}

// Any lType other than 0 or 1 leaves the list cleared, with no columns.
void ListPane::InitLVHeader(int32_t lType) {
    lv_.ClearColumns();
    lv_.SetView(w::ListViewMode::Report);
    lv_.SetFullRowSelect(true);
    auto add = [&](const auto& columns) {
        for (const Column& c : columns) lv_.AddColumn(c.key, foundation::LookupText(c.caption), c.width);
    };
    if (lType == 0) add(kGeneralColumns);
    else if (lType == 1) add(kRateColumns);
}

void ListPane::FillList(int32_t pathId) {
    int32_t topic = HelpTopicForPath(pathId);
    if (pathId == ids::kRateSystems) FillRateSystemList();
    else FillChildList(pathId);
    // The path rule applies only when the path id gave the general topic, so a more specific topic
    // is never replaced.
    if (topic == help::kGeneral) {
        IgnoreStep([&] {
            if (w::TreeNode node = tv_.SelectedNode())
                if (runtime::text::ContainsNoCase(NodeFullPath(node), kSchemeFolderPath)) topic = help::kSchemes;
        });
    }
    model_.HelpContextID = topic;
}

void ListPane::FillChildList(int32_t parentId) {
    // Each step is ignored on its own, so one failing call does not stop the fill.
    IgnoreStep([&] { InitLVHeader(0); });
    IgnoreStep([&] { lv_.Clear(); });
    IgnoreStep([&] { lv_.SetSorted(false); });
    IgnoreStep([&] { lv_.SetArrange(w::IconArrange::None); });
    // Without a tree list, the list keeps its header and no items.
    if (runtime::RecordsetRef list = model_.TreeList) {
        // Cloned once, on the first reference record, so looking up targets never moves the loop's
        // own cursor.
        runtime::RecordsetRef second;  // the reference checks' own cursor
        IgnoreStep([&] { list->SetFilter(ListChildrenFilter(parentId)); });
        for (IgnoreStep([&] { list->MoveFirst(); }); !list->Eof(); list->MoveNext()) {
            // A failure outside the inner steps, as in Add, drops this record only; the loop goes
            // on with the next one.
            IgnoreStep([&] {
                // An unreadable tag leaves the item's tag empty, as any other unreadable field
                // leaves its column: the record is still listed.
                std::string tag;
                IgnoreStep([&] { tag = list->Field("FTag").ToString(); });
                if (IsReferenceTag(tag)) {
                    if (!second) second = list->Clone();
                    const auto target = ReferencePathId(tag);
                    second->MoveFirst();
                    // A reference record is listed only when its target path id is found; the
                    // return leaves this record's step.
                    if (!target || !second->Find(PathIdFilter(*target))) return;
                }
                // The icon, path id and name are read without their own IgnoreStep, so a failure
                // there drops the record.
                const std::string icon = ImageKey(list->Field("FIconName").ToString());
                w::ListItem item = lv_.Add(NodeKey(list->Field("FPathID").ToLong()), DisplayName(*list), icon, icon);
                IgnoreStep([&] { item.SetTag(tag); });
                IgnoreStep([&] { item.SetSubItem(1, list->Field("FNumber").ToString()); });
                IgnoreStep([&] { item.SetSubItem(2, foundation::LookupText(list->Field("FTypeName").ToString())); });
                IgnoreStep([&] { item.SetSubItem(3, ListDate(list->Field("FDate"))); });
                IgnoreStep([&] {
                    const bool visible = list->Field("FVisible").ToBool();
                    item.SetSubItem(4, PropertyFlags(visible, list->Field("FReadOnly").ToBool()));
                });
                IgnoreStep([&] { item.SetSubItem(5, foundation::LookupText(list->Field("FRemark").ToString())); });
            });
        }
    }
    IgnoreStep([&] { lv_.SetArrange(w::IconArrange::AutoTop); });
    IgnoreStep([&] { lv_.SetSorted(true); });
}

void ListPane::FillRateSystemList() {
    // The service is asked before the list is touched, so if it raises, the old list stays shown.
    auto service = runtime::CreateObject<contracts::IRateInfo>(contracts::progid::kRateInfo);
    runtime::RecordsetRef rates = service->GetListAll(session::GetLoginProps());
    InitLVHeader(1);
    lv_.Clear();
    lv_.SetSorted(false);
    lv_.SetArrange(w::IconArrange::None);
    if (rates) {
        for (rates->MoveFirst(); !rates->Eof(); rates->MoveNext()) {
            w::ListItem item = lv_.Add(NodeKey(rates->Field("FPathID").ToLong()),
                                        foundation::LookupText(rates->Field("FName").ToString()), kSysAdminImage,
                                        kSysAdminImage);
            // The tag holds FID while the item's key comes from FPathID.
            item.SetTag(rates->Field("FID").ToString());
            item.SetSubItem(1, rates->Field("FNumber").ToString());
            item.SetSubItem(2, rates->Field("FBaseCurrencyName").ToString());
            item.SetSubItem(3, rates->Field("FBaseCurrencyNumber").ToString());
            item.SetSubItem(4, rates->Field("FOperator").ToString());
        }
    }
    lv_.SetArrange(w::IconArrange::AutoTop);
    lv_.SetSorted(true);
    // Re-clicking the selected item brings the model's selection in line with the new list.
    if (w::ListItem selected = lv_.SelectedItem()) LV_ItemClick(selected);
}

void ListPane::LV_ItemClick(w::ListItem item) {
    w::DrawingSuspension suspend(form_);
    // SelectedKey is set even when the tree list is gone and the rest is skipped.
    model_.SelectedKey = GetKeyID(item);
    // The rate-system list does not come from the tree list, which may be gone.
    runtime::RecordsetRef list = model_.TreeList;
    if (!list) return;
    list->SetFilter(PathIdFilter(model_.SelectedKey));
    if (!list->Eof()) {
        model_.SetSelectedItem(*list);
        model_.SelectionSource = kListItemSelection;
    }
    // The shared list is always left filtered to the current node, whether or not the item was
    // found.
    list->SetFilter(PathIdFilter(model_.CurPathKey));
}

void ListPane::LV_DblClick() {
    w::DrawingSuspension suspend(form_);
    if (lv_.Count() == 0) return;
    int32_t id = 0;
    // If reading the key fails, id stays 0 and the lookup below finds no folder.
    IgnoreStep([&] { id = GetKeyID(lv_.SelectedItem()); });
    bool folder = false;
    int32_t itemType = 0;  // read now: making the node current clears the Selected… fields
    IgnoreStep([&] {
        runtime::Recordset& list = session::Require(model_.TreeList, "tree list");
        // Only a record with FDetail = 0 counts as a folder; any other record, or a failed lookup,
        // goes to the editor.
        list.SetFilter(PathIdFilter(id) + " And FDetail = 0");
        folder = !list.Eof();
        if (folder) itemType = list.Field("FType").ToLong();
    });
    if (!folder) {
        IgnoreStep([&] {
            if (editor_) editor_->EditSelectedItem();
        });
        return;
    }
    IgnoreStep([&] {
        // A folder with no node in the tree is not opened, but its scheme tool is still shown
        // below.
        if (w::TreeNode node = tv_.Node(NodeKey(id))) {
            node.Select();
            node.Expand();
            selection_.NodeClick(node);
        }
    });
    IgnoreStep([&] { selection_.ShowSchemeTool(itemType); });
    model_.SelectionSource = kListItemSelection;
}

}  // namespace quenta::navigator
