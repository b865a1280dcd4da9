/*
 * Models a window without drawing it: FormImpl keeps the form's state, owns the controls and
 * timers added to it, and tracks which control has the focus, while the User* calls stand in for
 * what a person does at the window. Controls call back through Focused, MoveFocusTo and
 * ControlHidden to keep that focus record current. The form holds the HeadlessToolkit it was
 * created with. The View* hooks are empty here, and they and the Make* factories are virtual, so a
 * rendering toolkit can derive from FormImpl to draw the form and supply its own control types.
 */
#pragma once
// Headless form: events, focus, key handling, modal display driven by scripted user actions.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "widgets/model/control_base.h"
#include "widgets/model/controls.h"
#include "widgets/model/list_view.h"
#include "widgets/model/tree_view.h"

namespace widgets::model {

class HeadlessToolkit;

// What became of a key press.
enum class KeyOutcome {
    Swallowed,  // key preview set the key code to 0
    Handled,    // the form used it (default, cancel or access key)
    Passed,     // it reached the focused control
};

// Because of enable_shared_from_this, shared_from_this works only once a shared_ptr owns the form,
// and never inside the constructor.
class FormImpl : public w::IForm, public std::enable_shared_from_this<FormImpl> {
public:
    // The toolkit pointer is kept as well as referenced, so the toolkit lives at least as long as
    // the form.
    FormImpl(std::shared_ptr<HeadlessToolkit> toolkit, std::string name);
    ~FormImpl() override;

    const std::string& Name() const override { return name_; }
    w::FormEvents& Events() override { return events_; }
    std::string Caption() const override { return caption_; }
    void SetCaption(std::string_view c) override;
    w::Rect Geometry() const override { return rect_; }
    void Move(double l, double t, double wd, double h) override;
    w::WindowState GetWindowState() const override { return state_; }
    void SetWindowState(w::WindowState s) override;
    w::BorderStyle GetBorderStyle() const override { return border_; }
    void SetBorderStyle(w::BorderStyle b) override;
    void SetShowInTaskbar(bool on) override;
    void CenterOnScreen() override;
    bool Enabled() const override { return enabled_; }
    void SetEnabled(bool on) override;
    const w::Font& GetFont() const override { return font_; }
    void SetFont(const w::Font& f) override;
    bool KeyPreview() const override { return keyPreview_; }
    void SetKeyPreview(bool on) override { keyPreview_ = on; }

    bool Loaded() const override { return loaded_; }
    void Load() override;
    bool Visible() const override { return visible_; }
    void Show() override;
    void ShowModal() override;
    void Hide() override;
    bool Unload() override;

    void SuspendDrawing() override;
    void ResumeDrawing() override;
    // The depth counts nested suspends, so suspends and resumes must pair: after two
    // SuspendDrawing calls and one ResumeDrawing the depth is 1 and drawing is still suspended.
    bool DrawingSuspended() const override { return suspendDepth_ > 0; }
    int SuspendDepth() const { return suspendDepth_; }

    w::WindowHandle Handle() override;
    void SetParentWindow(w::WindowHandle parent) override;
    w::WindowHandle ParentWindow() const override { return parent_; }
    void SendKey(int keyCode, int shift) override;
    // Returns the interface part of the focused control, or null when no control has the focus.
    w::IControl* ActiveControl() const override { return active_ ? &active_->Iface() : nullptr; }
    void FocusNext(bool backwards) override;

    w::ITreeView& AddTreeView(std::string_view name, w::IControl* container) override;
    w::IListView& AddListView(std::string_view name, w::IControl* container) override;
    w::IImageCombo& AddImageCombo(std::string_view name, w::IControl* container) override;
    w::IComboBox& AddComboBox(std::string_view name, w::IControl* container) override;
    w::ITextBox& AddTextBox(std::string_view name, w::IControl* container, bool multiLine) override;
    w::ICheckBox& AddCheckBox(std::string_view name, w::IControl* container) override;
    w::IButton& AddButton(std::string_view name, w::IControl* container) override;
    w::ILabel& AddLabel(std::string_view name, w::IControl* container) override;
    w::IFrame& AddFrame(std::string_view name, w::IControl* container) override;
    w::IPictureBox& AddPictureBox(std::string_view name, w::IControl* container) override;
    w::IDatePicker& AddDatePicker(std::string_view name, w::IControl* container) override;
    w::IHostControl& AddHost(std::string_view name, w::IControl* container) override;
    w::ITimer& AddTimer(std::string_view name) override;
    w::IControl* Control(std::string_view name) const override;
    void RemoveControl(std::string_view name) override;

