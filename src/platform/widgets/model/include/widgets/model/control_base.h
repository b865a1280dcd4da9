#pragma once
// The headless implementation shared by every control: state, focus, and a view hook through
// which a rendering toolkit (the Qt one) mirrors changes. Alone, it draws nothing.
#include <optional>
#include <string>

#include "quenta/contracts/widgets/control.h"
#include "quenta/contracts/widgets/form.h"

namespace widgets::model {

namespace w = quenta::contracts::widgets;
class FormImpl;

// What changed, for the view hook.
enum class Aspect { Geometry, Visible, Enabled, Font, Focus, ZOrder, Caption, Text, Value, Items, Selection,
                    Options, Columns, Sort, Mode, Pointer, Accessible, Scroll };

class ControlBase {
public:
    ControlBase(FormImpl& form, ControlBase* container, std::string name, w::ControlKind kind)
        : form_(form), container_(container), name_(std::move(name)), kind_(kind) {}
    virtual ~ControlBase() = default;

    virtual w::IControl& Iface() = 0;
    virtual w::ControlEvents& BaseEvents() = 0;
    // The view hook: called after a change made by code or by a user action.
    virtual void ViewChanged(Aspect) {}
    // Label-like controls never take the focus.
    virtual bool CanFocus() const { return true; }
    virtual void AfterMove() {}
    // A key that reached this control while it has the focus (after the form's handling);
    // true when the control acted on it.
    virtual bool UserKey(int keyCode, int shift) {
        (void)keyCode;
        (void)shift;
        return false;
    }

    FormImpl& OwnerForm() const { return form_; }
    ControlBase* ContainerBase() const { return container_; }
    const std::string& ControlName() const { return name_; }
    w::ControlKind ControlKindValue() const { return kind_; }
    const w::Rect& Rect() const { return rect_; }
    bool IsVisible() const { return visible_; }
    bool IsEnabled() const { return enabled_; }
    // Visible and enabled, and so are all its containers.
    bool EffectivelyUsable() const;
    const w::Font& EffectiveFont() const;

    // Geometry set from the view (a layout or the user resized it): no echo to the view.
    void SetRectFromView(const w::Rect& r) { rect_ = r; }

    // User actions on any control.
    void UserMouseDown(int button, int shift, double x, double y);
    void UserMouseMove(int button, int shift, double x, double y);
    void UserMouseUp(int button, int shift, double x, double y);

protected:
    void DoMove(const w::Rect& r);
    void DoSetVisible(bool v);
    void DoSetEnabled(bool v);
    void DoSetFont(const w::Font& f);
    void DoSetFocus();
    bool DoHasFocus() const;

    FormImpl& form_;
    ControlBase* container_;
    std::string name_;
    w::ControlKind kind_;
    w::Rect rect_;
    bool visible_ = true, enabled_ = true;
    w::MousePointer pointer_ = w::MousePointer::Default;
    std::optional<w::Font> font_;
    std::string accessibleName_, accessibleDescription_;
};

// Implements the IControl part of a port interface I whose events struct is E.
template <class I, class E = w::ControlEvents>
class ControlImpl : public I, public ControlBase {
public:
    ControlImpl(FormImpl& form, ControlBase* container, std::string name, w::ControlKind kind)
        : ControlBase(form, container, std::move(name), kind) {}

    w::IControl& Iface() override { return *this; }
    w::ControlEvents& BaseEvents() override { return events_; }
    E& Events() override { return events_; }

    const std::string& Name() const override { return name_; }
    w::ControlKind Kind() const override { return kind_; }
    w::IForm& Form() const override;
    w::IControl* Container() const override { return container_ ? &container_->Iface() : nullptr; }
    w::Rect Geometry() const override { return rect_; }
    void Move(double l, double t, double wd, double h) override { DoMove({l, t, wd, h}); }
    bool Visible() const override { return visible_; }
    void SetVisible(bool v) override { DoSetVisible(v); }
    bool Enabled() const override { return enabled_; }
    void SetEnabled(bool v) override { DoSetEnabled(v); }
    const w::Font& GetFont() const override { return EffectiveFont(); }
    void SetFont(const w::Font& f) override { DoSetFont(f); }
    void SetFocus() override { DoSetFocus(); }
    bool HasFocus() const override { return DoHasFocus(); }
    void BringToFront() override { ViewChanged(Aspect::ZOrder); }
    w::MousePointer Pointer() const override { return pointer_; }
    void SetPointer(w::MousePointer p) override {
        if (p == pointer_) return;
        pointer_ = p;
        ViewChanged(Aspect::Pointer);
    }
    std::string AccessibleName() const override { return accessibleName_; }
    std::string AccessibleDescription() const override { return accessibleDescription_; }
    void SetAccessibleText(std::string_view name, std::string_view description) override {
        if (name == accessibleName_ && description == accessibleDescription_) return;
        accessibleName_ = name;
        accessibleDescription_ = description;
        ViewChanged(Aspect::Accessible);
    }

protected:
    E events_;
};

// Copies a handler before calling it, so a handler may replace itself.
template <class F, class... A>
void Fire(const F& handler, A&&... args) {
    if (!handler) return;
    F copy = handler;
    copy(std::forward<A>(args)...);
}

// Number of Unicode code points in UTF-8 text, and the byte offset of a code point position.
int Utf8Length(std::string_view s);
std::size_t Utf8Offset(std::string_view s, int pos);

}  // namespace widgets::model
