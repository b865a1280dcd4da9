// Forms as QWidgets: geometry, showing, modal loops, closing, re-parenting and key routing.
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QTimer>

#include "internal.h"

namespace widgets::qt {
namespace {

class QtForm;

class FormWidget : public QWidget {
public:
    // Marks the widget as a form's widget with a Qt property, separate from the control property
    // that QtControl sets on its widgets.
    explicit FormWidget(QtForm* f) : form(f) { setProperty(kFormProperty, true); }
    // Back pointer to the owning form; the form's destructor deletes this widget, and callbacks
    // that use it first check Dying().
    QtForm* form;

protected:
    // Embedded, the form fills its parent window whenever that changes size.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == parentWidget() && e->type() == QEvent::Resize) setGeometry(0, 0, parentWidget()->width(), parentWidget()->height());
        // Returning false lets the parent still process its own resize; the filter only watches.
        return false;
    }
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
};

class QtForm : public m::FormImpl, public WidgetHolder {
public:
    // Close must not destroy the widget behind the model's back, so WA_DeleteOnClose is off;
    // geometry and caption are then pushed once, which works because widget_ is already set.
    QtForm(std::shared_ptr<m::HeadlessToolkit> tk, std::string name) : FormImpl(std::move(tk), std::move(name)) {
        widget_ = new FormWidget(this);
        widget_->setAttribute(Qt::WA_DeleteOnClose, false);
        ViewChanged(Aspect::Geometry);
        ViewChanged(Aspect::Caption);
    }
    ~QtForm() override {
        // Set first so that close, resize or state events fired while the widget is torn down do
        // not call back into the model.
        dying_ = true;
        // Makes a pending exec() in RunModalLoop return once control reaches its loop again.
        if (modal_) modal_->quit();
        // widget_ is a QPointer, so if Qt already deleted the widget this deletes null and does
        // nothing.
        delete widget_.data();
    }
    bool Dying() const { return dying_; }

    void ViewChanged(Aspect a) override {
        if (!widget_) return;
        // While guard_ is set, resizeEvent and changeEvent do not report the widget's own changes
        // back to the model as user actions.
        guard_ = true;
        switch (a) {
        case Aspect::Caption: widget_->setWindowTitle(Q(Caption())); break;
        case Aspect::Geometry: {
            QRect r = ToPixels(Geometry());
            // Embedded in a parent window, the form sits at the parent's origin; eventFilter keeps
            // it the parent's size.
            if (ParentWindow()) r.moveTo(0, 0);
            // A fixed border pins the size; a later Move must pin the new one, not be clipped to the old.
            else if (FixedSize()) widget_->setFixedSize(r.size());
            widget_->setGeometry(r);
            break;
        }
        case Aspect::Mode: {
            static const Qt::WindowState states[] = {Qt::WindowNoState, Qt::WindowMinimized, Qt::WindowMaximized};
            // Indexes by the enum's numeric value, so this table's order must match
            // w::WindowState.
            widget_->setWindowState(states[static_cast<int>(GetWindowState())]);
            break;
        }
        case Aspect::Enabled: widget_->setEnabled(Enabled()); break;
        case Aspect::Font: widget_->setFont(ToQFont(GetFont())); break;
        case Aspect::Options: ApplyFlags(); break;
        default: break;
        }
        guard_ = false;
    }
    bool FixedSize() const {
        return GetBorderStyle() == w::BorderStyle::FixedDialog || GetBorderStyle() == w::BorderStyle::FixedSingle;
    }
    void ApplyFlags() {
        // An embedded form keeps the plain widget flags that ViewReparent gave it.
        if (ParentWindow()) return;
        Qt::WindowFlags flags = Qt::Window;
        switch (GetBorderStyle()) {
        case w::BorderStyle::None: flags |= Qt::FramelessWindowHint; break;
        // Assignment, not |=, so a fixed dialog drops Qt::Window for Qt::Dialog.
        case w::BorderStyle::FixedDialog: flags = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint; break;
        default: break;
        }
        // setWindowFlags hides the widget, so its visibility is captured first and restored
        // afterwards; the fixed size is pinned again under the new flags.
        bool shown = widget_->isVisible();
        widget_->setWindowFlags(flags);
        if (FixedSize()) widget_->setFixedSize(widget_->size());
        if (shown) widget_->show();
    }
    void ViewShow(bool modal) override {
        // Modality only applies to top-level windows, so an embedded form is shown without it.
        if (modal && !ParentWindow()) widget_->setWindowModality(Qt::ApplicationModal);
        if (GetWindowState() == w::WindowState::Maximized && !ParentWindow())
            widget_->showMaximized();
        else
            widget_->show();
    }
    void ViewHide() override {
        if (widget_) {
            guard_ = true;
            widget_->hide();
            // Cleared so a later non-modal Show of the same form is not application-modal.
            widget_->setWindowModality(Qt::NonModal);
            guard_ = false;
        }
        // Hiding ends a running modal loop, which lets RunModalLoop return to its caller.
        if (modal_) modal_->quit();
    }
    void ViewSuspend(bool suspended) override {
        if (widget_) widget_->setUpdatesEnabled(!suspended);
    }
    void ViewReparent() override {
        QWidget* parent = ParentWindow() ? WidgetForHandle(ParentWindow()) : nullptr;
        bool shown = Visible();
        guard_ = true;
        // Qt::Widget embeds the form in its parent; Qt::Window makes it top-level again. setParent
        // hides the widget, so it is shown again if the model says visible.
        widget_->setParent(parent, parent ? Qt::Widget : Qt::Window);
        if (parent) {
            // A filter left on a former parent does nothing, because eventFilter compares against
            // the current parentWidget().
            parent->installEventFilter(widget_);
            widget_->setGeometry(0, 0, parent->width(), parent->height());
        }
        if (shown) widget_->show();
        guard_ = false;
    }
    void ViewRemoving(m::ControlBase& c) override {
        if (QWidget* wdg = WidgetOf(c.Iface())) {
            // Cutting signals and clearing the control property stops the widget from reaching the
            // removed control; deleteLater lets a widget inside its own event handler finish
            // first.
            QObject::disconnect(wdg, nullptr, nullptr, nullptr);
            wdg->setProperty(kControlProperty, QVariant());
            wdg->hide();
            wdg->deleteLater();
        }
    }
    void RunModalLoop() override {
        QEventLoop loop;
        modal_ = &loop;
        ScheduleModalAction();
        // If showing already hid or unloaded the form, exec is skipped and the call returns at
        // once.
        if (Visible() && Loaded()) loop.exec();
        modal_ = nullptr;
    }
    // Runs the next scripted action, if a test queued one, once the loop is running.
    void ScheduleModalAction() {
        // The widget is the timer's context, so once the form deletes it the callback is dropped.
        QTimer::singleShot(0, widget_, [this] {
            std::function<void(w::IForm&)> action;
            if (!Toolkit().TakeModalAction(*this, action)) return;
            action(*this);
            // Re-arms for the next queued action only while the form stays open, so actions run
            // one per pass of the loop.
            if (Visible() && Loaded()) ScheduleModalAction();
        });
    }
    w::WindowHandle Handle() override {
        w::WindowHandle h = FormImpl::Handle();
        // Registers the handle on every call, so the toolkit can map the handle back to this
        // widget.
        Instance()->MapHandle(h, widget_);
        return h;
    }

