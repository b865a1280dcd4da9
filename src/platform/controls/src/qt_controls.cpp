/*
 * Gives each headless control record a Qt panel that shows which function it stands in for, the
 * context entries of its latest Show call and its journal of received calls. QtStandIn sits over
 * either record base. Place() finds a parent widget from the frame and Embed() puts a panel there.
 * Changed() repaints the panel after every journal entry. Function controls also get a row of
 * notification buttons that send messages back through the record's navigator. The buttons reach
 * the control through a weak self reference, which the factory sets right after creating the
 * control.
 */
#include "qt_controls.h"

#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <functional>
#include <utility>
#include <vector>

#include "console/child_frame.h"
#include "control_text.h"
#include "function_info.h"
#include "widgets/model/toolkit.h"
#include "widgets/qt/toolkit.h"

namespace platform::controls {

namespace {

// The navigator's name for the pane's host of a function control.
constexpr std::string_view kPaneHostName = "Control";

// Every std::string shown here is converted as UTF-8.
QString Q(const std::string& s) { return QString::fromStdString(s); }

// The notifications a person can send the navigator from the panel: the message, and the
// caption of its button (base text).
struct Notification {
    const char* message;
    const char* caption;
};
// The array order is the left-to-right order of the buttons, which follow the value field.
constexpr Notification kNotifications[] = {
    {"GotoFunction", "转到功能"},     {"RefreshTreeNode", "刷新树节点"}, {"SetToolbar", "重设工具栏"},
    {"Close", "关闭窗口"},            {"LoadDefineRpt", "打开报表查看"},
};

// The stand-in as a person sees it: which function of which subsystem it holds the place of,
// the context the navigator handed over, and what it received.
class Panel : public QFrame {
public:
    // The layout order is title, subtitle, note, context box, calls label, calls list.
    // AddNotifications relies on this order when it inserts its group at index 3. The context
    // table gets stretch 2 and the calls list stretch 1, so extra height goes mostly to the
    // context.
    explicit Panel(QWidget* parent) : QFrame(parent) {
        setFrameShape(QFrame::StyledPanel);
        auto* layout = new QVBoxLayout(this);
        title_ = new QLabel(this);
        title_->setObjectName(QStringLiteral("functionName"));
        QFont f = title_->font();
        f.setBold(true);
        f.setPointSizeF(f.pointSizeF() * 1.3);
        title_->setFont(f);
        layout->addWidget(title_);
        subtitle_ = new QLabel(this);
        subtitle_->setObjectName(QStringLiteral("functionOf"));
        layout->addWidget(subtitle_);
        note_ = new QLabel(this);
        note_->setObjectName(QStringLiteral("standInNote"));
        note_->setWordWrap(true);
        // Set apart from the function's content: it explains what the panel is.
        QFont noteFont = note_->font();
        noteFont.setItalic(true);
        note_->setFont(noteFont);
        layout->addWidget(note_);

        contextBox_ = new QGroupBox(this);
        auto* contextLayout = new QVBoxLayout(contextBox_);
        context_ = new QTableWidget(0, 2, contextBox_);
        context_->setObjectName(QStringLiteral("context"));
        context_->verticalHeader()->hide();
        context_->horizontalHeader()->setStretchLastSection(true);
        // The table only displays values: cells can't be edited and a click selects the whole row.
        context_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        context_->setSelectionBehavior(QAbstractItemView::SelectRows);
        contextLayout->addWidget(context_);
        layout->addWidget(contextBox_, 2);

        callsLabel_ = new QLabel(this);
        layout->addWidget(callsLabel_);
        messages_ = new QListWidget(this);
        messages_->setObjectName(QStringLiteral("calls"));
        layout->addWidget(messages_, 1);
        // At this point notifyBox_ is still null, so only the fixed labels receive their text.
        Retranslate();
    }

    // A group a person uses to make the control talk back to its navigator: a value and one
    // button per notification. send(message, value) returns the error text, "" when none.
    void AddNotifications(std::function<std::string(const std::string&, const std::string&)> send) {
        notifyBox_ = new QGroupBox(this);
        notifyBox_->setObjectName(QStringLiteral("notifications"));
        auto* row = new QHBoxLayout(notifyBox_);
        value_ = new QLineEdit(notifyBox_);
        value_->setObjectName(QStringLiteral("notifyValue"));
        row->addWidget(value_, 1);
        // message points into the static kNotifications array, so the raw pointer captured by the
        // lambda stays valid for as long as the button exists.
        for (const Notification& n : kNotifications) {
            const char* message = n.message;
            auto* button = new QPushButton(notifyBox_);
            button->setObjectName(QStringLiteral("notify") + QString::fromLatin1(message));
            button->setToolTip(QString::fromLatin1(message));  // the message the navigator receives
            QObject::connect(button, &QPushButton::clicked, this, [this, send, message] {
                // send may close the window and release the control. The QPointer guards against
                // the panel being deleted during the call, so the error line is added only while
                // the panel still exists.
                QPointer<Panel> self(this);
                // The value is trimmed. An empty value leaves the choice of parameters to send.
                const std::string error = send(message, value_->text().trimmed().toStdString());
                if (self && !error.empty()) self->messages_->addItem(ControlText("错误：") + Q(error));
            });
            row->addWidget(button);
            // Captions are kept as base text so that Retranslate can translate them again when the
            // language changes.
            buttons_.push_back({button, n.caption});
        }
        // Index 3 puts the group after the note and before the context box. The cast relies on the
        // panel's layout being the QVBoxLayout made in the constructor.
        static_cast<QVBoxLayout*>(layout())->insertWidget(3, notifyBox_);
        // Called again now that notifyBox_ exists, so the new group's title, placeholder and
        // button texts are set.
        Retranslate();
    }

