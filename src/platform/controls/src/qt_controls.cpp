#include "qt_controls.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>

#include "console/console_text.h"
#include "console/child_frame.h"
#include "widgets/model/toolkit.h"
#include "widgets/qt/toolkit.h"

namespace platform::controls {

namespace {

// The navigator's name for the pane's host of a function control.
constexpr std::string_view kPaneHostName = "Control";

QString Q(const std::string& s) { return QString::fromStdString(s); }

class Panel : public QFrame {
public:
    explicit Panel(QWidget* parent) : QFrame(parent) {
        setFrameShape(QFrame::StyledPanel);
        auto* layout = new QVBoxLayout(this);
        title_ = new QLabel(this);
        QFont f = title_->font();
        f.setBold(true);
        f.setPointSizeF(f.pointSizeF() * 1.3);
        title_->setFont(f);
        layout->addWidget(title_);
        layout->addWidget(new QLabel(platform::console::ConsoleText("上下文 (Show)："), this));
        context_ = new QListWidget(this);
        context_->setObjectName(QStringLiteral("context"));
        layout->addWidget(context_, 2);
        layout->addWidget(new QLabel(platform::console::ConsoleText("收到的调用："), this));
        messages_ = new QListWidget(this);
        messages_->setObjectName(QStringLiteral("calls"));
        layout->addWidget(messages_, 1);
    }

    // A row a person uses to make the control talk back to its navigator: a value and one
    // button per notification. send(message, value) returns the error text, "" when none.
    void AddNotifications(std::function<std::string(const std::string&, const std::string&)> send) {
        auto* row = new QHBoxLayout;
        auto* value = new QLineEdit(this);
        value->setObjectName(QStringLiteral("notifyValue"));
        value->setPlaceholderText(platform::console::ConsoleText("值（对象编号、RefreshTemplate、报表名）"));
        row->addWidget(value, 1);
        for (const char* message : {"GotoFunction", "RefreshTreeNode", "SetToolbar", "Close", "LoadDefineRpt"}) {
            auto* button = new QPushButton(QString::fromLatin1(message), this);
            button->setObjectName(QStringLiteral("notify") + QString::fromLatin1(message));
            QObject::connect(button, &QPushButton::clicked, this, [this, send, value, message] {
                QPointer<Panel> self(this);
                const std::string error = send(message, value->text().trimmed().toStdString());
                if (self && !error.empty()) self->messages_->addItem(platform::console::ConsoleText("错误：") + Q(error));
            });
            row->addWidget(button);
        }
        static_cast<QVBoxLayout*>(layout())->insertLayout(1, row);
    }

    void Update(const Record& r) {
        title_->setText(Q(r.ProgId()));
        context_->clear();
        if (!r.Shows().empty()) {
            const ShowCall& last = r.Shows().back();
            context_->addItem(QStringLiteral("Show #%1%2").arg(r.Shows().size()).arg(last.hasContext ? QString() : QStringLiteral(" (frame)")));
            for (const auto& [k, v] : last.entries) context_->addItem(Q(k) + QStringLiteral(" = ") + Q(v));
        }
        messages_->clear();
        for (const auto& m : r.Journal()) messages_->addItem(Q(m));
        if (!r.Journal().empty()) messages_->scrollToBottom();
    }

private:
    QLabel* title_;
    QListWidget *context_, *messages_;
};

template <class Base>
class QtStandIn : public Base {
public:
    using Base::Base;
    ~QtStandIn() override {
        if (panel_) panel_->deleteLater();
    }

protected:
    void Changed() override {
        if (panel_) panel_->Update(*this);
    }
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
    virtual void Decorate(Panel& panel) { (void)panel; }

    QPointer<Panel> panel_;
};

const console::IFrameSite* SiteOf(const c::ChildFrameRef& frame) {
    return dynamic_cast<const console::IFrameSite*>(frame.get());
}

class QtFunctionControl : public QtStandIn<FunctionControl> {
public:
    QtFunctionControl(std::string progId, std::shared_ptr<widgets::model::HeadlessToolkit> toolkit)
        : QtStandIn(std::move(progId)), toolkit_(std::move(toolkit)) {}

protected:
    void Decorate(Panel& panel) override {
        std::weak_ptr<FunctionControl> weak = self_;
        panel.AddNotifications([weak](const std::string& message, const std::string& value) -> std::string {
            auto self = weak.lock();  // the call may close the window and release the control
            if (!self) return {};
            if (message == "LoadDefineRpt") return self->AskReportView(value.empty() ? "报表" : value);
            std::vector<std::string> values;
            if (!value.empty()) values.push_back(value);
            else if (message == "RefreshTreeNode") values.push_back("All");
            return self->Send(message, values);
        });
    }

    // Shown in the pane of the window the console's child control carries.
    void Place(const c::ChildFrameRef& frame) override {
        const console::IFrameSite* site = SiteOf(frame);
        if (!site || !toolkit_) return;
        c::widgets::IForm* form = toolkit_->FormByHandle(site->CarriedHandle());
        c::widgets::IControl* host = form ? form->Control(kPaneHostName) : nullptr;
        if (host) Embed(widgets::qt::WidgetOf(*host));
    }

private:
    std::shared_ptr<widgets::model::HeadlessToolkit> toolkit_;

public:
    std::weak_ptr<FunctionControl> self_;
};

class QtConsoleControl : public QtStandIn<ConsoleControl> {
public:
    using QtStandIn::QtStandIn;

protected:
    // Shown in the console child window's container.
    void Place(const c::ChildFrameRef& frame) override {
        if (const console::IFrameSite* site = SiteOf(frame)) Embed(widgets::qt::WidgetForHandle(site->ContainerHandle()));
    }
};

}  // namespace

std::shared_ptr<FunctionControl> MakeQtFunctionControl(const std::string& progId,
                                                       std::shared_ptr<widgets::model::HeadlessToolkit> toolkit) {
    auto control = std::make_shared<QtFunctionControl>(progId, std::move(toolkit));
    control->self_ = control;
    return control;
}

std::shared_ptr<ConsoleControl> MakeQtConsoleControl(const std::string& progId) {
    return std::make_shared<QtConsoleControl>(progId);
}

}  // namespace platform::controls
