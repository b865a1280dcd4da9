// The navigator's commands in the Qt console, offscreen, through real Qt mouse events: the
// splitter handle dragged in the window, a toolbar tool clicked, a context-menu entry chosen and
// the viewer's dialog it opens.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>

#include <functional>

#include "console/console.h"
#include "console/main_window.h"
#include "console/platform.h"
#include "console/session.h"
#include "controls/register.h"
#include "controls/viewers.h"
#include "quenta/contracts/console.h"
#include "quenta/contracts/widgets/list_view.h"
#include "quenta/contracts/widgets/static_controls.h"
#include "quenta/contracts/widgets/tree_view.h"
#include "quenta/module_state.h"
#include "services/database.h"
#include "widgets/model/toolkit.h"
#include "widgets/model/user.h"
#include "widgets/qt/toolkit.h"

namespace {

namespace w = quenta::contracts::widgets;
namespace user = widgets::model::user;
namespace wq = widgets::qt;

// Creates the one QApplication for the whole test binary on first call and hands back the same
// instance after that; argc and argv are static because QApplication keeps references to them for
// its lifetime.
QApplication& App() {
    static int argc = 1;
    static char name[] = "console_routing_test";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        // Test mode must be switched on before the application exists, so that QStandardPaths
        // points at test locations and the run never reads or writes the user's real settings.
        QStandardPaths::setTestModeEnabled(true);
        return new QApplication(argc, argv);
    }();
    return *app;
}

// Drags a control's widget with the left button from x to x + dx pixels; `held` runs before
// the button is let go.
void DragBy(QWidget* widget, int dx, const std::function<void()>& held) {
    // The press lands one pixel in from the widget's left edge, at half its height, and the
    // release lands dx pixels further right; with dx = 40, for example, the pointer goes from (1,
    // h/2) to (41, h/2).
    const QPoint from(1, widget->height() / 2), to(from.x() + dx, from.y());
    QTest::mousePress(widget, Qt::LeftButton, {}, from);
    QTest::mouseMove(widget, to);
    // Delivers the move before `held` runs, so that the checks inside it see the state the drag
    // produced while the button is still down.
    QApplication::processEvents();
    held();
    QTest::mouseRelease(widget, Qt::LeftButton, {}, to);
}

// Editors open anywhere below the widget.
int OpenEditors(QWidget* widget) {
    // Counts the visible QLineEdit descendants, which is where an item view's in-place editor
    // shows up; zero means no editing is under way.
    int n = 0;
    for (auto* e : widget->findChildren<QLineEdit*>())
        if (e->isVisible()) ++n;
    return n;
}

// The shown entries of the popup menu that opens next, and a click on the one with that text.
// The menu runs its own loop, so the choice is made from a timer that waits for it to show.
struct MenuChoice {
    QStringList entries;
    bool chosen = false;
};
// The popup's exec loop blocks the click that opens the menu, so the choice is made from a timer
// that polls every 10 ms inside that loop; the shared result outlives this function, and the
// caller reads it after the click returns.
std::shared_ptr<MenuChoice> ChooseInNextMenu(const QString& text) {
    auto choice = std::make_shared<MenuChoice>();
    auto* timer = new QTimer(qApp);
    auto tries = std::make_shared<int>(0);
    // The lambda takes shared copies of `choice` and `tries`, because the timer outlives this
    // call; the timer is parented to qApp so it is freed even if it never fires.
    QObject::connect(timer, &QTimer::timeout, timer, [timer, choice, text, tries] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) {
            // After 500 ticks, about 5 s at 10 ms each, the timer deletes itself; `chosen` stays
            // false and `entries` stays empty, and the caller's expectations report this.
            if (++*tries > 500) timer->deleteLater();  // no menu ever opened
            return;
        }
        timer->stop();
        timer->deleteLater();
        QAction* target = nullptr;
        for (QAction* a : menu->actions()) {
            // Separators and hidden actions are skipped, so `entries` holds only what the user
            // could see. When two entries have the same text, the last one is the one clicked.
            if (a->isSeparator() || !a->isVisible()) continue;
            choice->entries << a->text();
            if (a->text() == text) target = a;
        }
        if (!target) {
            // With no match the menu is closed, so that its loop returns and the test does not
            // hang waiting on it.
            menu->close();
            return;
        }
        choice->chosen = true;
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(target).center());
    });
    timer->start(10);
    return choice;
}

