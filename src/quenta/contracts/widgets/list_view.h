#pragma once
// List view: keyed items with icons, tag and sub-item texts; keyed columns; four view modes;
// text sorting by a chosen column. Keys compare without ASCII case; lookups are O(1).
// A ListItem handle stays valid until its item is removed (then kControlDeleted).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "quenta/contracts/widgets/control.h"
#include "quenta/contracts/widgets/image_list.h"
#include "runtime/error.h"

namespace quenta::contracts::widgets {

class IListView;
using ItemId = std::uint64_t;  // 0 = no item

class ListItem {
public:
    ListItem() = default;
    ListItem(const IListView* list, ItemId id) : list_(const_cast<IListView*>(list)), id_(id) {}

    ItemId Id() const { return id_; }
    bool IsNull() const { return id_ == 0; }
    explicit operator bool() const { return id_ != 0; }
    bool operator==(const ListItem& o) const { return id_ == o.id_ && (id_ == 0 || list_ == o.list_); }
    bool Exists() const;

    std::string Key() const;
    std::string Text() const;
    void SetText(std::string_view text) const;
    std::string Icon() const;       // large icon key
    std::string SmallIcon() const;  // small icon key
    std::string Tag() const;
    void SetTag(std::string_view tag) const;
    // Sub-items count from 1: sub-item n shows in column n + 1. Unset ones read empty.
    std::string SubItem(int n) const;
    void SetSubItem(int n, std::string_view text) const;
    // Zero-based position in display order (sorted order when sorting is on).
    std::size_t Index() const;
    void Select() const;
    void Remove() const;

private:
    IListView& L() const;
    IListView* list_ = nullptr;
    ItemId id_ = 0;
};

enum class ListViewMode { LargeIcons = 0, SmallIcons = 1, List = 2, Report = 3 };
enum class SortOrder { Ascending = 0, Descending = 1 };
enum class IconArrange { None = 0, AutoLeft = 1, AutoTop = 2 };

struct ListViewEvents : ControlEvents {
    std::function<void(ListItem)> ItemClick;  // by the user; the item is selected first
    std::function<void()> DblClick;
    std::function<void(int column)> ColumnClick;  // zero-based column position
    std::function<void(int& cancel)> BeforeLabelEdit;
};

class IListView : public IControl {
public:
    ListViewEvents& Events() override = 0;

    virtual void SetIcons(std::shared_ptr<const IImageList> large) = 0;
    virtual void SetSmallIcons(std::shared_ptr<const IImageList> small) = 0;

    // Columns, zero-based. Column 0 shows the item text, column n the sub-item n.
    virtual int AddColumn(std::string_view key, std::string_view caption, double widthTwips) = 0;
    virtual void ClearColumns() = 0;
    virtual int ColumnCount() const = 0;
    virtual std::string ColumnKey(int column) const = 0;
    virtual std::string ColumnCaption(int column) const = 0;
    virtual double ColumnWidth(int column) const = 0;
    virtual void SetColumnWidth(int column, double widthTwips) = 0;

    // Raises kKeyNotUnique for an existing key, kElementNotFound for an icon key missing from its
    // image list, kImageListNotSet for an icon key without image list.
    virtual ListItem Add(std::string_view key, std::string_view text, std::string_view icon = {},
                         std::string_view smallIcon = {}) = 0;
    virtual ListItem Item(std::string_view key) const = 0;  // null when absent
    virtual ListItem ItemAt(std::size_t index) const = 0;   // display order; kIndexOutOfBounds
    virtual std::size_t Count() const = 0;
    virtual void Remove(std::string_view key) = 0;
    virtual void Clear() = 0;

    virtual ListViewMode View() const = 0;
    virtual void SetView(ListViewMode mode) = 0;
    // Sorting compares the texts of the sort column without ASCII case; equal texts keep
    // their insertion order. Sort key 0 is the item text, n the sub-item n.
    virtual bool Sorted() const = 0;
    virtual void SetSorted(bool sorted) = 0;
    virtual int SortKey() const = 0;
    virtual void SetSortKey(int key) = 0;
    virtual SortOrder GetSortOrder() const = 0;
    virtual void SetSortOrder(SortOrder order) = 0;
    virtual IconArrange Arrange() const = 0;
    virtual void SetArrange(IconArrange arrange) = 0;
    virtual bool FullRowSelect() const = 0;
    virtual void SetFullRowSelect(bool on) = 0;
    virtual bool GridLines() const = 0;
    virtual void SetGridLines(bool on) = 0;

    // Setting the selection from code raises no ItemClick.
    virtual ListItem SelectedItem() const = 0;
    virtual void SetSelectedItem(ListItem item) = 0;
    // The scroll position: the item shown in the list's first row, null when the list is empty.
    // Until it is set or the user scrolls, that is the first item in display order. Setting it
    // scrolls that item to the top as far as the list can; removing it or clearing the list
    // goes back to the first item.
    virtual ListItem TopItem() const = 0;
    virtual void SetTopItem(ListItem item) = 0;

    // Per-item access behind ListItem.
    virtual bool ItemExists(ItemId id) const = 0;
    virtual std::string ItemKey(ItemId id) const = 0;
    virtual std::string ItemText(ItemId id) const = 0;
    virtual void SetItemText(ItemId id, std::string_view text) = 0;
    virtual std::string ItemIcon(ItemId id) const = 0;
    virtual std::string ItemSmallIcon(ItemId id) const = 0;
    virtual std::string ItemTag(ItemId id) const = 0;
    virtual void SetItemTag(ItemId id, std::string_view tag) = 0;
    virtual std::string ItemSubItem(ItemId id, int n) const = 0;
    virtual void SetItemSubItem(ItemId id, int n, std::string_view text) = 0;
    virtual std::size_t ItemIndex(ItemId id) const = 0;
    virtual void RemoveItem(ItemId id) = 0;
};

inline IListView& ListItem::L() const {
    if (!list_) throw runtime::Error(widget_err::kObjectNotSet, "Object variable not set");
    return *list_;
}
inline bool ListItem::Exists() const { return id_ && list_->ItemExists(id_); }
inline std::string ListItem::Key() const { return L().ItemKey(id_); }
inline std::string ListItem::Text() const { return L().ItemText(id_); }
inline void ListItem::SetText(std::string_view t) const { L().SetItemText(id_, t); }
inline std::string ListItem::Icon() const { return L().ItemIcon(id_); }
inline std::string ListItem::SmallIcon() const { return L().ItemSmallIcon(id_); }
inline std::string ListItem::Tag() const { return L().ItemTag(id_); }
inline void ListItem::SetTag(std::string_view t) const { L().SetItemTag(id_, t); }
inline std::string ListItem::SubItem(int n) const { return L().ItemSubItem(id_, n); }
inline void ListItem::SetSubItem(int n, std::string_view t) const { L().SetItemSubItem(id_, n, t); }
inline std::size_t ListItem::Index() const { return L().ItemIndex(id_); }
inline void ListItem::Select() const { L().SetSelectedItem(*this); }
inline void ListItem::Remove() const { L().RemoveItem(id_); }

}  // namespace quenta::contracts::widgets
