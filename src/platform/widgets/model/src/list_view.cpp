/*
 * Stores list-view items in a slot vector. Each handle packs a generation and a slot, so a handle
 * to a removed item is detected instead of reaching a reused slot. Removed slots go on a free
 * list, and Add reuses them with a bumped generation. Items keep insertion order; when sorting is
 * on, a sorted copy is rebuilt lazily whenever the order is marked dirty. Check resolves handles
 * for the mutators and throws different errors for a null handle and a removed item.
 */
#include "widgets/model/list_view.h"

#include <algorithm>

#include "runtime/error.h"
#include "runtime/text.h"
#include "widgets/model/controls.h"
#include "widgets/model/form.h"

namespace widgets::model {

namespace {
// Row height in twips, used to place simulated mouse coordinates on the clicked row.
constexpr double kRowHeight = 240;
}

std::uint32_t ListView::IndexOf(w::ItemId id) const {
    // The low 32 bits hold slot index + 1, so 0 means no item, and the high 32 bits hold the
    // generation. Generation 2 at index 4 packs as 0x0000000200000005.
    auto slot = static_cast<std::uint32_t>(id & 0xFFFFFFFFu);
    if (slot == 0 || slot > items_.size()) return kNone;
    const ItemData& it = items_[slot - 1];
    // A handle fails when its slot is dead or was reused, because reuse bumps the generation.
    if (!it.alive || it.generation != static_cast<std::uint32_t>(id >> 32)) return kNone;
    return slot - 1;
}

w::ListItem ListView::Handle(std::uint32_t index) const {
    if (index == kNone) return {};
    return {this, (static_cast<w::ItemId>(items_[index].generation) << 32) | (index + 1)};
}

bool ListView::ItemExists(w::ItemId id) const { return IndexOf(id) != kNone; }

std::uint32_t ListView::Check(w::ItemId id) const {
    std::uint32_t i = IndexOf(id);
    if (i == kNone) {
        // Id 0 is an unset handle; any other id that does not resolve names an item that was
        // removed.
        if (id == 0) throw runtime::Error(w::widget_err::kObjectNotSet, "Object variable not set", name_);
        throw runtime::Error(w::widget_err::kControlDeleted, "The item has been removed", name_);
    }
    return i;
}

const ListView::ItemData& ListView::At(w::ItemId id) const { return items_[Check(id)]; }

const ListView::Column& ListView::Col(int c) const {
    if (c < 0 || c >= ColumnCount())
        throw runtime::Error(w::widget_err::kIndexOutOfBounds, "Index out of bounds", name_);
    return columns_[c];
}

int ListView::AddColumn(std::string_view key, std::string_view caption, double width) {
    columns_.push_back({std::string(key), std::string(caption), width});
    ViewChanged(Aspect::Columns);
    return ColumnCount() - 1;
}

void ListView::ClearColumns() {
    columns_.clear();
    ViewChanged(Aspect::Columns);
}

void ListView::SetColumnWidth(int c, double width) {
    Col(c);
    columns_[c].width = width;
    ViewChanged(Aspect::Columns);
}

void ListView::CheckIcon(const std::shared_ptr<const w::IImageList>& list, std::string_view key) const {
    CheckImageKey(list, key, name_);
}

w::ListItem ListView::Add(std::string_view key, std::string_view text, std::string_view icon,
                          std::string_view smallIcon) {
        // An empty key is never registered, so any number of items may have no key.
        if (!key.empty() && byKey_.find(key) != byKey_.end())
        throw runtime::Error(w::widget_err::kKeyNotUnique, "Key is not unique in collection", name_);
    // Icons are checked before a slot is taken, so a failed check leaves the list unchanged.
    CheckIcon(large_, icon);
    CheckIcon(small_, smallIcon);
    std::uint32_t idx;
    if (!free_.empty()) {
        idx = free_.back();
        free_.pop_back();
    } else {
        idx = static_cast<std::uint32_t>(items_.size());
        items_.emplace_back();
    }
    ItemData& it = items_[idx];
    // The generation is read before the slot is reset, then bumped so old handles to this slot
    // stop resolving.
    std::uint32_t generation = it.generation + 1;
    it = ItemData{};
    it.generation = generation;
    it.alive = true;
    it.key = key;
    it.text = text;
    it.icon = icon;
    it.smallIcon = smallIcon;
    if (!key.empty()) byKey_.emplace(std::string(key), idx);
    insertion_.push_back(idx);
    // New items go at the end of insertion order; the sorted order is rebuilt on the next read.
    orderDirty_ = true;
    ViewItemAdded(idx);
    return Handle(idx);
}

w::ListItem ListView::Item(std::string_view key) const {
    auto it = byKey_.find(key);
    return it == byKey_.end() ? w::ListItem{} : Handle(it->second);
}

const std::vector<std::uint32_t>& ListView::DisplayOrder() const {
    // Unsorted views use insertion order directly.
    if (!sorted_) return insertion_;
    if (orderDirty_) {
        order_ = insertion_;
        bool desc = order_dir_ == w::SortOrder::Descending;
        // stable_sort keeps insertion order among equal sort texts, and the comparison ignores
        // case.
        std::stable_sort(order_.begin(), order_.end(), [&](std::uint32_t a, std::uint32_t b) {
            int c = runtime::text::CompareNoCase(SortText(items_[a]), SortText(items_[b]));
            return desc ? c > 0 : c < 0;
        });
        orderDirty_ = false;
    }
    return order_;
}

const std::string& ListView::SortText(const ItemData& item) const {
    static const std::string empty;
    // Sort key 0 sorts by item text and key n by subitem n. Items without that subitem sort as
    // empty, for example key 2 on an item with one subitem.
    if (sortKey_ <= 0) return item.text;
    auto n = static_cast<std::size_t>(sortKey_);
    return n <= item.subItems.size() ? item.subItems[n - 1] : empty;
}

w::ListItem ListView::ItemAt(std::size_t index) const {
    const auto& order = DisplayOrder();
    if (index >= order.size()) throw runtime::Error(w::widget_err::kIndexOutOfBounds, "Index out of bounds", name_);
    return Handle(order[index]);
}

void ListView::Remove(std::string_view key) {
    w::ListItem it = Item(key);
    if (!it) throw runtime::Error(w::widget_err::kElementNotFound, "Element not found", name_);
    RemoveItem(it.Id());
}

void ListView::RemoveItem(w::ItemId id) {
    std::uint32_t idx = Check(id);
    ViewItemRemoving(idx);
    ItemData& it = items_[idx];
    // The slot leaves insertion order and the key index but keeps its generation. It then goes on
    // the free list for Add to reuse.
    insertion_.erase(std::find(insertion_.begin(), insertion_.end(), idx));
    orderDirty_ = true;
    if (!it.key.empty()) byKey_.erase(it.key);
    it.alive = false;
    it.view = nullptr;
    free_.push_back(idx);
    // Selection is reported only if the removed item was selected. A removed top item falls back
    // to the first displayed item.
    if (selected_ == idx) {
        selected_ = kNone;
        ViewChanged(Aspect::Selection);
    }
    if (top_ == idx) top_ = kNone;
}

void ListView::Clear() {
    // The view is told once, then every live slot is freed. Generations are kept, so existing
    // handles stop resolving.
    ViewCleared();
    for (std::uint32_t i : insertion_) {
        items_[i].alive = false;
        items_[i].view = nullptr;
        free_.push_back(i);
    }
    insertion_.clear();
    order_.clear();
    byKey_.clear();
    selected_ = kNone;
    top_ = kNone;
}

void ListView::SetView(w::ListViewMode m) {
    mode_ = m;
    ViewChanged(Aspect::Mode);
}

void ListView::Resort() {
    orderDirty_ = true;
    ViewChanged(Aspect::Sort);
}

void ListView::SetSorted(bool s) {
    sorted_ = s;
    Resort();
}

void ListView::SetSortKey(int k) {
    sortKey_ = k < 0 ? 0 : k;
    Resort();
}

void ListView::SetSortOrder(w::SortOrder o) {
    order_dir_ = o;
    Resort();
}

void ListView::SetArrange(w::IconArrange a) {
    arrange_ = a;
    ViewChanged(Aspect::Options);
}

void ListView::SetFullRowSelect(bool on) {
    fullRow_ = on;
    ViewChanged(Aspect::Options);
}

void ListView::SetGridLines(bool on) {
    grid_ = on;
    ViewChanged(Aspect::Options);
}

void ListView::SetSelectedItem(w::ListItem item) {
    selected_ = item ? Check(item.Id()) : kNone;
    ViewChanged(Aspect::Selection);
}

w::ListItem ListView::TopItem() const {
    if (top_ != kNone) return Handle(top_);
    // With no explicit top item, the first displayed item is used; an empty list gives a null
    // handle.
    return Count() ? ItemAt(0) : w::ListItem{};
}

void ListView::SetTopItem(w::ListItem item) {
    top_ = item ? Check(item.Id()) : kNone;
    ViewChanged(Aspect::Scroll);
}

void ListView::SetItemText(w::ItemId id, std::string_view t) {
    std::uint32_t i = Check(id);
    items_[i].text = t;
    orderDirty_ = true;
    ViewItemChanged(i);
}

void ListView::SetItemTag(w::ItemId id, std::string_view t) { items_[Check(id)].tag = t; }

std::string ListView::ItemSubItem(w::ItemId id, int n) const {
    const ItemData& it = At(id);
    if (n < 1) throw runtime::Error(w::widget_err::kIndexOutOfBounds, "Index out of bounds", name_);
    return static_cast<std::size_t>(n) <= it.subItems.size() ? it.subItems[n - 1] : std::string();
}

void ListView::SetItemSubItem(w::ItemId id, int n, std::string_view t) {
    std::uint32_t i = Check(id);
    if (n < 1) throw runtime::Error(w::widget_err::kIndexOutOfBounds, "Index out of bounds", name_);
    auto& subs = items_[i].subItems;
    // Setting subitem n pads missing ones with empty strings. Setting 3 on an item with one
    // subitem gives 3 entries.
    if (subs.size() < static_cast<std::size_t>(n)) subs.resize(n);
    subs[n - 1] = t;
    // Marked dirty because the sort key may point at this subitem.
    orderDirty_ = true;
    ViewItemChanged(i);
}

std::size_t ListView::ItemIndex(w::ItemId id) const {
    std::uint32_t i = Check(id);
    const auto& order = DisplayOrder();
    // Check has proved the item is live, so it is in the display order and the search finds it.
    return static_cast<std::size_t>(std::find(order.begin(), order.end(), i) - order.begin());
}

void ListView::UserClick(w::ListItem item, int button, int shift) {
    // The handle is checked before any focus move, so a stale handle throws even on an unusable
    // control.
    Check(item.Id());
    if (!EffectivelyUsable() || !form_.MoveFocusTo(this)) return;
    // The simulated mouse point is the middle of the item's row at x = 60. The third row gets y =
    // 2 * 240 + 120 = 600.
    double y = static_cast<double>(ItemIndex(item.Id())) * kRowHeight + kRowHeight / 2;
    UserMouseDown(button, shift, 60, y);
    // A MouseDown handler may remove the item, so it is checked again. MouseUp fires either way.
    if (item.Exists()) {
        selected_ = IndexOf(item.Id());
        ViewChanged(Aspect::Selection);
        Fire(events_.ItemClick, item);
    }
    UserMouseUp(button, shift, 60, y);
}

void ListView::UserDoubleClick(w::ListItem item) {
    UserClick(item);
    // DblClick fires after the whole click sequence, even when the click itself was dropped.
    Fire(events_.DblClick);
}

void ListView::UserColumnClick(int column) {
    Col(column);
    Fire(events_.ColumnClick, column);
}

bool ListView::UserEditLabel(w::ListItem item, std::string_view text) {
    Check(item.Id());
    int cancel = 0;
    Fire(events_.BeforeLabelEdit, cancel);
    // BeforeLabelEdit can cancel. A handler that removes the item also stops the edit. The result
    // says whether the text changed.
    if (cancel || !item.Exists()) return false;
    SetItemText(item.Id(), text);
    return true;
}

}  // namespace widgets::model
