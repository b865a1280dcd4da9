#include "console/main_window.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QStatusBar>

#include "console/console.h"
#include "console/functions.h"
#include "console/platform.h"
#include "console/qt_workspace.h"
#include "console/register.h"
#include "language/language_service.h"
#include "quenta/contracts/console.h"
#include "widgets/model/toolkit.h"

namespace platform::console {

namespace {

struct LanguageEntry {
    const char* code;
    const char* caption;
};
constexpr LanguageEntry kLanguages[] = {{"CHS", "简体中文"}, {"CHT", "繁體中文"}, {"EN", "English"}};

}  // namespace

MainWindow::MainWindow(std::shared_ptr<widgets::model::HeadlessToolkit> toolkit, std::unique_ptr<Platform> platform,
                       Login login, QWidget* parent)
    : QMainWindow(parent), login_(std::move(login)) {
    setWindowTitle(QStringLiteral("Quenta ERP 控制台"));
    area_ = new QMdiArea(this);
    area_->setViewMode(QMdiArea::SubWindowView);
    setCentralWidget(area_);
    console_ = std::make_shared<Console>(std::move(toolkit), std::make_shared<QtWorkspace>(this, area_),
                                         std::move(platform));
    RegisterConsole(console_);

    for (int i = 1; i <= StatusBar::kPanelCount; ++i) {
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("panel%1").arg(i));
        label->setMinimumWidth(i == kPeriodPanel ? 180 : 80);
        statusBar()->addPermanentWidget(label, i == 1 ? 1 : 0);
        panels_.push_back(label);
    }
    console_->Status()->OnChanged([this](int index) { ShowPanel(index); });
    console_->Status()->SetText(1, "就绪");
    BuildMenus();
    resize(1180, 780);
}

MainWindow::~MainWindow() {
    console_->Status()->OnChanged(nullptr);
    UnregisterConsole();
}

void MainWindow::BuildMenus() {
    QMenu* functions = menuBar()->addMenu(QStringLiteral("功能(&F)"));
    for (const FunctionEntry& f : SubsystemFunctions()) {
        QAction* a = functions->addAction(QStringLiteral("%1  %2").arg(f.funcId).arg(QString::fromUtf8(f.caption)));
        const int id = f.funcId;
        connect(a, &QAction::triggered, this, [this, id] { OpenFunction(id); });
    }
    functions->addSeparator();
    functions->addAction(QStringLiteral("退出(&X)"), this, &QWidget::close);

    QMenu* language = menuBar()->addMenu(QStringLiteral("语言(&L)"));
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

    QMenu* window = menuBar()->addMenu(QStringLiteral("窗口(&W)"));
    window->addAction(QStringLiteral("层叠(&C)"), area_, &QMdiArea::cascadeSubWindows);
    window->addAction(QStringLiteral("平铺(&T)"), area_, &QMdiArea::tileSubWindows);
    window->addAction(QStringLiteral("关闭全部(&A)"), this, [this] { console_->CloseAll(); });
}

void MainWindow::Start(std::shared_ptr<quenta::contracts::IBizConsole> app) {
    login_.language = console_->Platform().Language().Current();
    console_->Platform().PublishLogin(login_);
    console_->SetApplication(std::move(app));
    console_->Status()->SetText(2, login_.user);
    const std::string caption = console_->Platform().DatabaseCaption();
    console_->Status()->SetText(3, caption.empty() ? login_.database : caption);
    console_->OpenSystem();
}

void MainWindow::OpenFunction(int funcId) {
    console_->Status()->SetText(1, std::to_string(funcId));
    console_->OpenFunction(funcId);
}

void MainWindow::SetLanguage(const std::string& code) {
    console_->Platform().Language().Set(code);
    login_.language = console_->Platform().Language().Current();
    console_->Platform().PublishLogin(login_);
    console_->Status()->SetText(5, login_.language);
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
