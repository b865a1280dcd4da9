/*
 * Holds the behaviour every control shares: whether it can be used, which font applies, and focus
 * requests that go through the owning form. Each setter stores its value and calls ViewChanged
 * with the aspect that changed. Hiding or disabling a control also tells the form, so it can drop
 * any focus held inside. Two helpers count and locate UTF-8 code points, and text controls use
 * them to turn character positions into byte offsets.
 */
#include "widgets/model/control_base.h"

#include "runtime/error.h"
#include "widgets/model/form.h"

namespace widgets::model {

bool ControlBase::EffectivelyUsable() const {
    // Walks up the container chain, so a control inside a hidden or disabled frame is also
    // unusable. The form's own enabled flag is checked last.
    for (const ControlBase* c = this; c; c = c->container_)
        if (!c->visible_ || !c->enabled_) return false;
    return form_.Enabled();
}

const w::Font& ControlBase::EffectiveFont() const { return font_ ? *font_ : form_.GetFont(); }

void ControlBase::UserMouseDown(int button, int shift, double x, double y) {
    Fire(BaseEvents().MouseDown, button, shift, x, y);
}
void ControlBase::UserMouseMove(int button, int shift, double x, double y) {
    Fire(BaseEvents().MouseMove, button, shift, x, y);
}
void ControlBase::UserMouseUp(int button, int shift, double x, double y) {
    Fire(BaseEvents().MouseUp, button, shift, x, y);
}

void ControlBase::DoMove(const w::Rect& r) {
    if (r == rect_) return;
    rect_ = r;
    ViewChanged(Aspect::Geometry);
    AfterMove();
}

void ControlBase::DoSetVisible(bool v) {
    if (v == visible_) return;
    visible_ = v;
    if (!v) form_.ControlHidden(this);
    ViewChanged(Aspect::Visible);
}

void ControlBase::DoSetEnabled(bool v) {
    if (v == enabled_) return;
    enabled_ = v;
    if (!v) form_.ControlHidden(this);
    ViewChanged(Aspect::Enabled);
}

void ControlBase::DoSetFont(const w::Font& f) {
    font_ = f;
    ViewChanged(Aspect::Font);
}

void ControlBase::DoSetFocus() {
    // Fails with an invalid-call error when the control cannot take focus, any container is hidden
    // or disabled, or the form is not shown.
    if (!CanFocus() || !EffectivelyUsable() || !form_.Visible())
        throw runtime::Error(runtime::err::kInvalidCall, "Invalid procedure call or argument", name_);
    form_.MoveFocusTo(this);
}

bool ControlBase::DoHasFocus() const { return form_.Focused() == this; }

int Utf8Length(std::string_view s) {
    int n = 0;
    // Counts each byte that is not a continuation byte (10xxxxxx). For example, "é" (C3 A9) counts
    // as one.
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

std::size_t Utf8Offset(std::string_view s, int pos) {
    if (pos <= 0) return 0;
    int n = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            // Positions past the end clamp to the string size, so Utf8Offset("aé", 5) returns 3.
            if (n == pos) return i;
            ++n;
        }
    }
    return s.size();
}

}  // namespace widgets::model
