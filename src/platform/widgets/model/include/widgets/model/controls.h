/*
 * Declares the headless controls built on ControlImpl. Each keeps its state in plain fields and
 * implements the port interface's getters inline. Setters and the User* methods, which act as a
 * user would and fire events, are defined out of line. The list controls keep their items in
 * vectors indexed from zero, with -1 for no selection. Timer is not a control: it has no form or
 * geometry and has its own view hook.
 */
#pragma once
// Headless buttons, check boxes, labels, containers, text boxes, combos, date pickers and timers.
#include <memory>
#include <string>
#include <vector>

#include "widgets/model/control_base.h"

namespace widgets::model {

// Text extent used for auto-sized labels: a stand-in metric, deterministic for tests.
struct TextExtent {
    // Both dimensions are zero until set.
    double width = 0, height = 0;
};
TextExtent EstimateText(std::string_view text, const w::Font& font);

// Raises the image errors of trees, lists and combos for a key the list cannot give.
void CheckImageKey(const std::shared_ptr<const w::IImageList>& images, std::string_view key, const std::string& source);

// The letter after the first single "&" of a caption, upper-cased; 0 when none.
int AccessKeyOf(std::string_view caption);

// Clicks arrive through UserClick and are reported through ClickEvents.
class Button : public ControlImpl<w::IButton, w::ClickEvents> {
public:
    Button(FormImpl& f, ControlBase* c, std::string n) : ControlImpl(f, c, std::move(n), w::ControlKind::Button) {}
    std::string Caption() const override { return caption_; }
    void SetCaption(std::string_view v) override;
    bool IsDefault() const override { return default_; }
    void SetDefault(bool on) override;
    bool IsCancel() const override { return cancel_; }
    void SetCancel(bool on) override;
    void UserClick();

private:
    // The default and cancel flags are only stored here; what they do on a form is decided
    // elsewhere.
    std::string caption_;
    bool default_ = false, cancel_ = false;
};

class CheckBox : public ControlImpl<w::ICheckBox, w::ClickEvents> {
public:
    CheckBox(FormImpl& f, ControlBase* c, std::string n) : ControlImpl(f, c, std::move(n), w::ControlKind::CheckBox) {}
    std::string Caption() const override { return caption_; }
    void SetCaption(std::string_view v) override;
    w::CheckState Value() const override { return value_; }
    void SetValue(w::CheckState v) override;
    void UserClick();  // toggles checked / unchecked

private:
    std::string caption_;
    // A new check box starts unchecked.
    w::CheckState value_ = w::CheckState::Unchecked;
};

class Label : public ControlImpl<w::ILabel> {
public:
    Label(FormImpl& f, ControlBase* c, std::string n) : ControlImpl(f, c, std::move(n), w::ControlKind::Label) {}
    bool CanFocus() const override { return false; }
    std::string Caption() const override { return caption_; }
    void SetCaption(std::string_view v) override;
    // AutoSize together with the private Fit sizes the label from Measure, so a subclass that
    // overrides Measure changes auto-sized geometry.
    bool AutoSize() const override { return autoSize_; }
    void SetAutoSize(bool on) override;
    bool WordWrap() const override { return wordWrap_; }
    void SetWordWrap(bool on) override;
    // A rendering toolkit measures with real font metrics.
    virtual TextExtent Measure(std::string_view text) const { return EstimateText(text, EffectiveFont()); }

private:
    void Fit();
    std::string caption_;
    bool autoSize_ = false, wordWrap_ = false;
};

class Frame : public ControlImpl<w::IFrame> {
public:
    Frame(FormImpl& f, ControlBase* c, std::string n) : ControlImpl(f, c, std::move(n), w::ControlKind::Frame) {}
    bool CanFocus() const override { return false; }
    std::string Caption() const override { return caption_; }
    void SetCaption(std::string_view v) override;

private:
    std::string caption_;
};

class PictureBox : public ControlImpl<w::IPictureBox> {
public:
    PictureBox(FormImpl& f, ControlBase* c, std::string n)
        : ControlImpl(f, c, std::move(n), w::ControlKind::PictureBox) {}
    // A picture box takes the focus only while TabStop is on. That is off by default, so a new one
    // is passed over.
    bool CanFocus() const override { return tabStop_; }
    bool TabStop() const override { return tabStop_; }
    void SetTabStop(bool on) override;
    bool HasBorder() const override { return border_; }
    void SetBorder(bool on) override;
    std::optional<std::uint32_t> FillColor() const override { return fill_; }
    void SetFillColor(std::optional<std::uint32_t> rgb) override;

private:
    // It has a border by default; an empty fill colour leaves the colour to the view.
    bool border_ = true, tabStop_ = false;
    std::optional<std::uint32_t> fill_;
};

class HostControl : public ControlImpl<w::IHostControl> {
public:
    HostControl(FormImpl& f, ControlBase* c, std::string n) : ControlImpl(f, c, std::move(n), w::ControlKind::Host) {}
    ~HostControl() override;
    w::WindowHandle Handle() override;
    void AfterMove() override;

private:
    w::WindowHandle handle_ = 0;
};

class TextBox : public ControlImpl<w::ITextBox, w::TextBoxEvents> {
public:
    // Whether the text box is multi-line is fixed at construction; there is no setter.
    TextBox(FormImpl& f, ControlBase* c, std::string n, bool multiLine)
        : ControlImpl(f, c, std::move(n), w::ControlKind::TextBox), multiLine_(multiLine) {}
    std::string Text() const override { return text_; }
    void SetText(std::string_view v) override;
    int MaxLength() const override { return maxLength_; }
    void SetMaxLength(int n) override;
    bool MultiLine() const override { return multiLine_; }
    bool Locked() const override { return locked_; }
    void SetLocked(bool on) override;
    int SelStart() const override { return selStart_; }
    int SelLength() const override { return selLength_; }
    void SetSelection(int start, int length) override;
    // SelText is computed from the text and the selection rather than stored.
    std::string SelText() const override;

