/*
 * Keeps a list view's items in a vector of slots that are reused after removal, with a
 * case-insensitive key map from item key to slot. A separate list keeps the order in which items
 * were added, and the display order is rebuilt only when it is asked for after a change. Item
 * handles carry a slot generation, so an id can be checked against the slot it names. The View*
 * hooks and the per-item view pointer let a rendering toolkit follow changes, while the User*
 * calls raise the events a person's actions raise.
 */
#pragma once
// Headless list view: items in a slot map, keyed lookups O(1), display order sorted lazily.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "widgets/model/control_base.h"
#include "widgets/model/keys.h"

namespace widgets::model {

class ListView : public ControlImpl<w::IListView, w::ListViewEvents> {
public:
    // Marks "no slot"; selected_ and top_ hold it when nothing is selected and when no top item
    // was set.
    static constexpr std::uint32_t kNone = UINT32_MAX;
    // One slot of items_; alive tells a slot in use from a free one, and generation is stored with
    // it so that an id naming an old item of a reused slot can be told apart.
    struct ItemData {
        std::string key, text, icon, smallIcon, tag;
        // Sub-item n is stored at subItems[n - 1]; sub-item 1 is at subItems[0], and the item's
        // own text takes the place of sub-item 0.
        std::vector<std::string> subItems;  // [0] is sub-item 1
        std::uint32_t generation = 0;
        bool alive = false;
        // A pointer that only a rendering toolkit uses for its own per-item data; its type is not
        // defined here.
        void* view = nullptr;
    };
    struct Column {
        std::string key, caption;
        double width = 0;
    };

    ListView(FormImpl& f, ControlBase* c, std::string n) : ControlImpl(f, c, std::move(n), w::ControlKind::ListView) {}

    void SetIcons(std::shared_ptr<const w::IImageList> l) override { large_ = std::move(l); }
    void SetSmallIcons(std::shared_ptr<const w::IImageList> s) override { small_ = std::move(s); }
    int AddColumn(std::string_view key, std::string_view caption, double width) override;
    void ClearColumns() override;
    int ColumnCount() const override { return static_cast<int>(columns_.size()); }
    std::string ColumnKey(int c) const override { return Col(c).key; }
    std::string ColumnCaption(int c) const override { return Col(c).caption; }
    double ColumnWidth(int c) const override { return Col(c).width; }
    void SetColumnWidth(int c, double width) override;

    w::ListItem Add(std::string_view key, std::string_view text, std::string_view icon,
                    std::string_view smallIcon) override;
    w::ListItem Item(std::string_view key) const override;
    w::ListItem ItemAt(std::size_t index) const override;
    // Counts insertion_ rather than items_, because items_ also keeps free slots: adding 3 items
    // and removing 1 leaves 3 slots but a count of 2.
    std::size_t Count() const override { return insertion_.size(); }
    void Remove(std::string_view key) override;
    void Clear() override;

    w::ListViewMode View() const override { return mode_; }
    void SetView(w::ListViewMode m) override;
    bool Sorted() const override { return sorted_; }
    void SetSorted(bool s) override;
    int SortKey() const override { return sortKey_; }
    void SetSortKey(int k) override;
    w::SortOrder GetSortOrder() const override { return order_dir_; }
    void SetSortOrder(w::SortOrder o) override;
    w::IconArrange Arrange() const override { return arrange_; }
    void SetArrange(w::IconArrange a) override;
    bool FullRowSelect() const override { return fullRow_; }
    void SetFullRowSelect(bool on) override;
    bool GridLines() const override { return grid_; }
    void SetGridLines(bool on) override;
    w::ListItem SelectedItem() const override { return Handle(selected_); }
    void SetSelectedItem(w::ListItem item) override;
    w::ListItem TopItem() const override;
    void SetTopItem(w::ListItem item) override;

