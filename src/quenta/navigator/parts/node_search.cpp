#include "quenta/navigator/parts/node_search.h"

#include <algorithm>
#include <map>

#include "quenta/foundation/text_lookup.h"
#include "quenta/navigator/model/tree_filters.h"
#include "quenta/navigator/parts/common.h"

namespace quenta::navigator {

namespace w = contracts::widgets;
using runtime::IgnoreStep;

NodeSearch::NodeSearch(NavigatorModel& model, w::IForm& form, w::ITreeView& tree, w::IListView& list, IFrame& frame,
                       INodeSelection& selection, std::vector<const w::IControl*> ownControls)
    : model_(model), form_(form), tv_(tree), lv_(list), frame_(frame), selection_(selection),
      ownControls_(std::move(ownControls)) {}

NodeSearch::~NodeSearch() { *alive_ = false; }

bool NodeSearch::EnsureIndex() {
    runtime::RecordsetRef list = model_.TreeList;
    if (!list) {
        // No list to search (a build under way, or the service failed): nothing is found, and
        // the search never asks the service itself.
        index_.reset();
        indexed_.reset();
        return false;
    }
    if (!index_ || stale_ || indexed_.lock() != list) {
        if (ApplyPending()) return true;
        SearchIndex old = index_ ? std::move(*index_) : SearchIndex();
        index_.reset();
        stale_ = false;
        ++builds_;
        index_ = SearchIndex::Build(*list, std::move(old));
        indexed_ = list;
    }
    return true;
}

bool NodeSearch::ApplyPending() {
    std::optional<SearchIndex::Selection> before = std::move(pending_);
    pending_.reset();
    runtime::RecordsetRef list = model_.TreeList;
    if (!before || !index_ || !list || indexed_.lock() != list || reloading_ != 0) return false;
    try {
        if (!index_->Patch(*list, *before)) return false;
    } catch (...) {
        // Patching may have stopped half way: nothing of it is kept.
        index_.reset();
        return false;
    }
    stale_ = false;
    return true;
}

NodeSearch::Reload NodeSearch::BeginReload(const runtime::VariantArray& nodes) {
    // A reload that has not reached the index yet does so now, while the list is as it left it.
    if (pending_ && stale_) ApplyPending();
    const bool current = index_ && !stale_ && reloading_ == 0 && model_.TreeList && indexed_.lock() == model_.TreeList;
    Invalidate();
    ++reloading_;
    Reload reload;
    reload.change = changes_;
    reload.builds = builds_;
    if (!current) return reload;
    try {
        const runtime::Recordset& list = *model_.TreeList;
        // Every record such an entry can name, so that the branch the reload takes is among them.
        runtime::RecordsetRef cursor = list.Clone();
        std::vector<std::string> paths;
        for (const runtime::Variant& node : nodes) {
            cursor->SetFilter(node.IsText() ? FullPathFilter(node.ToString()) : PathIdFilter(node.ToLong()));
            for (; !cursor->Eof(); cursor->MoveNext()) paths.push_back(cursor->Field("FFullPath").ToString());
        }
        // A branch inside another is reloaded with it: read once, or its records would count twice.
        std::sort(paths.begin(), paths.end());
        paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
        std::vector<std::string> outers, filters;
        const auto inside = [](const std::string& path, const std::string& outer) {
            return path.size() > outer.size() && path.compare(0, outer.size(), outer) == 0 && path[outer.size()] == '\\';
        };
        for (const std::string& path : paths) {
            if (std::any_of(outers.begin(), outers.end(), [&](const std::string& o) { return inside(path, o); }))
                continue;
            outers.push_back(path);
            filters.push_back(BelowPathFilter(path));
        }
        reload.before = SearchIndex::Select(list, std::move(filters));
    } catch (...) {
        reload.before.reset();
    }
    return reload;
}

void NodeSearch::EndReload(Reload reload) {
    --reloading_;
    Invalidate();
    // Anything else that changed the list meanwhile, another reload included, or a search that
    // read it half done, leaves it to a fresh read.
    pending_.reset();
    if (reload.before && reload.change + 1 == changes_ && reload.builds == builds_ && reloading_ == 0)
        pending_ = std::move(reload.before);
}

std::vector<FoundObject> NodeSearch::Find(std::string_view text, std::size_t limit) {
    std::vector<FoundObject> found;
    try {
        if (!EnsureIndex()) return found;
        const SearchIndex& index = *index_;
        const bool cycleShown = CurrentCycleId() == kCycleBoundCycle;
        const std::vector<std::size_t> hits = index.Find(text, limit, [&](std::size_t pos) {
            return index.CanBeNode(pos, cycleShown) || index.CanBeListItem(pos, cycleShown);
        });
        if (hits.empty()) return found;
        // Names are read through a cursor of the search's own: the list's shared one stays.
        runtime::RecordsetRef cursor = model_.TreeList->Clone();
        std::map<int32_t, std::string> names;
        auto nameOf = [&](int32_t id) -> const std::string& {
            auto it = names.find(id);
            if (it != names.end()) return it->second;
            cursor->SetFilter(PathIdFilter(id));
            return names[id] = cursor->Eof() ? std::string() : DisplayName(*cursor);
        };
        for (std::size_t pos : hits) {
            FoundObject f;
            f.pathId = index.PathId(pos);
            f.name = nameOf(f.pathId);
            for (int32_t ancestor : index.Ancestors(pos)) f.path += nameOf(ancestor) + "\\";
            f.path += f.name;
            f.listItem = !index.CanBeNode(pos, cycleShown);
            found.push_back(std::move(f));
        }
    } catch (...) {
        found.clear();
    }
    return found;
}

void NodeSearch::ClickOpen(w::TreeNode node) {
    // A click closes an open node; closed first, the click opens it again.
    if (node.Parent() && node.Expanded()) node.Collapse();
    tv_.SetSelectedNode(node);
    selection_.NodeClick(node);
}

bool NodeSearch::GoTo(int32_t pathId) {
    bool arrived = false;
    IgnoreStep([&] {
        if (!EnsureIndex()) return;
        const auto pos = index_->PositionOf(pathId);
        if (!pos) return;
        const bool cycleShown = CurrentCycleId() == kCycleBoundCycle;
        const bool asNode = index_->CanBeNode(*pos, cycleShown);
        if (!asNode && !index_->CanBeListItem(*pos, cycleShown)) return;
        const std::vector<int32_t> chain = index_->Ancestors(*pos);
        // Expanding lets events run, which may rebuild the tree: each node is looked up anew.
        // An ancestor without child nodes (a list object's parent) has nothing to open.
        for (int32_t id : chain) {
            w::TreeNode node = tv_.Node(NodeKey(id));
            if (!node) return;
            if (!node.Expanded() && node.FirstChild()) node.Expand();
            node = tv_.Node(NodeKey(id));
            // Refused (a folder guarded by the scheme right stays closed) or gone meanwhile.
            if (!node || (!node.Expanded() && node.FirstChild())) return;
        }
        if (asNode) {
            if (w::TreeNode node = tv_.Node(NodeKey(pathId))) {
                ClickOpen(node);
                arrived = model_.CurPathKey == pathId;
                IgnoreStep([&] { tv_.SetFocus(); });
                return;
            }
            if (chain.empty()) return;  // a node after all, but not made by the tree's builds
        }
        w::TreeNode parent = tv_.Node(NodeKey(chain.back()));
        if (!parent) return;
        ClickOpen(parent);
        if (model_.CurPathKey != chain.back()) return;
        w::ListItem item = lv_.Item(NodeKey(pathId));
        if (!item) return;
        lv_.SetSelectedItem(item);
        if (lv_.Events().ItemClick) lv_.Events().ItemClick(item);
        IgnoreStep([&] { lv_.SetFocus(); });
        arrived = true;
    });
    return arrived;
}

// --- The field -----------------------------------------------------------------------------------

void NodeSearch::EnsureControls() {
    if (field_) return;
    field_ = &form_.AddTextBox(find::kField);
    field_->SetVisible(false);
    matches_ = &form_.AddListView(find::kMatches);
    matches_->SetVisible(false);
    matches_->SetView(w::ListViewMode::Report);
    matches_->SetFullRowSelect(true);
    matches_->AddColumn("name", foundation::LookupText("名称"), find::kFieldWidth);
    matches_->AddColumn("path", foundation::LookupText("路径"), find::kDropWidth - find::kFieldWidth);

    std::weak_ptr<bool> alive = alive_;
    field_->Events().Change = [this, alive] {
        if (auto a = alive.lock(); a && *a) ShowMatches();
    };
    matches_->Events().ItemClick = [this, alive](w::ListItem item) {
        if (auto a = alive.lock(); a && *a) GoToItem(item);
    };
}

void NodeSearch::OpenField() {
    IgnoreStep([&] {
        EnsureControls();
        if (!shown_) {
            shown_ = true;
            field_->SetVisible(true);
            frame_.ArrangeControls();
        }
        field_->SetFocus();
        const std::string typed = field_->Text();
        // Selection counts characters, not bytes.
        const auto chars = std::count_if(typed.begin(), typed.end(),
                                         [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
        field_->SetSelection(0, static_cast<int>(chars));
        // Read the list now, so that the first key typed finds at once.
        EnsureIndex();
        if (!field_->Text().empty()) ShowMatches();
    });
}

void NodeSearch::CloseField() {
    if (!shown_) return;
    shown_ = false;
    HideMatches();
    IgnoreStep([&] { field_->SetVisible(false); });
    IgnoreStep([&] { frame_.ArrangeControls(); });
    IgnoreStep([&] { tv_.SetFocus(); });
}

void NodeSearch::ArrangeField(double left, double top, double height, double formWidth) {
    if (!shown_ || !field_) return;
    IgnoreStep([&] { field_->Move(left + find::kGap, top, find::kFieldWidth, height); });
    IgnoreStep([&] {
        const double right = left + find::kGap + find::kFieldWidth;
        const double width = std::min(find::kDropWidth, std::max(formWidth, find::kFieldWidth));
        matches_->Move(std::max(0.0, right - width), top + height, width, find::kDropHeight);
    });
}

void NodeSearch::ShowMatches() {
    if (!field_ || !matches_) return;
    const std::vector<FoundObject> found = Find(field_->Text());
    IgnoreStep([&] { matches_->Clear(); });
    for (const FoundObject& f : found)
        IgnoreStep([&] {
            w::ListItem item = matches_->Add(NodeKey(f.pathId), f.name);
            item.SetSubItem(1, f.path);
        });
    if (found.empty()) {
        HideMatches();
        return;
    }
    IgnoreStep([&] { matches_->SetVisible(true); });
    IgnoreStep([&] { matches_->BringToFront(); });
}

void NodeSearch::HideMatches() {
    if (matches_) IgnoreStep([&] { matches_->SetVisible(false); });
}

void NodeSearch::GoToItem(w::ListItem item) {
    int32_t id = 0;
    IgnoreStep([&] { id = GetKeyID(item); });
    if (id == 0) return;
    HideMatches();
    GoTo(id);
}

bool NodeSearch::FocusIsOwn() const {
    for (const w::IControl* c = form_.ActiveControl(); c; c = c->Container()) {
        if (c == field_ || c == matches_) return true;
        if (std::find(ownControls_.begin(), ownControls_.end(), c) != ownControls_.end()) return true;
    }
    return false;
}

bool NodeSearch::HandleKey(int keyCode, int shift) {
    if (keyCode == 'F' && shift == w::shift::kCtrl) {
        // In a hosted control the key is that control's.
        if (!FocusIsOwn()) return false;
        OpenField();
        return true;
    }
    if (!shown_ || shift != 0) return false;
    const w::IControl* active = form_.ActiveControl();
    if (active == field_) {
        if (keyCode == w::vk::kEscape) {
            CloseField();
            return true;
        }
        const bool listed = matches_->Visible() && matches_->Count() > 0;
        if (keyCode == w::vk::kDown && listed) {
            IgnoreStep([&] {
                matches_->SetFocus();
                if (!matches_->SelectedItem()) matches_->SetSelectedItem(matches_->ItemAt(0));
            });
            return true;
        }
        if (keyCode == w::vk::kReturn && listed) {
            w::ListItem item = matches_->SelectedItem();
            GoToItem(item ? item : matches_->ItemAt(0));
            return true;
        }
        return false;
    }
    if (active == matches_) {
        if (keyCode == w::vk::kReturn) {
            if (w::ListItem item = matches_->SelectedItem()) GoToItem(item);
            return true;
        }
        if (keyCode == w::vk::kEscape) {
            HideMatches();
            IgnoreStep([&] { field_->SetFocus(); });
            return true;
        }
    }
    return false;
}

// --- Keeping the search in step with the tree list ---------------------------------------------
// Invalidated after the change too: a search typed while the change let events run read the
// list half done.

void TreeChangeWatch::BuildTree(bool schemePartOnly) {
    search_.Invalidate();
    builder_.BuildTree(schemePartOnly);
    search_.Invalidate();
}

namespace {
// A reload that raised is not patched in: the list is read anew.
template <class Change>
void AroundReload(NodeSearch& search, const runtime::VariantArray& nodes, Change&& change) {
    NodeSearch::Reload reload = search.BeginReload(nodes);
    try {
        change();
    } catch (...) {
        search.EndReload({});
        throw;
    }
    search.EndReload(std::move(reload));
}
}  // namespace

void TreeChangeWatch::ReloadSubtree(int32_t pathId) {
    AroundReload(search_, {runtime::Variant(pathId)}, [&] { builder_.ReloadSubtree(pathId); });
}

void TreeChangeWatch::RefreshNode(const runtime::VariantArray& NodeList) {
    AroundReload(search_, NodeList, [&] { builder_.RefreshNode(NodeList); });
}

}  // namespace quenta::navigator
