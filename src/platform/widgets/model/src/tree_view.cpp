/*
 * Keeps a tree of nodes in one flat vector, linked by index to a parent, first and last child, and
 * previous and next sibling; roots hang from firstRoot_ and lastRoot_. A node id packs the slot's
 * generation into the high 32 bits and index + 1 into the low 32, so IndexOf rejects handles to
 * removed or reused slots. Removed slots go to free_ for Add to reuse, and byKey_ maps non-empty
 * keys to indexes. ForEachRow walks the shown rows in order, and hit tests and bounds use it. The
 * User* methods act out input: they validate the node, move the mouse, fire events and update the
 * selection.
 */
#include "widgets/model/tree_view.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "runtime/error.h"
#include "runtime/text.h"
#include "widgets/model/controls.h"
#include "widgets/model/form.h"

namespace widgets::model {

// Example: id 0x0000000300000005 has slot 5, which is index 4. It is valid only while nodes_[4] is
// alive with generation 3. Slot 0 never occurs, so an id of 0 always gives kNone.
std::uint32_t TreeView::IndexOf(w::NodeId id) const {
    auto slot = static_cast<std::uint32_t>(id & 0xFFFFFFFFu);
    if (slot == 0 || slot > nodes_.size()) return kNone;
    const NodeData& n = nodes_[slot - 1];
    if (!n.alive || n.generation != static_cast<std::uint32_t>(id >> 32)) return kNone;
    return slot - 1;
}

// The inverse of IndexOf: kNone gives an empty handle, and any other index gives the id of the
// slot's current generation.
w::TreeNode TreeView::Handle(std::uint32_t index) const {
    if (index == kNone) return {};
    return {this, (static_cast<w::NodeId>(nodes_[index].generation) << 32) | (index + 1)};
}

bool TreeView::NodeExists(w::NodeId id) const { return IndexOf(id) != kNone; }

// Turns an invalid id into an error: id 0 means the handle was never set, and any other id means
// the node is gone.
std::uint32_t TreeView::Check(w::NodeId id) const {
    std::uint32_t i = IndexOf(id);
    if (i == kNone) {
        if (id == 0) throw runtime::Error(w::widget_err::kObjectNotSet, "Object variable not set", name_);
        throw runtime::Error(w::widget_err::kControlDeleted, "The node has been removed", name_);
    }
    return i;
}

const TreeView::NodeData& TreeView::At(w::NodeId id) const { return nodes_[Check(id)]; }

void TreeView::CheckImage(std::string_view key) const { CheckImageKey(images_, key, name_); }

// All checks run before a slot is taken, so an Add that throws leaves the tree unchanged. An empty
// key means no key, and any number of nodes may have one.
w::TreeNode TreeView::Add(std::string_view parentKey, std::string_view key, std::string_view text,
                          std::string_view image, std::string_view selectedImage) {
        if (!key.empty() && byKey_.find(key) != byKey_.end())
        throw runtime::Error(w::widget_err::kKeyNotUnique, "Key is not unique in collection", name_);
    std::uint32_t parent = kNone;
    if (!parentKey.empty()) {
        auto it = byKey_.find(parentKey);
        if (it == byKey_.end()) throw runtime::Error(w::widget_err::kElementNotFound, "Element not found", name_);
        parent = it->second;
    }
    CheckImage(image);
    CheckImage(selectedImage);

    std::uint32_t idx;
    // Reuses the most recently freed slot before growing the vector.
    if (!free_.empty()) {
        idx = free_.back();
        free_.pop_back();
    } else {
        idx = static_cast<std::uint32_t>(nodes_.size());
        nodes_.emplace_back();
    }
    NodeData& n = nodes_[idx];
    // The old generation is read before the reset, so it keeps rising across reuses. Example: a
    // slot freed at generation 2 comes back as 3, and handles that still carry 2 stop resolving.
    std::uint32_t generation = n.generation + 1;
    n = NodeData{};
    n.generation = generation;
    n.alive = true;
    n.key = key;
    n.text = text;
    n.image = image;
    n.selectedImage = selectedImage;
    n.parent = parent;
    // These references bind to either the root list's ends or the parent's child-list ends, so the
    // same code appends a node as the last root or the last child.
    std::uint32_t& first = parent == kNone ? firstRoot_ : nodes_[parent].first;
    std::uint32_t& last = parent == kNone ? lastRoot_ : nodes_[parent].last;
    n.prev = last;
    if (last != kNone)
        nodes_[last].next = idx;
    else
        first = idx;
    last = idx;
    if (parent != kNone) ++nodes_[parent].childCount;
    if (!key.empty()) byKey_.emplace(std::string(key), idx);
    ++count_;
    // The view hears of the node only after it is fully linked, counted and keyed.
    ViewNodeAdded(idx);
    return Handle(idx);
}

w::TreeNode TreeView::Node(std::string_view key) const {
    auto it = byKey_.find(key);
    return it == byKey_.end() ? w::TreeNode{} : Handle(it->second);
}

void TreeView::Remove(std::string_view key) {
    w::TreeNode n = Node(key);
    if (!n) throw runtime::Error(w::widget_err::kElementNotFound, "Element not found", name_);
    RemoveNode(n.Id());
}

// The view is told before anything changes. Only the top node is unlinked from its siblings; its
// descendants keep their links but are marked dead and freed below.
void TreeView::RemoveNode(w::NodeId id) {
    std::uint32_t idx = Check(id);
    ViewNodeRemoving(idx);
    NodeData& n = nodes_[idx];
    std::uint32_t& first = n.parent == kNone ? firstRoot_ : nodes_[n.parent].first;
    std::uint32_t& last = n.parent == kNone ? lastRoot_ : nodes_[n.parent].last;
    if (n.prev != kNone) nodes_[n.prev].next = n.next; else first = n.next;
    if (n.next != kNone) nodes_[n.next].prev = n.prev; else last = n.prev;
    if (n.parent != kNone) --nodes_[n.parent].childCount;
    bool selectionGone = false;
    // Frees the sub-tree without recursion: deep trees must not exhaust the stack.
    std::vector<std::uint32_t> stack{idx};
    while (!stack.empty()) {
        std::uint32_t i = stack.back();
        stack.pop_back();
        NodeData& d = nodes_[i];
        // Children are pushed while their parent's links are still intact; each child is read and
        // freed when it is popped.
        for (std::uint32_t c = d.first; c != kNone; c = nodes_[c].next) stack.push_back(c);
        if (!d.key.empty()) byKey_.erase(d.key);
        if (i == selected_) {
            selected_ = kNone;
            selectionGone = true;
        }
        d.alive = false;
        free_.push_back(i);
        --count_;
    }
    // The selection event fires once, after the whole sub-tree is gone, and only if the selected
    // node was inside it.
    if (selectionGone) ViewChanged(Aspect::Selection);
}

// The view hears first, while the nodes are still alive. Generations are not raised here, but Add
// raises them on reuse, and dead slots fail IndexOf, so old handles stay invalid.
void TreeView::Clear() {
    ViewCleared();
    for (std::uint32_t i = 0; i < nodes_.size(); ++i) {
        if (!nodes_[i].alive) continue;
        nodes_[i].alive = false;
        free_.push_back(i);
    }
    byKey_.clear();
    firstRoot_ = lastRoot_ = selected_ = kNone;
    count_ = 0;
}

// An empty handle clears the selection. A stale one throws before selected_ changes. The event
// fires even when the selection stays the same.
void TreeView::SetSelectedNode(w::TreeNode node) {
    selected_ = node ? Check(node.Id()) : kNone;
    ViewChanged(Aspect::Selection);
}

void TreeView::SetNodeText(w::NodeId id, std::string_view text) {
    std::uint32_t i = Check(id);
    nodes_[i].text = text;
    ViewNodeChanged(i);
}

void TreeView::SetNodeImages(w::NodeId id, std::string_view image, std::string_view selectedImage) {
    std::uint32_t i = Check(id);
    CheckImage(image);
    CheckImage(selectedImage);
    nodes_[i].image = image;
    nodes_[i].selectedImage = selectedImage;
    ViewNodeChanged(i);
}

// Nothing happens when the state is unchanged. The view is updated before the Expand or Collapse
// handler runs.
void TreeView::SetNodeExpanded(w::NodeId id, bool expanded) {
    std::uint32_t i = Check(id);
    if (nodes_[i].expanded == expanded) return;
    nodes_[i].expanded = expanded;
    ViewNodeExpanded(i);
    Fire(expanded ? events_.Expand : events_.Collapse, Handle(i));
}

// Visits the shown rows in pre-order, entering only expanded nodes that have children. f gets an
// index, a depth and a row number counted from 0, and returning true stops the walk.
template <class F>
void TreeView::ForEachRow(F&& f) const {
    std::uint32_t i = firstRoot_;
    int depth = 0, row = 0;
    while (i != kNone) {
        if (f(i, depth, row++)) return;
        const NodeData& n = nodes_[i];
        if (n.expanded && n.first != kNone) {
            i = n.first;
            ++depth;
            continue;
        }
        // Climbs while the node is the last of its siblings. Passing above a last root reaches
        // kNone and ends the walk.
        while (i != kNone && nodes_[i].next == kNone) {
            i = nodes_[i].parent;
            --depth;
        }
        if (i != kNone) i = nodes_[i].next;
    }
}

// x is checked against the width only once the width is known (greater than 0). The wanted row is
// y / kRowHeight rounded down, and a row past the last shown one leaves found at kNone, which
// gives an empty handle.
w::TreeNode TreeView::HitTest(double x, double y) const {
    if (x < 0 || y < 0 || (rect_.width > 0 && x >= rect_.width)) return {};
    int wanted = static_cast<int>(std::floor(y / kRowHeight));
    std::uint32_t found = kNone;
    ForEachRow([&](std::uint32_t i, int, int row) {
        if (row != wanted) return false;
        found = i;
        return true;
    });
    return Handle(found);
}

// Returns an empty rect when any ancestor is collapsed, since the node then has no row. The width
// is at least 1, even when the indent reaches past the control's edge.
w::Rect TreeView::NodeBounds(w::TreeNode node) const {
    std::uint32_t target = Check(node.Id());
    for (std::uint32_t p = nodes_[target].parent; p != kNone; p = nodes_[p].parent)
        if (!nodes_[p].expanded) return {};
    w::Rect r;
    ForEachRow([&](std::uint32_t i, int depth, int row) {
        if (i != target) return false;
        r.left = depth * kIndent;
        r.top = row * kRowHeight;
        r.width = std::max(rect_.width - r.left, 1.0);
        r.height = kRowHeight;
        return true;
    });
    return r;
}

// A stale node throws. An unusable control, or a focus move the form refuses, ends the click
// silently. The mouse acts at the row's centre. Exists is checked again because a MouseDown
// handler may remove the node, and only a left click selects and fires NodeClick.
void TreeView::UserClick(w::TreeNode node, int button, int shift) {
    Check(node.Id());
    if (!EffectivelyUsable() || !form_.MoveFocusTo(this)) return;
    w::Rect b = NodeBounds(node);
    double x = b.left + b.width / 2, y = b.top + b.height / 2;
    UserMouseDown(button, shift, x, y);
    if (button == w::button::kLeft && node.Exists()) {
        selected_ = IndexOf(node.Id());
        ViewChanged(Aspect::Selection);
        Fire(events_.NodeClick, node);
    }
    UserMouseUp(button, shift, x, y);
}

// A BeforeLabelEdit handler refuses the edit by setting cancel to non-zero; the handler may also
// remove the node. Returns whether the text was applied.
bool TreeView::UserEditLabel(w::TreeNode node, std::string_view text) {
    Check(node.Id());
    int cancel = 0;
    Fire(events_.BeforeLabelEdit, cancel);
    if (cancel || !node.Exists()) return false;
    SetNodeText(node.Id(), text);
    return true;
}

// The drag starts with a mouse-down at the centre of from. A StartDrag handler can fill data or
// clear allowed. No drop happens for an empty or removed target, and the drop point is the target
// row's centre.
bool TreeView::UserDrag(w::TreeNode from, w::TreeNode onto, int button, int shift) {
    Check(from.Id());
    w::Rect b = NodeBounds(from);
    UserMouseDown(button, shift, b.left + b.width / 2, b.top + b.height / 2);
    w::DragStart start{from, {}, true};
    Fire(events_.StartDrag, start);
    if (!start.allowed || !onto || !onto.Exists()) return false;
    w::Rect d = NodeBounds(onto);
    w::DropInfo drop{button, shift, d.left + d.width / 2, d.top + d.height / 2};
    Fire(events_.DragDrop, start.data, drop);
    return true;
}

// Handles only Up, Down, Home and End without modifiers. Any other key returns false so it can be
// handled elsewhere.
bool TreeView::UserKey(int keyCode, int shift) {
    if (shift != 0) return false;
    if (keyCode != w::vk::kUp && keyCode != w::vk::kDown && keyCode != w::vk::kHome && keyCode != w::vk::kEnd)
        return false;
    std::vector<w::TreeNode> rows;  // shown rows, top to bottom
    // Gathers the shown rows through public handles, visiting the children of expanded nodes right
    // after the node.
    std::function<void(w::TreeNode)> add = [&](w::TreeNode n) {
        for (; n; n = n.Next()) {
            rows.push_back(n);
            if (n.Expanded()) add(n.FirstChild());
        }
    };
    add(FirstRoot());
    // An empty tree still consumes the key but selects nothing.
    if (rows.empty()) return true;
    const w::TreeNode current = SelectedNode();
    // at stays rows.size() when nothing shown is selected; Down and Up then go to the first row.
    // Example: with 3 rows and row 2 selected, Down stays on 2 and Up moves to 1. Home goes to 0.
    std::size_t at = rows.size();
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (current && rows[i] == current) at = i;
    std::size_t to = 0;
    if (keyCode == w::vk::kEnd) to = rows.size() - 1;
    else if (keyCode == w::vk::kDown) to = at == rows.size() ? 0 : std::min(at + 1, rows.size() - 1);
    else if (keyCode == w::vk::kUp) to = at == rows.size() || at == 0 ? 0 : at - 1;
    SetSelectedNode(rows[to]);
    return true;
}

}  // namespace widgets::model
