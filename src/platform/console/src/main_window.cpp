/*
 * Runs the console's main window: an MDI area whose child windows the Console opens through a
 * QtWorkspace, a status bar whose labels mirror the console's status panels, and menus for
 * functions, language, options and windows. The constructor builds and registers the console; the
 * destructor detaches the status callback before unregistering. Start must follow construction: it
 * publishes the login, hands over the application and opens the system. Menus are rebuilt whole on
 * a language change, and closing asks the console to close every window first.
 */
#include "console/main_window.h"

#include "runtime/error.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QIcon>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QStatusBar>

#include "console/change_watcher.h"
#include "console/console.h"
#include "console/console_text.h"
#include "display_bar.h"
#include "console/functions.h"
#include "console/platform.h"
#include "console/qt_workspace.h"
#include "console/register.h"
#include "language/language_service.h"
#include "quenta/contracts/console.h"
#include "quenta/contracts/widgets/form.h"
#include "quenta/contracts/widgets/list_view.h"
#include "quenta/contracts/widgets/tree_view.h"
#include "widgets/model/toolkit.h"
#include "widgets/model/user.h"
#include "widgets/qt/toolkit.h"

namespace platform::console {

namespace {

// A language offered in the menu: its code is compared with the language service's current code,
// and its caption is shown as it stands.
struct LanguageEntry {
    const char* code;
    const char* caption;
};
// Each language is offered in its own words, whatever the current one.
constexpr LanguageEntry kLanguages[] = {{"CHS", "简体中文"}, {"CHT", "繁體中文"}, {"EN", "English"}};
constexpr const char* kReady = QT_TRANSLATE_NOOP("Console", "就绪");

}  // namespace

MainWindow::MainWindow(std::shared_ptr<widgets::model::HeadlessToolkit> toolkit, std::unique_ptr<Platform> platform,
                       Login login, QWidget* parent)
    : QMainWindow(parent), login_(std::move(login)) {
    // The subsystem's book, for the console and for child windows without an icon of their own.
    QApplication::setWindowIcon(widgets::qt::PictureOf("KZ5HBBB"));
    area_ = new QMdiArea(this);
    area_->setViewMode(QMdiArea::SubWindowView);
    setCentralWidget(area_);
    console_ = std::make_shared<Console>(std::move(toolkit), std::make_shared<QtWorkspace>(this, area_),
                                         std::move(platform));
    RegisterConsole(console_);

    // Panels are numbered from 1 as the status bar numbers them, so panels_[i-1] holds panel i;
    // the period panel is wider, and only panel 1 takes the stretch.
    for (int i = 1; i <= StatusBar::kPanelCount; ++i) {
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("panel%1").arg(i));
        label->setMinimumWidth(i == kPeriodPanel ? 180 : 80);
        statusBar()->addPermanentWidget(label, i == 1 ? 1 : 0);
        panels_.push_back(label);
    }
    console_->Status()->OnChanged([this](int index) { ShowPanel(index); });
    // A dialog open on top keeps the navigators as they are until it closes.
    if (auto* watcher = console_->Watcher()) watcher->HoldWhile([] { return QApplication::activeModalWidget() != nullptr; });
    UseConsoleLanguage(console_->Platform().Language().Current());
    console_->Status()->SetText(1, ConsoleTextUtf8(kReady));
    BuildMenus();
    resize(1180, 780);
}

MainWindow::~MainWindow() {
    // The callback captures this; clearing it first keeps a status change during teardown from
    // reaching labels that are being destroyed.
    console_->Status()->OnChanged(nullptr);
    UnregisterConsole();
}

