// The Qt console as the application runs it, offscreen: the library loaded from its file, the
// navigator function opened with the period dialog confirmed, a function node hosting its
// stand-in control in the navigator's pane.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <functional>

#include "console/console.h"
#include "console/console_text.h"
#include "console/main_window.h"
#include "console/platform.h"
#include "console/restart.h"
#include "console/session.h"
#include "controls/register.h"
#include "controls/stand_in.h"
#include "display_bar.h"
#include "language/language_service.h"
#include "quenta/contracts/console.h"
#include "quenta/contracts/widgets/button.h"
#include "quenta/contracts/widgets/date_picker.h"
#include "quenta/contracts/widgets/tree_view.h"
#include "quenta/module_state.h"
#include "services/database.h"
#include "widgets/model/toolkit.h"
#include "widgets/model/user.h"
#include "widgets/qt/toolkit.h"

namespace {

namespace w = quenta::contracts::widgets;
namespace user = widgets::model::user;

QApplication& App() {
    static int argc = 1;
    static char name[] = "console_app_test";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        QStandardPaths::setTestModeEnabled(true);
        return new QApplication(argc, argv);
    }();
    return *app;
}

// Clicks tree nodes breadth first, expanding folders, until one made a function control.
void ClickUntilAControlIsMade(w::ITreeView& tree, const platform::controls::ControlLog& log) {
    std::vector<std::string> keys;
    for (auto n = tree.FirstRoot(); n; n = n.Next()) keys.push_back(n.Key());
    for (std::size_t i = 0; i < keys.size() && log.created.empty(); ++i) {
        w::TreeNode node = tree.Node(keys[i]);
        if (!node) continue;
        user::ClickNode(tree, node);
        node = tree.Node(keys[i]);
        if (node && node.HasChildren()) {
            user::ExpandNode(tree, node);
            for (auto ch = tree.Node(keys[i]).FirstChild(); ch; ch = ch.Next()) keys.push_back(ch.Key());
        }
    }
}

TEST(ConsoleApp, OpensTheNavigatorWithThePeriodAndHostsAControl) {
    App();
    QTemporaryDir dir;
    auto db = services::Database::Open(services::DatabaseConfig::Sqlite(dir.filePath("quenta.sqlite").toStdString()));
    auto toolkit = widgets::qt::CreateQtToolkit();
    auto log = std::make_shared<platform::controls::ControlLog>();
    auto owned = std::make_unique<platform::console::Platform>(db);
    platform::controls::RegisterQtControls(toolkit, log);

    const QString path = platform::console::FindLibrary(QCoreApplication::applicationDirPath());
    ASSERT_FALSE(path.isEmpty());
    quenta::ResetStateForTests();
    platform::console::PluginLibrary library;
    library.Load(path, toolkit);
    auto biz = library.CreateApplication();
    ASSERT_TRUE(biz);
    // The library plugged in its own navigator when the console handed it the toolkit.
    EXPECT_EQ(quenta::State().toolkit, toolkit);
    EXPECT_TRUE(quenta::State().navigatorFactory);

    platform::console::Login login;
    login.database = db->Name();
    {
        platform::console::MainWindow window(toolkit, std::move(owned), login);
        window.show();
        window.Start(biz);
        toolkit->WhenModal("frmPeriod", [](w::IForm& f) {
            user::Click(*dynamic_cast<w::IButton*>(f.Control("cmdOK")));
        });
        window.OpenFunction(64500101);

        const QString period = window.PanelText(platform::console::kPeriodPanel);
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}年\\d+期\\[月报表\\]$")).match(period).hasMatch())
            << period.toStdString();
        ASSERT_EQ(window.Workspace()->subWindowList().size(), 1);
        EXPECT_EQ(window.Workspace()->subWindowList()[0]->windowTitle(), QStringLiteral("合并报表"));

        // The navigator's window sits inside the console's sub-window.
        auto console = window.ConsoleObject();
        w::IForm* nav = toolkit->FormByHandle(console->Windows().at(0)->CarriedHandle());
        ASSERT_NE(nav, nullptr);
        EXPECT_TRUE(window.Workspace()->subWindowList()[0]->isAncestorOf(widgets::qt::WidgetOf(*nav)));

        // Open function nodes until one hosts a control: its panel shows in the pane.
        auto* tree = dynamic_cast<w::ITreeView*>(nav->Control("TV"));
        ASSERT_NE(tree, nullptr);
        ClickUntilAControlIsMade(*tree, *log);
        ASSERT_FALSE(log->created.empty()) << "no function node in the tree";
        QApplication::processEvents();
        w::IControl* pane = nav->Control("Control");
        ASSERT_NE(pane, nullptr);
        auto* context = widgets::qt::WidgetOf(*pane)->findChild<QTableWidget*>(QStringLiteral("context"));
        ASSERT_NE(context, nullptr);
        ASSERT_GT(context->rowCount(), 0);
        EXPECT_EQ(context->item(0, 0)->data(Qt::UserRole).toString(), QStringLiteral("CurPathKey"));

        EXPECT_TRUE(console->CloseAll());
        EXPECT_TRUE(window.Workspace()->subWindowList().isEmpty());
        biz.reset();
        library.Release();
        EXPECT_EQ(quenta::State().toolkit, nullptr);
        EXPECT_EQ(quenta::State().frameworkServices, nullptr);
    }
    quenta::ResetStateForTests();
    platform::controls::UnregisterControls();
}