QAction* ToolbarAction(QMainWindow& window, const QString& text) {
    for (QToolBar* bar : window.findChildren<QToolBar*>())
        for (QAction* a : bar->actions())
            if (a->text() == text && bar->widgetForAction(a)) return a;
    return nullptr;
}

class QtNavigatorCommands : public ::testing::Test {
protected:
    // The database is a SQLite file inside the fixture's temporary folder. The Platform takes it
    // and waits in `owned` until OpenSystemManagement moves it into the window, and the controls
    // and viewers report into the two logs the tests check.
    QtNavigatorCommands() {
        db = services::Database::Open(services::DatabaseConfig::Sqlite(dir.filePath("quenta.sqlite").toStdString()));
        owned = std::make_unique<platform::console::Platform>(db);
        platform::controls::RegisterQtControls(toolkit, controls);
        platform::controls::RegisterViewers(toolkit, db, viewers);
        quenta::ResetStateForTests();
        // An empty path makes OpenSystemManagement return null, and each test's first assertion
        // then fails.
        path = platform::console::FindLibrary(QCoreApplication::applicationDirPath());
    }
    ~QtNavigatorCommands() override {
        // Windows are closed while the window still exists. The library is released only after the
        // window is gone, and the controls and viewers are unregistered last.
        if (window) window->ConsoleObject()->CloseAll();
        window.reset();
        library.Release();
        quenta::ResetStateForTests();
        platform::controls::UnregisterViewers();
        platform::controls::UnregisterControls();
    }

    // The console window with system management open (it asks for no period); its navigator.
    w::IForm* OpenSystemManagement() {
        // Works once per fixture: the first call moves `owned` into the window, so a second call
        // would build a window with no Platform.
        if (path.isEmpty()) return nullptr;
        library.Load(path, toolkit);
        auto biz = library.CreateApplication();
        if (!biz) return nullptr;
        platform::console::Login login;
        login.database = db->Name();
        window = std::make_unique<platform::console::MainWindow>(toolkit, std::move(owned), login);
        window->resize(1200, 800);
        window->show();
        window->Start(biz);
        // Opens the function for system management; the tests then expect exactly one console
        // window, the navigator.
        window->OpenFunction(64500102);
        QApplication::processEvents();
        auto console = window->ConsoleObject();
        if (console->Windows().size() != 1) return nullptr;
        // The navigator form is found through the handle carried by the console's only window.
        return toolkit->FormByHandle(console->Windows().at(0)->CarriedHandle());
    }

    // Members are initialised in declaration order, so the QApplication exists before `toolkit` is
    // created a few lines below.
    QApplication& app = App();  // before the toolkit
    QTemporaryDir dir;
    services::DatabaseRef db;
    std::shared_ptr<widgets::model::HeadlessToolkit> toolkit = wq::CreateQtToolkit();
    std::unique_ptr<platform::console::Platform> owned;
    std::shared_ptr<platform::controls::ControlLog> controls = std::make_shared<platform::controls::ControlLog>();
    std::shared_ptr<platform::controls::ViewerLog> viewers = std::make_shared<platform::controls::ViewerLog>();
    QString path;
    platform::console::PluginLibrary library;
    std::unique_ptr<platform::console::MainWindow> window;
};

