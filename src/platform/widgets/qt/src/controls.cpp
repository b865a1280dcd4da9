// Qt renderings of the simple controls.
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTimer>

#include "internal.h"

namespace widgets::qt {

// Converts each field from twips to pixels on its own, so the edges are rounded separately.
QRect ToPixels(const w::Rect& r) {
    return QRect(TwipsToPixels(r.left), TwipsToPixels(r.top), TwipsToPixels(r.width), TwipsToPixels(r.height));
}

w::Rect ToTwips(const QRect& r) {
    return {PixelsToTwips(r.x()), PixelsToTwips(r.y()), PixelsToTwips(r.width()), PixelsToTwips(r.height())};
}

// A font size of 0 or less falls back to 9 points.
QFont ToQFont(const w::Font& f) {
    QFont q(Q(f.name));
    q.setPointSizeF(f.size > 0 ? f.size : 9);
    q.setBold(f.bold);
    q.setItalic(f.italic);
    return q;
}

// Converts between UTF-8 and QString; the length is passed, so the view needs no terminating null.
QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
std::string S(const QString& s) { return s.toStdString(); }

// Climbs from the widget through its parents. The first one with the control property holds the
// model control as a void*. Reaching a form widget first means the widget belongs to the form
// itself, so the result is null. Inner widgets of a control, such as a combo's own editor, still
// resolve to the control.
m::ControlBase* ControlOf(QWidget* widget) {
    for (QWidget* p = widget; p; p = p->parentWidget()) {
        QVariant v = p->property(kControlProperty);
        if (v.isValid()) return static_cast<m::ControlBase*>(v.value<void*>());
        if (p->property(kFormProperty).isValid()) return nullptr;
    }
    return nullptr;
}

namespace {

// A Qt click fires the model's Click event.
class QtButton : public QtControl<m::Button> {
public:
    QtButton(QPushButton* b, m::FormImpl& f, m::ControlBase* c, std::string n) : QtControl(b, f, c, std::move(n)), b_(b) {
        // With autoDefault off, focus never makes the button the default one; only the model's
        // IsDefault sets that during an Options sync.
        b->setAutoDefault(false);
        QObject::connect(b, &QPushButton::clicked, b, [this] { m::Fire(Events().Click); });
    }
    void Sync(Aspect a) override {
        if (a == Aspect::Caption) {
            b_->setText(Q(Caption()));
            b_->setShortcut(QKeySequence());  // the form handles access keys, so they pass key preview
        } else if (a == Aspect::Options) {
            b_->setDefault(IsDefault());
        }
    }

private:
    QPushButton* b_;
};

class QtCheckBox : public QtControl<m::CheckBox> {
public:
    QtCheckBox(QCheckBox* b, m::FormImpl& f, m::ControlBase* c, std::string n) : QtControl(b, f, c, std::move(n)), b_(b) {
        // clicked comes only from the user, not from setCheckState. guard_ stops the Value sync
        // that SetValue causes from writing back into the widget mid-click, and Click fires once
        // the model holds the new value.
        QObject::connect(b, &QCheckBox::clicked, b, [this](bool checked) {
            guard_ = true;
            SetValue(checked ? w::CheckState::Checked : w::CheckState::Unchecked);
            guard_ = false;
            m::Fire(Events().Click);
        });
    }
    void Sync(Aspect a) override {
        if (a == Aspect::Caption) b_->setText(Q(Caption()));
        // The model's check state is passed to Qt by its integer value.
        if (a == Aspect::Value && !guard_) b_->setCheckState(static_cast<Qt::CheckState>(static_cast<int>(Value())));
    }

private:
    QCheckBox* b_;
};

class QtLabel : public QtControl<m::Label> {
public:
    QtLabel(QLabel* l, m::FormImpl& f, m::ControlBase* c, std::string n) : QtControl(l, f, c, std::move(n)), l_(l) {}
    void Sync(Aspect a) override {
        if (a == Aspect::Caption) l_->setText(Q(Caption()));
        if (a == Aspect::Options) l_->setWordWrap(WordWrap());
    }
    // Measures in the label's effective font. TextShowMnemonic gives & access-key markers no
    // width, and the pixel size is converted to twips.
    m::TextExtent Measure(std::string_view text) const override {
        QFontMetrics fm(ToQFont(EffectiveFont()));
        QSize s = fm.size(Qt::TextShowMnemonic, Q(text));
        return {PixelsToTwips(s.width()), PixelsToTwips(s.height())};
    }

private:
    QLabel* l_;
};

class QtFrame : public QtControl<m::Frame> {
public:
    QtFrame(QGroupBox* g, m::FormImpl& f, m::ControlBase* c, std::string n) : QtControl(g, f, c, std::move(n)), g_(g) {}
    void Sync(Aspect a) override {
        if (a == Aspect::Caption) g_->setTitle(Q(Caption()));
    }

private:
    QGroupBox* g_;
};

// Maps Qt's left, right and middle buttons to the model's bits; other buttons give 0.
int ButtonBits(Qt::MouseButtons b) {
    return (b & Qt::LeftButton ? w::button::kLeft : 0) | (b & Qt::RightButton ? w::button::kRight : 0) |
           (b & Qt::MiddleButton ? w::button::kMiddle : 0);
}

// A picture box's widget: presses, moves and releases go to the model in twips relative to the
// box. While a button is held Qt keeps sending moves here, also outside the box (a splitter
// handle dragged away from itself).
class MouseFrame : public QFrame {
public:
    using QFrame::QFrame;
    m::ControlBase* control = nullptr;

protected:
    void mousePressEvent(QMouseEvent* e) override { Forward(e, &m::ControlBase::UserMouseDown, e->button()); }
    void mouseMoveEvent(QMouseEvent* e) override { Forward(e, &m::ControlBase::UserMouseMove, e->buttons()); }
    void mouseReleaseEvent(QMouseEvent* e) override { Forward(e, &m::ControlBase::UserMouseUp, e->button()); }

private:
    // Without a control the event is ignored, so Qt passes it to the parent. The position is
    // relative to the frame and cut to whole pixels before conversion. Press and release send the
    // button that changed; a move sends every button held.
    void Forward(QMouseEvent* e, void (m::ControlBase::*event)(int, int, double, double), Qt::MouseButtons buttons) {
        if (!control) {
            e->ignore();
            return;
        }
        const QPoint p = e->position().toPoint();
        (control->*event)(ButtonBits(buttons), ShiftBitsOf(e->modifiers().toInt()), PixelsToTwips(p.x()),
                          PixelsToTwips(p.y()));
        e->accept();
    }
};

class QtPictureBox : public QtControl<m::PictureBox> {
public:
    QtPictureBox(MouseFrame* fr, m::FormImpl& f, m::ControlBase* c, std::string n) : QtControl(fr, f, c, std::move(n)), f_(fr) {
        f_->setFrameShape(QFrame::Box);
        fr->setMouseTracking(false);  // moves only while a button is held, as the handle needs
        // The frame's back-pointer is how its mouse events reach this model control.
        fr->control = this;
    }
    // f_ is a QPointer, so it is null if Qt has already deleted the frame. Otherwise the
    // back-pointer is cleared so later events are ignored.
    ~QtPictureBox() override {
        if (auto* fr = static_cast<MouseFrame*>(f_.data())) fr->control = nullptr;
    }
    void Sync(Aspect a) override {
        if (a != Aspect::Options) return;
        f_->setFrameShape(HasBorder() ? QFrame::Box : QFrame::NoFrame);
        f_->setFocusPolicy(TabStop() ? Qt::StrongFocus : Qt::NoFocus);
        // The background is painted only with a fill colour; without one the parent shows through,
        // and the palette is left as it was.
        f_->setAutoFillBackground(FillColor().has_value());
        if (FillColor()) {
            QPalette p = f_->palette();
            p.setColor(QPalette::Window, QColor::fromRgb(*FillColor()));
            f_->setPalette(p);
        }
    }

private:
    QPointer<QFrame> f_;
};

class QtHost : public QtControl<m::HostControl> {
public:
    QtHost(QWidget* wdg, m::FormImpl& f, m::ControlBase* c, std::string n) : QtControl(wdg, f, c, std::move(n)) {}
    // Each handle request maps the handle to this host's widget again, so WidgetForHandle can find
    // it.
    w::WindowHandle Handle() override {
        w::WindowHandle h = HostControl::Handle();
        Instance()->MapHandle(h, widget_);
        return h;
    }
};

class QtTextBox : public QtControl<m::TextBox> {
public:
    QtTextBox(QWidget* wdg, m::FormImpl& f, m::ControlBase* c, std::string n, bool multi)
        : QtControl(wdg, f, c, std::move(n), multi) {
        // Single-line box: textEdited fires only for user edits, not for setText.
        if (auto* le = qobject_cast<QLineEdit*>(wdg)) {
            line_ = le;
            QObject::connect(le, &QLineEdit::textEdited, le, [this] { Pull(); });
            QObject::connect(le, &QLineEdit::cursorPositionChanged, le, [this] { Pull(); });
            QObject::connect(le, &QLineEdit::selectionChanged, le, [this] { Pull(); });
        } else {
            // Multi-line box: textChanged also fires for setPlainText, so Pull relies on guard_ to
            // skip changes that Push made.
            plain_ = static_cast<QPlainTextEdit*>(wdg);
            QObject::connect(plain_, &QPlainTextEdit::textChanged, plain_, [this] { Pull(); });
            QObject::connect(plain_, &QPlainTextEdit::cursorPositionChanged, plain_, [this] { Pull(); });
        }
    }
    // The widget's text and selection into the model (the user edited there).
    void Pull() {
        // Push sets guard_, so changes made while mirroring the model are not read back into it.
        if (guard_) return;
        if (line_) {
            // The start is the selection start when text is selected, otherwise the caret. The
            // length is the selected text's length as QString counts it.
            int start = line_->hasSelectedText() ? line_->selectionStart() : line_->cursorPosition();
            SetStateFromView(S(line_->text()), start, static_cast<int>(line_->selectedText().size()));
        } else {
            QTextCursor cur = plain_->textCursor();
            std::string text = S(plain_->toPlainText());
            // Text longer than MaxLength, counted in Utf8Length units, puts the model's text back
            // into the widget and drops the edit.
            if (MaxLength() > 0 && m::Utf8Length(text) > MaxLength()) {  // QPlainTextEdit has no limit
                Push();
                return;
            }
            SetStateFromView(text, cur.selectionStart(), cur.selectionEnd() - cur.selectionStart());
        }
    }
    void Push() {
        guard_ = true;
        if (line_) {
            // Text is written only when it differs, so an unchanged text keeps the widget's own
            // state before the selection is applied.
            if (line_->text() != Q(Text())) line_->setText(Q(Text()));
            if (SelLength() > 0)
                line_->setSelection(SelStart(), SelLength());
            else
                line_->setCursorPosition(SelStart());
        } else {
            if (plain_->toPlainText() != Q(Text())) plain_->setPlainText(Q(Text()));
            QTextCursor cur = plain_->textCursor();
            // The anchor sits at SelStart and the cursor moves SelLength on, which selects that
            // span (an empty span just places the caret).
            cur.setPosition(SelStart());
            cur.setPosition(SelStart() + SelLength(), QTextCursor::KeepAnchor);
            plain_->setTextCursor(cur);
        }
        guard_ = false;
    }
    void Sync(Aspect a) override {
        if (a == Aspect::Text || a == Aspect::Selection) Push();
        if (a == Aspect::Options) {
            if (line_) {
                // A MaxLength of 0 or less means no limit here, and QLineEdit gets 32767.
                line_->setMaxLength(MaxLength() > 0 ? MaxLength() : 32767);
                line_->setReadOnly(Locked());
            } else {
                plain_->setReadOnly(Locked());
            }
        }
    }

private:
    QLineEdit* line_ = nullptr;
    QPlainTextEdit* plain_ = nullptr;
};

// Paints combo entries shifted right by their indentation.
class IndentDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Each item's indentation is stored at Qt::UserRole + 1 and shifts the item 8 pixels per
    // level; level 2 moves it 16 pixels.
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem o = option;
        o.rect.adjust(index.data(Qt::UserRole + 1).toInt() * 8, 0, 0, 0);
        QStyledItemDelegate::paint(p, o, index);
    }
};