// The Qt console with the library loaded, on a fresh demo database, in a chosen language.
class QtConsole : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test starts without the period an earlier run stored in the per-user settings.
        QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quenta"), QStringLiteral("CR")).clear();
        db = services::Database::Open(services::DatabaseConfig::Sqlite(dir.filePath("quenta.sqlite").toStdString()));
        auto owned = std::make_unique<platform::console::Platform>(db);
        owned->Language().Set("CHS");
        platform::controls::RegisterQtControls(toolkit, log);
        const QString path = platform::console::FindLibrary(QCoreApplication::applicationDirPath());
        ASSERT_FALSE(path.isEmpty());
        quenta::ResetStateForTests();
        library.Load(path, toolkit);
        auto biz = library.CreateApplication();
        ASSERT_TRUE(biz);
        platform::console::Login login;
        login.database = db->Name();
        window = std::make_unique<platform::console::MainWindow>(toolkit, std::move(owned), login);
        window->show();
        window->Start(biz);
        toolkit->WhenModal("frmPeriod", [](w::IForm& f) { user::Click(*dynamic_cast<w::IButton*>(f.Control("cmdOK"))); });
    }
    void TearDown() override {
        if (window) window->ConsoleObject()->CloseAll();
        library.Release();
        window.reset();
        platform::console::UseConsoleLanguage("CHS");
        quenta::ResetStateForTests();
        platform::controls::UnregisterControls();
    }

    w::IForm* OpenNavigator() {
        window->OpenFunction(64500101);
        QApplication::processEvents();
        auto console = window->ConsoleObject();
        return console->Windows().empty() ? nullptr : toolkit->FormByHandle(console->Windows().at(0)->CarriedHandle());
    }
    QMdiSubWindow* Sub() const {
        auto list = window->Workspace()->subWindowList();
        return list.isEmpty() ? nullptr : list.front();
    }
    // Clicks tree nodes, depth first, until one hosts a control; that control.
    std::shared_ptr<platform::controls::FunctionControl> HostAControl(w::IForm& nav) {
        auto* tree = dynamic_cast<w::ITreeView*>(nav.Control("TV"));
        ClickUntilAControlIsMade(*tree, *log);
        QApplication::processEvents();
        return log->created.empty() ? nullptr
                                    : std::dynamic_pointer_cast<platform::controls::FunctionControl>(log->created.back());
    }

    QApplication& app = App();  // before the toolkit
    QTemporaryDir dir;
    std::shared_ptr<services::Database> db;
    std::shared_ptr<widgets::model::HeadlessToolkit> toolkit = widgets::qt::CreateQtToolkit();
    std::shared_ptr<platform::controls::ControlLog> log = std::make_shared<platform::controls::ControlLog>();
    platform::console::PluginLibrary library;
    std::unique_ptr<platform::console::MainWindow> window;
};

bool HasCjk(const QString& text) {
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 0x3000 && u <= 0x303F) || (u >= 0x3400 && u <= 0x9FFF) || (u >= 0xFF00 && u <= 0xFFEF)) return true;
    }
    return false;
}

// Every title and entry of a menu bar, sub-menus included.
QStringList MenuTexts(QMenuBar* bar) {
    QStringList out;
    std::function<void(const QList<QAction*>&)> walk = [&](const QList<QAction*>& actions) {
        for (QAction* a : actions) {
            if (a->isSeparator()) continue;
            out << a->text();
            if (a->menu()) walk(a->menu()->actions());
        }
    };
    walk(bar->actions());
    return out;
}

