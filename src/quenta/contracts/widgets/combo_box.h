#pragma once
// Drop-down lists: the image combo (keyed items with image, indentation and tag) and the plain
// drop-down list with item data. Choosing an item from code raises no Click; a user's choice does.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "quenta/contracts/widgets/control.h"
#include "quenta/contracts/widgets/image_list.h"

namespace quenta::contracts::widgets {

struct ComboEvents : ControlEvents {
    std::function<void()> Click;  // the user chose an item
};

class IImageCombo : public IControl {
public:
    ComboEvents& Events() override = 0;
    virtual void SetImageList(std::shared_ptr<const IImageList> images) = 0;

    // Appends an item and returns its zero-based index. Raises kKeyNotUnique for an existing
    // non-empty key, kElementNotFound / kImageListNotSet for an image key that cannot be found.
    virtual int Add(std::string_view key, std::string_view text, std::string_view image = {},
                    std::string_view selectedImage = {}, int indentation = 0, std::string_view tag = {}) = 0;
    virtual void Clear() = 0;  // removes the items and empties the text
    virtual int Count() const = 0;
    virtual int FindKey(std::string_view key) const = 0;  // -1 when absent

    // Per item, zero-based; kIndexOutOfBounds outside the range.
    virtual std::string ItemKey(int index) const = 0;
    virtual std::string ItemText(int index) const = 0;
    virtual std::string ItemImage(int index) const = 0;
    virtual int ItemIndentation(int index) const = 0;
    virtual std::string ItemTag(int index) const = 0;
    virtual void SetItemTag(int index, std::string_view tag) = 0;

    virtual int SelectedIndex() const = 0;  // -1 when none is chosen
    virtual void SetSelectedIndex(int index) = 0;  // -1 clears; raises no Click
    virtual std::string Text() const = 0;
    virtual void SetText(std::string_view text) = 0;
};

class IComboBox : public IControl {
public:
    ComboEvents& Events() override = 0;

    virtual int AddItem(std::string_view text, std::int32_t itemData = 0) = 0;  // returns the index
    virtual void Clear() = 0;
    virtual int Count() const = 0;
    virtual std::string ItemText(int index) const = 0;
    virtual std::int32_t ItemData(int index) const = 0;
    virtual void SetItemData(int index, std::int32_t data) = 0;

    virtual int ListIndex() const = 0;  // -1 when none is chosen
    virtual void SetListIndex(int index) = 0;  // -1 clears; raises no Click
    virtual std::string Text() const = 0;
};

}  // namespace quenta::contracts::widgets
