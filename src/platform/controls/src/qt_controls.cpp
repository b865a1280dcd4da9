#include "qt_controls.h"

#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QVBoxLayout>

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
        panel_->show();
        panel_->Update(*this);
    }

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
    return std::make_shared<QtFunctionControl>(progId, std::move(toolkit));
}

std::shared_ptr<ConsoleControl> MakeQtConsoleControl(const std::string& progId) {
    return std::make_shared<QtConsoleControl>(progId);
}

}  // namespace platform::controls
