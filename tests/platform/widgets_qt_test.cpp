// The contract suite on the Qt toolkit, driven through real Qt input events, and what only the
// Qt toolkit has to get right: twips at the screen's DPI, key codes, embedding, toolbar menus.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QKeySequence>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTest>
#include <QToolBar>
#include <QTreeView>

#include <functional>
#include <ostream>
#include <tuple>

#include "widgets/contract_suite.h"
#include "widgets/qt/toolbar_view.h"
#include "widgets/qt/toolkit.h"

namespace {

namespace w = quenta::contracts::widgets;
namespace wq = widgets::qt;

QApplication& App() {
    static int argc = 1;
    static char name[] = "widgets_qt_test";
    static char* argv[] = {name, nullptr};
    // Never destroyed: Qt's own statics must not outlive it at exit.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

struct QtDriver {
    QApplication& app = App();  // before the toolkit
    std::shared_ptr<widgets::model::HeadlessToolkit> toolkit = wq::CreateQtToolkit();
    std::shared_ptr<w::IToolkit> Toolkit() { return toolkit; }
    void WhenModal(std::string_view form, std::function<void(w::IForm&)> f) { toolkit->WhenModal(form, std::move(f)); }
    void ClickNode(w::ITreeView& t, w::TreeNode n) {
        auto* tree = qobject_cast<QTreeView*>(wq::WidgetOf(t));
        w::Rect r = t.NodeBounds(n);
        QPoint at(wq::TwipsToPixels(r.left + r.width / 4), wq::TwipsToPixels(r.top + r.height / 2));
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
    }
    void UserExpand(w::ITreeView& t, w::TreeNode n) {
        auto* tree = qobject_cast<QTreeView*>(wq::WidgetOf(t));
        QModelIndex item = tree->indexAt(QPoint(wq::TwipsToPixels(t.NodeBounds(n).left + 30),
                                                wq::TwipsToPixels(t.NodeBounds(n).top + 30)));
        ASSERT_TRUE(item.isValid());
        tree->expand(item);  // what the expander arrow does
    }
    void UserChoose(w::IImageCombo& c, int i) {
        auto* combo = qobject_cast<QComboBox*>(wq::WidgetOf(c));
        while (combo->currentIndex() < i) QTest::keyClick(combo, Qt::Key_Down);
        while (combo->currentIndex() > i) QTest::keyClick(combo, Qt::Key_Up);
    }
    void TypeChar(w::ITextBox& b, char c) { QTest::keyClick(wq::WidgetOf(b), c); }
    std::vector<std::string> ShownTexts(w::IListView& l) {
        Pump();
        return wq::ShownRowTexts(l);
    }
    std::size_t ShownNodes(w::ITreeView& t) { return wq::ShownNodeCount(t); }
    bool DrawingOn(w::IForm& f) { return wq::WidgetOf(f)->updatesEnabled(); }
    void Pump() { QCoreApplication::processEvents(); }
    void Drag(w::IControl& c, double fromX, double toX, double y) {
        QWidget* widget = wq::WidgetOf(c);
        const QPoint from(wq::TwipsToPixels(fromX), wq::TwipsToPixels(y)), to(wq::TwipsToPixels(toX), from.y());
        QTest::mousePress(widget, Qt::LeftButton, {}, from);
        QTest::mouseMove(widget, to);
        QTest::mouseRelease(widget, Qt::LeftButton, {}, to);
    }
    w::MousePointer ShownPointer(w::IControl& c) {
        QWidget* widget = wq::WidgetOf(c);
        if (!widget->testAttribute(Qt::WA_SetCursor)) return w::MousePointer::Default;
        return widget->cursor().shape() == Qt::SizeHorCursor ? w::MousePointer::SizeWE : w::MousePointer::Default;
    }
    std::optional<uint32_t> ShownFill(w::IPictureBox& b) {
        QWidget* widget = wq::WidgetOf(b);
        if (!widget->autoFillBackground()) return std::nullopt;
        return widget->palette().color(widget->backgroundRole()).rgb() & 0xFFFFFFu;
    }
    // What a screen reader is told, through Qt's accessibility interface of the widget.
    std::pair<std::string, std::string> ShownAccessibleText(w::IControl& c) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(wq::WidgetOf(c));
        if (!a) return {};
        return {a->text(QAccessible::Name).toStdString(), a->text(QAccessible::Description).toStdString()};
    }
    std::string TabFrom(w::IForm& f) {
        QWidget* from = QApplication::focusWidget();
        QTest::keyClick(from ? from : wq::WidgetOf(f), Qt::Key_Tab);
        Pump();
        return f.ActiveControl() ? f.ActiveControl()->Name() : std::string();
    }
};

}  // namespace

namespace widgets_contract {
INSTANTIATE_TYPED_TEST_SUITE_P(Qt, WidgetContract, ::testing::Types<QtDriver>);
}