TEST_F(QtConsole, ChildWindowFillsTheWorkspaceWithOneRowOfTools) {
    w::IForm* nav = OpenNavigator();
    ASSERT_NE(nav, nullptr);
    QMdiSubWindow* sub = Sub();
    ASSERT_NE(sub, nullptr);
    EXPECT_TRUE(sub->isMaximized());
    EXPECT_EQ(sub->size(), window->Workspace()->viewport()->size());

    QStringList expected;
    for (const auto& t : platform::console::ShownToolRow(*window->ConsoleObject()->Windows().at(0)->Frame()->ShownBar()))
        if (!t->IsSeparator()) expected << QString::fromStdString(t->Caption());
    ASSERT_FALSE(expected.isEmpty());
    auto bars = sub->findChildren<QToolBar*>();
    ASSERT_EQ(bars.size(), 1) << "one row of tools";
    QStringList shown;
    for (QAction* a : bars.front()->actions())
        if (!a->isSeparator()) shown << a->text();
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(shown.removeDuplicates(), 0);
}

// The console's window menu and the navigator's "Window" tools were two menus of one title, one
// above the other. Now there is one: the active window's tools (its arranging among them, which
// reaches the console through the window's bar), then the console's closing of all windows.
TEST_F(QtConsole, ChildWindowShowsOneWindowMenuHoldingTheConsolesAndTheWindowsCommands) {
    w::IForm* nav = OpenNavigator();
    ASSERT_NE(nav, nullptr);
    auto* inner = Sub() ? Sub()->findChild<QMainWindow*>() : nullptr;
    ASSERT_NE(inner, nullptr);
    const QString title = QStringLiteral("窗口(&W)");
    auto menusTitled = [&](QMenuBar* bar) {
        QList<QMenu*> out;
        for (QAction* a : bar->actions())
            if (a->menu() && a->text() == title) out << a->menu();
        return out;
    };
    EXPECT_TRUE(menusTitled(inner->menuBar()).isEmpty()) << MenuTexts(inner->menuBar()).join(QLatin1Char(' ')).toStdString();
    const QList<QMenu*> consoleMenus = menusTitled(window->menuBar());
    ASSERT_EQ(consoleMenus.size(), 1);
    QMenu* menu = consoleMenus.front();
    emit menu->aboutToShow();
    QStringList entries;
    for (QAction* a : menu->actions())
        if (!a->isSeparator()) entries << a->text();
    EXPECT_EQ(entries.removeDuplicates(), 0) << entries.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(entries.contains(QStringLiteral("关闭全部(&A)"))) << entries.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(entries.contains(QStringLiteral("重排图标(&A)"))) << entries.join(QLatin1Char(' ')).toStdString();
    // The window's arranging reaches the console through its bar.
    QAction* cascade = nullptr;
    for (QAction* a : menu->actions())
        if (a->text() == QStringLiteral("层叠(&C)")) cascade = a;
    ASSERT_NE(cascade, nullptr);
    Sub()->showNormal();
    cascade->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(Sub()->isMaximized());
}

// The option is on unless the user turned it off, and it is kept: a menu built anew (as after a
// language change) shows it as the user left it.
TEST_F(QtConsole, OptionsMenuOffersShowingOtherUsersChangesOnByDefaultAndKeepsTheChoice) {
    auto find = [&]() -> QAction* {
        for (QAction* a : window->menuBar()->actions())
            if (a->menu() && a->text() == QStringLiteral("选项(&O)"))
                for (QAction* entry : a->menu()->actions())
                    if (entry->text() == QStringLiteral("显示其他用户的更改(&U)")) return entry;
        return nullptr;
    };
    QAction* option = find();
    ASSERT_NE(option, nullptr) << MenuTexts(window->menuBar()).join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(option->isCheckable());
    EXPECT_TRUE(option->isChecked());
    option->trigger();
    EXPECT_FALSE(platform::console::Console::ShowOthersChanges());
    QEvent change(QEvent::LanguageChange);
    QApplication::sendEvent(window.get(), &change);
    QApplication::processEvents();
    option = find();
    ASSERT_NE(option, nullptr);
    EXPECT_FALSE(option->isChecked());
    option->trigger();
    EXPECT_TRUE(platform::console::Console::ShowOthersChanges());
}