    // A character typed by the user: KeyPress, then insertion over the selection (8 deletes).
    void UserKeyPress(int keyAscii);
    // Text and selection as the view shows them after the user edited there.
    void SetStateFromView(std::string text, int selStart, int selLength);

private:
    void Replace(int start, int length, std::string_view with);
    std::string text_;
    int maxLength_ = 0, selStart_ = 0, selLength_ = 0;
    // multiLine_ has no default, so every constructor has to set it.
    bool multiLine_, locked_ = false;
};

class ImageCombo : public ControlImpl<w::IImageCombo, w::ComboEvents> {
public:
    // The fields mirror Add's parameters; image and selectedImage name keys in the list given to
    // SetImageList.
    struct Item {
        std::string key, text, image, selectedImage, tag;
        int indentation = 0;
    };
    ImageCombo(FormImpl& f, ControlBase* c, std::string n) : ControlImpl(f, c, std::move(n), w::ControlKind::ImageCombo) {}
    void SetImageList(std::shared_ptr<const w::IImageList> images) override;
    int Add(std::string_view key, std::string_view text, std::string_view image, std::string_view selectedImage,
            int indentation, std::string_view tag) override;
    void Clear() override;
    int Count() const override { return static_cast<int>(items_.size()); }
    int FindKey(std::string_view key) const override;
    std::string ItemKey(int i) const override { return At(i).key; }
    std::string ItemText(int i) const override { return At(i).text; }
    std::string ItemImage(int i) const override { return At(i).image; }
    int ItemIndentation(int i) const override { return At(i).indentation; }
    std::string ItemTag(int i) const override { return At(i).tag; }
    void SetItemTag(int i, std::string_view tag) override;
    int SelectedIndex() const override { return selected_; }
    void SetSelectedIndex(int i) override;
    // The text is stored apart from the selected item and changed through SetText, unlike
    // ComboBox, whose text always comes from the selected item.
    std::string Text() const override { return text_; }
    void SetText(std::string_view t) override;

    // These read-only accessors let a view render the items and their images.
    const std::vector<Item>& Items() const { return items_; }
    const std::shared_ptr<const w::IImageList>& Images() const { return images_; }
    void UserChoose(int index);

private:
    // At serves every per-item getter, so an index check placed there covers them all.
    const Item& At(int i) const;
    std::shared_ptr<const w::IImageList> images_;
    std::vector<Item> items_;
    // -1 means nothing is selected.
    int selected_ = -1;
    std::string text_;
};

class ComboBox : public ControlImpl<w::IComboBox, w::ComboEvents> {
public:
    struct Item {
        std::string text;
        std::int32_t data = 0;
    };
    ComboBox(FormImpl& f, ControlBase* c, std::string n) : ControlImpl(f, c, std::move(n), w::ControlKind::ComboBox) {}
    int AddItem(std::string_view text, std::int32_t data) override;
    void Clear() override;
    int Count() const override { return static_cast<int>(items_.size()); }
    std::string ItemText(int i) const override { return At(i).text; }
    std::int32_t ItemData(int i) const override { return At(i).data; }
    void SetItemData(int i, std::int32_t d) override;
    int ListIndex() const override { return selected_; }
    void SetListIndex(int i) override;
    // With ListIndex -1 the text is empty; otherwise it is the selected item's text, read without
    // a further bounds check.
    std::string Text() const override { return selected_ >= 0 ? items_[selected_].text : std::string(); }

    const std::vector<Item>& Items() const { return items_; }
    void UserChoose(int index);

private:
    const Item& At(int i) const;
    std::vector<Item> items_;
    // -1 means nothing is selected.
    int selected_ = -1;
};

class DatePicker : public ControlImpl<w::IDatePicker, w::DatePickerEvents> {
public:
    // Unlike the other controls, the constructor is out of line, where value_ gets its starting
    // date.
    DatePicker(FormImpl& f, ControlBase* c, std::string n);
    runtime::Date Value() const override { return value_; }
    void SetValue(const runtime::Date& d) override;
    void UserPick(const runtime::Date& d);

private:
    runtime::Date value_;
};

// Timer is not a ControlBase, so it has no form, container or focus, only a name, an interval, a
// flag and a Tick event.
class Timer : public w::ITimer {
public:
    explicit Timer(std::string name) : name_(std::move(name)) {}
    const std::string& Name() const override { return name_; }
    int Interval() const override { return interval_; }
    void SetInterval(int ms) override;
    bool Enabled() const override { return enabled_; }
    void SetEnabled(bool on) override;
    w::TimerEvents& Events() override { return events_; }
    // One tick, as when the interval elapsed.
    void Tick() { Fire(events_.Tick); }
    // The view hook (a rendering toolkit starts and stops a real timer).
    virtual void ViewChanged() {}

private:
    std::string name_;
    int interval_ = 0;
    // A new timer is enabled, with an interval of 0.
    bool enabled_ = true;
    w::TimerEvents events_;
};

}  // namespace widgets::model
