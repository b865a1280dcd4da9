/*
 * Models a form that owns its controls and timers, tracks the focused control, and uses a headless
 * toolkit for window handles, activation and queued events. Controls are created by named Add
 * methods, kept in creation order and indexed by lowercased name. Removing a control also removes
 * everything inside it. Show loads the form, makes it visible and activates it; ShowModal then
 * pumps toolkit events, queued modal actions and timers until the form is hidden or unloaded.
 * Every focus change goes through MoveFocusTo. Key handling tries default, cancel and access keys
 * before passing a key to the focused control.
 */
#include "widgets/model/form.h"

#include <algorithm>

#include "runtime/error.h"
#include "runtime/text.h"
#include "widgets/model/toolkit.h"

namespace widgets::model {

using runtime::text::ToLowerAscii;

FormImpl::FormImpl(std::shared_ptr<HeadlessToolkit> toolkit, std::string name)
    : keepToolkit_(std::move(toolkit)), toolkit_(*keepToolkit_), name_(std::move(name)), caption_(name_) {}

FormImpl::~FormImpl() {
    // Detaches from any parent window, releases the handle and clears the toolkit's active form if
    // it is this one, so that pointer does not outlive the form.
    if (parent_) toolkit_.SetChildOf(this, parent_, 0);
    if (handle_) toolkit_.Unregister(handle_);
    if (toolkit_.ActiveFormImpl() == this) toolkit_.SetActiveForm(nullptr);
    // active_ points into controls_, so it is cleared before the controls are destroyed.
    active_ = nullptr;
    controls_.clear();
}

void FormImpl::SetCaption(std::string_view c) {
    caption_ = c;
    ViewChanged(Aspect::Caption);
}

void FormImpl::Move(double l, double t, double wd, double h) {
    w::Rect old = rect_;
    rect_ = {l, t, wd, h};
    // rect_ is assigned before the comparison, so an unchanged rectangle returns without notifying
    // anything.
    if (rect_ == old) return;
    ViewChanged(Aspect::Geometry);
    // Resize fires only when width or height changes. A pure move only reports geometry.
    if (old.width != wd || old.height != h) {
        if (handle_) toolkit_.WindowResized(handle_);
        FireResize();
    }
}

void FormImpl::ResizeFromView(double width, double height) {
    // Takes the size the view reports, without calling ViewChanged, because the view already has
    // it.
    if (rect_.width == width && rect_.height == height) return;
    rect_.width = width;
    rect_.height = height;
    if (handle_) toolkit_.WindowResized(handle_);
    FireResize();
}

void FormImpl::FireResize() {
    // Resize is held back until the form is loaded, so sizes set while building the form fire
    // nothing.
    if (loaded_) Fire(events_.Resize);
}

void FormImpl::SetWindowState(w::WindowState s) {
    if (s == state_) return;
    state_ = s;
    ViewChanged(Aspect::Mode);
    FireResize();
}

void FormImpl::SetBorderStyle(w::BorderStyle b) {
    border_ = b;
    ViewChanged(Aspect::Options);
}

void FormImpl::SetShowInTaskbar(bool on) {
    showInTaskbar_ = on;
    ViewChanged(Aspect::Options);
}

void FormImpl::CenterOnScreen() {
    // Centres using the toolkit's screen size. For example, a form 4000 wide on a screen 12000
    // wide gets left = 4000.
    rect_.left = (toolkit_.Screen().Width() - rect_.width) / 2;
    rect_.top = (toolkit_.Screen().Height() - rect_.height) / 2;
    ViewChanged(Aspect::Geometry);
}

void FormImpl::SetEnabled(bool on) {
    enabled_ = on;
    ViewChanged(Aspect::Enabled);
}

void FormImpl::SetFont(const w::Font& f) {
    font_ = f;
    ViewChanged(Aspect::Font);
    // Every control is notified as well, because a control without its own font uses the form's
    // through EffectiveFont.
    for (auto& c : controls_) c->ViewChanged(Aspect::Font);
}

void FormImpl::Load() {
    if (loaded_) return;
    loaded_ = true;
    // loaded_ is set before Load fires, so a handler that calls Show or Handle does not load the
    // form again.
    Fire(events_.Load);
}

void FormImpl::ActivateSelf() {
    FormImpl* old = toolkit_.ActiveFormImpl();
    if (old == this) return;
    toolkit_.SetActiveForm(this);
    // Deactivate fires on the previous form only after the toolkit records this one as active.
    if (old) Fire(old->events_.Deactivate);
    // On first activation, focus goes to the first control (in creation order) that can take focus
    // and is usable. No GotFocus fires for it.
    if (!active_)
        for (auto& c : controls_)
            if (c->CanFocus() && c->EffectivelyUsable()) {
                active_ = c.get();
                break;
            }
    Fire(events_.Activate);
}

void FormImpl::DropActive(bool fireDeactivate) {
    if (toolkit_.ActiveFormImpl() != this) return;
    toolkit_.SetActiveForm(nullptr);
    if (fireDeactivate) Fire(events_.Deactivate);
}

bool FormImpl::Active() const { return toolkit_.ActiveFormImpl() == this; }

void FormImpl::ShowCommon(bool modal) {
    Load();
    if (!loaded_) return;  // the Load handler unloaded the form again
    if (!visible_) {
        visible_ = true;
        ViewShow(modal);
        // The first Resize after showing fires once per load, because UnloadAs resets shownOnce_.
        if (!shownOnce_) {
            shownOnce_ = true;
            FireResize();
        }
    }
    // Checked again because a handler run while showing may have hidden the form.
    if (visible_) ActivateSelf();
}

void FormImpl::Show() { ShowCommon(false); }

void FormImpl::ShowModal() {
    ShowCommon(true);
    // The modal loop runs only if the form is still visible and loaded once showing has finished.
    if (visible_ && loaded_) RunModalLoop();
}

void FormImpl::RunModalLoop() {
    // Each round pumps the toolkit and then runs at most one queued modal action. Only when no
    // action is queued does it tick the enabled timers. The loop ends as soon as the form is
    // hidden or unloaded.
    for (int round = 0; visible_ && loaded_; ++round) {
        // The round cap, and the error raised when nothing can happen, turn a modal form that
        // never closes into an exception.
        if (round > 100000)
            throw runtime::Error(runtime::err::kInvalidCall, "Modal form " + name_ + " never closed", name_);
        toolkit_.DoEvents();
        if (!visible_ || !loaded_) break;
        std::function<void(w::IForm&)> action;
        if (toolkit_.TakeModalAction(*this, action)) {
            action(*this);
            continue;
        }
        bool ticked = false;
        // The loop indexes by position and rereads the size each step, so timers added by a Tick
        // handler are still reached.
        for (std::size_t i = 0; i < timers_.size(); ++i)
            if (timers_[i]->Enabled() && timers_[i]->Interval() > 0) {
                timers_[i]->Tick();
                ticked = true;
            }
        if (!ticked)
            throw runtime::Error(runtime::err::kInvalidCall,
                                 "Modal form " + name_ + " is open but no user action is queued for it", name_);
    }
}

void FormImpl::Hide() {
    if (!visible_) return;
    visible_ = false;
    // The toolkit is told before the view hides. Deactivate fires last, and only if this form was
    // active.
    toolkit_.FormHidden(*this);
    ViewHide();
    DropActive(true);
}

bool FormImpl::Unload() { return UnloadAs(w::kUnloadCode); }

bool FormImpl::UserClose() { return UnloadAs(w::kUnloadControlMenu); }

bool FormImpl::UnloadAs(int mode) {
    // A form that is not loaded counts as already unloaded and reports success.
    if (!loaded_) return true;
    int cancel = 0;
    // QueryUnload receives the reason code and may set cancel; Unload can still cancel afterwards.
    // If either handler cancels, the method returns false and leaves the form as it was.
    Fire(events_.QueryUnload, cancel, mode);
    if (cancel) return false;
    Fire(events_.Unload, cancel);
    if (cancel) return false;
    if (visible_) {
        visible_ = false;
        toolkit_.FormHidden(*this);
        ViewHide();
    }
    // Unlike Hide, unloading fires no Deactivate.
    DropActive(false);
    // Clearing shownOnce_ lets the next Show fire its first Resize again. Controls are kept, so a
    // reloaded form reuses them.
    loaded_ = shownOnce_ = false;
    return true;
}

void FormImpl::UserActivate() {
    if (visible_) ActivateSelf();
}

void FormImpl::SuspendDrawing() {
    // Calls nest: only the first suspend and the matching last resume reach the view.
    if (++suspendDepth_ == 1) ViewSuspend(true);
}

void FormImpl::ResumeDrawing() {
    if (suspendDepth_ == 0) return;  // an unmatched resume changes nothing
    if (--suspendDepth_ == 0) ViewSuspend(false);
}

w::WindowHandle FormImpl::Handle() {
    // Asking for the handle loads the form, which fires Load if it has not run yet.
    Load();
    if (!handle_) handle_ = toolkit_.RegisterForm(this);
    return handle_;
}

void FormImpl::SetParentWindow(w::WindowHandle parent) {
    // A parent of 0 detaches the form; any other handle must be a live toolkit window.
    if (parent != 0 && !toolkit_.WindowExists(parent))
        throw runtime::Error(w::widget_err::kInvalidWindow, "Invalid window handle", name_);
    toolkit_.SetChildOf(this, parent_, parent);
    parent_ = parent;
    if (parent) {
        // An embedded form loses its border and sits at the parent's origin. It then takes the
        // parent's size when the toolkit reports one.
        border_ = w::BorderStyle::None;
        rect_.left = rect_.top = 0;
    }
    ViewReparent();
    double wd = 0, h = 0;
    if (parent && toolkit_.WindowSize(parent, wd, h)) ResizeFromView(wd, h);
}

void FormImpl::SendKey(int keyCode, int shift) {
    // The key is posted, not handled now. The weak pointer turns the posted task into a no-op if
    // the form is gone when it runs.
    std::weak_ptr<FormImpl> self = weak_from_this();
    toolkit_.Post([self, keyCode, shift] {
        if (auto f = self.lock()) f->UserKeyDown(keyCode, shift);
    });
}

bool FormImpl::MoveFocusTo(ControlBase* target) {
    // Focusing the control that already has focus fires nothing.
    if (active_ == target) return true;
    if (active_) {
        ControlBase* leaving = active_;
        bool cancel = false;
        // Validate on the control losing focus can veto the move. The leaving control is asked to
        // repaint its focus, and false tells callers such as UserClick to drop the input.
        Fire(leaving->BaseEvents().Validate, cancel);
        if (cancel) {
            leaving->ViewChanged(Aspect::Focus);  // the view gives the focus back
            return false;
        }
        Fire(leaving->BaseEvents().LostFocus);
    }
    // A null target clears focus after LostFocus has fired.
    active_ = target;
    if (target) {
        target->ViewChanged(Aspect::Focus);
        Fire(target->BaseEvents().GotFocus);
    }
    return true;
}

void FormImpl::ControlHidden(ControlBase* c) {
    // Clears focus without LostFocus when the hidden or disabled control holds it or contains the
    // control that does.
    for (ControlBase* p = active_; p; p = p->ContainerBase())
        if (p == c) {
            active_ = nullptr;
            return;
        }
}

void FormImpl::FocusNext(bool backwards) {
    // The tab order is creation order, skipping controls that cannot take focus or are unusable.
    std::vector<ControlBase*> order;
    for (auto& c : controls_)
        if (c->CanFocus() && c->EffectivelyUsable()) order.push_back(c.get());
    if (order.empty()) return;
    auto it = std::find(order.begin(), order.end(), active_);
    std::size_t n = order.size(), pos;
    if (it == order.end())
        pos = backwards ? n - 1 : 0;
    else
        pos = (static_cast<std::size_t>(it - order.begin()) + (backwards ? n - 1 : 1)) % n;
    MoveFocusTo(order[pos]);
}

KeyOutcome FormImpl::UserKeyDown(int keyCode, int shift) {
    // With KeyPreview on, the form's KeyDown sees the key first. A key code of 0 after that stops
    // the key here.
    if (keyPreview_) {
        Fire(events_.KeyDown, keyCode, shift);
        if (keyCode == 0) return KeyOutcome::Swallowed;
    }
    auto buttons = [this](auto pred) -> Button* {
        for (auto& c : controls_)
            if (auto* b = dynamic_cast<Button*>(c.get()); b && pred(*b)) return b;
        return nullptr;
    };
    if (keyCode == w::vk::kReturn && shift == 0) {
        // Enter on a focused button clicks it through UserClick, which applies the usual usability
        // and focus checks.
        if (auto* focused = dynamic_cast<Button*>(active_)) {
            focused->UserClick();
            return KeyOutcome::Handled;
        }
        auto* tb = dynamic_cast<TextBox*>(active_);
        // Enter in a multi-line text box is left to the box. Anywhere else it clicks the first
        // default button that is usable.
        if (!(tb && tb->MultiLine()))
            if (Button* b = buttons([](Button& b) { return b.IsDefault() && b.EffectivelyUsable(); })) {
                // Like the platform, Enter does not move the focus, so nothing is validated.
                Fire(b->Events().Click);
                return KeyOutcome::Handled;
            }
    }
    if (keyCode == w::vk::kEscape && shift == 0) {
        // The cancel button answers Esc even while hidden.
        if (Button* b = buttons([](Button& b) { return b.IsCancel() && b.Enabled(); })) {
            Fire(b->Events().Click);
            return KeyOutcome::Handled;
        }
    }
    // Alt plus a letter or digit clicks the first usable button or check box, in creation order,
    // whose caption marks that key.
    if (shift == w::shift::kAlt && ((keyCode >= 'A' && keyCode <= 'Z') || (keyCode >= '0' && keyCode <= '9'))) {
        for (auto& c : controls_) {
            if (!c->EffectivelyUsable()) continue;
            if (auto* b = dynamic_cast<Button*>(c.get()); b && AccessKeyOf(b->Caption()) == keyCode) {
                b->UserClick();
                return KeyOutcome::Handled;
            }
            if (auto* x = dynamic_cast<CheckBox*>(c.get()); x && AccessKeyOf(x->Caption()) == keyCode) {
                x->UserClick();
                return KeyOutcome::Handled;
            }
        }
    }
    // Keys nothing else claimed go to the focused control, and the caller is told they passed.
    if (active_) active_->UserKey(keyCode, shift);
    return KeyOutcome::Passed;
}

std::string FormImpl::CheckName(std::string_view name) const {
    std::string folded = ToLowerAscii(name);
    // Names must be unique ignoring ASCII case. An empty name is refused with the same error.
    // Returns the folded name.
    if (name.empty() || byName_.count(folded))
        throw runtime::Error(w::widget_err::kNameInUse, "A control named " + std::string(name) + " already exists",
                             name_);
    return folded;
}

ControlBase* FormImpl::ContainerOf(w::IControl* container) const {
    // A null container means the control sits directly on the form.
    if (!container) return nullptr;
    for (auto& c : controls_)
        if (&c->Iface() == container) {
            auto k = c->ControlKindValue();
            // Only frames, picture boxes and hosts can contain controls. Any other control, or one
            // not on this form, throws.
            if (k == w::ControlKind::Frame || k == w::ControlKind::PictureBox || k == w::ControlKind::Host)
                return c.get();
            break;
        }
    throw runtime::Error(runtime::err::kInvalidCall, "Not a container of this form", name_);
}

template <class T>
T& FormImpl::Place(std::unique_ptr<T> control) {
    T& ref = *control;
    // Indexed under the lowercased name; callers check uniqueness first with CheckName.
    byName_[ToLowerAscii(ref.ControlName())] = control.get();
    controls_.push_back(std::move(control));
    return ref;
}

// Each generated Add method checks the name, resolves the container, builds the control with its
// factory and stores it. A failed check throws before anything is created.
#define QUENTA_ADD_CONTROL(Port, Method, Factory)                                \
    w::Port& FormImpl::Method(std::string_view name, w::IControl* container) {   \
        CheckName(name);                                                         \
        return Place(Factory(std::string(name), ContainerOf(container)));        \
    }
QUENTA_ADD_CONTROL(ITreeView, AddTreeView, MakeTreeView)
QUENTA_ADD_CONTROL(IListView, AddListView, MakeListView)
QUENTA_ADD_CONTROL(IImageCombo, AddImageCombo, MakeImageCombo)
QUENTA_ADD_CONTROL(IComboBox, AddComboBox, MakeComboBox)
QUENTA_ADD_CONTROL(ICheckBox, AddCheckBox, MakeCheckBox)
QUENTA_ADD_CONTROL(IButton, AddButton, MakeButton)
QUENTA_ADD_CONTROL(ILabel, AddLabel, MakeLabel)
QUENTA_ADD_CONTROL(IFrame, AddFrame, MakeFrame)
QUENTA_ADD_CONTROL(IPictureBox, AddPictureBox, MakePictureBox)
QUENTA_ADD_CONTROL(IDatePicker, AddDatePicker, MakeDatePicker)
QUENTA_ADD_CONTROL(IHostControl, AddHost, MakeHost)
#undef QUENTA_ADD_CONTROL

w::ITextBox& FormImpl::AddTextBox(std::string_view name, w::IControl* container, bool multiLine) {
    CheckName(name);
    return Place(MakeTextBox(std::string(name), ContainerOf(container), multiLine));
}

w::ITimer& FormImpl::AddTimer(std::string_view name) {
    // Timer names must differ from other timers and from controls. Timers are kept out of byName_,
    // so Control never returns one.
    for (auto& t : timers_)
        if (runtime::text::EqualsNoCase(t->Name(), name))
            throw runtime::Error(w::widget_err::kNameInUse, "A timer named " + std::string(name) + " already exists",
                                 name_);
    CheckName(name);
    timers_.push_back(MakeTimer(std::string(name)));
    return *timers_.back();
}

w::IControl* FormImpl::Control(std::string_view name) const {
    auto it = byName_.find(ToLowerAscii(name));
    // Unknown names give null instead of throwing.
    return it == byName_.end() ? nullptr : &it->second->Iface();
}

void FormImpl::RemoveControl(std::string_view name) {
    auto it = byName_.find(ToLowerAscii(name));
    if (it == byName_.end()) throw runtime::Error(w::widget_err::kElementNotFound, "Element not found", name_);
    ControlBase* root = it->second;
    // True for root itself and for every control nested under it at any depth.
    auto inside = [root](ControlBase* c) {
        for (; c; c = c->ContainerBase())
            if (c == root) return true;
        return false;
    };
    // If focus lies in the removed subtree it is dropped without LostFocus.
    if (inside(active_)) active_ = nullptr;
    // Innermost first, so a view never outlives the view it sits in.
    for (auto i = controls_.rbegin(); i != controls_.rend(); ++i)
        if (inside(i->get())) ViewRemoving(**i);
    // Names are erased while the control pointers are still valid, before erase destroys the
    // controls.
    for (auto& c : controls_)
        if (inside(c.get())) byName_.erase(ToLowerAscii(c->ControlName()));
    controls_.erase(std::remove_if(controls_.begin(), controls_.end(),
                                   [&](const std::unique_ptr<ControlBase>& c) { return inside(c.get()); }),
                    controls_.end());
}

// Each factory passes the form and the resolved container to the control's constructor.
std::unique_ptr<TreeView> FormImpl::MakeTreeView(std::string n, ControlBase* c) {
    return std::make_unique<TreeView>(*this, c, std::move(n));
}
std::unique_ptr<ListView> FormImpl::MakeListView(std::string n, ControlBase* c) {
    return std::make_unique<ListView>(*this, c, std::move(n));
}
std::unique_ptr<ImageCombo> FormImpl::MakeImageCombo(std::string n, ControlBase* c) {
    return std::make_unique<ImageCombo>(*this, c, std::move(n));
}
std::unique_ptr<ComboBox> FormImpl::MakeComboBox(std::string n, ControlBase* c) {
    return std::make_unique<ComboBox>(*this, c, std::move(n));
}
std::unique_ptr<TextBox> FormImpl::MakeTextBox(std::string n, ControlBase* c, bool multiLine) {
    return std::make_unique<TextBox>(*this, c, std::move(n), multiLine);
}
std::unique_ptr<CheckBox> FormImpl::MakeCheckBox(std::string n, ControlBase* c) {
    return std::make_unique<CheckBox>(*this, c, std::move(n));
}
std::unique_ptr<Button> FormImpl::MakeButton(std::string n, ControlBase* c) {
    return std::make_unique<Button>(*this, c, std::move(n));
}
std::unique_ptr<Label> FormImpl::MakeLabel(std::string n, ControlBase* c) {
    return std::make_unique<Label>(*this, c, std::move(n));
}
std::unique_ptr<Frame> FormImpl::MakeFrame(std::string n, ControlBase* c) {
    return std::make_unique<Frame>(*this, c, std::move(n));
}
std::unique_ptr<PictureBox> FormImpl::MakePictureBox(std::string n, ControlBase* c) {
    return std::make_unique<PictureBox>(*this, c, std::move(n));
}
std::unique_ptr<DatePicker> FormImpl::MakeDatePicker(std::string n, ControlBase* c) {
    return std::make_unique<DatePicker>(*this, c, std::move(n));
}
std::unique_ptr<HostControl> FormImpl::MakeHost(std::string n, ControlBase* c) {
    return std::make_unique<HostControl>(*this, c, std::move(n));
}
// Timers are built with only a name: no form and no container.
std::unique_ptr<Timer> FormImpl::MakeTimer(std::string n) { return std::make_unique<Timer>(std::move(n)); }

}  // namespace widgets::model