TEST_F(QtConsole, LanguageMenuChangesTheMenusAtOnceAndTheLibrarysNextWindow) {
    auto choose = [&](const QString& language) {
        for (QAction* a : window->menuBar()->actions())
            if (a->menu())
                for (QAction* entry : a->menu()->actions())
                    if (entry->text() == language) {
                        entry->trigger();
                        QApplication::processEvents();
                        return true;
                    }
        return false;
    };
    const QStringList languageNames{QStringLiteral("简体中文"), QStringLiteral("繁體中文")};
    ASSERT_TRUE(HasCjk(window->menuBar()->actions().front()->text()));

    ASSERT_TRUE(choose(QStringLiteral("English")));
    QStringList texts = MenuTexts(window->menuBar());
    ASSERT_GT(texts.size(), 10);
    for (const QString& t : texts) {
        if (languageNames.contains(t)) continue;
        EXPECT_FALSE(HasCjk(t)) << t.toStdString();
    }
    EXPECT_FALSE(HasCjk(window->windowTitle()));
    EXPECT_EQ(window->PanelText(5), QStringLiteral("EN"));

    // The library builds its next window in the new language, and the console's commands of
    // that window are in it too.
    w::IForm* nav = OpenNavigator();
    ASSERT_NE(nav, nullptr);
    auto* tree = dynamic_cast<w::ITreeView*>(nav->Control("TV"));
    ASSERT_TRUE(tree && tree->FirstRoot());
    EXPECT_FALSE(HasCjk(QString::fromStdString(tree->FirstRoot().Text()))) << tree->FirstRoot().Text();
    auto* inner = Sub() ? Sub()->findChild<QMainWindow*>() : nullptr;
    ASSERT_NE(inner, nullptr);
    QStringList child = MenuTexts(inner->menuBar());
    ASSERT_FALSE(child.isEmpty());
    for (const QString& t : child) EXPECT_FALSE(HasCjk(t)) << t.toStdString();

    // Back to Chinese: the console's menus follow at once, the open window's too.
    ASSERT_TRUE(choose(QStringLiteral("简体中文")));
    EXPECT_EQ(window->menuBar()->actions().front()->text(), QStringLiteral("功能(&F)"));
    EXPECT_TRUE(MenuTexts(inner->menuBar()).contains(QStringLiteral("关闭窗口(&X)")));
}

TEST_F(QtConsole, SwitchToolOfTheRowOfToolsChangesThePeriod) {
    w::IForm* nav = OpenNavigator();
    ASSERT_NE(nav, nullptr);
    ASSERT_NE(window->PanelText(platform::console::kPeriodPanel), QStringLiteral("2024年6期[月报表]"));
    toolkit->WhenModal("frmPeriod", [](w::IForm& f) {
        user::PickDate(*dynamic_cast<w::IDatePicker*>(f.Control("datRptDate")), runtime::Date(2024, 6, 30));
        user::Click(*dynamic_cast<w::IButton*>(f.Control("cmdOK")));
    });
    auto bars = Sub()->findChildren<QToolBar*>();
    ASSERT_EQ(bars.size(), 1);
    QAction* switchTool = nullptr;
    for (QAction* a : bars.front()->actions())
        if (a->text() == QStringLiteral("切换")) switchTool = a;
    ASSERT_NE(switchTool, nullptr);
    switchTool->trigger();
    QApplication::processEvents();
    EXPECT_EQ(window->PanelText(platform::console::kPeriodPanel), QStringLiteral("2024年6期[月报表]"));
    EXPECT_EQ(toolkit->PendingModalActions("frmPeriod"), 0u) << "the dialog never showed";
    EXPECT_TRUE(nav->Loaded());
}

TEST_F(QtConsole, ClosingTheWindowAsksTheHostedControlWhichMayRefuse) {
    w::IForm* nav = OpenNavigator();
    ASSERT_NE(nav, nullptr);
    auto control = HostAControl(*nav);
    ASSERT_TRUE(control) << "no function node in the tree";
    control->cancelOnQueryUnload = 1;
    Sub()->close();
    QApplication::processEvents();
    EXPECT_EQ(window->Workspace()->subWindowList().size(), 1);
    EXPECT_TRUE(nav->Loaded());
    const auto& m = control->Messages();
    EXPECT_NE(std::find(m.begin(), m.end(), "QueryUnload"), m.end());
    // The console's own close refuses too while the control does.
    EXPECT_FALSE(window->close());

    control->cancelOnQueryUnload = 0;
    Sub()->close();
    QApplication::processEvents();
    EXPECT_TRUE(window->Workspace()->subWindowList().isEmpty());
}