TEST_F(QtNavigatorCommands, SplitterToolbarAndContextMenuWorkWithTheMouse) {
    w::IForm* nav = OpenSystemManagement();
    ASSERT_NE(nav, nullptr);
    auto console = window->ConsoleObject();
    {
        auto* tree = dynamic_cast<w::ITreeView*>(nav->Control("TV"));
        auto* list = dynamic_cast<w::IListView*>(nav->Control("LV"));
        w::IControl* handle = nav->Control("sbImg");
        ASSERT_TRUE(tree && list && handle);

        // The splitter: the handle shows the sizing arrow; a drag moves the boundary to where the
        // pointer was let go, and no nearer to an edge than 1680 twips.
        QWidget* handleWidget = wq::WidgetOf(*handle);
        ASSERT_TRUE(handleWidget->isVisible());
        EXPECT_EQ(handleWidget->cursor().shape(), Qt::SizeHorCursor);
        // W and every position below are in twips. The check reserves room for two 1680-twip
        // margins plus 1500 twips for the first drag.
        const double W = nav->Width();
        ASSERT_GT(W, 3360 + 1500) << "the window is too narrow for the drags below";
        struct Drag {
            const char* what;
            int dx;          // pixels
            double expected;  // the tree's width afterwards; < 0: where the pointer was let go
        };
        // A negative `expected` means the boundary follows the pointer. The two long drags of 4000
        // pixels overshoot, so the boundary stops at 1680 twips from the left edge or at W - 1680.
        const Drag drags[] = {{"to the right", 40, -1}, {"far left", -4000, 1680}, {"far right", 4000, W - 1680}};
        for (const Drag& d : drags) {
            SCOPED_TRACE(d.what);
            const double from = handle->Left(), treeBefore = tree->Width();
            // The pointer is let go at 1 + dx pixels from the handle's left edge. For the 40-pixel
            // drag that is `from` plus 41 pixels converted to twips.
            const double want = d.expected >= 0 ? d.expected : from + wq::PixelsToTwips(1 + d.dx);
            // While the button is held only the grey indicator moves; the panes stay.
            DragBy(wq::WidgetOf(*handle), d.dx, [&] {
                QWidget* indicator = wq::WidgetOf(*nav->Control("sbPic"));
                EXPECT_TRUE(indicator->isVisible());
                EXPECT_TRUE(indicator->autoFillBackground());
                // The indicator stands at the release position converted back to pixels, while the
                // tree keeps its old width until the button is released.
                EXPECT_EQ(indicator->x(), wq::TwipsToPixels(want));
                EXPECT_DOUBLE_EQ(tree->Width(), treeBefore);
            });
            QApplication::processEvents();
            EXPECT_DOUBLE_EQ(tree->Width(), want);
            EXPECT_DOUBLE_EQ(handle->Left(), want);
            // The list starts after a gap the width of the indicator, so its left edge is the
            // boundary plus that width.
            EXPECT_DOUBLE_EQ(list->Left(), want + nav->Control("sbPic")->Width());
            EXPECT_FALSE(nav->Control("sbPic")->Visible());
        }

        // A context-menu entry: the list of a scheme type's schemes, a scheme chosen, right click.
        w::TreeNode folder = user::RevealPath(*tree, "Z/5合并报表\\系统管理\\合并方案\\股份公司合并");
        ASSERT_TRUE(folder);
        user::ClickNode(*tree, folder);
        w::ListItem scheme;
        // The last item with that text wins; the loop leaves `scheme` empty when there is none.
        for (std::size_t i = 0; i < list->Count(); ++i)
            if (list->ItemAt(i).Text() == "集团合并") scheme = list->ItemAt(i);
        ASSERT_TRUE(scheme) << "the scheme type lists no 集团合并";
        user::ClickItem(*list, scheme);
        QApplication::processEvents();
        std::string shownCaption;
        std::vector<std::string> shownRows;
        // The handler runs when the toolkit shows this form modally. It records the caption and
        // the first column of "lvRows", then hides the form.
        toolkit->WhenModal(platform::controls::kUniteFrameForm, [&](w::IForm& f) {
            shownCaption = f.Caption();
            auto& rows = dynamic_cast<w::IListView&>(*f.Control("lvRows"));
            for (std::size_t i = 0; i < rows.Count(); ++i) shownRows.push_back(rows.ItemAt(i).Text());
            f.Hide();
        });
        QAbstractItemView* view = nullptr;
        // Header views are item views too, so they are excluded. The last visible view found is
        // the pane the user sees.
        for (auto* v : wq::WidgetOf(*list)->findChildren<QAbstractItemView*>())
            if (v->isVisible() && !qobject_cast<QHeaderView*>(v)) view = v;
        ASSERT_NE(view, nullptr);
        QApplication::processEvents();
        // Forces the layout at once so that visualRect returns the row's real position before it
        // is clicked.
        view->doItemsLayout();
        QPoint onScheme;
        for (int r = 0; r < view->model()->rowCount(); ++r)
            if (view->model()->index(r, 0).data().toString() == QStringLiteral("集团合并"))
                onScheme = view->visualRect(view->model()->index(r, 0)).center();
        ASSERT_FALSE(onScheme.isNull());
        // Armed before the right click, because the menu's own loop would block any later call.
        auto choice = ChooseInNextMenu(QStringLiteral("合并结构"));
        QTest::mouseClick(view->viewport(), Qt::RightButton, {}, onScheme);
        QApplication::processEvents();
        EXPECT_TRUE(choice->chosen) << choice->entries.join(QLatin1Char(',')).toStdString();
        EXPECT_TRUE(choice->entries.contains(QStringLiteral("历史版本")));
        EXPECT_EQ(shownCaption, "合并结构");
        ASSERT_FALSE(shownRows.empty());
        EXPECT_EQ(shownRows.front(), "集团合并");
        // Choosing the entry must open exactly one viewer, through the member that shows the
        // consolidation structure.
        ASSERT_EQ(viewers->shown.size(), 1u);
        EXPECT_EQ(viewers->shown[0].member, "ViewUniteFrame");

        // Names are never edited in place: neither F2 nor a click on the selected row opens an
        // editor in the tree or the list, and the texts stay.
        auto* treeWidget = qobject_cast<QTreeView*>(wq::WidgetOf(*tree));
        ASSERT_NE(treeWidget, nullptr);
        // The tree still has the node selected earlier, so F2 and the click below are aimed at the
        // current row.
        ASSERT_TRUE(treeWidget->currentIndex().isValid());
        const QString nodeText = treeWidget->currentIndex().data().toString();
        treeWidget->setFocus();
        QTest::keyClick(treeWidget, Qt::Key_F2);
        const QRect row = treeWidget->visualRect(treeWidget->currentIndex());
        QTest::mouseClick(treeWidget->viewport(), Qt::LeftButton, {}, row.center());
        QApplication::processEvents();
        // Neither F2 nor a click on the selected row may leave a visible editor, and the node's
        // text must stay the same.
        EXPECT_EQ(OpenEditors(treeWidget), 0);
        EXPECT_EQ(treeWidget->currentIndex().data().toString(), nodeText);
        view->setFocus();
        QTest::keyClick(view, Qt::Key_F2);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, onScheme);
        QApplication::processEvents();
        EXPECT_EQ(OpenEditors(view), 0);

        // Toolbar tools: "导航" goes to the system-management start node, "关闭" closes the window.
        QApplication::processEvents();
        QAction* init = ToolbarAction(*window, QStringLiteral("导航"));
        ASSERT_NE(init, nullptr);
        QWidget* initButton = nullptr;
        // The clickable widget comes from whichever bar holds the action; when several bars hold
        // it, the last one wins.
        for (QToolBar* bar : window->findChildren<QToolBar*>())
            if (bar->actions().contains(init)) initButton = bar->widgetForAction(init);
        ASSERT_NE(initButton, nullptr);
        QTest::mouseClick(initButton, Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_TRUE(tree->SelectedNode());
        EXPECT_EQ(tree->SelectedNode().Key(), "K.240");

        QApplication::processEvents();
        QAction* close = ToolbarAction(*window, QStringLiteral("关闭"));
        ASSERT_NE(close, nullptr);
        for (QToolBar* bar : window->findChildren<QToolBar*>())
            if (bar->actions().contains(close)) QTest::mouseClick(bar->widgetForAction(close), Qt::LeftButton);
        QApplication::processEvents();
        // After "关闭" the console lists no windows and the MDI area has no subwindows.
        EXPECT_TRUE(console->Windows().empty());
        EXPECT_TRUE(window->Workspace()->subWindowList().isEmpty());

        // Called again so that the test ends with nothing open, whatever happened to the close
        // button above.
        console->CloseAll();
    }
}

