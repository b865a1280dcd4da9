#include "quenta/navigator/parts/other_changes.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "quenta/foundation/text_lookup.h"
#include "quenta/navigator/model/tree_filters.h"
#include "quenta/navigator/parts/common.h"
#include "quenta/navigator/parts/function_pane.h"
#include "runtime/text.h"

namespace quenta::navigator {

namespace w = contracts::widgets;
using runtime::IgnoreStep;

namespace {

constexpr std::string_view kTreeTable = "tree";

std::string ParentPath(std::string_view path) {
    const size_t at = path.rfind('\\');
    return at == std::string_view::npos ? std::string() : std::string(path.substr(0, at));
}

std::string LastLevel(std::string_view path) {
    const size_t at = path.rfind('\\');
    return std::string(at == std::string_view::npos ? path : path.substr(at + 1));
}

// Drops the folders that lie below another folder of the list, and the repeats.
std::vector<std::string> OutermostFolders(const std::vector<std::string>& folders) {
    std::unordered_set<std::string> all;
    for (const std::string& f : folders) all.insert(runtime::text::ToLowerAscii(f));
    std::unordered_set<std::string> taken;
    std::vector<std::string> outermost;
    for (const std::string& f : folders) {
        std::string key = runtime::text::ToLowerAscii(f);
        if (taken.count(key)) continue;
        bool inside = false;
        for (std::string up = ParentPath(key); !up.empty() && !inside; up = ParentPath(up)) inside = all.count(up) > 0;
        if (inside) continue;
        taken.insert(std::move(key));
        outermost.push_back(f);
    }
    return outermost;
}

}  // namespace

bool AtOrBelow(std::string_view path, std::string_view base) {
    if (base.empty() || !runtime::text::StartsWithNoCase(path, base)) return false;
    return path.size() == base.size() || path[base.size()] == '\\';
}

RefreshPlan PlanRefresh(const std::vector<contracts::ObjectChange>& changes, bool missedSome,
                        std::string_view currentPath) {
    using runtime::text::EqualsNoCase;
    RefreshPlan plan;
    std::vector<std::string> folders;
    for (const contracts::ObjectChange& c : changes) {
        for (const std::string* folder : {&c.folderPath, &c.oldFolderPath})
            if (!folder->empty()) folders.push_back(*folder);
        if (currentPath.empty()) continue;
        if (EqualsNoCase(c.folderPath, currentPath) || EqualsNoCase(c.oldFolderPath, currentPath) ||
            EqualsNoCase(c.path, currentPath))
            plan.listTouched = true;
        if (AtOrBelow(c.path, currentPath) || AtOrBelow(c.folderPath, currentPath) ||
            AtOrBelow(c.oldFolderPath, currentPath))
            plan.hostedTouched = true;
    }
    if (missedSome && !currentPath.empty()) {
        const std::string folder = ParentPath(currentPath);
        folders.push_back(folder.empty() ? std::string(currentPath) : folder);
        plan.listTouched = plan.hostedTouched = true;
    }
    plan.branches = OutermostFolders(folders);
    return plan;
}

// Where the user was before a round.
struct OtherChanges::Place {
    int32_t currentKey = 0;
    bool currentHeld = false;  // the tree list held the current node's record
    std::string currentPath, currentShown;
    std::string treeSelected;  // node key
    std::string listSelected, listTop;  // item keys
    size_t listTopIndex = 0;
    contracts::NavigatorFields fields;
    int16_t selectionSource = kNoSelection;
};

OtherChanges::Busy::~Busy() {
    if (--owner_.busy_ == 0 && owner_.waiting_) owner_.ShowWaiting();
}

OtherChanges::OtherChanges(NavigatorModel& model, w::IForm& form, w::ITreeView& tree, w::IListView& list,
                           ITreeBuilder& builder, IListPane& listPane, INodeSelection& selection,
                           IFunctionPane& pane, IStatusNote& status)
    : model_(model), form_(form), tv_(tree), lv_(list), builder_(builder), listPane_(listPane),
      selection_(selection), pane_(pane), status_(status) {}

void OtherChanges::OtherUsersChanged(const std::vector<contracts::ObjectChange>& changes, bool missedSome) {
    waitingChanges_.insert(waitingChanges_.end(), changes.begin(), changes.end());
    waitingMissed_ = waitingMissed_ || missedSome;
    waiting_ = true;
    if (busy_ == 0) ShowWaiting();
}

void OtherChanges::ShowWaiting() {
    // A round that comes while one is shown (from the events a refresh lets pass) waits for it.
    if (showing_) return;
    showing_ = true;
    while (waiting_ && busy_ == 0) {
        std::vector<contracts::ObjectChange> changes = std::move(waitingChanges_);
        const bool missed = waitingMissed_;
        waitingChanges_.clear();
        waitingMissed_ = waiting_ = false;
        IgnoreStep([&] {
            if (form_.Loaded()) Show(changes, missed);
        });
    }
    showing_ = false;
}

void OtherChanges::Show(const std::vector<contracts::ObjectChange>& changes, bool missedSome) {
    // Without a tree list nothing shows data yet, and the next build fetches it all.
    if (!model_.TreeList) return;
    const RefreshPlan plan = PlanRefresh(changes, missedSome, model_.CurPathName);

    Place place;
    place.currentKey = model_.CurPathKey;
    place.currentPath = model_.CurPathName;
    place.currentHeld = place.currentKey != 0 && Holds(place.currentKey);
    place.currentShown = LastLevel(place.currentPath);
    IgnoreStep([&] {
        if (w::TreeNode n = tv_.Node(NodeKey(place.currentKey))) place.currentShown = n.Text();
    });
    IgnoreStep([&] {
        if (w::TreeNode n = tv_.SelectedNode()) place.treeSelected = n.Key();
    });
    IgnoreStep([&] {
        if (w::ListItem i = lv_.SelectedItem()) place.listSelected = i.Key();
    });
    IgnoreStep([&] {
        if (w::ListItem i = lv_.TopItem()) {
            place.listTop = i.Key();
            place.listTopIndex = i.Index();
        }
    });
    place.fields = model_;
    place.selectionSource = model_.SelectionSource;

    // A build that ran meanwhile (from the events a refresh lets pass) showed everything anew.
    const uint64_t generation = model_.TreeGeneration();
    auto rebuilt = [&] { return generation != model_.TreeGeneration() || !model_.TreeList; };

    // A folder whose level is not loaded (its node has no children and its parent is closed)
    // shows no expander yet: its records are renewed for the expansion that will show them,
    // its node is left alone.
    struct Branch {
        int32_t id;
        bool shown;
    };
    std::vector<Branch> branches;
    std::vector<BranchNode> expansion;
    for (const std::string& path : plan.branches) {
        const int32_t id = PathIdOf(path);
        if (!id) continue;
        bool shown = false;
        IgnoreStep([&] {
            w::TreeNode node = tv_.Node(NodeKey(id));
            shown = node && (node.HasChildren() || !node.Parent() || node.Parent().Expanded());
            if (shown) Expansion(node, expansion);
        });
        branches.push_back({id, shown});
    }
    for (const Branch& b : branches) {
        if (rebuilt()) return;
        IgnoreStep([&] { builder_.ReloadSubtree(b.id); });
    }
    // A moved node's key would keep its new parent from taking it, whichever branch comes
    // first.
    for (const contracts::ObjectChange& c : changes) {
        if (c.kind != contracts::ChangeKind::Moved || !runtime::text::EqualsNoCase(c.table, kTreeTable)) continue;
        IgnoreStep([&] {
            if (w::TreeNode n = tv_.Node(NodeKey(c.objectId))) n.Remove();
        });
    }
    for (const Branch& b : branches) {
        if (rebuilt()) return;
        if (b.shown) IgnoreStep([&] { builder_.ReloadChildNodes(b.id); });
    }
    if (rebuilt()) return;
    RestoreExpansion(expansion);
    if (rebuilt()) return;
    ReturnTo(place, plan);
}

void OtherChanges::Expansion(w::TreeNode node, std::vector<BranchNode>& nodes) const {
    // Depth first, parents before their children: opening them again goes in the same order.
    auto visit = [&nodes](auto& self, w::TreeNode n) -> bool {
        const size_t at = nodes.size();
        nodes.push_back({n.Key(), n.Expanded(), false});
        bool below = false;
        for (w::TreeNode c = n.FirstChild(); c; c = c.Next()) below = self(self, c) || below;
        nodes[at].open = nodes[at].expanded || below;
        return nodes[at].open;
    };
    visit(visit, node);
}

void OtherChanges::RestoreExpansion(const std::vector<BranchNode>& nodes) {
    // Opening a node loads the level below its children, so the nodes inside a closed one
    // that were open are reached by opening it first and closing it afterwards.
    for (const BranchNode& b : nodes) {
        if (!b.open) continue;
        IgnoreStep([&] {
            if (w::TreeNode n = tv_.Node(b.key))
                if (!n.Expanded()) n.Expand();
        });
    }
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        if (it->expanded) continue;
        IgnoreStep([&] {
            if (w::TreeNode n = tv_.Node(it->key))
                if (n.Expanded()) n.Collapse();
        });
    }
}

