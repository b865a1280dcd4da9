#pragma once
// What every designed control of a form offers: name, geometry in twips, visibility, focus, mouse.
#include <functional>
#include <string>
#include <string_view>

#include "quenta/contracts/widgets/types.h"

namespace quenta::contracts::widgets {

class IForm;

enum class ControlKind {
    TreeView, ListView, ImageCombo, ComboBox, TextBox, CheckBox, Button, Label, Frame, PictureBox,
    DatePicker, Host
};

struct ControlEvents {
    // button and shift are bit sets (button::, shift::); x, y in twips relative to the control.
    std::function<void(int button, int shift, double x, double y)> MouseDown, MouseMove, MouseUp;
    // Raised when the focus leaves the control; setting cancel keeps the focus there.
    std::function<void(bool& cancel)> Validate;
    std::function<void()> GotFocus, LostFocus;
    virtual ~ControlEvents() = default;
};

class IControl {
public:
    virtual ~IControl() = default;

    virtual const std::string& Name() const = 0;
    virtual ControlKind Kind() const = 0;
    virtual IForm& Form() const = 0;
    // The frame, picture box or host this control was placed in; null for the form itself.
    virtual IControl* Container() const = 0;

    // Relative to the container's client area.
    virtual Rect Geometry() const = 0;
    virtual void Move(double left, double top, double width, double height) = 0;
    double Left() const { return Geometry().left; }
    double Top() const { return Geometry().top; }
    double Width() const { return Geometry().width; }
    double Height() const { return Geometry().height; }
    void SetLeft(double v) { auto r = Geometry(); Move(v, r.top, r.width, r.height); }
    void SetTop(double v) { auto r = Geometry(); Move(r.left, v, r.width, r.height); }
    void SetWidth(double v) { auto r = Geometry(); Move(r.left, r.top, v, r.height); }
    void SetHeight(double v) { auto r = Geometry(); Move(r.left, r.top, r.width, v); }

    virtual bool Visible() const = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual bool Enabled() const = 0;
    virtual void SetEnabled(bool enabled) = 0;
    virtual const Font& GetFont() const = 0;
    virtual void SetFont(const Font& font) = 0;

    // Moves the keyboard focus here; the control that loses it is validated first.
    virtual void SetFocus() = 0;
    virtual bool HasFocus() const = 0;
    // Puts the control above its siblings.
    virtual void BringToFront() = 0;
    // The pointer shown while the mouse is over this control (a splitter handle shows the
    // west-east sizing arrow); the screen's pointer, when not Default, wins over it.
    virtual MousePointer Pointer() const = 0;
    virtual void SetPointer(MousePointer pointer) = 0;

    // What assistive technology reads for the control, in the user's language: a short name
    // and a longer description. Empty: the toolkit's own (the caption, if any).
    virtual std::string AccessibleName() const = 0;
    virtual std::string AccessibleDescription() const = 0;
    virtual void SetAccessibleText(std::string_view name, std::string_view description) = 0;

    virtual ControlEvents& Events() = 0;
};

}  // namespace quenta::contracts::widgets