// The find field in the Qt window: Ctrl+F pressed in the tree opens it, typed characters list
// the matches below it, with their paths, from branches the tree never loaded.
TEST_F(QtNavigatorCommands, CtrlFOpensTheFindFieldAndTypingListsMatches) {
    w::IForm* nav = OpenSystemManagement();
    ASSERT_NE(nav, nullptr);
    auto console = window->ConsoleObject();
    {
        // The find field does not exist until Ctrl+F creates it.
        EXPECT_EQ(nav->Control("txtFind"), nullptr);
        auto* tree = dynamic_cast<w::ITreeView*>(nav->Control("TV"));
        ASSERT_TRUE(tree);
        // Confirms the branch is not loaded, so any match found below must come from outside the
        // loaded tree.
        ASSERT_FALSE(user::NodeByPath(*tree, "Z/5合并报表\\报表模板\\合并报表\\年度报表"));

        QWidget* treeWidget = wq::WidgetOf(*tree);
        treeWidget->setFocus();
        QTest::keyClick(treeWidget, Qt::Key_F, Qt::ControlModifier);
        QApplication::processEvents();
        w::IControl* field = nav->Control("txtFind");
        ASSERT_NE(field, nullptr);
        auto* edit = qobject_cast<QLineEdit*>(wq::WidgetOf(*field));
        ASSERT_NE(edit, nullptr);
        EXPECT_TRUE(edit->isVisible());
        EXPECT_TRUE(field->HasFocus());

        // Typed as characters (the text of each key), as an input method hands them over.
        for (const QChar c : QStringLiteral("年度报")) QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), {});
        QApplication::processEvents();
        EXPECT_EQ(edit->text(), QStringLiteral("年度报"));
        auto* matches = dynamic_cast<w::IListView*>(nav->Control("lvFound"));
        ASSERT_NE(matches, nullptr);
        EXPECT_TRUE(wq::WidgetOf(*matches)->isVisible());
        ASSERT_EQ(matches->Count(), 1u);
        // The path of the match is shown in the second column, SubItem(1).
        EXPECT_EQ(matches->ItemAt(0).SubItem(1), "Z/5合并报表\\报表模板\\合并报表\\年度报表");

        console->CloseAll();
    }
}

}  // namespace