    bool ItemExists(w::ItemId id) const override;
    std::string ItemKey(w::ItemId id) const override { return At(id).key; }
    std::string ItemText(w::ItemId id) const override { return At(id).text; }
    void SetItemText(w::ItemId id, std::string_view t) override;
    std::string ItemIcon(w::ItemId id) const override { return At(id).icon; }
    std::string ItemSmallIcon(w::ItemId id) const override { return At(id).smallIcon; }
    std::string ItemTag(w::ItemId id) const override { return At(id).tag; }
    void SetItemTag(w::ItemId id, std::string_view t) override;
    std::string ItemSubItem(w::ItemId id, int n) const override;
    void SetItemSubItem(w::ItemId id, int n, std::string_view t) override;
    std::size_t ItemIndex(w::ItemId id) const override;
    void RemoveItem(w::ItemId id) override;

    // User actions. A click raises MouseDown, selects the item and raises ItemClick.
    void UserClick(w::ListItem item, int button = w::button::kLeft, int shift = 0);
    void UserDoubleClick(w::ListItem item);
    void UserColumnClick(int column);
    bool UserEditLabel(w::ListItem item, std::string_view text);
    // The user scrolls the list until the item is in the first row.
    void UserScrollTo(w::ListItem item) { SetTopItem(item); }

    // For a rendering toolkit.
    const ItemData& ItemAtIndex(std::uint32_t i) const { return items_[i]; }
    ItemData& ItemAtIndex(std::uint32_t i) { return items_[i]; }
    std::uint32_t IndexOf(w::ItemId id) const;
    w::ListItem Handle(std::uint32_t index) const;
    const std::vector<Column>& Columns() const { return columns_; }
    // Const but may rebuild the order first: order_ and orderDirty_ are mutable so that a const
    // reader can trigger the deferred sort.
    const std::vector<std::uint32_t>& DisplayOrder() const;
    const std::shared_ptr<const w::IImageList>& LargeIcons() const { return large_; }
    const std::shared_ptr<const w::IImageList>& SmallIconList() const { return small_; }
    // The text the sort compares for an item.
    const std::string& SortText(const ItemData& item) const;
    // Empty defaults, called with a slot index so that a rendering toolkit can update its view of
    // that item.
    virtual void ViewItemAdded(std::uint32_t) {}
    virtual void ViewItemRemoving(std::uint32_t) {}
    virtual void ViewItemChanged(std::uint32_t) {}
    virtual void ViewCleared() {}

private:
    const ItemData& At(w::ItemId id) const;
    std::uint32_t Check(w::ItemId id) const;
    const Column& Col(int c) const;
    void CheckIcon(const std::shared_ptr<const w::IImageList>& list, std::string_view key) const;
    void Resort();

    std::vector<ItemData> items_;
    // Slots freed by removal, taken again before items_ grows.
    std::vector<std::uint32_t> free_;
    // Case-insensitive, so "Alpha" and "ALPHA" name the same item and cannot both be added as
    // separate keys.
    NoCaseMap<std::uint32_t> byKey_;
    std::vector<std::uint32_t> insertion_;        // items in the order they were added
    // Rebuilt from insertion_ when orderDirty_ is set; it holds slot indices in the order they are
    // shown.
    mutable std::vector<std::uint32_t> order_;    // display order
    mutable bool orderDirty_ = false;
    std::vector<Column> columns_;
    std::shared_ptr<const w::IImageList> large_, small_;
    std::uint32_t selected_ = kNone;
    std::uint32_t top_ = kNone;  // kNone: the first item in display order
    w::ListViewMode mode_ = w::ListViewMode::LargeIcons;
    bool sorted_ = false, fullRow_ = false, grid_ = false;
    // Column index that the sort compares on, starting at 0.
    int sortKey_ = 0;
    w::SortOrder order_dir_ = w::SortOrder::Ascending;
    w::IconArrange arrange_ = w::IconArrange::None;
};

}  // namespace widgets::model