class QtImageCombo : public QtControl<m::ImageCombo> {
public:
    QtImageCombo(QComboBox* cb, m::FormImpl& f, m::ControlBase* c, std::string n) : QtControl(cb, f, c, std::move(n)), cb_(cb) {
        cb->setItemDelegate(new IndentDelegate(cb));
        // activated fires only for user choices. guard_ also covers the index changes that Sync
        // makes.
        QObject::connect(cb, &QComboBox::activated, cb, [this](int i) {
            if (!guard_) UserChoose(i);
        });
    }
    void Sync(Aspect a) override {
        // guard_ is held over the rebuild because clear and addItem move the current index. Every
        // sync, whatever its aspect, sets the index from the model.
        guard_ = true;
        if (a == Aspect::Items) {
            cb_->clear();
            for (auto& it : Items()) {
                cb_->addItem(IconFrom(Images(), it.image), Q(it.text));
                cb_->setItemData(cb_->count() - 1, it.indentation, Qt::UserRole + 1);
            }
        }
        cb_->setCurrentIndex(SelectedIndex());
        guard_ = false;
    }

private:
    QComboBox* cb_;
};

class QtComboBox : public QtControl<m::ComboBox> {
public:
    QtComboBox(QComboBox* cb, m::FormImpl& f, m::ControlBase* c, std::string n) : QtControl(cb, f, c, std::move(n)), cb_(cb) {
        QObject::connect(cb, &QComboBox::activated, cb, [this](int i) {
            if (!guard_) UserChoose(i);
        });
    }
    void Sync(Aspect a) override {
        guard_ = true;
        if (a == Aspect::Items) {
            cb_->clear();
            for (auto& it : Items()) cb_->addItem(Q(it.text));
        }
        // A ListIndex of -1 leaves Qt with no current item.
        cb_->setCurrentIndex(ListIndex());
        guard_ = false;
    }

private:
    QComboBox* cb_;
};