namespace {

QAction* ActionStartingWith(QWidget* root, const QString& text) {
    // Returns the first action in findChildren order whose text begins with the given prefix, or
    // null when none does.
    for (QAction* a : root->findChildren<QAction*>())
        if (a->text().startsWith(text)) return a;
    return nullptr;
}

TEST_F(QtNavigatorCommands, PropertiesOpenARealDialogWhoseTypedRemarkIsStored) {
    w::IForm* nav = OpenSystemManagement();
    ASSERT_NE(nav, nullptr);
    auto console = window->ConsoleObject();
    auto* tree = dynamic_cast<w::ITreeView*>(nav->Control("TV"));
    auto* list = dynamic_cast<w::IListView*>(nav->Control("LV"));
    w::TreeNode node = user::RevealPath(*tree, "Z/5合并报表\\系统管理\\合并方案\\股份公司合并");
    ASSERT_TRUE(node);
    user::ClickNode(*tree, node);
    QApplication::processEvents();

    bool shownAsWindow = false, modal = false;
    QString caption;
    const QString picture = dir.filePath(QStringLiteral("properties.png"));
    // Runs while the dialog is modal. It checks that the dialog is a real top-level window and the
    // active modal widget, saves a picture of it, then types and presses OK with real events.
    toolkit->WhenModal("frmProperty", [&](w::IForm& f) {
        QWidget* dialog = wq::WidgetOf(f);
        shownAsWindow = dialog->isVisible() && dialog->isWindow();
        modal = QApplication::activeModalWidget() == dialog;
        caption = dialog->windowTitle();
        dialog->grab().save(picture);
        // The user types a remark and presses OK, with real key and mouse events.
        QWidget* remark = wq::WidgetOf(*f.Control("txtRemark"));
        // The control's widget may pass its focus to an inner editor; keys go to that proxy when
        // there is one.
        QWidget* editor = remark->focusProxy() ? remark->focusProxy() : remark;
        editor->setFocus();
        QTest::keyClicks(editor, QStringLiteral("typed note 42"));
        QWidget* ok = wq::WidgetOf(*f.Control("cmdOK"));
        QTest::mouseClick(ok, Qt::LeftButton, {}, ok->rect().center());
    });
    QAction* properties = ActionStartingWith(window.get(), QStringLiteral("节点属性"));
    ASSERT_NE(properties, nullptr);
    properties->trigger();
    QApplication::processEvents();
    // A count of zero means the registered handler was used, which shows the dialog really opened.
    EXPECT_EQ(toolkit->PendingModalActions("frmProperty"), 0u) << "the dialog never showed";
    EXPECT_TRUE(shownAsWindow);
    EXPECT_TRUE(modal);
    EXPECT_EQ(caption, QStringLiteral("属性"));
    EXPECT_FALSE(QImage(picture).isNull());

    // The parent's list shows the stored remark.
    user::ClickNode(*tree, user::RevealPath(*tree, "Z/5合并报表\\系统管理\\合并方案"));
    QApplication::processEvents();
    w::ListItem item;
    for (std::size_t i = 0; i < list->Count(); ++i)
        if (list->ItemAt(i).Text() == "股份公司合并") item = list->ItemAt(i);
    ASSERT_TRUE(item);
    // Column 5 of the parent's list holds the remark, so the typed text must appear there after
    // OK.
    EXPECT_NE(item.SubItem(5).find("typed note 42"), std::string::npos) << item.SubItem(5);
    console->CloseAll();
}

}  // namespace

