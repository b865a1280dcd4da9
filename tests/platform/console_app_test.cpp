// The Qt console as the application runs it, offscreen: the library loaded from its file, the
// navigator function opened with the period dialog confirmed, a function node hosting its
// stand-in control in the navigator's pane.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "console/console.h"
#include "console/main_window.h"
#include "console/platform.h"
#include "console/session.h"
#include "controls/register.h"
#include "controls/stand_in.h"
#include "quenta/contracts/console.h"
#include "quenta/contracts/widgets/button.h"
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
        std::vector<std::string> keys;
        for (auto n = tree->FirstRoot(); n; n = n.Next()) keys.push_back(n.Key());
        for (std::size_t i = 0; i < keys.size() && log->created.empty(); ++i) {
            w::TreeNode node = tree->Node(keys[i]);
            if (!node) continue;
            user::ClickNode(*tree, node);
            node = tree->Node(keys[i]);
            if (node && node.HasChildren()) {
                user::ExpandNode(*tree, node);
                for (auto ch = tree->Node(keys[i]).FirstChild(); ch; ch = ch.Next()) keys.push_back(ch.Key());
            }
        }
        ASSERT_FALSE(log->created.empty()) << "no function node in the tree";
        QApplication::processEvents();
        w::IControl* pane = nav->Control("Control");
        ASSERT_NE(pane, nullptr);
        auto* context = widgets::qt::WidgetOf(*pane)->findChild<QListWidget*>(QStringLiteral("context"));
        ASSERT_NE(context, nullptr);
        EXPECT_FALSE(context->findItems(QStringLiteral("CurPathKey = "), Qt::MatchStartsWith).isEmpty());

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

}  // namespace