void MainWindow::BuildMenus() {
    setWindowTitle(ConsoleText("Quenta ERP 控制台"));
    // Menus of an earlier build are deleted later: clear only removes their actions from the bar,
    // and a rebuild can run from inside one of their own events, as when a language entry is
    // triggered.
    for (QAction* a : menuBar()->actions())
        if (a->menu()) a->menu()->deleteLater();
    menuBar()->clear();
    QMenu* functions = menuBar()->addMenu(ConsoleText("功能(&F)"));
    for (const FunctionEntry& f : SubsystemFunctions()) {
        // Each entry shows the function id, two spaces, then its translated caption; the lambda
        // keeps its own copy of the id.
        QAction* a = functions->addAction(QStringLiteral("%1  %2").arg(f.funcId).arg(ConsoleText(f.caption)));
        const int id = f.funcId;
        connect(a, &QAction::triggered, this, [this, id] { OpenFunction(id); });
    }
    functions->addSeparator();
    functions->addAction(ConsoleText("退出(&X)"), this, &QWidget::close);

    QMenu* language = menuBar()->addMenu(ConsoleText("语言(&L)"));
    // The group makes the language entries exclusive, so checking one unchecks the others; the
    // current code decides which starts checked.
    auto* group = new QActionGroup(language);
    const std::string current = console_->Platform().Language().Current();
    for (const LanguageEntry& l : kLanguages) {
        QAction* a = language->addAction(QString::fromUtf8(l.caption));
        a->setCheckable(true);
        a->setChecked(current == l.code);
        group->addAction(a);
        const std::string code = l.code;
        connect(a, &QAction::triggered, this, [this, code] { SetLanguage(code); });
    }

    QMenu* options = menuBar()->addMenu(ConsoleText("选项(&O)"));
    QAction* reopen = options->addAction(ConsoleText("导航器回到上次离开的位置(&R)"));
    reopen->setCheckable(true);
    reopen->setChecked(Console::ReopenWhereLeft());
    connect(reopen, &QAction::toggled, this, [this](bool on) {
        // A setting that cannot be stored shows its error in panel 1 instead of leaving the slot;
        // the check mark keeps the user's toggle.
        try {
            Console::SetReopenWhereLeft(on);
        } catch (const runtime::Error& e) {
            console_->Status()->SetText(1, e.Description());
        }
    });
    // Other consoles' writes show in the open navigators without a refresh.
    QAction* others = options->addAction(ConsoleText("显示其他用户的更改(&U)"));
    others->setCheckable(true);
    others->setChecked(Console::ShowOthersChanges());
    connect(others, &QAction::toggled, this, [this](bool on) {
        try {
            console_->SetShowOthersChanges(on);
        } catch (const runtime::Error& e) {
            console_->Status()->SetText(1, e.Description());
        }
    });

    // The one window menu: the tools the active window's bar files under "Window" (its own
    // menu bar leaves them out; they arrange the windows through the console), else the
    // console's arranging; closing them all in either case.
    QMenu* window = menuBar()->addMenu(ConsoleText("窗口(&W)"));
    // Refilled each time the menu is about to show, since the active sub-window changes; the
    // active window's Window tools take the place of cascade and tile, and close-all is offered in
    // both cases.
    auto fill = [this, window] {
        window->clear();
        if (AddActiveWindowTools(area_, window)) {
            window->addSeparator();
        } else {
            window->addAction(ConsoleText("层叠(&C)"), area_, &QMdiArea::cascadeSubWindows);
            window->addAction(ConsoleText("平铺(&T)"), area_, &QMdiArea::tileSubWindows);
        }
        window->addAction(ConsoleText("关闭全部(&A)"), this, [this] { console_->CloseAll(); });
    };
    fill();
    connect(window, &QMenu::aboutToShow, window, fill);
}

void MainWindow::changeEvent(QEvent* e) {
    if (e->type() == QEvent::LanguageChange) {
        // Rebuilt rather than relabelled: the menus hold no state of their own.
        BuildMenus();
        // Panel 1 is retranslated only while it still shows the ready text; once OpenFunction has
        // put a function id there it is left alone.
        if (showsReady_) console_->Status()->SetText(1, ConsoleTextUtf8(kReady));
    }
    QMainWindow::changeEvent(e);
}