void OtherChanges::ReturnTo(const Place& place, const RefreshPlan& plan) {
    if (place.currentHeld && !Holds(place.currentKey)) {
        LeaveDeletedNode(place);
        return;
    }
    // The node moved or was renamed (or a folder above it): the commands read its path.
    IgnoreStep([&] {
        runtime::RecordsetRef list = model_.TreeList;
        if (!place.currentHeld || !list) return;
        list->SetFilter(PathIdFilter(place.currentKey));
        if (!list->Eof() && list->Field("FFullPath").ToString() != model_.CurPathName) model_.SetCurrentPath(*list);
    });
    // Rebuilding a branch selects its node.
    IgnoreStep([&] {
        if (place.treeSelected.empty()) return;
        if (w::TreeNode n = tv_.Node(place.treeSelected)) tv_.SetSelectedNode(n);
    });
    if (plan.listTouched && model_.CurPathKey != 0) {
        IgnoreStep([&] { listPane_.FillList(model_.CurPathKey); });
        bool selectionGone = false;
        IgnoreStep([&] {
            if (place.listSelected.empty()) return;
            if (w::ListItem i = lv_.Item(place.listSelected)) lv_.SetSelectedItem(i);
            else selectionGone = true;
        });
        IgnoreStep([&] {
            if (place.listTop.empty() || lv_.Count() == 0) return;
            w::ListItem top = lv_.Item(place.listTop);
            // The top item itself gone: the one now in its row.
            if (!top) top = lv_.ItemAt(std::min(place.listTopIndex, lv_.Count() - 1));
            lv_.SetTopItem(top);
        });
        // A fill leaves the fields alone, but the rate systems' fill clicks what it selects.
        model_.SelectedKey = place.fields.SelectedKey;
        model_.SelectedTypeID = place.fields.SelectedTypeID;
        model_.SelectedTypeName = place.fields.SelectedTypeName;
        model_.SelectedReadOnly = place.fields.SelectedReadOnly;
        model_.SelectedDetail = place.fields.SelectedDetail;
        model_.SelectedTag = place.fields.SelectedTag;
        model_.SelectionSource = place.selectionSource;
        // The commands would act on an object that is no longer there.
        if (selectionGone) {
            model_.ClearListSelection(false);
            if (model_.SelectionSource == kListItemSelection) model_.SelectionSource = kTreeNodeSelection;
        }
    }
    if (plan.hostedTouched && model_.SubAppObject) pane_.NotifyHosted(message::kDataChanged);
}