class QtDatePicker : public QtControl<m::DatePicker> {
public:
    QtDatePicker(QDateEdit* d, m::FormImpl& f, m::ControlBase* c, std::string n) : QtControl(d, f, c, std::move(n)), d_(d) {
        d->setCalendarPopup(true);
        d->setDisplayFormat("yyyy-MM-dd");
        // Syncs before connecting the signal, so the initial date is not reported as a user pick.
        Sync(Aspect::Value);
        QObject::connect(d, &QDateEdit::dateChanged, d, [this](const QDate& q) {
            // dateChanged fires for every change the user makes in the editor, and each change is
            // reported as a pick.
            if (!guard_) UserPick(runtime::Date(q.year(), q.month(), q.day()));
        });
    }
    void Sync(Aspect a) override {
        if (a != Aspect::Value) return;
        guard_ = true;
        runtime::Date v = Value();
        d_->setDate(QDate(v.Year(), v.Month(), v.Day()));
        guard_ = false;
    }

private:
    QDateEdit* d_;
};

class QtTimer : public m::Timer {
public:
    // Each timeout calls the model's Tick. The ViewChanged call applies the starting Enabled and
    // Interval state.
    explicit QtTimer(std::string n) : Timer(std::move(n)) {
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] { Tick(); });
        ViewChanged();
    }
    void ViewChanged() override {
        // The timer runs only while enabled with a positive interval. start restarts the countdown
        // with the current interval.
        if (Enabled() && Interval() > 0)
            timer_.start(Interval());
        else
            timer_.stop();
    }

