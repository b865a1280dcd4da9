/*
 * Implements the concrete controls on top of the shared control base: buttons, check boxes,
 * labels, frames, picture boxes, hosted windows, text boxes, both combo kinds, date pickers and
 * timers. Programmatic setters store state and notify the view through ViewChanged. The User*
 * entry points model input: they check usability and move the form's focus, and return silently if
 * the form refuses the move. Only after that do they change state and fire events. Helpers check
 * image keys against an image list, estimate text size and find a caption's access key.
 */
#include "widgets/model/controls.h"

#include <algorithm>
#include <cctype>

#include "runtime/error.h"
#include "runtime/text.h"
#include "widgets/model/form.h"
#include "widgets/model/toolkit.h"

namespace widgets::model {
namespace {

// Marked noreturn, so callers such as At can go on to index the vector after the bounds check.
[[noreturn]] void OutOfBounds(const std::string& source) {
    throw runtime::Error(w::widget_err::kIndexOutOfBounds, "Index out of bounds", source);
}

// Encodes one code point as one to four UTF-8 bytes. For example, 0xE9 is below 0x800 and becomes
// C3 A9.
void AppendUtf8(std::string& out, int cp) {
    auto u = static_cast<unsigned>(cp);
    if (u < 0x80) {
        out += char(u);
    } else if (u < 0x800) {
        out += char(0xC0 | (u >> 6));
        out += char(0x80 | (u & 0x3F));
    } else if (u < 0x10000) {
        out += char(0xE0 | (u >> 12));
        out += char(0x80 | ((u >> 6) & 0x3F));
        out += char(0x80 | (u & 0x3F));
    } else {
        out += char(0xF0 | (u >> 18));
        out += char(0x80 | ((u >> 12) & 0x3F));
        out += char(0x80 | ((u >> 6) & 0x3F));
        out += char(0x80 | (u & 0x3F));
    }
}

}  // namespace

void CheckImageKey(const std::shared_ptr<const w::IImageList>& images, std::string_view key, const std::string& src) {
    // An empty key means no image and is accepted even without a list. Any other key needs the
    // list to exist and hold that key.
    if (key.empty()) return;
    if (!images)
        throw runtime::Error(w::widget_err::kImageListNotSet, "ImageList must be initialized before it can be used", src);
    if (!images->Has(key)) throw runtime::Error(w::widget_err::kElementNotFound, "Element not found", src);
}

TextExtent EstimateText(std::string_view text, const w::Font& font) {
    // Half an em for ASCII, a full em for wider characters; 20 twips per point.
    double em = font.size * 20, width = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        // Continuation bytes are skipped, so each code point is measured once.
        if ((c & 0xC0) == 0x80) continue;
        // At 10 pt the em is 200 twips, so "Aé" measures 100 + 200 = 300 wide and 200 high.
        width += c < 0x80 ? em / 2 : em;
    }
    return {width, em};
}

int AccessKeyOf(std::string_view caption) {
    // The loop stops one byte before the end because a trailing '&' has no key after it. "&&" is a
    // literal ampersand and both bytes are skipped, so "R&&D" gives 0 and "Save &As" gives 'A'.
    for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&') continue;
        if (caption[i + 1] == '&') {
            ++i;
            continue;
        }
        auto c = static_cast<unsigned char>(caption[i + 1]);
        // Only the first unescaped marker counts; a non-alphanumeric character after it gives 0.
        // The result is upper-cased so it matches Alt key codes in the form.
        return std::isalnum(c) ? std::toupper(c) : 0;
    }
    return 0;
}

// --- Button, CheckBox ---

void Button::SetCaption(std::string_view v) {
    caption_ = v;
    ViewChanged(Aspect::Caption);
}

void Button::SetDefault(bool on) {
    // Keeps at most one default button: turning the flag on clears it on every other button, and
    // each cleared button repaints.
    if (on)
        for (auto& c : form_.Controls())
            if (auto* b = dynamic_cast<Button*>(c.get()); b && b != this && b->default_) {
                b->default_ = false;
                b->ViewChanged(Aspect::Options);
            }
    default_ = on;
    ViewChanged(Aspect::Options);
}

void Button::SetCancel(bool on) {
    // Turning cancel on clears the flag on every other button, so only one cancel button remains.
    if (on)
        for (auto& c : form_.Controls())
            if (auto* b = dynamic_cast<Button*>(c.get()); b && b != this) b->cancel_ = false;
    cancel_ = on;
}

void Button::UserClick() {
    // The click is dropped when the control or a container is unusable, or when a Validate handler
    // vetoes the focus move.
    if (!EffectivelyUsable() || !form_.MoveFocusTo(this)) return;
    Fire(events_.Click);
}

void CheckBox::SetCaption(std::string_view v) {
    caption_ = v;
    ViewChanged(Aspect::Caption);
}

void CheckBox::SetValue(w::CheckState v) {
    if (v == value_) return;
    value_ = v;
    ViewChanged(Aspect::Value);
}