    // Each factory passes this form to the matching Qt control factory; only the timer needs no
    // form.
    std::unique_ptr<m::TreeView> MakeTreeView(std::string n, m::ControlBase* c) override {
        return MakeQtTreeView(*this, c, std::move(n));
    }
    std::unique_ptr<m::ListView> MakeListView(std::string n, m::ControlBase* c) override {
        return MakeQtListView(*this, c, std::move(n));
    }
    std::unique_ptr<m::ImageCombo> MakeImageCombo(std::string n, m::ControlBase* c) override {
        return MakeQtImageCombo(*this, c, std::move(n));
    }
    std::unique_ptr<m::ComboBox> MakeComboBox(std::string n, m::ControlBase* c) override {
        return MakeQtComboBox(*this, c, std::move(n));
    }
    std::unique_ptr<m::TextBox> MakeTextBox(std::string n, m::ControlBase* c, bool multiLine) override {
        return MakeQtTextBox(*this, c, std::move(n), multiLine);
    }
    std::unique_ptr<m::CheckBox> MakeCheckBox(std::string n, m::ControlBase* c) override {
        return MakeQtCheckBox(*this, c, std::move(n));
    }
    std::unique_ptr<m::Button> MakeButton(std::string n, m::ControlBase* c) override {
        return MakeQtButton(*this, c, std::move(n));
    }
    std::unique_ptr<m::Label> MakeLabel(std::string n, m::ControlBase* c) override {
        return MakeQtLabel(*this, c, std::move(n));
    }
    std::unique_ptr<m::Frame> MakeFrame(std::string n, m::ControlBase* c) override {
        return MakeQtFrame(*this, c, std::move(n));
    }
    std::unique_ptr<m::PictureBox> MakePictureBox(std::string n, m::ControlBase* c) override {
        return MakeQtPictureBox(*this, c, std::move(n));
    }
    std::unique_ptr<m::DatePicker> MakeDatePicker(std::string n, m::ControlBase* c) override {
        return MakeQtDatePicker(*this, c, std::move(n));
    }
    std::unique_ptr<m::HostControl> MakeHost(std::string n, m::ControlBase* c) override {
        return MakeQtHost(*this, c, std::move(n));
    }
    std::unique_ptr<m::Timer> MakeTimer(std::string n) override { return MakeQtTimer(std::move(n)); }