    // Keeps a pointer to the record so that a language change can redraw it. The number and name
    // are derived from the record's progId and the ErrInfo entry of its latest Show. A number
    // above 0 gives "function N · subsystem"; 0 or below shows the subsystem alone.
    void Update(const Record& r) {
        record_ = &r;
        const int32_t number = r.FunctionNumber();
        title_->setText(Q(r.FunctionName()));
        subtitle_->setText(number > 0 ? ControlText("功能 %1 · %2").arg(number).arg(ControlText("合并报表子系统"))
                                      : ControlText("合并报表子系统"));
        note_->setText(ControlText("这是另一子系统功能的占位控件（%1）：它显示导航器交给它的内容，并可向导航器发送通知。")
                           .arg(Q(r.ProgId())));
        // Rows are rebuilt from the latest Show call only; earlier calls are not shown. A key with
        // known meaning shows that meaning's text, and the raw key stays in UserRole and the
        // tooltip.
        context_->setRowCount(0);
        if (!r.Shows().empty()) {
            const ShowCall& last = r.Shows().back();
            for (const auto& [k, v] : last.entries) {
                const int row = context_->rowCount();
                context_->insertRow(row);
                const char* meaning = ContextKeyText(k);
                auto* key = new QTableWidgetItem(meaning ? ControlText(meaning) : Q(k));
                key->setData(Qt::UserRole, Q(k));
                key->setToolTip(Q(k));
                context_->setItem(row, 0, key);
                context_->setItem(row, 1, new QTableWidgetItem(Q(v)));
            }
            context_->resizeColumnToContents(0);
        }
        // The list is refilled from the whole journal on every update and scrolled to the newest
        // entry.
        messages_->clear();
        for (const auto& m : r.Journal()) messages_->addItem(Q(m));
        if (!r.Journal().empty()) messages_->scrollToBottom();
    }

    // The record goes before the panel does.
    void Forget() { record_ = nullptr; }

protected:
    // All record-derived texts also pass through ControlText, so a language change resets the
    // fixed labels and, when a record is attached, redraws it.
    void changeEvent(QEvent* event) override {
        if (event->type() == QEvent::LanguageChange) {
            Retranslate();
            if (record_) Update(*record_);
        }
        QFrame::changeEvent(event);
    }

private:
    // Sets every text of fixed meaning. The group's texts are set only once AddNotifications has
    // created it.
    void Retranslate() {
        contextBox_->setTitle(ControlText("导航器交给的上下文"));
        context_->setHorizontalHeaderLabels({ControlText("项目"), ControlText("值")});
        callsLabel_->setText(ControlText("收到的调用："));
        if (notifyBox_) {
            notifyBox_->setTitle(ControlText("试用导航器通知"));
            value_->setPlaceholderText(ControlText("值（对象编号、RefreshTemplate、报表名）"));
            for (const auto& [button, caption] : buttons_) button->setText(ControlText(caption));
        }
    }