void CheckBox::UserClick() {
    if (!EffectivelyUsable() || !form_.MoveFocusTo(this)) return;
    // Toggles: Checked becomes Unchecked, and any other state becomes Checked.
    SetValue(value_ == w::CheckState::Checked ? w::CheckState::Unchecked : w::CheckState::Checked);
    Fire(events_.Click);
}

// --- Label, Frame, PictureBox, Host ---

void Label::SetCaption(std::string_view v) {
    caption_ = v;
    ViewChanged(Aspect::Caption);
    // Fit runs after the caption is stored, so the new text is what gets measured. With AutoSize
    // off, the rectangle stays as set.
    if (autoSize_) Fit();
}

void Label::SetAutoSize(bool on) {
    autoSize_ = on;
    if (on) Fit();
}

void Label::SetWordWrap(bool on) {
    wordWrap_ = on;
    ViewChanged(Aspect::Options);
}

void Label::Fit() {
    // Keeps the top-left corner and resizes to the measured caption. DoMove does nothing when the
    // size already matches.
    TextExtent e = Measure(caption_);
    DoMove({rect_.left, rect_.top, e.width, e.height});
}

void Frame::SetCaption(std::string_view v) {
    caption_ = v;
    ViewChanged(Aspect::Caption);
}

void PictureBox::SetBorder(bool on) {
    border_ = on;
    ViewChanged(Aspect::Options);
}

void PictureBox::SetFillColor(std::optional<std::uint32_t> rgb) {
    fill_ = rgb;
    ViewChanged(Aspect::Options);
}

void PictureBox::SetTabStop(bool on) {
    if (on == tabStop_) return;
    tabStop_ = on;
    ViewChanged(Aspect::Options);
}

HostControl::~HostControl() {
    // A handle exists only if Handle was called, so only then is there something to unregister.
    if (handle_) form_.Toolkit().Unregister(handle_);
}

w::WindowHandle HostControl::Handle() {
    // The host is registered with the toolkit on first request.
    if (!handle_) handle_ = form_.Toolkit().RegisterHost(this);
    return handle_;
}

void HostControl::AfterMove() {
    // Size changes reach the toolkit only once a handle exists.
    if (handle_) form_.Toolkit().WindowResized(handle_);
}

// --- TextBox ---

void TextBox::SetText(std::string_view v) {
    text_ = v;
    // New text puts the caret at the start with nothing selected. Change fires even for
    // programmatic updates.
    selStart_ = selLength_ = 0;
    ViewChanged(Aspect::Text);
    Fire(events_.Change);
}

void TextBox::SetMaxLength(int n) {
    // Negative limits become 0, which UserKeyPress treats as no limit.
    maxLength_ = n < 0 ? 0 : n;
    ViewChanged(Aspect::Options);
}

void TextBox::SetLocked(bool on) {
    locked_ = on;
    ViewChanged(Aspect::Options);
}

void TextBox::SetSelection(int start, int length) {
    int len = Utf8Length(text_);
    // Positions are in code points, and the length is clamped to what remains after the start. On
    // a 5-character text, SetSelection(3, 10) gives start 3 and length 2.
    selStart_ = std::clamp(start, 0, len);
    selLength_ = std::clamp(length, 0, len - selStart_);
    ViewChanged(Aspect::Selection);
}

std::string TextBox::SelText() const {
    // Converts the code-point selection to byte offsets before slicing, so multi-byte characters
    // are never split.
    std::size_t b = Utf8Offset(text_, selStart_), e = Utf8Offset(text_, selStart_ + selLength_);
    return text_.substr(b, e - b);
}

// This state comes from the view itself, so no ViewChanged is sent back. Change fires only when
// the text really differs.
void TextBox::SetStateFromView(std::string text, int selStart, int selLength) {
    bool changed = text != text_;
    text_ = std::move(text);
    selStart_ = selStart;
    selLength_ = selLength;
    if (changed) Fire(events_.Change);
}

void TextBox::Replace(int start, int length, std::string_view with) {
    std::size_t b = Utf8Offset(text_, start), e = Utf8Offset(text_, start + length);
    text_.replace(b, e - b, with);
    // The caret ends after the inserted text, counted in code points.
    selStart_ = start + Utf8Length(with);
    selLength_ = 0;
    ViewChanged(Aspect::Text);
    ViewChanged(Aspect::Selection);
    Fire(events_.Change);
}

void TextBox::UserKeyPress(int key) {
    // KeyPress fires first. A key of 0 or a locked box then ends the keystroke.
    Fire(events_.KeyPress, key);
    if (key == 0 || locked_) return;
    // Key 8 is backspace. It deletes the selection if there is one, otherwise the character before
    // the caret.
    if (key == 8) {
        if (selLength_ > 0)
            Replace(selStart_, selLength_, {});
        else if (selStart_ > 0)
            Replace(selStart_ - 1, 1, {});
        return;
    }
    // Enter is ignored in single-line boxes. In multi-line boxes a carriage return is stored as
    // '\n'.
    if ((key == '\r' || key == '\n') && !multiLine_) return;
    // The typed character replaces the selection. So 10 characters with 2 selected and a limit of
    // 10 gives 10 - 2 + 1 = 9, which is allowed.
    if (maxLength_ > 0 && Utf8Length(text_) - selLength_ + 1 > maxLength_) return;
    std::string ch;
    AppendUtf8(ch, key == '\r' ? '\n' : key);
    Replace(selStart_, selLength_, ch);
}

