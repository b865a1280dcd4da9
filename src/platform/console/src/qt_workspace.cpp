#include "console/qt_workspace.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>

#include <functional>

#include "console/child_window.h"
#include "console/console.h"
#include "console/console_text.h"
#include "display_bar.h"
#include "widgets/model/form.h"
#include "widgets/model/toolkit.h"
#include "widgets/qt/toolbar_view.h"
#include "widgets/qt/toolkit.h"

namespace platform::console {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Menu titles of the bar's master-tool categories; others show as they are.
QString CategoryTitle(const std::string& category) {
    if (category == "System") return ConsoleText("系统(&S)");
    if (category == "Help") return ConsoleText("帮助(&H)");
    return Q(category);
}

constexpr const char* kWindowCategory = "Window";

bool ShownInMenu(const w::ITool& t) { return !t.IsSeparator() && t.Visible() && !t.Category().empty(); }

// A master tool that a band carries too shows the band's caption: the bar's owner relabels
// the instances in its bands, which the person sees next to this menu.
std::string ShownCaption(const w::IToolbar& bar, const w::ITool& master) {
    for (const auto& band : bar.Bands())
        if (auto t = band->Tool(master.Name()); t && !t->Caption().empty()) return t->Caption();
    return master.Caption();
}

// A menu entry for a master tool; a click reaches the bar's owner as a click of the tool.
void AddTool(QMenu* menu, const std::shared_ptr<w::IToolbar>& bar, const std::shared_ptr<w::ITool>& t) {
    QAction* a = menu->addAction(Q(ShownCaption(*bar, *t)));
    a->setEnabled(t->Enabled());
    std::weak_ptr<w::IToolbar> weak = bar;
    QObject::connect(a, &QAction::triggered, a, [weak, t] {
        if (auto b = weak.lock()) b->ClickTool(t);
    });
}

// The inner main window of a sub-window; tells its view when the console's language changed.
class InnerWindow : public QMainWindow {
public:
    std::function<void()> languageChanged;

protected:
    void changeEvent(QEvent* e) override {
        if (e->type() == QEvent::LanguageChange && languageChanged) languageChanged();
        QMainWindow::changeEvent(e);
    }
};

// The sub-window asks the console before it goes: the carried window may refuse.
class SubWindow : public QMdiSubWindow {
public:
    explicit SubWindow(std::weak_ptr<ChildWindow> window) : window_(std::move(window)) {
        setAttribute(Qt::WA_DeleteOnClose, false);
    }
    bool destroying = false;
    // Adds the tools its bar files under "Window" to a menu of the console's.
    std::function<bool(QMenu*)> addWindowTools;

    // The window the child control carries is activated with its sub-window: embedded, it
    // gets no activation of its own from the window system.
    void ActivateCarried() {
        auto w = window_.lock();
        if (!w || w->Closed() || !w->CarriedHandle()) return;
        auto* form = dynamic_cast<widgets::model::FormImpl*>(w->Owner().Toolkit().FormByHandle(w->CarriedHandle()));
        if (form && form->Loaded()) form->UserActivate();
    }

protected:
    void closeEvent(QCloseEvent* e) override {
        if (destroying) {
            e->accept();
            return;
        }
        e->ignore();
        if (auto w = window_.lock()) w->Close();
    }

private:
    std::weak_ptr<ChildWindow> window_;
};

class QtChildView : public IChildView {
public:
    QtChildView(QMdiArea* area, ChildWindow& window) : window_(window) {
        auto* sub = new SubWindow(window.weak_from_this());
        sub_ = sub;
        auto* inner = new InnerWindow;
        inner->languageChanged = [this] {
            if (bars_) RebuildMenus(bars_->Bar());
        };
        inner_ = inner;
        sub->addWindowTools = [this](QMenu* menu) {
            const auto bar = bars_ ? bars_->Bar() : nullptr;
            bool added = false;
            if (bar)
                for (const auto& t : bar->MasterTools()) {
                    if (!ShownInMenu(*t) || t->Category() != kWindowCategory) continue;
                    AddTool(menu, bar, t);
                    added = true;
                }
            return added;
        };
        inner_->setWindowFlags(Qt::Widget);
        content_ = new QWidget;
        content_->setObjectName(QStringLiteral("consoleChildContainer"));
        inner_->setCentralWidget(content_);
        sub_->setWidget(inner_);
        area->addSubWindow(sub_);
        handle_ = widgets::qt::RegisterWindow(content_);
        // One row of tools, by the rule every display of the console follows.
        bars_ = std::make_unique<widgets::qt::ToolbarView>(
            inner_, [](const w::IToolbar& bar) { return ShownToolRow(bar); });
        // A new window fills the workspace, as the navigator expects to; the window menu
        // arranges them otherwise.
        sub_->showMaximized();
    }
    ~QtChildView() override { Destroy(); }