void MainWindow::Start(std::shared_ptr<quenta::contracts::IBizConsole> app) {
    // The login takes the language the console runs in now, not the one it was built with, before
    // it is published.
    login_.language = console_->Platform().Language().Current();
    console_->Platform().PublishLogin(login_);
    console_->SetApplication(std::move(app));
    console_->Status()->SetText(2, login_.user);
    console_->Status()->SetText(5, login_.language);
    const std::string caption = console_->Platform().DatabaseCaption();
    // Panel 3 shows the database caption with its read-only mark, falling back to the login's
    // database name when the platform has no database and the caption is empty.
    console_->Status()->SetText(3, caption.empty() ? login_.database : caption);
    console_->OpenSystem();
}

void MainWindow::OpenFunction(int funcId) {
    // From here panel 1 holds the function id, so a later language change does not put the ready
    // text back.
    showsReady_ = false;
    console_->Status()->SetText(1, std::to_string(funcId));
    console_->OpenFunction(funcId);
}

void MainWindow::SetLanguage(const std::string& code) {
    console_->SetLanguage(code);
    // Read back rather than taken from code, so the published login carries the language the
    // service actually settled on.
    login_.language = console_->Platform().Language().Current();
    console_->Platform().PublishLogin(login_);
    console_->Status()->SetText(5, login_.language);
}

bool MainWindow::SelectNode(const std::string& path) {
    namespace w = quenta::contracts::widgets;
    // Only the first window whose form has a TV tree view is searched; a path it cannot reveal
    // fails without trying later windows.
    for (const auto& window : console_->Windows()) {
        w::IForm* form = window->CarriedHandle() ? console_->Toolkit().FormByHandle(window->CarriedHandle()) : nullptr;
        auto* tree = form ? dynamic_cast<w::ITreeView*>(form->Control("TV")) : nullptr;
        if (!tree) continue;
        w::TreeNode node = widgets::model::user::RevealPath(*tree, path);
        if (!node) return false;
        widgets::model::user::ClickNode(*tree, node);
        return true;
    }
    return false;
}

// One summary per window (its caption, the captions of its shown tools without separators, the
// column captions of an LV list view), then every status panel, each list joined with " | ".
std::vector<std::string> MainWindow::ShownLines() const {
    namespace w = quenta::contracts::widgets;
    auto joined = [](const std::vector<std::string>& parts) {
        std::string out;
        for (const auto& p : parts) out += (out.empty() ? "" : " | ") + p;
        return out;
    };
    std::vector<std::string> lines;
    for (const auto& window : console_->Windows()) {
        lines.push_back("window: " + window->Frame()->Caption());
        std::vector<std::string> tools, columns;
        if (const auto& bar = window->Frame()->ShownBar())
            for (const auto& t : ShownToolRow(*bar))
                if (!t->IsSeparator()) tools.push_back(t->Caption());
        // A window carrying no handle, or whose form has no LV list view, reports an empty columns
        // line.
        w::IForm* form = window->CarriedHandle() ? console_->Toolkit().FormByHandle(window->CarriedHandle()) : nullptr;
        if (auto* list = form ? dynamic_cast<w::IListView*>(form->Control("LV")) : nullptr)
            for (int i = 0; i < list->ColumnCount(); ++i) columns.push_back(list->ColumnCaption(i));
        lines.push_back("tools: " + joined(tools));
        lines.push_back("columns: " + joined(columns));
    }
    std::vector<std::string> panels;
    for (int i = 1; i <= StatusBar::kPanelCount; ++i) panels.push_back(console_->Status()->Text(i));
    lines.push_back("status: " + joined(panels));
    return lines;
}

QString MainWindow::PanelText(int index) const {
    return index >= 1 && index <= static_cast<int>(panels_.size()) ? panels_[index - 1]->text() : QString();
}

void MainWindow::ShowPanel(int index) {
    if (index >= 1 && index <= static_cast<int>(panels_.size()))
        panels_[index - 1]->setText(QString::fromStdString(console_->Status()->Text(index)));
}

void MainWindow::closeEvent(QCloseEvent* e) {
    // A window whose control refuses to close keeps the console open.
    if (console_->CloseAll())
        e->accept();
    else
        e->ignore();
}

}  // namespace platform::console