    // Public because FormWidget's event handlers read it.
    bool guard_ = false;

private:
    // Points at the stack-allocated loop only while RunModalLoop is inside it; null otherwise.
    QEventLoop* modal_ = nullptr;
    bool dying_ = false;
};

void FormWidget::closeEvent(QCloseEvent* e) {
    e->ignore();  // the model decides, and hides the widget itself when it unloads
    // Ignored during destruction, when the model may already be half torn down.
    if (form && !form->Dying()) form->UserClose();
}

void FormWidget::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // Sizes are reported to the model in twips and only for changes the user or Qt made, not ones
    // written while guard_ is set.
    if (form && !form->guard_ && !form->Dying())
        form->ResizeFromView(PixelsToTwips(width()), PixelsToTwips(height()));
}

void FormWidget::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::WindowStateChange && form && !form->guard_ && !form->Dying()) {
        Qt::WindowStates s = windowState();
        // Minimized wins when both bits are set: Minimized|Maximized reports Minimized.
        form->SetWindowState(s & Qt::WindowMinimized   ? w::WindowState::Minimized
                             : s & Qt::WindowMaximized ? w::WindowState::Maximized
                                                       : w::WindowState::Normal);
    } else if (e->type() == QEvent::ActivationChange && isActiveWindow() && form && !form->Dying()) {
        form->UserActivate();
    }
}

QtForm* FormOfWidget(QWidget* wdg) {
    // Walks up the parents, so a form embedded in another form claims keys from its own widgets.
    for (QWidget* p = wdg; p; p = p->parentWidget())
        if (auto* f = dynamic_cast<FormWidget*>(p)) return f->form;
    return nullptr;
}

}  // namespace

// Application-wide filter: keys go through the form's key preview and key handling before the
// focused widget sees them; typed characters go through the text box's KeyPress.
class KeyRouter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override {
        // Only KeyPress is routed; key release and every other event pass untouched.
        if (e->type() != QEvent::KeyPress) return false;
        auto* wdg = qobject_cast<QWidget*>(o);
        // Qt offers an unused key to each parent in turn: route it once, at the first receiver.
        if (e == last_ && wdg && lastReceiver_ && wdg != lastReceiver_ && wdg->isAncestorOf(lastReceiver_))
            return false;
        // The event is recognised only by its address, with lastReceiver_ as the anchor; if that
        // widget is deleted the QPointer goes null and the skip no longer applies.
        last_ = e;
        lastReceiver_ = wdg;
        QtForm* form = wdg ? FormOfWidget(wdg) : nullptr;
        if (!form || form->Dying()) return false;
        auto* ke = static_cast<QKeyEvent*>(e);
        // A vk of 0 means the key has no virtual-key code, so the form's key handling is skipped,
        // but a text box may still get the character.
        int vk = VirtualKeyOf(ke->key(), ke->modifiers().toInt());
        int shift = ShiftBitsOf(ke->modifiers().toInt());
        // Any outcome but Passed swallows the event so the focused widget never sees it.
        if (vk && form->UserKeyDown(vk, shift) != m::KeyOutcome::Passed) return true;
        m::ControlBase* control = ControlOf(wdg);
        if (!control || control->ControlKindValue() != w::ControlKind::TextBox) return false;
        int ch = 0;
        // Backspace becomes 8 and a printable first character its code point; any other key leaves
        // ch at 0.
        if (ke->key() == Qt::Key_Backspace)
            ch = 8;
        else if (!ke->text().isEmpty() && ke->text().at(0).isPrint())
            ch = ke->text().at(0).unicode();
        // Ctrl or Alt combinations and keys without a character reach the widget untouched.
        if ((shift & (w::shift::kCtrl | w::shift::kAlt)) || ch == 0) return false;
        return TextBoxKeyPress(control, ch);
    }

private:
    QEvent* last_ = nullptr;
    QPointer<QWidget> lastReceiver_;
};

QObject* InstallKeyRouter() {
    // Parented to the application, which owns and deletes it.
    auto* router = new KeyRouter(qApp);
    qApp->installEventFilter(router);
    // Keeps the model's focused control in step with Qt focus; the Focused() check skips the move
    // when the model already agrees.
    QObject::connect(qApp, &QApplication::focusChanged, router, [](QWidget*, QWidget* now) {
        m::ControlBase* c = now ? ControlOf(now) : nullptr;
        if (!c) return;
        m::FormImpl& f = c->OwnerForm();
        auto* qf = dynamic_cast<QtForm*>(&f);
        if (qf && !qf->Dying() && f.Focused() != c) f.MoveFocusTo(c);
    });
    return router;
}

std::shared_ptr<m::FormImpl> MakeQtForm(std::shared_ptr<m::HeadlessToolkit> tk, std::string name) {
    return std::make_shared<QtForm>(std::move(tk), std::move(name));
}

QWidget* WidgetOf(const w::IForm& form) {
    // Cross-casts from the interface; null when the object is not one of the Qt implementations.
    auto* h = dynamic_cast<const WidgetHolder*>(&form);
    return h ? h->Widget() : nullptr;
}

QWidget* WidgetOf(const w::IControl& control) {
    auto* h = dynamic_cast<const WidgetHolder*>(&control);
    return h ? h->Widget() : nullptr;
}

}  // namespace widgets::qt