    w::WindowHandle ContainerHandle() override { return handle_; }
    void SetCaption(const std::string& caption) override {
        if (sub_) sub_->setWindowTitle(Q(caption));
    }
    void SetIconShown(bool shown) override {
        // Without an icon of its own the window shows the console's.
        if (sub_) sub_->setWindowIcon(shown ? widgets::qt::PictureOf("KHBFA") : QIcon());
    }
    void SetContentVisible(bool visible) override {
        if (content_) content_->setVisible(visible);
    }
    void ShowBar(const std::shared_ptr<w::IToolbar>& bar) override {
        if (!inner_) return;
        bars_->Attach(bar);
        RebuildMenus(bar);
    }
    void ShowConsoleMenu(const std::shared_ptr<w::IToolbar>& bar) override {
        consoleBar_ = bar;
        RebuildMenus(bars_->Bar());
    }
    void Activate() override {
        if (sub_ && sub_->mdiArea()) sub_->mdiArea()->setActiveSubWindow(sub_);
    }
    void Destroy() override {
        if (!sub_) return;
        bars_->Attach(nullptr);
        window_.Owner().Toolkit().Unregister(handle_);
        auto* sub = static_cast<SubWindow*>(sub_.data());
        sub->destroying = true;
        sub->addWindowTools = nullptr;
        sub->hide();
        if (QMdiArea* area = sub->mdiArea()) area->removeSubWindow(sub);
        sub->deleteLater();  // we may be inside one of its own events
        sub_ = nullptr;
        inner_ = nullptr;
        content_ = nullptr;
    }

private:
    // The bar's master tools by category ("System", "Window", "Help") and the console's own
    // commands become the window's menus; a click reaches the frame through the display bar.
    void RebuildMenus(const std::shared_ptr<w::IToolbar>& bar) {
        if (!inner_) return;
        QMenuBar* mb = inner_->menuBar();
        mb->clear();
        if (consoleBar_)
            for (const auto& band : consoleBar_->Bands()) {
                QMenu* m = mb->addMenu(ConsoleText("视图(&V)"));
                widgets::qt::BuildMenu(consoleBar_, band, m);
            }
        if (!bar) return;
        std::vector<std::pair<std::string, QMenu*>> menus;
        for (const auto& t : bar->MasterTools()) {
            // the "Window" tools join the console's own window menu
            if (!ShownInMenu(*t) || t->Category() == kWindowCategory) continue;
            QMenu* menu = nullptr;
            for (auto& [cat, m] : menus)
                if (cat == t->Category()) menu = m;
            if (!menu) {
                menu = mb->addMenu(CategoryTitle(t->Category()));
                menus.emplace_back(t->Category(), menu);
            }
            AddTool(menu, bar, t);
        }
    }

    ChildWindow& window_;
    QPointer<QMdiSubWindow> sub_;
    QPointer<QMainWindow> inner_;
    QPointer<QWidget> content_;
    std::unique_ptr<widgets::qt::ToolbarView> bars_;
    std::shared_ptr<w::IToolbar> consoleBar_;
    w::WindowHandle handle_ = 0;
};

}  // namespace

QtWorkspace::QtWorkspace(QMainWindow* main, QMdiArea* area) : main_(main), area_(area) {
    QObject::connect(area_, &QMdiArea::subWindowActivated, area_, [](QMdiSubWindow* sub) {
        if (auto* s = dynamic_cast<SubWindow*>(sub)) s->ActivateCarried();
    });
}

std::unique_ptr<IChildView> QtWorkspace::CreateChildView(ChildWindow& window) {
    return std::make_unique<QtChildView>(area_, window);
}

bool AddActiveWindowTools(QMdiArea* area, QMenu* menu) {
    auto* sub = area ? dynamic_cast<SubWindow*>(area->currentSubWindow()) : nullptr;
    return sub && sub->addWindowTools && sub->addWindowTools(menu);
}

void QtWorkspace::Arrange(int how) {
    switch (how) {
    case 0: area_->cascadeSubWindows(); break;
    case 1:
    case 2: area_->tileSubWindows(); break;
    default: break;
    }
}

void QtWorkspace::About() {
    QMessageBox::about(main_, QStringLiteral("Quenta"), ConsoleText("Quenta 合并报表系统 — 控制台"));
}

void QtWorkspace::Quit() {
    if (main_) main_->close();
}

}  // namespace platform::console