    // These widgets are children of the panel, so Qt deletes them together with it.
    QLabel *title_, *subtitle_, *note_, *callsLabel_;
    QGroupBox* contextBox_;
    QTableWidget* context_;
    QListWidget* messages_;
    QGroupBox* notifyBox_ = nullptr;
    QLineEdit* value_ = nullptr;
    // Each button is paired with its base caption so that it can be retranslated.
    std::vector<std::pair<QPushButton*, const char*>> buttons_;
    // Not owned by the panel. Forget clears it before the record is destroyed.
    const Record* record_ = nullptr;
};

// Base is FunctionControl or ConsoleControl, whose constructors are inherited. Subclasses supply
// Place and may override Decorate.
template <class Base>
class QtStandIn : public Base {
public:
    using Base::Base;
    // The panel belongs to its Qt parent, not to the record. The record pointer is cleared first
    // so that a later LanguageChange can't redraw a destroyed record; deletion is then left to the
    // event loop.
    ~QtStandIn() override {
        if (panel_) {
            panel_->Forget();
            panel_->deleteLater();
        }
    }

protected:
    // Record::Log calls this after each journal entry, so every logged call repaints the panel.
    void Changed() override {
        if (panel_) panel_->Update(*this);
    }
    // A null parent is ignored, and the same parent keeps the existing panel. A new parent gets a
    // fresh panel, and the old one is deleted later. A zero-margin vertical layout is added when
    // the parent has none. Decorate runs before show and Update.
    void Embed(QWidget* parent) {
        if (!parent) return;
        if (panel_ && panel_->parentWidget() == parent) return;
        if (panel_) panel_->deleteLater();
        panel_ = new Panel(parent);
        if (!parent->layout()) {
            auto* layout = new QVBoxLayout(parent);
            layout->setContentsMargins(0, 0, 0, 0);
        }
        parent->layout()->addWidget(panel_);
        Decorate(*panel_);
        panel_->show();
        panel_->Update(*this);
    }
    // By default nothing is added. The function control overrides this to add notification
    // buttons.
    virtual void Decorate(Panel& panel) { (void)panel; }

    // Becomes null if Qt deletes the panel together with its parent, so Changed and the destructor
    // then skip it.
    QPointer<Panel> panel_;
};

// Null when the frame is empty or its object doesn't implement IFrameSite.
const console::IFrameSite* SiteOf(const c::ChildFrameRef& frame) {
    return dynamic_cast<const console::IFrameSite*>(frame.get());
}

class QtFunctionControl : public QtStandIn<FunctionControl> {
public:
    QtFunctionControl(std::string progId, std::shared_ptr<widgets::model::HeadlessToolkit> toolkit)
        : QtStandIn(std::move(progId)), toolkit_(std::move(toolkit)) {}

protected:
    void Decorate(Panel& panel) override {
        // A weak reference is used because the panel holds this lambda; a strong one would keep
        // the control alive for as long as the panel exists. If self_ was never set, lock yields
        // null and the button does nothing.
        std::weak_ptr<FunctionControl> weak = self_;
        panel.AddNotifications([weak](const std::string& message, const std::string& value) -> std::string {
            auto self = weak.lock();  // the call may close the window and release the control
            if (!self) return {};
            // LoadDefineRpt takes the value as the report name, with a default name when the value
            // is empty. Any other message sends the value as its single parameter. RefreshTreeNode
            // with no value sends "All", and other messages with no value send no parameters.
            if (message == std::string("LoadDefineRpt"))
                return self->AskReportView(value.empty() ? ControlTextUtf8("报表") : value);
            std::vector<std::string> values;
            if (!value.empty()) values.push_back(value);
            else if (message == "RefreshTreeNode") values.push_back("All");
            return self->Send(message, values);
        });
    }

    // Shown in the pane of the window the console's child control carries.
    void Place(const c::ChildFrameRef& frame) override {
        // The panel is shown only when the frame has a site, a toolkit was given, the carried
        // handle maps to a form and that form has a control named kPaneHostName. Otherwise nothing
        // is shown and no error is raised.
        const console::IFrameSite* site = SiteOf(frame);
        if (!site || !toolkit_) return;
        c::widgets::IForm* form = toolkit_->FormByHandle(site->CarriedHandle());
        c::widgets::IControl* host = form ? form->Control(kPaneHostName) : nullptr;
        if (host) Embed(widgets::qt::WidgetOf(*host));
    }

private:
    std::shared_ptr<widgets::model::HeadlessToolkit> toolkit_;

public:
    // Public so that MakeQtFunctionControl can set it after make_shared.
    std::weak_ptr<FunctionControl> self_;
};

class QtConsoleControl : public QtStandIn<ConsoleControl> {
public:
    using QtStandIn::QtStandIn;

protected:
    // Shown in the console child window's container.
    void Place(const c::ChildFrameRef& frame) override {
        // The handle may map to no widget; Embed ignores a null parent.
        if (const console::IFrameSite* site = SiteOf(frame)) Embed(widgets::qt::WidgetForHandle(site->ContainerHandle()));
    }
};

}  // namespace

std::shared_ptr<FunctionControl> MakeQtFunctionControl(const std::string& progId,
                                                       std::shared_ptr<widgets::model::HeadlessToolkit> toolkit) {
    // self_ is assigned as soon as the control exists, before any Show can call Place and Decorate
    // the panel.
    auto control = std::make_shared<QtFunctionControl>(progId, std::move(toolkit));
    control->self_ = control;
    return control;
}

std::shared_ptr<ConsoleControl> MakeQtConsoleControl(const std::string& progId) {
    return std::make_shared<QtConsoleControl>(progId);
}

}  // namespace platform::controls