namespace {

struct Accessible {
    QAccessible::Role role;
    QString name, description;
    QObject* object;
};

// Every node of the accessibility tree below an interface, depth first.
void Walk(QAccessibleInterface* a, std::vector<Accessible>& out, int depth = 0) {
    // Depth is capped at 12 levels so that a cycle or a very deep tree cannot recurse without end;
    // null interfaces are skipped.
    if (!a || depth > 12) return;
    for (int i = 0; i < a->childCount(); ++i) {
        QAccessibleInterface* child = a->child(i);
        if (!child) continue;
        // Each child is recorded before its own children, so `out` is in depth-first pre-order.
        out.push_back({child->role(), child->text(QAccessible::Name), child->text(QAccessible::Description), child->object()});
        Walk(child, out, depth + 1);
    }
}

TEST_F(QtNavigatorCommands, ScreenReadersFindEveryControlByNameAndTabReachesTheSplitter) {
    w::IForm* nav = OpenSystemManagement();
    ASSERT_NE(nav, nullptr);
    auto console = window->ConsoleObject();
    auto* tree = dynamic_cast<w::ITreeView*>(nav->Control("TV"));
    user::ClickNode(*tree, user::RevealPath(*tree, "Z/5合并报表\\系统管理"));
    QApplication::processEvents();

    std::vector<Accessible> all;
    Walk(QAccessible::queryAccessibleInterface(wq::WidgetOf(*nav)), all);
    // Matches by widget pointer, so a control counts only if its own widget appears in the tree;
    // otherwise it returns null.
    auto find = [&](const char* control) -> const Accessible* {
        QWidget* widget = wq::WidgetOf(*nav->Control(control));
        for (const auto& a : all)
            if (a.object == widget) return &a;
        return nullptr;
    };
    struct Want {
        const char* control;
        std::vector<QAccessible::Role> roles;
        const char* name;
    };
    const std::vector<Want> wants = {
        {"TV", {QAccessible::Tree, QAccessible::List}, "对象树"},
        // The list's views (icons, report) are layers of one pane.
        {"LV", {QAccessible::List, QAccessible::Table, QAccessible::Tree, QAccessible::LayeredPane}, "内容列表"},
        // On Linux a combo box reads its current entry as its name; its own name is a property.
        {"cboClass", {QAccessible::ComboBox}, nullptr},
        {"cmdRefresh", {QAccessible::Button}, static_cast<const char*>(nullptr)},
        {"cmdHide", {QAccessible::Button}, static_cast<const char*>(nullptr)},
        {"sbImg", {}, "分隔条"},
    };
    // An empty role list skips the role check. A null name only requires some name that is not
    // empty; otherwise the name must match exactly.
    for (const Want& want : wants) {
        SCOPED_TRACE(want.control);
        const Accessible* a = find(want.control);
        ASSERT_NE(a, nullptr) << "not in the accessibility tree";
        if (!want.roles.empty()) {
            EXPECT_NE(std::find(want.roles.begin(), want.roles.end(), a->role), want.roles.end()) << a->role;
        }
        if (want.name) {
            EXPECT_EQ(a->name, QString::fromUtf8(want.name));
        } else {
            EXPECT_FALSE(a->name.isEmpty());
        }
    }
    // The splitter handle must also carry a description, not just a name.
    EXPECT_FALSE(find("sbImg")->description.isEmpty());
    EXPECT_EQ(wq::WidgetOf(*nav->Control("cboClass"))->accessibleName(), QStringLiteral("当前报表方案"));
    // Tree nodes are read by their texts.
    bool nodeRead = false;
    for (const auto& a : all)
        if (a.role == QAccessible::TreeItem && a.name == QStringLiteral("系统管理")) nodeRead = true;
    EXPECT_TRUE(nodeRead);

    // Tab goes from the tree to the list and on to the splitter, whose arrows move it.
    QApplication::setActiveWindow(window.get());
    window->activateWindow();
    QApplication::processEvents();
    QWidget* treeWidget = wq::WidgetOf(*tree);
    treeWidget->setFocus();
    QApplication::processEvents();
    std::vector<std::string> visited;
    // Presses Tab at most 8 times, recording each stop as "control/widget class", and stops once
    // the active control's name begins with "sbImg".
    for (int i = 0; i < 8 && visited.size() < 8; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
        w::IControl* active = nav->ActiveControl();
        visited.push_back(active ? active->Name() : "?");
        if (QWidget* f = QApplication::focusWidget()) visited.back() += std::string("/") + f->metaObject()->className();
        if (visited.back().rfind("sbImg", 0) == 0) break;
    }
    ASSERT_FALSE(visited.empty());
    // The last stop must be the splitter; the full list of stops is printed when it is not.
    EXPECT_EQ(visited.back().substr(0, 5), "sbImg") << ::testing::PrintToString(visited);
    w::IControl* handle = nav->Control("sbImg");
    const double before = handle->Left();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QApplication::processEvents();
    // Two Right presses move the boundary 240 twips, 120 per press, and the tree's width follows
    // it exactly.
    EXPECT_DOUBLE_EQ(handle->Left(), before + 240);
    EXPECT_DOUBLE_EQ(tree->Width(), before + 240);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    QApplication::processEvents();
    // One Left press takes back one 120-twip step.
    EXPECT_DOUBLE_EQ(handle->Left(), before + 120);
    console->CloseAll();
}

}  // namespace
