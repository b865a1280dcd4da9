#include "quenta/navigator/parts/tree_loader.h"

#include "quenta/contracts/prog_ids.h"
#include "quenta/contracts/tree_services.h"
#include "quenta/foundation/text_lookup.h"
#include "quenta/navigator/model/tree_filters.h"
#include "quenta/navigator/parts/common.h"
#include "quenta/session/login.h"
#include "runtime/component_registry.h"
#include "runtime/param_dictionary.h"
#include "runtime/text.h"

namespace quenta::navigator {

namespace w = contracts::widgets;
using runtime::IgnoreStep;

namespace {

// What a node is made of, read from one record.
struct NodeFields {
    int32_t id = 0, parentId = 0;
    std::string text, icon;
};

// Column positions of the fields a node needs, found once per pass.
struct NodeColumns {
    int id, parent, name, icon, tag;
    explicit NodeColumns(const runtime::Recordset& rs)
        : id(rs.FieldIndex("FPathID")), parent(rs.FieldIndex("FParentID")), name(rs.FieldIndex("FName")),
          icon(rs.FieldIndex("FIconName")), tag(rs.FieldIndex("FTag")) {}
};

NodeFields ReadNode(const runtime::Recordset& rs, const NodeColumns& c) {
    NodeFields n;
    n.id = rs.Field(c.id).ToLong();
    n.parentId = rs.Field(c.parent).ToLong();
    n.icon = rs.Field(c.icon).ToString();
    // DisplayName's rule, on the columns already found (this runs once per node made).
    n.text = rs.Field(c.name).ToString();
    if (NameIsLookedUp(n.id, n.text)) n.text = foundation::LookupText(n.text);
    return n;
}

void AddNode(w::ITreeView& tv, const NodeFields& n) {
    // A node whose key exists, whose parent is missing or whose image is unknown is skipped.
    IgnoreStep([&] {
        tv.Add(n.parentId == 0 ? std::string() : NodeKey(n.parentId), NodeKey(n.id), n.text, ImageKey(n.icon),
               SelectedImageKey(n.icon));
    });
}

bool CycleAllows(int32_t cycleId, int32_t pathId) { return cycleId == kCycleBoundCycle || !IsCycleBound(pathId); }

// Whether the record a reference tag names is in the list (searched on a second cursor).
bool TargetExists(runtime::Recordset& second, std::string_view tag) {
    const auto id = ReferencePathId(tag);
    if (!id) return false;
    second.MoveFirst();
    return second.Find(PathIdFilter(*id));
}

std::vector<NodeFields> Snapshot(runtime::Recordset& list, const std::string& filter, std::string_view sort) {
    // Events pass between the nodes a build adds, and handlers move the shared cursor:
    // the records are read first.
    std::vector<NodeFields> nodes;
    IgnoreStep([&] {
        list.SetFilter(filter);
        list.SetSort(sort);
        const NodeColumns cols(list);
        for (list.MoveFirst(); !list.Eof(); list.MoveNext()) IgnoreStep([&] { nodes.push_back(ReadNode(list, cols)); });
    });
    return nodes;
}

}  // namespace

TreeLoader::TreeLoader(NavigatorModel& model, w::IForm& form, w::ITreeView& tree, IFrame& frame,
                       ISchemeChoice& selector, IListPane& list, INodeSelection& selection)
    : model_(model), form_(form), tv_(tree), frame_(frame), selector_(selector), list_(list), selection_(selection) {}

runtime::RecordsetRef TreeLoader::TreeRecords() {
    if (model_.TreeList) return model_.TreeList;
    try {
        const SelectorTag tag = model_.ChosenScheme();
        auto params = runtime::ParamDictionary::Create();
        params->Item("ShowType", tag.kind);
        params->Item("FRptFrameworkID", tag.schemeTypeId);
        params->Item("FClassID", tag.schemeId);
        params->Item("FVerNumber", tag.version);
        params->Item("Day", CurrentCycle()->ReportDate());
        auto service = runtime::CreateObject<contracts::ITreeViewInfo>(contracts::progid::kTreeViewInfo);
        if (auto list = service->GetTreeList(session::ContextProps(), params)) {
            list->SetSort(" FPathID Asc, FNumber Asc");
            model_.TreeList = std::move(list);
        }
        return model_.TreeList;
    } catch (...) {
        ReportError(runtime::CurrentExceptionAsError());
        return nullptr;
    }
}

// Builds run one at a time: a build asked for while one runs (from the events it lets pass)
// waits until that one ends, so two builds never interleave their nodes.
void TreeLoader::BuildTree(bool schemePartOnly) {
    if (building_) {
        pendingBuild_ = pendingBuild_.has_value() ? (*pendingBuild_ && schemePartOnly) : schemePartOnly;
        return;
    }
    std::optional<bool> next = schemePartOnly;
    while (next) {
        building_ = true;
        pendingBuild_.reset();
        IgnoreStep([&] { *next ? BuildSchemePart() : BuildFull(); });
        building_ = false;
        next = pendingBuild_;
    }
}

void TreeLoader::BuildFull() {
    w::DrawingSuspension suspend(form_);
    model_.TreeList = nullptr;
    model_.StartTreeGeneration();
    IgnoreStep([&] { tv_.Clear(); });
    model_.ClassRight = selector_.HasClassRight();
    if (auto list = TreeRecords()) {
        const uint64_t generation = model_.TreeGeneration();
        const int32_t cycle = CurrentCycleId();
        auto addAll = [&](const std::vector<NodeFields>& nodes, bool cycleRule) {
            for (const auto& n : nodes) {
                if (generation != model_.TreeGeneration()) return false;
                if (!cycleRule || CycleAllows(cycle, n.id)) AddNode(tv_, n);
                frame_.DoEvents();
            }
            return generation == model_.TreeGeneration();
        };
        bool going = addAll(Snapshot(*list, RecordFilter(ids::kRoot), "FNumber Asc"), false);
        going = going && addAll(Snapshot(*list, FirstLevelFilter(ids::kRoot), " FIndex Asc"), true);
        if (going)
            IgnoreStep([&] {
                if (w::TreeNode root = tv_.Node(NodeKey(ids::kRoot))) {
                    root.Expand();
                    root.Select();
                }
            });
    }
    IgnoreStep([&] { list_.InitLVHeader(0); });
    if (!model_.ClassRight) CollapseGuardedFolder();
}

void TreeLoader::BuildSchemePart() {
    w::DrawingSuspension suspend(form_);
    model_.TreeList = nullptr;
    w::TreeNode part = tv_.Node(NodeKey(ids::kSchemePart));
    if (!part) {
        BuildFull();
        return;
    }
    // The current node may be one of the children about to go.
    const std::string previousPath = model_.CurPathName;
    model_.StartTreeGeneration();
    IgnoreStep([&] {
        while (w::TreeNode child = part.FirstChild()) child.Remove();
    });
    model_.ClassRight = selector_.HasClassRight();
    if (auto list = TreeRecords()) {
        const uint64_t generation = model_.TreeGeneration();
        auto addAll = [&](const std::vector<NodeFields>& nodes) {
            for (const auto& n : nodes) {
                if (generation != model_.TreeGeneration()) return;
                AddNode(tv_, n);  // node 10 itself is offered again and refused
                frame_.DoEvents();
            }
        };
        addAll(Snapshot(*list, RecordFilter(ids::kSchemePart), "FNumber Asc"));
        addAll(Snapshot(*list, FirstLevelFilter(ids::kSchemePart), " FPathID ASC"));
        // The scheme part's node stays open through the rebuild: its new children get the level
        // below them as an expansion gives it, so they open, and find and the same place reach
        // through them, as through any open node.
        IgnoreStep([&] {
            if (generation == model_.TreeGeneration() && part.Exists() && part.Expanded()) TV_Expand(part);
        });
    }
    IgnoreStep([&] { list_.InitLVHeader(0); });
    model_.CurPathKey = 0;
    // Without a current node, captions, list and hosted function would stay with the old
    // scheme: the same place under the new scheme becomes current, else the scheme part.
    IgnoreStep([&] {
        if (!tv_.SelectedNode()) SelectSamePath(previousPath);
    });
    IgnoreStep([&] { selection_.NodeClick(tv_.SelectedNode()); });
    if (!model_.ClassRight) CollapseGuardedFolder();
}

void TreeLoader::SelectSamePath(const std::string& path) {
    w::TreeNode target = tv_.Node(NodeKey(ids::kSchemePart));
    if (!target) target = tv_.Node(NodeKey(ids::kRoot));
    if (!path.empty()) {
        IgnoreStep([&] {
            const std::vector<std::string> pieces = runtime::text::Split(path, '\\');
            std::string prefix;
            for (size_t i = 0; i < pieces.size(); ++i) {
                // The expansions below let events run, which may replace the tree list.
                runtime::RecordsetRef list = model_.TreeList;
                if (!list) return;
                if (i > 0) prefix += '\\';
                prefix += pieces[i];
                list->SetFilter(FullPathFilter(prefix));
                if (list->Eof()) return;
                const int32_t id = list->Field("FPathID").ToLong();
                w::TreeNode node = tv_.Node(NodeKey(id));
                if (!node) return;
                if (i + 1 == pieces.size()) {
                    target = node;
                    return;
                }
                // A folder the user may not open is not opened on the user's behalf.
                if (!model_.ClassRight && IsSchemeGuarded(id)) return;
                // Opening an ancestor loads the level below its children.
                if (!node.Expanded()) node.Expand();
            }
        });
    }
    if (target) tv_.SetSelectedNode(target);
}

void TreeLoader::CollapseGuardedFolder() {
    IgnoreStep([&] {
        if (w::TreeNode n = tv_.Node(NodeKey(ids::kSchemeGuardedFolder))) n.Collapse();
    });
}

void TreeLoader::TV_Expand(w::TreeNode node) {
    w::DrawingSuspension suspend(form_);
    runtime::RecordsetRef list = model_.TreeList;
    if (!list || !node.Exists() || !node.HasChildren()) return;
    const int32_t id = GetKeyID(node);
    if (!model_.ClassRight) {
        if (id == ids::kSchemeGuardedFolder) {
            IgnoreStep([&] { node.Collapse(); });
            ShowMessage("没有权限，不能执行该操作");
            return;
        }
        if (id == ids::kSchemeGuardedNode) {
            ShowMessage("没有权限，不能执行该操作");
            return;
        }
    }
    const uint64_t generation = model_.TreeGeneration();
    const int32_t cycle = CurrentCycleId();
    std::vector<w::TreeNode> children;
    children.reserve(node.ChildCount());
    for (w::TreeNode c = node.FirstChild(); c; c = c.Next()) children.push_back(c);
    runtime::RecordsetRef second;  // the reference checks' own cursor, taken when first needed
    for (const w::TreeNode& child : children) {
        // A handler that ran during the events below may have rebuilt the tree or removed nodes.
        if (generation != model_.TreeGeneration() || model_.TreeList != list) return;
        IgnoreStep([&] {
            if (!child.Exists() || child.HasChildren()) return;
            const int32_t c = GetKeyID(child);
            list->SetFilter(ChildrenFilter(c));
            if (list->Eof()) return;
            if (c > ids::kSystemObjectLimit) list->SetSort("FIndex Asc, FPathID Asc, FName Asc");
            const NodeColumns cols(*list);
            for (; !list->Eof(); list->MoveNext()) {
                IgnoreStep([&] {
                    const std::string tag = list->Field(cols.tag).ToString();
                    NodeFields n = ReadNode(*list, cols);
                    if (IsReferenceTag(tag)) {
                        if (!second) second = list->Clone();
                        if (!TargetExists(*second, tag)) return;
                    } else if (!CycleAllows(cycle, n.id)) {
                        return;
                    }
                    n.parentId = c;
                    AddNode(tv_, n);
                });
            }
        });
        frame_.DoEvents();
    }
}

void TreeLoader::RemoveChildNodes(int32_t pathId) {
    w::TreeNode node = tv_.Node(NodeKey(pathId));
    if (!node) return;
    while (w::TreeNode child = node.FirstChild()) child.Remove();
}

void TreeLoader::ReloadChildNodes(int32_t pathId) {
    IgnoreStep([&] { RemoveChildNodes(pathId); });
    IgnoreStep([&] {
        if (w::TreeNode n = tv_.Node(NodeKey(pathId))) n.Collapse();
    });
    if (runtime::RecordsetRef list = model_.TreeList) {
        IgnoreStep([&] {
            list->SetFilter(ChildrenFilter(pathId));
            list->SetSort("FIndex Asc, FPathID ASC");
            const NodeColumns cols(*list);
            for (; !list->Eof(); list->MoveNext()) IgnoreStep([&] { AddNode(tv_, ReadNode(*list, cols)); });
        });
    }
    IgnoreStep([&] {
        if (w::TreeNode n = tv_.Node(NodeKey(pathId))) {
            n.Expand();
            if (n.Exists()) n.Select();
        }
    });
}

void TreeLoader::ReloadSubtree(int32_t pathId) {
    try {
        // Only the held list is patched: without one there is nothing to reload into, and the
        // next build fetches the whole list anyway.
        runtime::RecordsetRef list = model_.TreeList;
        if (!list) return;
        list->SetFilter(PathIdFilter(pathId));
        if (list->Eof()) return;
        const std::string below = BelowPathFilter(list->Field("FFullPath").ToString());
        list->SetFilter(below);
        for (list->MoveFirst(); !list->Eof(); list->MoveNext()) list->Delete();

        selector_.EnsureChoice();
        const SelectorTag tag = model_.ChosenScheme();
        auto params = runtime::ParamDictionary::Create();
        params->Item("ShowType", tag.kind);
        params->Item("FRptFrameworkID", tag.schemeTypeId);
        params->Item("FClassID", tag.schemeId);
        params->Item("FVerNumber", tag.version);
        params->Item("Filter", below);
        auto service = runtime::CreateObject<contracts::ITreeViewInfo>(contracts::progid::kTreeViewInfo);
        runtime::RecordsetRef fresh = service->GetTreeList(session::ContextProps(), params);
        if (!fresh) return;
        // Every field the held list has and the fresh records carry: a field left out would
        // read empty afterwards, and the properties dialog writes the flags back as it reads them.
        std::vector<std::string> fields;
        std::vector<int> from;
        for (int i = 0; i < list->FieldCount(); ++i) {
            const int at = fresh->FieldIndex(list->FieldName(i));
            if (at < 0) continue;
            fields.push_back(list->FieldName(i));
            from.push_back(at);
        }
        std::vector<runtime::Variant> values(fields.size());
        for (fresh->MoveFirst(); !fresh->Eof(); fresh->MoveNext()) {
            for (size_t i = 0; i < fields.size(); ++i) values[i] = fresh->Field(from[i]);
            list->AddNew(fields, values);
            list->Update();
        }
    } catch (...) {
        ReportError(runtime::CurrentExceptionAsError());
    }
}

void TreeLoader::RefreshNode(const runtime::VariantArray& NodeList) {
    for (const runtime::Variant& entry : NodeList) {
        IgnoreStep([&] {
            int32_t id = 0;
            if (entry.IsText()) {
                runtime::RecordsetRef list = model_.TreeList;
                if (!list) return;
                IgnoreStep([&] {
                    list->SetFilter(FullPathFilter(entry.ToString()));
                    if (!list->Eof()) {
                        id = list->Field("FPathID").ToLong();
                        ReloadSubtree(id);
                        ReloadChildNodes(id);
                        list_.FillList(model_.CurPathKey);
                    }
                });
                IgnoreStep([&] { list->SetFilter(""); });
                return;
            }
            id = entry.ToLong();
            IgnoreStep([&] { ReloadSubtree(id); });
            IgnoreStep([&] { ReloadChildNodes(id); });
            IgnoreStep([&] { list_.FillList(model_.CurPathKey); });
        });
    }
    model_.ClearListSelection(false);
}

}  // namespace quenta::navigator
