#pragma once
// A window (form) and its designed controls.
//
// Life cycle: created -> loaded (Load event; on the first Show, ShowModal or Handle, or Load())
// -> shown (Resize on the first show, then Activate) -> hidden / unloaded (QueryUnload, Unload).
// ShowModal returns once the form is hidden or unloaded.
#include <functional>
#include <string>
#include <string_view>

#include "quenta/contracts/widgets/button.h"
#include "quenta/contracts/widgets/combo_box.h"
#include "quenta/contracts/widgets/control.h"
#include "quenta/contracts/widgets/date_picker.h"
#include "quenta/contracts/widgets/list_view.h"
#include "quenta/contracts/widgets/static_controls.h"
#include "quenta/contracts/widgets/text_box.h"
#include "quenta/contracts/widgets/timer.h"
#include "quenta/contracts/widgets/tree_view.h"

namespace quenta::contracts::widgets {

struct FormEvents {
    std::function<void()> Load, Activate, Deactivate, Resize;
    // Setting cancel to non-zero keeps the form loaded. unloadMode is an UnloadMode.
    std::function<void(int& cancel, int unloadMode)> QueryUnload;
    std::function<void(int& cancel)> Unload;
    // With key preview on, every key pressed in the form arrives here before the focused control;
    // setting keyCode (and shift) to 0 swallows the key.
    std::function<void(int& keyCode, int& shift)> KeyDown;
};

class IForm {
public:
    virtual ~IForm() = default;

    virtual const std::string& Name() const = 0;
    virtual FormEvents& Events() = 0;

    virtual std::string Caption() const = 0;
    virtual void SetCaption(std::string_view caption) = 0;
    // Outer geometry in twips (screen coordinates, or the parent window's when embedded).
    virtual Rect Geometry() const = 0;
    virtual void Move(double left, double top, double width, double height) = 0;
    double Left() const { return Geometry().left; }
    double Top() const { return Geometry().top; }
    double Width() const { return Geometry().width; }
    double Height() const { return Geometry().height; }
    virtual WindowState GetWindowState() const = 0;
    virtual void SetWindowState(WindowState state) = 0;
    virtual BorderStyle GetBorderStyle() const = 0;
    virtual void SetBorderStyle(BorderStyle style) = 0;
    virtual void SetShowInTaskbar(bool on) = 0;
    virtual void CenterOnScreen() = 0;
    virtual bool Enabled() const = 0;
    virtual void SetEnabled(bool on) = 0;
    virtual const Font& GetFont() const = 0;
    // Applies to the form and to every control whose font was not set on its own.
    virtual void SetFont(const Font& font) = 0;
    virtual bool KeyPreview() const = 0;
    virtual void SetKeyPreview(bool on) = 0;

    virtual bool Loaded() const = 0;
    virtual void Load() = 0;
    virtual bool Visible() const = 0;
    virtual void Show() = 0;       // modeless
    virtual void ShowModal() = 0;  // returns when the form is hidden or unloaded
    virtual void Hide() = 0;
    // QueryUnload (kUnloadCode) and Unload, then the form is hidden and no longer loaded;
    // false when a handler cancelled.
    virtual bool Unload() = 0;

    // Drawing stays off until every Suspend has been matched by a Resume.
    virtual void SuspendDrawing() = 0;
    virtual void ResumeDrawing() = 0;
    virtual bool DrawingSuspended() const = 0;

    // The form's own window handle (loads the form).
    virtual WindowHandle Handle() = 0;
    // Makes the form a borderless child that fills the window of that handle (0: top-level again).
    // Raises kInvalidWindow for an unknown handle.
    virtual void SetParentWindow(WindowHandle parent) = 0;
    virtual WindowHandle ParentWindow() const = 0;

    // Queues a key press as if typed; it runs through key preview and the form's key handling
    // (default, cancel and access keys) the next time pending events run.
    virtual void SendKey(int keyCode, int shift) = 0;
    virtual IControl* ActiveControl() const = 0;
    // Moves the focus to the next (or previous) focusable control in creation order.
    virtual void FocusNext(bool backwards) = 0;

    // Designed controls, named uniquely per form (ASCII case ignored; kNameInUse otherwise).
    // A container is a frame, picture box or host of this form; null places on the form itself.
    virtual ITreeView& AddTreeView(std::string_view name, IControl* container = nullptr) = 0;
    virtual IListView& AddListView(std::string_view name, IControl* container = nullptr) = 0;
    virtual IImageCombo& AddImageCombo(std::string_view name, IControl* container = nullptr) = 0;
    virtual IComboBox& AddComboBox(std::string_view name, IControl* container = nullptr) = 0;
    virtual ITextBox& AddTextBox(std::string_view name, IControl* container = nullptr,
                                 bool multiLine = false) = 0;
    virtual ICheckBox& AddCheckBox(std::string_view name, IControl* container = nullptr) = 0;
    virtual IButton& AddButton(std::string_view name, IControl* container = nullptr) = 0;
    virtual ILabel& AddLabel(std::string_view name, IControl* container = nullptr) = 0;
    virtual IFrame& AddFrame(std::string_view name, IControl* container = nullptr) = 0;
    virtual IPictureBox& AddPictureBox(std::string_view name, IControl* container = nullptr) = 0;
    virtual IDatePicker& AddDatePicker(std::string_view name, IControl* container = nullptr) = 0;
    virtual IHostControl& AddHost(std::string_view name, IControl* container = nullptr) = 0;
    virtual ITimer& AddTimer(std::string_view name) = 0;

    virtual IControl* Control(std::string_view name) const = 0;  // null when absent
    // Removes a control (and the controls inside it); kElementNotFound when absent.
    virtual void RemoveControl(std::string_view name) = 0;
};

// Suspends a form's drawing for a scope.
class DrawingSuspension {
public:
    explicit DrawingSuspension(IForm& form) : form_(form) { form_.SuspendDrawing(); }
    ~DrawingSuspension() { form_.ResumeDrawing(); }
    DrawingSuspension(const DrawingSuspension&) = delete;
    DrawingSuspension& operator=(const DrawingSuspension&) = delete;

private:
    IForm& form_;
};

}  // namespace quenta::contracts::widgets
