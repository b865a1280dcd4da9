#pragma once
// Private classes of the Qt toolkit.
#include <QFont>
#include <QIcon>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <map>
#include <memory>

#include "widgets/model/form.h"
#include "widgets/model/toolkit.h"
#include "widgets/qt/toolkit.h"

class QEventLoop;

namespace widgets::qt {

namespace m = widgets::model;
using m::Aspect;

// The property on every widget of ours that points back to its model control.
inline constexpr const char* kControlProperty = "quentaControl";
inline constexpr const char* kFormProperty = "quentaForm";

QRect ToPixels(const w::Rect& r);
w::Rect ToTwips(const QRect& r);
QFont ToQFont(const w::Font& f);
QString Q(std::string_view s);
std::string S(const QString& s);
// The picture of an image key at a size (drawn in code; a grey square for unknown keys).
QIcon StandardIcon(const std::string& key, int size);
// The picture of a toolbar command by its tool name (drawn in code); null for names without one.
QIcon ToolIcon(const std::string& toolName);

// An image list that also gives the pictures, each drawn once: the list (one per size, kept
// by the toolkit) keeps what it drew.
class QtImageList : public m::ImageList {
public:
    using ImageList::ImageList;
    QIcon Icon(std::string_view key) const;

private:
    mutable std::map<std::string, QIcon, std::less<>> drawn_;
};
QIcon IconFrom(const std::shared_ptr<const w::IImageList>& list, std::string_view key);

class QtToolkit : public m::HeadlessToolkit {
public:
    QtToolkit();
    ~QtToolkit() override;
    std::shared_ptr<const w::IImageList> Images(w::ImageSize size) override;
    void DoEvents() override;
    double Width() const override;
    double Height() const override;
    double TwipsPerPixel() const override;
    void SetMousePointer(w::MousePointer p) override;
    // Posted work runs from the event loop, whether or not the program pumps it.
    void Post(std::function<void()> fn, int atDoEvents = 1) override;

    void MapHandle(w::WindowHandle h, QWidget* widget) { widgets_[h] = widget; }
    QWidget* WidgetFor(w::WindowHandle h) const;

protected:
    std::shared_ptr<m::FormImpl> MakeForm(std::string name) override;

private:
    std::map<w::WindowHandle, QPointer<QWidget>> widgets_;
    std::shared_ptr<const w::IImageList> small_, large_;
    QPointer<QObject> filter_;  // owned by the application, which may go first
};

QtToolkit* Instance();

// What every Qt control and form has: its widget.
class WidgetHolder {
public:
    virtual ~WidgetHolder() = default;
    QWidget* Widget() const { return widget_; }

protected:
    QPointer<QWidget> widget_;
};

// Mirrors the common aspects of a control into its widget.
template <class Base>
class QtControl : public Base, public WidgetHolder {
public:
    template <class... A>
    explicit QtControl(QWidget* widget, A&&... args) : Base(std::forward<A>(args)...) {
        widget_ = widget;
        widget_->setProperty(kControlProperty, QVariant::fromValue<void*>(static_cast<m::ControlBase*>(this)));
        widget_->setVisible(true);
    }
    ~QtControl() override {
        if (widget_) {
            widget_->setProperty(kControlProperty, QVariant());
            QObject::disconnect(widget_, nullptr, nullptr, nullptr);
        }
    }
    void ViewChanged(Aspect a) override {
        if (!widget_) return;
        switch (a) {
        case Aspect::Geometry: widget_->setGeometry(ToPixels(this->Rect())); break;
        case Aspect::Visible: widget_->setVisible(this->IsVisible()); break;
        case Aspect::Enabled: widget_->setEnabled(this->IsEnabled()); break;
        case Aspect::Font: widget_->setFont(ToQFont(this->EffectiveFont())); break;
        case Aspect::ZOrder: widget_->raise(); break;
        case Aspect::Pointer:
            if (this->pointer_ == w::MousePointer::SizeWE) widget_->setCursor(Qt::SizeHorCursor);
            else widget_->unsetCursor();
            break;
        case Aspect::Focus:
            if (this->OwnerForm().Focused() == this && !widget_->hasFocus()) widget_->setFocus();
            break;
        case Aspect::Accessible:
            widget_->setAccessibleName(QString::fromStdString(this->AccessibleName()));
            widget_->setAccessibleDescription(QString::fromStdString(this->AccessibleDescription()));
            break;
        default: Sync(a);
        }
    }
    virtual void Sync(Aspect) {}

protected:
    bool guard_ = false;  // set while the model writes into the widget
};

// The parent widget for a control placed in `container` (or on the form).
QWidget* ParentWidget(m::FormImpl& form, m::ControlBase* container);

// Factories of the Qt controls (controls.cpp, tree_view.cpp, list_view.cpp).
std::unique_ptr<m::TreeView> MakeQtTreeView(m::FormImpl& f, m::ControlBase* c, std::string n);
std::unique_ptr<m::ListView> MakeQtListView(m::FormImpl& f, m::ControlBase* c, std::string n);
std::unique_ptr<m::ImageCombo> MakeQtImageCombo(m::FormImpl& f, m::ControlBase* c, std::string n);
std::unique_ptr<m::ComboBox> MakeQtComboBox(m::FormImpl& f, m::ControlBase* c, std::string n);
std::unique_ptr<m::TextBox> MakeQtTextBox(m::FormImpl& f, m::ControlBase* c, std::string n, bool multiLine);
std::unique_ptr<m::CheckBox> MakeQtCheckBox(m::FormImpl& f, m::ControlBase* c, std::string n);
std::unique_ptr<m::Button> MakeQtButton(m::FormImpl& f, m::ControlBase* c, std::string n);
std::unique_ptr<m::Label> MakeQtLabel(m::FormImpl& f, m::ControlBase* c, std::string n);
std::unique_ptr<m::Frame> MakeQtFrame(m::FormImpl& f, m::ControlBase* c, std::string n);
std::unique_ptr<m::PictureBox> MakeQtPictureBox(m::FormImpl& f, m::ControlBase* c, std::string n);
std::unique_ptr<m::DatePicker> MakeQtDatePicker(m::FormImpl& f, m::ControlBase* c, std::string n);
std::unique_ptr<m::HostControl> MakeQtHost(m::FormImpl& f, m::ControlBase* c, std::string n);
std::unique_ptr<m::Timer> MakeQtTimer(std::string n);

// The model control behind a widget or one of its ancestors (null when none).
m::ControlBase* ControlOf(QWidget* widget);
// Feeds a key press of the text box's widget to the model; true when the model consumed it.
bool TextBoxKeyPress(m::ControlBase* control, int keyAscii);

}  // namespace widgets::qt