void OtherChanges::LeaveDeletedNode(const Place& place) {
    w::TreeNode target;
    IgnoreStep([&] {
        for (std::string path = ParentPath(place.currentPath); !path.empty() && !target; path = ParentPath(path))
            if (const int32_t id = PathIdOf(path)) target = tv_.Node(NodeKey(id));
        if (!target) target = tv_.FirstRoot();
    });
    if (!target) return;
    // As if the user had clicked it, but a click also opens or closes the node it makes
    // current, and the user did not ask for that.
    bool expanded = false;
    IgnoreStep([&] { expanded = target.Expanded(); });
    IgnoreStep([&] { tv_.SetSelectedNode(target); });
    IgnoreStep([&] { selection_.NodeClick(target); });
    std::string shownNow;
    IgnoreStep([&] {
        if (!target.Exists()) return;
        shownNow = target.Text();
        if (target.Expanded() != expanded) expanded ? target.Expand() : target.Collapse();
    });
    std::string note;
    IgnoreStep([&] { note = foundation::FormatText(kCurrentDeletedNote, {place.currentShown, shownNow}); });
    status_.ShowBriefly(note);
}

int32_t OtherChanges::PathIdOf(std::string_view path) {
    runtime::RecordsetRef list = model_.TreeList;
    int32_t id = 0;
    if (list)
        IgnoreStep([&] {
            list->SetFilter(FullPathFilter(path));
            if (!list->Eof()) id = list->Field("FPathID").ToLong();
        });
    return id;
}

bool OtherChanges::Holds(int32_t pathId) {
    runtime::RecordsetRef list = model_.TreeList;
    bool held = false;
    if (list)
        IgnoreStep([&] {
            list->SetFilter(PathIdFilter(pathId));
            held = !list->Eof();
        });
    return held;
}

}  // namespace quenta::navigator