namespace {

class QtToolkitTest : public ::testing::Test {
protected:
    QtDriver driver;
    std::shared_ptr<widgets::model::HeadlessToolkit> tk = driver.toolkit;
    std::shared_ptr<w::IForm> form = tk->CreateForm("frmCRSub");
};

TEST_F(QtToolkitTest, TwipsFollowTheScreensLogicalDpi) {
    double dpi = QGuiApplication::primaryScreen()->logicalDotsPerInchX();
    EXPECT_DOUBLE_EQ(wq::TwipsPerPixel(), 1440.0 / dpi);
    auto& button = form->AddButton("cmdRefresh");
    button.Move(7440, 8, 1200, 315);
    QRect px = wq::WidgetOf(button)->geometry();
    EXPECT_EQ(px, QRect(wq::TwipsToPixels(7440), wq::TwipsToPixels(8), wq::TwipsToPixels(1200), wq::TwipsToPixels(315)));
    if (dpi == 96) {
        EXPECT_EQ(px.width(), 80);  // 15 twips a pixel
    }
    EXPECT_EQ(button.Width(), 1200);  // the model keeps the exact twips it was given
}

// Regression: a dialog given a fixed border before its size kept the size it had then, so
// its Move was clipped and its lower buttons fell outside the window.
TEST_F(QtToolkitTest, FixedBorderFormTakesTheSizeItIsMovedTo) {
    for (auto style : {w::BorderStyle::FixedDialog, w::BorderStyle::FixedSingle, w::BorderStyle::Sizable}) {
        SCOPED_TRACE(static_cast<int>(style));
        auto dialog = tk->CreateForm("frmDialog");
        dialog->SetBorderStyle(style);
        dialog->Move(0, 0, 6600, 4800);
        dialog->Show();
        QApplication::processEvents();
        QWidget* window = wq::WidgetOf(*dialog);
        EXPECT_EQ(window->size(), QSize(wq::TwipsToPixels(6600), wq::TwipsToPixels(4800)));
        dialog->Hide();
    }
}

struct KeyMapCase {
    int qtKey, qtModifiers, vk, shift;
};

class QtKeyMap : public ::testing::TestWithParam<KeyMapCase> {};

TEST_P(QtKeyMap, MapsToVirtualKeyAndShiftBits) {
    const KeyMapCase& c = GetParam();
    EXPECT_EQ(wq::VirtualKeyOf(c.qtKey, c.qtModifiers), c.vk);
    EXPECT_EQ(wq::ShiftBitsOf(c.qtModifiers), c.shift);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, QtKeyMap,
    ::testing::Values(KeyMapCase{Qt::Key_A, Qt::ControlModifier, 65, 2}, KeyMapCase{Qt::Key_Z, 0, 90, 0},
                      KeyMapCase{Qt::Key_F1, Qt::ShiftModifier, 112, 1}, KeyMapCase{Qt::Key_F12, 0, 123, 0},
                      KeyMapCase{Qt::Key_F13, 0, 124, 0}, KeyMapCase{Qt::Key_Insert, Qt::ControlModifier, 45, 2},
                      KeyMapCase{Qt::Key_Delete, Qt::ShiftModifier, 46, 1},
                      KeyMapCase{Qt::Key_Backspace, Qt::AltModifier, 8, 4}, KeyMapCase{Qt::Key_Return, 0, 13, 0},
                      KeyMapCase{Qt::Key_Enter, Qt::KeypadModifier, 13, 0}, KeyMapCase{Qt::Key_Escape, 0, 27, 0},
                      KeyMapCase{Qt::Key_Plus, Qt::KeypadModifier, 107, 0}, KeyMapCase{Qt::Key_5, 0, 53, 0},
                      KeyMapCase{Qt::Key_5, Qt::KeypadModifier, 101, 0}, KeyMapCase{Qt::Key_Period, 0, 190, 0},
                      KeyMapCase{Qt::Key_F, Qt::AltModifier | Qt::ShiftModifier | Qt::ControlModifier, 70, 7}));

TEST_F(QtToolkitTest, FunctionKeyReachesPreviewAndAccessKeyClicksTheButton) {
    auto& box = form->AddTextBox("txtYear");
    auto& ok = form->AddButton("cmdOK");
    ok.SetCaption("确定(&O)");
    form->SetKeyPreview(true);
    std::vector<std::pair<int, int>> keys;
    form->Events().KeyDown = [&](int& k, int& s) {
        if (k != w::vk::kShift && k != w::vk::kMenu) keys.emplace_back(k, s);  // the modifier's own press
    };
    int clicks = 0;
    ok.Events().Click = [&] { ++clicks; };
    form->Show();
    QTest::keyClick(wq::WidgetOf(box), Qt::Key_F1, Qt::ShiftModifier);
    QTest::keyClick(wq::WidgetOf(box), Qt::Key_O, Qt::AltModifier);
    EXPECT_EQ(keys, (std::vector<std::pair<int, int>>{{112, 1}, {'O', 4}}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(QtToolkitTest, SentKeyRunsFromTheEventLoop) {
    auto& ok = form->AddButton("cmdOK");
    ok.SetCaption("确定(&O)");
    int clicks = 0;
    ok.Events().Click = [&] { ++clicks; };
    form->Show();
    form->SendKey('O', w::shift::kAlt);
    EXPECT_EQ(clicks, 0);
    tk->Screen().DoEvents();
    EXPECT_EQ(clicks, 1);
}

TEST_F(QtToolkitTest, FormBecomesABorderlessChildThatFillsARegisteredWindow) {
    QWidget container;
    container.resize(600, 400);
    container.show();
    w::WindowHandle h = wq::RegisterWindow(&container);
    int resizes = 0;
    form->Events().Resize = [&] { ++resizes; };
    form->Handle();
    form->SetParentWindow(h);
    form->Show();
    QWidget* wdg = wq::WidgetOf(*form);
    EXPECT_EQ(wdg->parentWidget(), &container);
    EXPECT_FALSE(wdg->isWindow());
    EXPECT_EQ(wdg->size(), container.size());
    EXPECT_EQ(form->Width(), wq::PixelsToTwips(600));
    container.resize(800, 500);
    QCoreApplication::processEvents();
    EXPECT_EQ(wdg->size(), QSize(800, 500));
    EXPECT_EQ(form->Height(), wq::PixelsToTwips(500));
    EXPECT_GE(resizes, 2);
    EXPECT_EQ(wq::WidgetForHandle(form->Handle()), wdg);
}

TEST_F(QtToolkitTest, CloseBoxAsksQueryUnloadWithTheControlMenuMode) {
    std::vector<int> modes;
    form->Events().QueryUnload = [&](int& cancel, int mode) {
        modes.push_back(mode);
        cancel = modes.size() == 1;
    };
    form->Show();
    wq::WidgetOf(*form)->close();
    EXPECT_TRUE(form->Visible());
    wq::WidgetOf(*form)->close();
    EXPECT_FALSE(form->Loaded());
    EXPECT_FALSE(wq::WidgetOf(*form)->isVisible());
    EXPECT_EQ(modes, (std::vector<int>{w::kUnloadControlMenu, w::kUnloadControlMenu}));
}

TEST_F(QtToolkitTest, MenusShowVisibleToolsAndReportClicksToTheModel) {
    auto bar = tk->CreateToolbar();
    auto band = bar->AddBand("popDefault", w::BandKind::Popup);
    band->AddSeparator();
    band->AddTool("mnulvrefresh", "刷新");
    band->AddTool("mnuhidden", "Hidden")->SetVisible(false);
    std::vector<std::string> clicked;
    bar->Events().ToolClick = [&](const std::shared_ptr<w::ITool>& t) { clicked.push_back(t->Name()); };
    QMenu menu;
    wq::BuildMenu(bar, band, &menu);
    QStringList texts;
    for (QAction* a : menu.actions())
        if (!a->isSeparator()) texts << a->text();
    EXPECT_EQ(texts, QStringList{"刷新"});
    menu.actions().back()->trigger();
    EXPECT_EQ(clicked, (std::vector<std::string>{"mnulvrefresh"}));
    bar->Events().BandOpen = [](const std::shared_ptr<w::IBand>&, w::CancelFlag& c) { c.value = true; };
    EXPECT_FALSE(wq::PopupBand(bar, "popdefault", QPoint(0, 0)));
}

TEST_F(QtToolkitTest, ToolbarViewFollowsTheModel) {
    QMainWindow window;
    auto bar = tk->CreateToolbar();
    auto band = bar->AddBand("bandLV", w::BandKind::Toolbar);
    band->AddTool("mnuperiod", "切换");
    auto unite = band->AddTool("uniteFrame", "合并结构");
    unite->SetVisible(false);
    wq::ToolbarView view(&window);
    view.Attach(bar);
    auto shown = [&] {
        QCoreApplication::processEvents();
        auto bars = window.findChildren<QToolBar*>();
        return bars.isEmpty() ? 0 : static_cast<int>(bars.front()->actions().size());
    };
    EXPECT_EQ(shown(), 1);
    unite->SetVisible(true);
    bar->Refresh();
    EXPECT_EQ(shown(), 2);
}

// A column designed narrower than its texts (a date and time, a long name) used to cut them.
TEST_F(QtToolkitTest, ListColumnsWidenToTheirTextsButNeverBelowTheirDesign) {
    auto& list = form->AddListView("LV");
    list.Move(0, 0, 9000, 3000);
    list.SetView(w::ListViewMode::Report);
    list.AddColumn("FName", "名称", 300);
    list.AddColumn("FDate", "修改时间", 300);
    list.AddColumn("FRemark", "备注", 3000);
    const std::string date = "2024-09-30 23:59:59", name = "Consolidated Statements of a long name";
    auto item = list.Add("K.1", name);
    item.SetSubItem(1, date);
    item.SetSubItem(2, "x");
    QCoreApplication::processEvents();
    const QFontMetrics metrics(wq::WidgetOf(list)->font());
    EXPECT_GE(wq::ShownColumnWidth(list, 0), metrics.horizontalAdvance(QString::fromStdString(name)));
    EXPECT_GE(wq::ShownColumnWidth(list, 1), metrics.horizontalAdvance(QString::fromStdString(date)));
    EXPECT_EQ(wq::ShownColumnWidth(list, 2), wq::TwipsToPixels(3000));
}

struct ShortcutCase {
    int code;
    QKeySequence keys;
};

class ShortcutKeys : public ::testing::TestWithParam<ShortcutCase> {};

// The keys shown beside a command are the ones whose code the window's key preview computes.
TEST_P(ShortcutKeys, ShowTheKeysOfTheCode) {
    EXPECT_EQ(wq::ShortcutKeys(GetParam().code), GetParam().keys) << GetParam().code;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ShortcutKeys,
    ::testing::Values(ShortcutCase{0, QKeySequence()}, ShortcutCase{1, QKeySequence(Qt::CTRL | Qt::Key_A)},
                      ShortcutCase{26, QKeySequence(Qt::CTRL | Qt::Key_Z)}, ShortcutCase{27, QKeySequence(Qt::Key_F1)},
                      ShortcutCase{31, QKeySequence(Qt::Key_F5)}, ShortcutCase{36, QKeySequence(Qt::Key_F10)},
                      ShortcutCase{37, QKeySequence(Qt::Key_F12)},
                      ShortcutCase{39, QKeySequence(Qt::CTRL | Qt::Key_F1)},
                      ShortcutCase{60, QKeySequence(Qt::SHIFT | Qt::Key_F10)},
                      ShortcutCase{63, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F1)},
                      ShortcutCase{49, QKeySequence()}, ShortcutCase{77, QKeySequence(Qt::Key_Delete)},
                      ShortcutCase{79, QKeySequence(Qt::ALT | Qt::Key_Backspace)}, ShortcutCase{80, QKeySequence()}));

TEST_F(QtToolkitTest, ToolbarShowsPicturesAndShortcutsOfItsCommands) {
    QMainWindow window;
    auto bar = tk->CreateToolbar();
    auto band = bar->AddBand("bandMain", w::BandKind::Toolbar);
    band->AddTool("mnurefresh", "刷新")->SetShortcut(31);
    band->AddTool("someOtherTool", "Other");
    wq::ToolbarView view(&window);
    view.Attach(bar);
    QCoreApplication::processEvents();
    auto bars = window.findChildren<QToolBar*>();
    ASSERT_EQ(bars.size(), 1);
    const auto actions = bars.front()->actions();
    ASSERT_EQ(actions.size(), 2);
    EXPECT_FALSE(actions[0]->icon().isNull());
    EXPECT_EQ(actions[0]->shortcut(), QKeySequence(Qt::Key_F5));
    // Shown only: the key reaches the command through the window's key preview.
    EXPECT_EQ(actions[0]->shortcutContext(), Qt::WidgetShortcut);
    EXPECT_TRUE(actions[1]->icon().isNull());
    EXPECT_TRUE(actions[1]->shortcut().isEmpty());
}

TEST_F(QtToolkitTest, ToolbarViewWithARowShowsOneBarOfTheRowsTools) {
    QMainWindow window;
    auto bar = tk->CreateToolbar();
    bar->AddBand("one", w::BandKind::Toolbar)->AddTool("a", "A");
    auto two = bar->AddBand("two", w::BandKind::Toolbar);
    two->AddTool("b", "B");
    two->AddTool("c", "C");
    // A row function that keeps the last band only.
    wq::ToolbarView view(&window, [](const w::IToolbar& b) { return b.Bands().back()->Tools(); });
    view.Attach(bar);
    QCoreApplication::processEvents();
    auto bars = window.findChildren<QToolBar*>();
    ASSERT_EQ(bars.size(), 1);
    QStringList texts;
    for (QAction* a : bars.front()->actions()) texts << a->text();
    EXPECT_EQ(texts, (QStringList{"B", "C"}));
}

// What the user sees of a tree or list: its Qt view and the view's model.
template <class View>
View* ViewOf(w::IControl& c) {
    QWidget* widget = wq::WidgetOf(c);
    if (auto* v = qobject_cast<View*>(widget)) return v;
    for (auto* v : widget->findChildren<View*>())
        if (v->isVisible()) return v;
    return nullptr;
}

// Counts the row inserts and cell changes a view is told of.
struct ModelSignals {
    int inserts = 0, insertedRows = 0, changes = 0;
    explicit ModelSignals(QAbstractItemModel* model) {
        QObject::connect(model, &QAbstractItemModel::rowsInserted, [this](const QModelIndex&, int first, int last) {
            ++inserts;
            insertedRows += last - first + 1;
        });
        QObject::connect(model, &QAbstractItemModel::dataChanged, [this] { ++changes; });
    }
};

// Nodes added in one go reach the view as one range per parent, not as one signal per node.
struct TreeBatchCase {
    int parents, children;
};
class TreeAddsAsRanges : public QtToolkitTest, public ::testing::WithParamInterface<TreeBatchCase> {};

TEST_P(TreeAddsAsRanges, OneInsertPerParent) {
    const auto [parents, children] = GetParam();
    auto& tree = form->AddTreeView("TV");
    tree.SetImageList(tk->Images(w::ImageSize::Small));
    tree.Move(0, 0, 4000, 6000);
    tree.Add("", "K.0", "root", "KZ5HBBB", "SZ5HBBB");
    for (int p = 1; p <= parents; ++p) tree.Add("K.0", "K." + std::to_string(p), "folder", "KBBWJJ", "SBBWJJ");
    tree.Node("K.0").Expand();
    form->Show();
    QCoreApplication::processEvents();
    auto* view = ViewOf<QTreeView>(tree);
    ASSERT_NE(view, nullptr);
    ModelSignals seen(view->model());
    for (int i = 0; i < children; ++i)
        tree.Add("K." + std::to_string(1 + i % parents), "C." + std::to_string(i), "report " + std::to_string(i), "KBB",
                 "SBB");
    QCoreApplication::processEvents();
    EXPECT_EQ(seen.inserts, parents);
    EXPECT_EQ(seen.insertedRows, children);
    EXPECT_EQ(seen.changes, 0);
    EXPECT_EQ(wq::ShownNodeCount(tree), static_cast<std::size_t>(1 + parents + children));
    // Every parent shows its own children, in the order they were added.
    for (int p = 1; p <= parents; ++p) {
        QModelIndex folder = view->model()->index(p - 1, 0, view->model()->index(0, 0));
        ASSERT_EQ(view->model()->rowCount(folder), children / parents) << p;
        EXPECT_EQ(view->model()->index(0, 0, folder).data().toString(), QString("report %1").arg(p - 1));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, TreeAddsAsRanges,
                         ::testing::Values(TreeBatchCase{1, 1000}, TreeBatchCase{10, 1000}, TreeBatchCase{3, 3}));

// Items added and given their sub-items in one go reach the list's views as one range.
TEST_F(QtToolkitTest, ListAddsReachTheViewsAsOneRange) {
    auto& list = form->AddListView("LV");
    list.Move(0, 0, 8000, 6000);
    list.SetSmallIcons(tk->Images(w::ImageSize::Small));
    list.SetView(w::ListViewMode::Report);
    for (const char* c : {"FName", "FNumber", "FType"}) list.AddColumn(c, c, 1500);
    list.Add("K.first", "first", "", "KGS");
    form->Show();
    QCoreApplication::processEvents();
    auto* view = ViewOf<QTreeView>(list);
    ASSERT_NE(view, nullptr);
    ModelSignals seen(view->model());
    for (int i = 0; i < 1000; ++i) {
        auto item = list.Add("K." + std::to_string(i), "object " + std::to_string(i), "", "KGS");
        item.SetSubItem(1, std::to_string(100000 + i));
        item.SetSubItem(2, "公司");
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(seen.inserts, 1);
    EXPECT_EQ(seen.insertedRows, 1000);
    EXPECT_EQ(seen.changes, 0);
    QModelIndex last = view->model()->index(1000, 2);
    EXPECT_EQ(last.data().toString(), QString("公司"));
    EXPECT_EQ(last.siblingAtColumn(1).data().toString(), QString("100999"));
    // A change to a shown item is one change of its row.
    list.Item("K.first").SetSubItem(1, "7");
    EXPECT_EQ(seen.changes, 1);
    EXPECT_EQ(view->model()->index(0, 1).data().toString(), QString("7"));
}

// A folder of 100,000 children: the last one can be scrolled to, shows its text and picture, and
// the user's click and expansion reach the model.
TEST_F(QtToolkitTest, HundredThousandChildFolderShowsAndSelectsItsLastChild) {
    constexpr int kChildren = 100'000;
    auto& tree = form->AddTreeView("TV");
    tree.SetImageList(tk->Images(w::ImageSize::Small));
    tree.Move(0, 0, 4000, 6000);
    form->Move(0, 0, 6000, 7000);
    form->Show();
    tree.Add("", "K.0", "folder", "KBBWJJ", "SBBWJJ");
    tree.Node("K.0").Expand();
    for (int i = 0; i < kChildren; ++i)
        tree.Add("K.0", "C." + std::to_string(i), "report " + std::to_string(i), i % 2 ? "KBB" : "KGS", "SBB");
    tree.Add("C.99999", "C.leaf", "leaf", "KGQGX");
    std::vector<std::string> clicked, expanded;
    tree.Events().NodeClick = [&](w::TreeNode n) { clicked.push_back(n.Key()); };
    tree.Events().Expand = [&](w::TreeNode n) { expanded.push_back(n.Key()); };
    QCoreApplication::processEvents();

    auto* view = ViewOf<QTreeView>(tree);
    ASSERT_NE(view, nullptr);
    QAbstractItemModel* model = view->model();
    const QModelIndex folder = model->index(0, 0);
    ASSERT_EQ(model->rowCount(folder), kChildren);
    const QModelIndex last = model->index(kChildren - 1, 0, folder);
    ASSERT_TRUE(last.isValid());
    view->scrollTo(last);
    QCoreApplication::processEvents();
    const QRect row = view->visualRect(last);
    EXPECT_TRUE(view->viewport()->rect().contains(row.center())) << row.y();
    EXPECT_EQ(view->indexAt(row.center()), last);

    // Its text and picture, told apart from its neighbour's.
    struct Shown {
        int row;
        QString text;
        const char* image;
    };
    for (Shown want : {Shown{kChildren - 1, "report 99999", "KBB"}, Shown{kChildren - 2, "report 99998", "KGS"}}) {
        QModelIndex i = model->index(want.row, 0, folder);
        EXPECT_EQ(i.data().toString(), want.text);
        QImage picture = i.data(Qt::DecorationRole).value<QIcon>().pixmap(16, 16).toImage();
        EXPECT_EQ(picture, wq::PictureOf(want.image).pixmap(16, 16).toImage()) << want.image;
    }

    // The user's click selects it in the model; the user's expansion opens its child.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(row.left() + 20, row.center().y()));
    EXPECT_EQ(clicked, std::vector<std::string>{"C.99999"});
    EXPECT_EQ(tree.SelectedNode().Key(), "C.99999");
    EXPECT_EQ(view->currentIndex(), last);
    view->expand(last);
    QCoreApplication::processEvents();
    EXPECT_EQ(expanded, std::vector<std::string>{"C.99999"});
    EXPECT_TRUE(tree.Node("C.99999").Expanded());
    EXPECT_EQ(model->index(0, 0, last).data().toString(), QString("leaf"));
    EXPECT_TRUE(view->visualRect(model->index(0, 0, last)).isValid());
}

// Qt's own checker of item models watches the tree's and the list's models through a program's
// adds, removals, edits, sorts and clears: every signal must agree with what the model then says.
class ModelChecks {
public:
    explicit ModelChecks(QAbstractItemModel* model)
        : tester_(model, QAbstractItemModelTester::FailureReportingMode::Warning) {
        failures_ = &seen_;
        previous_ = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type != QtDebugMsg && failures_) failures_->push_back(text.toStdString());
        });
    }
    ~ModelChecks() {
        qInstallMessageHandler(previous_);
        failures_ = nullptr;
    }
    const std::vector<std::string>& Failures() const { return seen_; }

private:
    static inline std::vector<std::string>* failures_ = nullptr;
    QAbstractItemModelTester tester_;
    std::vector<std::string> seen_;
    QtMessageHandler previous_;
};

TEST_F(QtToolkitTest, TreeModelStaysConsistentThroughAddsRemovalsAndClears) {
    auto& tree = form->AddTreeView("TV");
    tree.SetImageList(tk->Images(w::ImageSize::Small));
    tree.Move(0, 0, 4000, 6000);
    form->Show();
    ModelChecks checks(ViewOf<QTreeView>(tree)->model());
    auto add = [&](const char* parent, const std::string& key) { tree.Add(parent, key, "n " + key, "KBB", "SBB"); };
    add("", "R");
    for (int i = 0; i < 5; ++i) add("R", "A" + std::to_string(i));
    add("A2", "B");  // under a node the view has not been told of yet
    tree.Node("R").Expand();
    tree.Node("A2").Expand();
    QCoreApplication::processEvents();
    add("R", "A5");
    tree.Remove("A1");  // before the view learned of A5
    tree.Node("A3").SetText("renamed");
    add("A4", "C");     // the freed slot comes back under another parent
    tree.SetSelectedNode(tree.Node("C"));
    QCoreApplication::processEvents();
    EXPECT_EQ(wq::ShownNodeCount(tree), 8u);
    const QModelIndex r = ViewOf<QTreeView>(tree)->model()->index(0, 0);
    const QModelIndex a3 = ViewOf<QTreeView>(tree)->model()->index(2, 0, r);
    EXPECT_EQ(a3.data().toString(), QString("renamed"));
    tree.Remove("A0");
    tree.Clear();
    add("", "R");
    add("R", "A0");
    QCoreApplication::processEvents();
    EXPECT_EQ(wq::ShownNodeCount(tree), 2u);
    EXPECT_EQ(checks.Failures(), std::vector<std::string>{});
}

// The navigator empties a folder first child first before it loads it again; the view must follow
// those removals, adds between them and a removal from the middle, row for row.
TEST_F(QtToolkitTest, TreeRowsFollowRemovalsFromTheFrontAndTheMiddle) {
    auto& tree = form->AddTreeView("TV");
    tree.Move(0, 0, 4000, 6000);
    form->Show();
    QAbstractItemModel* model = ViewOf<QTreeView>(tree)->model();
    ModelChecks checks(model);
    auto add = [&](const std::string& key) { tree.Add("R", key, key); };
    auto rows = [&] {
        QCoreApplication::processEvents();
        std::vector<std::string> texts;
        const QModelIndex r = model->index(0, 0);
        for (int i = 0; i < model->rowCount(r); ++i) texts.push_back(model->index(i, 0, r).data().toString().toStdString());
        return texts;
    };
    tree.Add("", "R", "R");
    for (int i = 0; i < 10; ++i) add("A" + std::to_string(i));
    tree.Node("R").Expand();
    QCoreApplication::processEvents();
    for (const char* k : {"A0", "A1", "A2"}) tree.Remove(k);
    add("A10");
    tree.Remove("A5");
    for (const char* k : {"A3", "A4", "A6"}) tree.Remove(k);
    using V = std::vector<std::string>;
    EXPECT_EQ(rows(), (V{"A7", "A8", "A9", "A10"}));
    tree.SetSelectedNode(tree.Node("A10"));
    EXPECT_EQ(ViewOf<QTreeView>(tree)->currentIndex().row(), 3);
    while (w::TreeNode child = tree.Node("R").FirstChild()) child.Remove();
    add("Z");
    EXPECT_EQ(rows(), V{"Z"});
    EXPECT_EQ(checks.Failures(), std::vector<std::string>{});
}

TEST_F(QtToolkitTest, ListModelStaysConsistentThroughSortsRemovalsAndColumnChanges) {
    auto& list = form->AddListView("LV");
    list.Move(0, 0, 8000, 6000);
    list.SetView(w::ListViewMode::Report);
    list.AddColumn("FName", "Name", 1500);
    form->Show();
    ModelChecks checks(ViewOf<QTreeView>(list)->model());
    for (int i = 0; i < 6; ++i) list.Add("K." + std::to_string(i), "item " + std::to_string(5 - i)).SetSubItem(1, "x");
    QCoreApplication::processEvents();
    list.AddColumn("FNumber", "Number", 1500);
    list.Remove("K.2");
    list.SetSorted(true);
    list.Item("K.0").SetText("a first");
    list.Add("K.9", "b second");
    list.SetSelectedItem(list.Item("K.9"));
    QCoreApplication::processEvents();
    using V = std::vector<std::string>;
    EXPECT_EQ(wq::ShownRowTexts(list), (V{"a first", "b second", "item 0", "item 1", "item 2", "item 4"}));
    list.SetView(w::ListViewMode::LargeIcons);
    list.ClearColumns();
    list.Remove("K.9");
    list.SetSorted(false);
    list.Clear();
    list.Add("K.1", "again");
    QCoreApplication::processEvents();
    EXPECT_EQ(wq::ShownRowTexts(list), V{"again"});
    EXPECT_EQ(checks.Failures(), std::vector<std::string>{});
}

// F2 on a node opens the view's editor unless BeforeLabelEdit cancels; what the user types and
// confirms becomes the node's text in the model.
struct LabelEditCase {
    int cancel;
    bool editorOpens;
    std::string textAfter;
};
class TreeLabelEdit : public QtToolkitTest, public ::testing::WithParamInterface<LabelEditCase> {};

TEST_P(TreeLabelEdit, F2EditsTheNodeTextUnlessCancelled) {
    const LabelEditCase want = GetParam();
    auto& tree = form->AddTreeView("TV");
    tree.Move(0, 0, 4000, 6000);
    tree.Add("", "K.1", "root");
    tree.Add("K.1", "K.2", "old name");
    tree.Node("K.1").Expand();
    int asked = 0;
    tree.Events().BeforeLabelEdit = [&](int& cancel) {
        ++asked;
        cancel = want.cancel;
    };
    form->Show();
    tree.SetSelectedNode(tree.Node("K.2"));
    QCoreApplication::processEvents();
    auto* view = ViewOf<QTreeView>(tree);
    ASSERT_NE(view, nullptr);
    view->setFocus();
    QTest::keyClick(view, Qt::Key_F2);
    QLineEdit* editor = nullptr;
    for (auto* e : view->findChildren<QLineEdit*>())
        if (e->isVisible()) editor = e;
    EXPECT_EQ(asked, 1);
    ASSERT_EQ(editor != nullptr, want.editorOpens);
    if (editor) {
        editor->selectAll();
        QTest::keyClicks(editor, "new name");
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(tree.Node("K.2").Text(), want.textAfter);
    EXPECT_EQ(view->currentIndex().data().toString().toStdString(), want.textAfter);
}

INSTANTIATE_TEST_SUITE_P(Table, TreeLabelEdit,
                         ::testing::Values(LabelEditCase{0, true, "new name"}, LabelEditCase{1, false, "old name"}));

// A tree of names in the scripts and shapes the navigator shows: long and short, Latin with
// accents and descenders, Chinese, one without a picture, one empty.
void FillLookTree(w::ITreeView& tree) {
    tree.Add("", "K.0", "Z/5 Consolidated Statements", "KZ5HBBB", "SZ5HBBB");
    tree.Add("K.0", "K.1", "合并报表 方案报表", "KBBWJJ", "SBBWJJ");
    tree.Add("K.0", "K.2", "Ölçü ĝ fiji Wyq", "KBB", "SBB");
    tree.Add("K.0", "K.3", "no picture");
    tree.Add("K.0", "K.4", "", "KBB", "SBB");
    tree.Add("K.0", "K.5", "report 4999 (2024-09-30)", "KGS", "SBB");
    tree.Add("K.5", "K.6", "child of a closed node", "KBB", "SBB");
    tree.Node("K.0").Expand();
}

// The pixels of the tree's rows, drawn by its own delegate and by Qt's stock one.
std::pair<QImage, QImage> OwnAndStockPictures(QTreeView* view) {
    QImage own = view->viewport()->grab().toImage();
    QAbstractItemDelegate* delegate = view->itemDelegate();
    QStyledItemDelegate stock;
    view->setItemDelegate(&stock);
    QImage theirs = view->viewport()->grab().toImage();
    view->setItemDelegate(delegate);
    return {own, theirs};
}

int DifferentPixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return -1;
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

// The tree draws its rows itself, from texts it lays out once; they must look exactly as Qt's own
// item delegate draws them, whatever the font, selection, focus, state, column width or a later
// change of a row or of the font.
struct TreeLookCase {
    const char* name;
    w::Font font;
    const char* selected;  // key of the selected node; empty for none
    bool focused;          // the view has the keyboard focus (its current row gets a frame)
    bool enabled;
    bool active;           // the tree's window is the active one
    int columnWidth;       // pixels; 0 leaves the column fitted to its texts
    std::function<void(w::ITreeView&)> later;  // a change after the first picture; null for none
};
void PrintTo(const TreeLookCase& c, std::ostream* os) { *os << c.name; }
class TreeLook : public QtToolkitTest, public ::testing::WithParamInterface<TreeLookCase> {};

TEST_P(TreeLook, RowsLookAsQtsOwnDelegateDrawsThem) {
    const TreeLookCase& c = GetParam();
    auto& tree = form->AddTreeView("TV");
    auto& box = form->AddTextBox("TB");  // where the focus is when the tree has not got it
    box.Move(0, 3200, 2000, 400);
    tree.SetImageList(tk->Images(w::ImageSize::Small));
    tree.Move(0, 0, 5000, 3000);
    tree.SetFont(c.font);
    FillLookTree(tree);
    form->Move(0, 0, 6000, 4000);
    form->Show();
    if (*c.selected) tree.SetSelectedNode(tree.Node(c.selected));
    tree.SetEnabled(c.enabled);
    auto* view = ViewOf<QTreeView>(tree);
    ASSERT_NE(view, nullptr);
    // The pictures below are only worth comparing where the tree draws its own texts.
    ASSERT_EQ(view->style()->name().toLower(), QString("fusion"));
    if (c.focused) tree.SetFocus();
    else box.SetFocus();
    QWidget other;  // a window of another program, in front
    if (!c.active) {
        other.show();
        other.activateWindow();
        QCoreApplication::processEvents();
        ASSERT_FALSE(view->isActiveWindow());
    }
    if (c.columnWidth > 0) {
        view->header()->setSectionResizeMode(QHeaderView::Interactive);
        view->header()->resizeSection(0, c.columnWidth);
    }
    QCoreApplication::processEvents();
    auto [own, stock] = OwnAndStockPictures(view);
    EXPECT_EQ(DifferentPixels(own, stock), 0);
    if (c.later) {
        c.later(tree);
        QCoreApplication::processEvents();
        std::tie(own, stock) = OwnAndStockPictures(view);
        EXPECT_EQ(DifferentPixels(own, stock), 0) << "after the change";
    }
}

void RenameK2(w::ITreeView& t) { t.Node("K.2").SetText("Ölçü ĝ fiji Wyq, renamed to a longer name"); }

INSTANTIATE_TEST_SUITE_P(
    Table, TreeLook,
    ::testing::Values(
        TreeLookCase{"Plain", {}, "", false, true, true, 0, nullptr},
        TreeLookCase{"FocusedSelection", {}, "K.2", true, true, true, 0, nullptr},
        TreeLookCase{"Selected", {}, "K.2", false, true, true, 0, nullptr},
        TreeLookCase{"SelectedChinese", {}, "K.1", false, true, true, 0, nullptr},
        TreeLookCase{"SelectedInInactiveWindow", {}, "K.2", true, true, false, 0, nullptr},
        TreeLookCase{"Disabled", {}, "K.3", false, false, true, 0, nullptr},
        TreeLookCase{"BoldLarge", {"Arial", 12, true, false, 0}, "K.5", false, true, true, 0, nullptr},
        TreeLookCase{"ItalicOddSize", {"DejaVu Serif", 11, false, true, 0}, "", true, true, true, 0, nullptr},
        TreeLookCase{"SmallChineseFont", {"WenQuanYi Micro Hei", 8, false, false, 134}, "K.1", false, true, true, 0,
                     nullptr},
        TreeLookCase{"NarrowColumnElides", {}, "K.5", false, true, true, 90, nullptr},
        TreeLookCase{"Renamed", {}, "", false, true, true, 0, RenameK2},
        TreeLookCase{"RenamedInSelection", {}, "K.2", false, true, true, 0, RenameK2},
        TreeLookCase{"FontChanged", {}, "K.1", false, true, true, 0,
                     [](w::ITreeView& t) { t.SetFont({"Arial", 9, true, false, 0}); }},
        TreeLookCase{"PictureChanged", {}, "", false, true, true, 0,
                     [](w::ITreeView& t) { t.Node("K.3").SetImages("KGS", "KGS"); }}),
    [](const auto& info) { return std::string(info.param.name); });

// The view fits its column to the widths the delegate measures; a measure kept from before a
// change of the text, the picture or the font would leave names cut or the column too wide.
struct TreeMeasureCase {
    const char* name;
    std::function<void(w::ITreeView&)> change;
};
void PrintTo(const TreeMeasureCase& c, std::ostream* os) { *os << c.name; }
class TreeMeasure : public QtToolkitTest, public ::testing::WithParamInterface<TreeMeasureCase> {};

TEST_P(TreeMeasure, ColumnWidthFollowsChangesOfTheRows) {
    auto& tree = form->AddTreeView("TV");
    tree.SetImageList(tk->Images(w::ImageSize::Small));
    tree.Move(0, 0, 5000, 3000);
    FillLookTree(tree);
    form->Show();
    QCoreApplication::processEvents();
    // The view's measure of the column, which it overrides as protected.
    QAbstractItemView* view = ViewOf<QTreeView>(tree);
    ASSERT_NE(view, nullptr);
    const int before = view->sizeHintForColumn(0);
    GetParam().change(tree);
    QCoreApplication::processEvents();
    const int own = view->sizeHintForColumn(0);
    QAbstractItemDelegate* delegate = view->itemDelegate();
    QStyledItemDelegate stock;
    view->setItemDelegate(&stock);
    const int want = view->sizeHintForColumn(0);
    view->setItemDelegate(delegate);
    EXPECT_NE(want, before);  // the change matters to the width at all
    EXPECT_EQ(own, want);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TreeMeasure,
    ::testing::Values(
        TreeMeasureCase{"LongerText",
                        [](w::ITreeView& t) { t.Node("K.3").SetText("no picture, and a name much longer than the rest"); }},
        TreeMeasureCase{"ShorterText", [](w::ITreeView& t) { t.Node("K.0").SetText("Z/5"); }},
        TreeMeasureCase{"PictureTakenAway",
                        [](w::ITreeView& t) {
                            // The widest row loses its picture.
                            t.Node("K.0").SetImages("", "");
                        }},
        TreeMeasureCase{"NodeReplaced",
                        [](w::ITreeView& t) {
                            // The new node may take the removed one's place in the store.
                            t.Remove("K.3");
                            t.Add("K.0", "K.9", "a node in the place of one removed, with a longer name");
                        }},
        TreeMeasureCase{"LargerFont", [](w::ITreeView& t) { t.SetFont({"Arial", 14, false, false, 0}); }},
        TreeMeasureCase{"BoldFont", [](w::ITreeView& t) { t.SetFont({"Arial", 9, true, false, 0}); }}),
    [](const auto& info) { return std::string(info.param.name); });

// A control removed from its form goes at once while its widget is deleted later; work the view
// had pending (rows to add, columns to fit) must not reach the control that went.
TEST_F(QtToolkitTest, RemovedTreeAndListLeaveTheirViewsEmptyWithNothingPending) {
    form->Show();
    auto& tree = form->AddTreeView("TV");
    tree.Add("", "K.0", "root");
    QCoreApplication::processEvents();
    auto& list = form->AddListView("LV");
    list.SetView(w::ListViewMode::Report);
    list.AddColumn("FName", "Name", 300);
    QPointer<QTreeView> treeView = ViewOf<QTreeView>(tree), listView = ViewOf<QTreeView>(list);
    ASSERT_TRUE(treeView && listView);
    for (int i = 0; i < 100; ++i) {
        tree.Add("K.0", "K." + std::to_string(i + 1), "node " + std::to_string(i));
        list.Add("K." + std::to_string(i), "a long name of item " + std::to_string(i));
    }
    form->RemoveControl("TV");
    form->RemoveControl("LV");
    for (QPointer<QTreeView> view : {treeView, listView}) {
        ASSERT_TRUE(view);  // deleted later, not now
        EXPECT_EQ(view->model()->rowCount(), 0);
    }
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(treeView);
    EXPECT_FALSE(listView);
}

}  // namespace