private:
    QTimer timer_;
};

}  // namespace

// Returns false for text boxes that are not Qt ones. Pull makes the model see the widget's latest
// text and caret, the model applies the key, and Push shows the result.
bool TextBoxKeyPress(m::ControlBase* control, int keyAscii) {
    auto* tb = dynamic_cast<QtTextBox*>(control);
    if (!tb) return false;
    tb->Pull();
    tb->UserKeyPress(keyAscii);
    tb->Push();
    return true;
}

// A control inside a container gets the container's widget as parent; any other control gets the
// form's widget.
QWidget* ParentWidget(m::FormImpl& form, m::ControlBase* container) {
    if (container) return WidgetOf(container->Iface());
    return WidgetOf(form);
}

// Each factory creates the widget with a Qt parent, which owns it; the returned unique_ptr owns
// the wrapper around it.
std::unique_ptr<m::Button> MakeQtButton(m::FormImpl& f, m::ControlBase* c, std::string n) {
    return std::make_unique<QtButton>(new QPushButton(ParentWidget(f, c)), f, c, std::move(n));
}
std::unique_ptr<m::CheckBox> MakeQtCheckBox(m::FormImpl& f, m::ControlBase* c, std::string n) {
    return std::make_unique<QtCheckBox>(new QCheckBox(ParentWidget(f, c)), f, c, std::move(n));
}
std::unique_ptr<m::Label> MakeQtLabel(m::FormImpl& f, m::ControlBase* c, std::string n) {
    return std::make_unique<QtLabel>(new QLabel(ParentWidget(f, c)), f, c, std::move(n));
}
std::unique_ptr<m::Frame> MakeQtFrame(m::FormImpl& f, m::ControlBase* c, std::string n) {
    return std::make_unique<QtFrame>(new QGroupBox(ParentWidget(f, c)), f, c, std::move(n));
}
std::unique_ptr<m::PictureBox> MakeQtPictureBox(m::FormImpl& f, m::ControlBase* c, std::string n) {
    return std::make_unique<QtPictureBox>(new MouseFrame(ParentWidget(f, c)), f, c, std::move(n));
}
std::unique_ptr<m::HostControl> MakeQtHost(m::FormImpl& f, m::ControlBase* c, std::string n) {
    return std::make_unique<QtHost>(new QWidget(ParentWidget(f, c)), f, c, std::move(n));
}
std::unique_ptr<m::TextBox> MakeQtTextBox(m::FormImpl& f, m::ControlBase* c, std::string n, bool multiLine) {
    // multiLine chooses QPlainTextEdit, and QLineEdit otherwise. QtTextBox tells which it got with
    // qobject_cast.
    QWidget* wdg = multiLine ? static_cast<QWidget*>(new QPlainTextEdit(ParentWidget(f, c)))
                             : static_cast<QWidget*>(new QLineEdit(ParentWidget(f, c)));
    return std::make_unique<QtTextBox>(wdg, f, c, std::move(n), multiLine);
}
std::unique_ptr<m::ImageCombo> MakeQtImageCombo(m::FormImpl& f, m::ControlBase* c, std::string n) {
    return std::make_unique<QtImageCombo>(new QComboBox(ParentWidget(f, c)), f, c, std::move(n));
}
std::unique_ptr<m::ComboBox> MakeQtComboBox(m::FormImpl& f, m::ControlBase* c, std::string n) {
    return std::make_unique<QtComboBox>(new QComboBox(ParentWidget(f, c)), f, c, std::move(n));
}
std::unique_ptr<m::DatePicker> MakeQtDatePicker(m::FormImpl& f, m::ControlBase* c, std::string n) {
    return std::make_unique<QtDatePicker>(new QDateEdit(ParentWidget(f, c)), f, c, std::move(n));
}
std::unique_ptr<m::Timer> MakeQtTimer(std::string n) { return std::make_unique<QtTimer>(std::move(n)); }

}  // namespace widgets::qt