    // User actions.
    KeyOutcome UserKeyDown(int keyCode, int shift);
    // The close box: QueryUnload with kUnloadControlMenu, then Unload; false when cancelled.
    bool UserClose();
    void UserActivate();
    // The window system resized the form (user drag, or its parent window changed size).
    void ResizeFromView(double width, double height);

    // Focus bookkeeping, used by the controls.
    ControlBase* Focused() const { return active_; }
    bool MoveFocusTo(ControlBase* target);  // false when the leaving control cancelled Validate
    void ControlHidden(ControlBase* c);
    // The reference stays valid for the form's life because keepToolkit_ shares ownership of the
    // same toolkit.
    HeadlessToolkit& Toolkit() const { return toolkit_; }
    // Each control is owned here; a pointer taken from this vector is valid only until that
    // control is removed.
    const std::vector<std::unique_ptr<ControlBase>>& Controls() const { return controls_; }
    const std::vector<std::unique_ptr<Timer>>& Timers() const { return timers_; }
    bool Active() const;

    // View hooks and factories of a rendering toolkit.
    virtual void ViewChanged(Aspect) {}
    virtual void ViewShow(bool /*modal*/) {}
    virtual void ViewHide() {}
    virtual void ViewSuspend(bool /*suspended*/) {}
    virtual void ViewReparent() {}
    virtual void ViewRemoving(ControlBase&) {}
    // Runs the modal loop until the form is hidden; the headless one runs the scripted actions.
    virtual void RunModalLoop();
    // Virtual so that a derived form can return its own subclass of each control type.
    virtual std::unique_ptr<TreeView> MakeTreeView(std::string n, ControlBase* c);
    virtual std::unique_ptr<ListView> MakeListView(std::string n, ControlBase* c);
    virtual std::unique_ptr<ImageCombo> MakeImageCombo(std::string n, ControlBase* c);
    virtual std::unique_ptr<ComboBox> MakeComboBox(std::string n, ControlBase* c);
    virtual std::unique_ptr<TextBox> MakeTextBox(std::string n, ControlBase* c, bool multiLine);
    virtual std::unique_ptr<CheckBox> MakeCheckBox(std::string n, ControlBase* c);
    virtual std::unique_ptr<Button> MakeButton(std::string n, ControlBase* c);
    virtual std::unique_ptr<Label> MakeLabel(std::string n, ControlBase* c);
    virtual std::unique_ptr<Frame> MakeFrame(std::string n, ControlBase* c);
    virtual std::unique_ptr<PictureBox> MakePictureBox(std::string n, ControlBase* c);
    virtual std::unique_ptr<DatePicker> MakeDatePicker(std::string n, ControlBase* c);
    virtual std::unique_ptr<HostControl> MakeHost(std::string n, ControlBase* c);
    virtual std::unique_ptr<Timer> MakeTimer(std::string n);

protected:
    void ShowCommon(bool modal);

private:
    // Takes ownership of a newly made control and hands back a reference of the same static type,
    // so each Add* can return its specific interface.
    template <class T>
    T& Place(std::unique_ptr<T> control);
    ControlBase* ContainerOf(w::IControl* container) const;
    std::string CheckName(std::string_view name) const;
    void FireResize();
    void ActivateSelf();
    bool UnloadAs(int mode);
    void DropActive(bool fireDeactivate);

    // Declared before toolkit_, and members are initialised in declaration order, so toolkit_ can
    // be bound to the object this pointer keeps alive.
    std::shared_ptr<HeadlessToolkit> keepToolkit_;
    HeadlessToolkit& toolkit_;
    std::string name_, caption_;
    w::FormEvents events_;
    w::Rect rect_{0, 0, 4800, 3600};
    w::WindowState state_ = w::WindowState::Normal;
    w::BorderStyle border_ = w::BorderStyle::Sizable;
    bool enabled_ = true, keyPreview_ = false, loaded_ = false, visible_ = false, shownOnce_ = false;
    bool showInTaskbar_ = true;
    w::Font font_;
    int suspendDepth_ = 0;
    // 0 is the starting value for both: no handle yet, and no parent window.
    w::WindowHandle handle_ = 0, parent_ = 0;
    std::vector<std::unique_ptr<ControlBase>> controls_;
    // Non-owning lookup into controls_; the pointers stay valid when controls_ grows, because only
    // the unique_ptrs move, not the controls.
    std::unordered_map<std::string, ControlBase*> byName_;
    std::vector<std::unique_ptr<Timer>> timers_;
    // Raw pointer into controls_, so it must stop naming a control before that control is
    // destroyed.
    ControlBase* active_ = nullptr;
};

// Defined here, after FormImpl is complete, because returning the form as its w::IForm base needs
// the full class definition.
template <class I, class E>
w::IForm& ControlImpl<I, E>::Form() const {
    return form_;
}

}  // namespace widgets::model