// The library keeps every text it looked up for the life of the process. A language change
// after it has shown anything says so in the new language and offers a restart; declined, the
// windows stay, accepted, they close and the restart gets the language and the open functions.
TEST_F(QtConsole, LanguageChangeWithANavigatorOpenOffersARestartInTheNewLanguage) {
    using Request = platform::console::Console::RestartRequest;
    std::vector<Request> restarts;
    auto console = window->ConsoleObject();
    console->OnRestart([&](const Request& r) { restarts.push_back(r); });

    struct Shown {
        int boxes = 0;
        QString title, text;
    };
    // Picks the language from the menu and answers the box it shows, if any.
    auto choose = [&](const QString& language, QMessageBox::StandardButton answer) {
        Shown shown;
        QTimer::singleShot(0, window.get(), [&shown, answer] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            ++shown.boxes;
            shown.title = box->windowTitle();
            shown.text = box->text();
            box->button(answer)->click();
        });
        QAction* entry = nullptr;
        for (QAction* a : window->menuBar()->actions())
            if (a->menu())
                for (QAction* e : a->menu()->actions())
                    if (e->text() == language) entry = e;
        EXPECT_NE(entry, nullptr) << language.toStdString();
        if (entry) entry->trigger();
        QApplication::processEvents();
        return shown;
    };

    // Nothing of the subsystem shown yet: nothing to restart for.
    EXPECT_EQ(choose(QStringLiteral("繁體中文"), QMessageBox::Yes).boxes, 0);
    EXPECT_EQ(choose(QStringLiteral("简体中文"), QMessageBox::Yes).boxes, 0);

    ASSERT_NE(OpenNavigator(), nullptr);
    const Shown declined = choose(QStringLiteral("English"), QMessageBox::No);
    ASSERT_EQ(declined.boxes, 1);
    EXPECT_EQ(declined.title, QStringLiteral("Confirm"));
    EXPECT_TRUE(declined.text.startsWith(QStringLiteral("The console has switched to the new language."))) << declined.text.toStdString();
    EXPECT_FALSE(HasCjk(declined.text)) << declined.text.toStdString();
    EXPECT_TRUE(restarts.empty());
    EXPECT_EQ(console->Windows().size(), 1u);
    // The console's own texts switched at once all the same.
    EXPECT_EQ(window->menuBar()->actions().front()->text(), QStringLiteral("&Functions"));

    const Shown accepted = choose(QStringLiteral("繁體中文"), QMessageBox::Yes);
    ASSERT_EQ(accepted.boxes, 1);
    EXPECT_TRUE(accepted.text.contains(QStringLiteral("重新啟動"))) << accepted.text.toStdString();
    ASSERT_EQ(restarts.size(), 1u);
    EXPECT_EQ(restarts[0].language, "CHT");
    EXPECT_EQ(restarts[0].functions, std::vector<int32_t>{64500101});
    EXPECT_TRUE(console->Windows().empty());
    EXPECT_TRUE(window->Workspace()->subWindowList().isEmpty());
}

// The restarted console's command line: the same database and user options, the new language
// and the functions to open, without the first run's own walk.
TEST(ConsoleRestart, CommandLineCarriesTheLanguageAndTheOpenFunctions) {
    using Args = std::vector<std::string>;
    struct Case {
        Args given;
        std::string language;
        std::vector<int32_t> functions;
        Args expected;
    };
    const Case cases[] = {
        {{}, "EN", {64500101}, {"--lang", "EN", "--func", "64500101"}},
        {{"--user", "zhang", "--create-demo", "--lang", "CHS", "--func", "64500101"},
         "CHT",
         {64500101, 64500102},
         {"--user", "zhang", "--create-demo", "--lang", "CHT", "--func", "64500101", "--func", "64500102"}},
        {{"--lang=CHT", "--func=7", "--accept-period", "--select", "Z/5合并报表\\系统管理", "--timing", "--quit-after",
          "3000", "--screenshot", "x.png"},
         "EN",
         {},
         {"--accept-period", "--quit-after", "3000", "--screenshot", "x.png", "--lang", "EN"}},
        {{"-lang", "EN", "-func", "1", "--user=li"}, "CHS", {2}, {"--user=li", "--lang", "CHS", "--func", "2"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::console::RestartArguments(c.given, c.language, c.functions), c.expected)
            << ::testing::PrintToString(c.given);
}

}  // namespace