// --- ImageCombo, ComboBox ---

void ImageCombo::SetImageList(std::shared_ptr<const w::IImageList> images) {
    images_ = std::move(images);
    ViewChanged(Aspect::Items);
}

int ImageCombo::Add(std::string_view key, std::string_view text, std::string_view image, std::string_view selectedImage,
                    int indentation, std::string_view tag) {
    // FindKey compares keys without regard to case. An empty key is allowed on any number of
    // items.
    if (!key.empty() && FindKey(key) >= 0)
        throw runtime::Error(w::widget_err::kKeyNotUnique, "Key is not unique in collection", name_);
    // Both image keys are checked before anything is stored, so a failure leaves the items
    // unchanged.
    CheckImageKey(images_, image, name_);
    CheckImageKey(images_, selectedImage, name_);
    items_.push_back({std::string(key), std::string(text), std::string(image), std::string(selectedImage),
                      std::string(tag), indentation});
    ViewChanged(Aspect::Items);
    // Returns the new item's zero-based index.
    return static_cast<int>(items_.size()) - 1;
}

void ImageCombo::Clear() {
    items_.clear();
    selected_ = -1;
    text_.clear();
    ViewChanged(Aspect::Items);
}

int ImageCombo::FindKey(std::string_view key) const {
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (runtime::text::EqualsNoCase(items_[i].key, key)) return static_cast<int>(i);
    return -1;
}

const ImageCombo::Item& ImageCombo::At(int i) const {
    if (i < 0 || i >= Count()) OutOfBounds(name_);
    return items_[i];
}

void ImageCombo::SetItemTag(int i, std::string_view tag) {
    // Called only for its bounds check, so a bad index throws before the item is written.
    At(i);
    items_[i].tag = tag;
}

void ImageCombo::SetSelectedIndex(int i) {
    // -1 is allowed and clears both the selection and the text.
    if (i < -1 || i >= Count()) OutOfBounds(name_);
    selected_ = i;
    // The edit text is copied from the chosen item. A later SetText can make it differ from the
    // selected item.
    text_ = i >= 0 ? items_[i].text : std::string();
    ViewChanged(Aspect::Selection);
}

void ImageCombo::SetText(std::string_view t) {
    text_ = t;
    ViewChanged(Aspect::Text);
}

void ImageCombo::UserChoose(int index) {
    // A refused focus move drops the choice. Click fires only after the selection has changed.
    if (!EffectivelyUsable() || !form_.MoveFocusTo(this)) return;
    SetSelectedIndex(index);
    Fire(events_.Click);
}

int ComboBox::AddItem(std::string_view text, std::int32_t data) {
    items_.push_back({std::string(text), data});
    ViewChanged(Aspect::Items);
    return static_cast<int>(items_.size()) - 1;
}

void ComboBox::Clear() {
    items_.clear();
    selected_ = -1;
    ViewChanged(Aspect::Items);
}

const ComboBox::Item& ComboBox::At(int i) const {
    if (i < 0 || i >= Count()) OutOfBounds(name_);
    return items_[i];
}

void ComboBox::SetItemData(int i, std::int32_t d) {
    At(i);
    items_[i].data = d;
}

void ComboBox::SetListIndex(int i) {
    // As in ImageCombo, -1 means no selection and other out-of-range values throw.
    if (i < -1 || i >= Count()) OutOfBounds(name_);
    selected_ = i;
    ViewChanged(Aspect::Selection);
}

void ComboBox::UserChoose(int index) {
    if (!EffectivelyUsable() || !form_.MoveFocusTo(this)) return;
    SetListIndex(index);
    Fire(events_.Click);
}

// --- DatePicker, Timer ---

DatePicker::DatePicker(FormImpl& f, ControlBase* c, std::string n)
    : ControlImpl(f, c, std::move(n), w::ControlKind::DatePicker), value_(runtime::Date::Today().DateOnly()) {}

void DatePicker::SetValue(const runtime::Date& d) {
    // The time of day is dropped, both here and in the comparison in UserPick.
    value_ = d.DateOnly();
    ViewChanged(Aspect::Value);
}

void DatePicker::UserPick(const runtime::Date& d) {
    if (!EffectivelyUsable() || !form_.MoveFocusTo(this)) return;
    // Picking the date already shown changes nothing and fires no Change.
    if (d.DateOnly() == value_) return;
    SetValue(d);
    Fire(events_.Change);
}

void Timer::SetInterval(int ms) {
    // Negative intervals become 0. The form's modal loop only ticks timers whose interval is above
    // 0.
    interval_ = ms < 0 ? 0 : ms;
    ViewChanged();
}

void Timer::SetEnabled(bool on) {
    enabled_ = on;
    ViewChanged();
}

}  // namespace widgets::model
