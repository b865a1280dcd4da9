/*
 * A typed GoogleTest suite that states, once, what every widget toolkit must do for the library.
 * Each test builds controls on a fixture form through the library interfaces and then asks the
 * driver to act as the user or to read back what the real widgets show. Failures that the library
 * reports as runtime::Error are compared by number through ErrorOf. A toolkit's own test file
 * instantiates the suite with its driver, and the REGISTER_TYPED_TEST_SUITE_P list at the end must
 * name every test defined here.
 */
#pragma once
// The behaviour both toolkits owe the library, written once. A driver type D supplies the
// toolkit and acts as the user on it:
//   std::shared_ptr<IToolkit> Toolkit();
//   void ClickNode(ITreeView&, TreeNode);            void UserExpand(ITreeView&, TreeNode);
//   void UserChoose(IImageCombo&, int);              void TypeChar(ITextBox&, char);
//   std::vector<std::string> ShownTexts(IListView&); std::size_t ShownNodes(ITreeView&);
//   bool DrawingOn(IForm&);                          void Pump();
//   void Drag(IControl&, double fromX, double toX, double y);  (press, move, release; twips)
//   MousePointer ShownPointer(IControl&);       std::optional<uint32_t> ShownFill(IPictureBox&);
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "quenta/contracts/widgets/toolkit.h"
#include "runtime/error.h"

namespace widgets_contract {

namespace w = quenta::contracts::widgets;

// Members are initialised in declaration order, so the driver exists before the toolkit is taken
// from it, and the toolkit exists before the form is created. Beyond the calls listed above, the
// tests also use the driver's WhenModal, ShownAccessibleText and TabFrom.
template <class D>
class WidgetContract : public ::testing::Test {
protected:
    D driver;
    std::shared_ptr<w::IToolkit> toolkit = driver.Toolkit();
    std::shared_ptr<w::IForm> form = toolkit->CreateForm("frmTest");

    // Gives the tree the small image list so that image keys can be checked, and a size so that
    // its nodes have room to show.
    w::ITreeView& NewTree() {
        auto& tree = form->AddTreeView("TV");
        tree.SetImageList(toolkit->Images(w::ImageSize::Small));
        tree.Move(0, 0, 3000, 6000);
        return tree;
    }
    // Returns the Error number of a thrown runtime::Error, or 0 when f does not throw. Exceptions
    // of any other type pass through.
    static int ErrorOf(const std::function<void()>& f) {
        try {
            f();
        } catch (const runtime::Error& e) {
            return e.Number();
        }
        return 0;
    }
};

TYPED_TEST_SUITE_P(WidgetContract);

// Keys are compared ignoring case, so "k.1" clashes with "K.1". An unknown parent key, or an
// unknown normal or selected image key, each give kElementNotFound.
TYPED_TEST_P(WidgetContract, TreeRefusesDuplicateKeyMissingParentAndMissingImage) {
    auto& tree = this->NewTree();
    tree.Add("", "K.1", "root", "KZ5HBBB", "SZ5HBBB");
    EXPECT_EQ(this->ErrorOf([&] { tree.Add("", "k.1", "again"); }), w::widget_err::kKeyNotUnique);
    EXPECT_EQ(this->ErrorOf([&] { tree.Add("K.404", "K.2", "orphan"); }), w::widget_err::kElementNotFound);
    EXPECT_EQ(this->ErrorOf([&] { tree.Add("K.1", "K.3", "x", "KNOPE"); }), w::widget_err::kElementNotFound);
    EXPECT_EQ(this->ErrorOf([&] { tree.Add("K.1", "K.3", "x", "KBB", "SNOPE"); }), w::widget_err::kElementNotFound);
    // A refused add leaves nothing behind, so the key stays free.
    EXPECT_EQ(tree.Count(), 1u);
    EXPECT_FALSE(tree.Node("K.3"));
    tree.Add("K.1", "K.3", "ok", "KBB", "SBB");
    EXPECT_EQ(this->driver.ShownNodes(tree), 2u);
}

TYPED_TEST_P(WidgetContract, TreeKeepsChildOrderAndLinks) {
    auto& tree = this->NewTree();
    auto root = tree.Add("", "K.1", "root");
    auto a = tree.Add("K.1", "K.2", "a");
    auto b = tree.Add("k.1", "K.3", "b");  // parent keys ignore case too
    // Node handles compare equal when they refer to the same node, and a root's Parent() tests
    // false.
    EXPECT_EQ(root.FirstChild(), a);
    EXPECT_EQ(root.LastChild(), b);
    EXPECT_EQ(a.Next(), b);
    EXPECT_EQ(b.Previous(), a);
    EXPECT_EQ(b.Parent(), root);
    EXPECT_FALSE(root.Parent());
    EXPECT_EQ(root.ChildCount(), 2u);
    EXPECT_EQ(tree.FirstRoot(), root);
}

// Removing K.2 takes its child K.3 with it, so four nodes become two. The held handle to leaf then
// reports it no longer exists, the selection that pointed at it is cleared, and reading its text
// throws kControlDeleted.
TYPED_TEST_P(WidgetContract, RemovingANodeRemovesItsSubTree) {
    auto& tree = this->NewTree();
    tree.Add("", "K.1", "root");
    tree.Add("K.1", "K.2", "branch");
    auto leaf = tree.Add("K.2", "K.3", "leaf");
    tree.Add("K.1", "K.4", "sibling");
    tree.SetSelectedNode(leaf);
    tree.Remove("K.2");
    EXPECT_EQ(tree.Count(), 2u);
    EXPECT_FALSE(tree.Node("K.3"));
    EXPECT_FALSE(leaf.Exists());
    EXPECT_FALSE(tree.SelectedNode());
    EXPECT_EQ(this->ErrorOf([&] { (void)leaf.Text(); }), w::widget_err::kControlDeleted);
    EXPECT_EQ(this->driver.ShownNodes(tree), 2u);
    // The removed keys are free again.
    tree.Add("K.1", "K.3", "back");
    // K.1 now has K.4 and the re-added K.3.
    EXPECT_EQ(tree.Node("K.1").ChildCount(), 2u);
}

// Expand fires only on a real change of state, whether the program or the user causes it.
// Collapsing root reports only "-K.1", even though K.2 was open beneath it.
TYPED_TEST_P(WidgetContract, ExpandEventFiresForProgramAndUserExpansion) {
    auto& tree = this->NewTree();
    auto root = tree.Add("", "K.1", "root");
    tree.Add("K.1", "K.2", "child");
    std::vector<std::string> seen;
    tree.Events().Expand = [&](w::TreeNode n) {
        seen.push_back("+" + n.Key());
        // Lazy loading: the handler adds the next level while the node opens.
        if (n.Key() == "K.2" && !n.HasChildren()) tree.Add("K.2", "K.5", "grandchild");
    };
    tree.Events().Collapse = [&](w::TreeNode n) { seen.push_back("-" + n.Key()); };
    root.Expand();
    root.Expand();  // already open: no second event
    // The form must be shown before the driver acts as the user on the real widgets.
    this->form->Show();
    this->driver.UserExpand(tree, tree.Node("K.2"));
    root.Collapse();
    EXPECT_EQ(seen, (std::vector<std::string>{"+K.1", "+K.2", "-K.1"}));
    EXPECT_TRUE(tree.Node("K.5"));
}

TYPED_TEST_P(WidgetContract, NodeUnderAPoint) {
    auto& tree = this->NewTree();
    auto root = tree.Add("", "K.1", "root");
    auto child = tree.Add("K.1", "K.2", "child");
    root.Expand();
    this->form->Show();
    // Pumping lets the widget lay out its rows so that NodeBounds returns non-zero heights.
    this->driver.Pump();
    for (auto node : {root, child}) {
        w::Rect r = tree.NodeBounds(node);
        ASSERT_GT(r.height, 0);
        // A point 10 in from a row's left edge, at half its height, must hit that row's node.
        EXPECT_EQ(tree.HitTest(r.left + 10, r.top + r.height / 2), node) << node.Key();
    }
    w::Rect last = tree.NodeBounds(child);
    // Three row heights below the last visible row hits nothing, and a collapsed, hidden child has
    // an empty Rect.
    EXPECT_FALSE(tree.HitTest(last.left + 10, last.top + last.height * 3));
    root.Collapse();
    EXPECT_EQ(tree.NodeBounds(child), w::Rect{});
}

// Selecting from the program fires no NodeClick. A user click fires it once and also selects the
// node.
TYPED_TEST_P(WidgetContract, NodeClickSelectsWithoutProgramSelectionFiring) {
    auto& tree = this->NewTree();
    auto root = tree.Add("", "K.1", "root");
    auto child = tree.Add("K.1", "K.2", "child");
    root.Expand();
    int clicks = 0;
    w::TreeNode clicked;
    tree.Events().NodeClick = [&](w::TreeNode n) {
        ++clicks;
        clicked = n;
    };
    tree.SetSelectedNode(root);
    EXPECT_EQ(clicks, 0);
    this->form->Show();
    this->driver.Pump();
    this->driver.ClickNode(tree, child);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(clicked, child);
    EXPECT_EQ(tree.SelectedNode(), child);
}

TYPED_TEST_P(WidgetContract, ComboFiresOnlyOnTheUsersChoice) {
    auto& combo = this->form->AddImageCombo("cboClass");
    combo.SetImageList(this->toolkit->Images(w::ImageSize::Small));
    // The arguments are key, text, image, selected image, indentation and tag, as the
    // ItemIndentation(1) == 3 and ItemTag(1) checks below bear out.
    combo.Add("K.7", "7.Scheme", "KHBFA", "KHBFA", 1, "CLASS|7|70|1");
    combo.Add("K.8", "7.Sub", "KHBFA", "KHBFA", 3, "CLASS|7|80|1");
    combo.Add("KS.5", "System", "KXTWJJ", "KXTWJJ", 1, "SYSADMIN|-1|-1|-1");
    // Duplicate keys are refused ignoring case, and an unknown image key is refused too.
    EXPECT_EQ(this->ErrorOf([&] { combo.Add("ks.5", "dup"); }), w::widget_err::kKeyNotUnique);
    EXPECT_EQ(this->ErrorOf([&] { combo.Add("K.9", "x", "NOPE"); }), w::widget_err::kElementNotFound);
    int clicks = 0;
    combo.Events().Click = [&] { ++clicks; };
    // A selection made by the program changes Text but fires no Click.
    combo.SetSelectedIndex(combo.FindKey("ks.5"));
    this->driver.Pump();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(combo.Text(), "System");
    // Resets to 0 so that the user's choice of item 1 is a real change that fires Click once.
    combo.SetSelectedIndex(0);
    this->form->Show();
    this->driver.Pump();
    this->driver.UserChoose(combo, 1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(combo.SelectedIndex(), 1);
    EXPECT_EQ(combo.ItemTag(1), "CLASS|7|80|1");
    EXPECT_EQ(combo.ItemIndentation(1), 3);
}

// Suspension is counted. Two suspends and one resume leave the count at 1, still suspended; the
// next resume brings it to 0 and drawing comes back. The unmatched resume must leave it at 0, so
// one suspend makes it 1 again.
TYPED_TEST_P(WidgetContract, DrawingSuspensionNests) {
    this->form->Show();
    this->form->SuspendDrawing();
    this->form->SuspendDrawing();
    this->form->ResumeDrawing();
    EXPECT_TRUE(this->form->DrawingSuspended());
    EXPECT_FALSE(this->driver.DrawingOn(*this->form));
    this->form->ResumeDrawing();
    EXPECT_FALSE(this->form->DrawingSuspended());
    EXPECT_TRUE(this->driver.DrawingOn(*this->form));
    this->form->ResumeDrawing();  // unmatched: must not make the next suspension a no-op
    this->form->SuspendDrawing();
    EXPECT_TRUE(this->form->DrawingSuspended());
}

TYPED_TEST_P(WidgetContract, ShowModalReturnsWhenTheFormHides) {
    std::vector<std::string> seen;
    this->form->Events().Load = [&] { seen.push_back("Load"); };
    this->form->Events().Activate = [&] { seen.push_back("Activate"); };
    // The hook's form name is matched ignoring case, "frmtest" against "frmTest". ShowModal blocks
    // until the hook hides the form, and only then does "returned" follow Load, Activate and the
    // user.
    this->driver.WhenModal("frmtest", [&](w::IForm& f) {
        seen.push_back("user");
        f.Hide();
    });
    this->form->ShowModal();
    seen.push_back("returned");
    EXPECT_EQ(seen, (std::vector<std::string>{"Load", "Activate", "user", "returned"}));
    EXPECT_FALSE(this->form->Visible());
    EXPECT_TRUE(this->form->Loaded());
}

// With KeyPreview on, the form's KeyDown sees each key before the box does, and zeroing key
// swallows it. The typed 'x' arrives as the key code 'X', so the box ends up holding "12".
TYPED_TEST_P(WidgetContract, KeyPreviewCanSwallowAKey) {
    auto& box = this->form->AddTextBox("txtYear");
    box.Move(100, 100, 1800, 300);
    this->form->SetKeyPreview(true);
    std::vector<int> previewed;
    this->form->Events().KeyDown = [&](int& key, int& shift) {
        previewed.push_back(key);
        if (key == 'X') key = shift = 0;
    };
    this->form->Show();
    this->driver.Pump();
    box.SetFocus();
    for (char c : std::string("1x2")) this->driver.TypeChar(box, c);
    EXPECT_EQ(box.Text(), "12");
    EXPECT_EQ(previewed, (std::vector<int>{'1', 'X', '2'}));
}

TYPED_TEST_P(WidgetContract, KeyPressCanDiscardACharacter) {
    auto& box = this->form->AddTextBox("txtPeriod");
    box.Move(100, 100, 1800, 300);
    // Setting the character to 0 in KeyPress drops it before it reaches the text.
    box.Events().KeyPress = [](int& c) {
        if (c < '0' || c > '9') c = 0;
    };
    this->form->Show();
    this->driver.Pump();
    box.SetFocus();
    for (char c : std::string("1a2")) this->driver.TypeChar(box, c);
    EXPECT_EQ(box.Text(), "12");
}

// Sorting by column 0 compares text ignoring case. Sorting by the Number sub-item orders 01, 02,
// 03, giving gamma, beta, Alpha, and Descending reverses that to 03, 02, 01. ItemAt and Index
// follow the displayed order, so in the descending view K.2 is at 0 and K.3 at 2.
TYPED_TEST_P(WidgetContract, ListSortsByTheChosenColumnInBothOrders) {
    auto& list = this->form->AddListView("LV");
    list.Move(0, 0, 6000, 4000);
    list.SetView(w::ListViewMode::Report);
    list.AddColumn("FName", "Name", 2500);
    list.AddColumn("FNumber", "Number", 1500);
    struct Row {
        const char *key, *text, *number;
    };
    for (Row r : {Row{"K.1", "beta", "02"}, Row{"K.2", "Alpha", "03"}, Row{"K.3", "gamma", "01"}}) {
        auto item = list.Add(r.key, r.text);
        item.SetSubItem(1, r.number);
    }
    // The duplicate check on list keys ignores case, so "k.2" clashes with K.2.
    EXPECT_EQ(this->ErrorOf([&] { list.Add("k.2", "dup"); }), w::widget_err::kKeyNotUnique);
    this->form->Show();
    using V = std::vector<std::string>;
    EXPECT_EQ(this->driver.ShownTexts(list), (V{"beta", "Alpha", "gamma"}));  // unsorted: as added
    list.SetSorted(true);
    EXPECT_EQ(this->driver.ShownTexts(list), (V{"Alpha", "beta", "gamma"}));  // text, case ignored
    list.SetSortKey(1);
    EXPECT_EQ(this->driver.ShownTexts(list), (V{"gamma", "beta", "Alpha"}));
    list.SetSortOrder(w::SortOrder::Descending);
    EXPECT_EQ(this->driver.ShownTexts(list), (V{"Alpha", "beta", "gamma"}));
    EXPECT_EQ(list.ItemAt(0).Key(), "K.2");
    EXPECT_EQ(list.Item("k.3").Index(), 2u);
}

TYPED_TEST_P(WidgetContract, ListKeepsTheItemInItsFirstRow) {
    auto& list = this->form->AddListView("LV");
    list.Move(0, 0, 6000, 1500);  // a few rows show at a time
    list.SetView(w::ListViewMode::Report);
    list.AddColumn("FName", "Name", 2500);
    // An empty list has no top item.
    EXPECT_FALSE(list.TopItem());
    // Adds keys from K.199 down to K.000 unsorted and then sorts them, so K.000, added last, must
    // end up first. Each key takes three digits, for example i = 7 gives "1007" and then "007".
    auto fill = [&] {
        list.Clear();
        list.SetSorted(false);
        for (int i = 199; i >= 0; --i) {
            const std::string n = std::to_string(1000 + i).substr(1);
            list.Add("K." + n, "item " + n);
        }
        list.SetSorted(true);
    };
    fill();
    this->form->Show();
    this->driver.Pump();
    EXPECT_EQ(list.TopItem().Key(), "K.000");
    list.SetTopItem(list.Item("K.120"));
    this->driver.Pump();
    EXPECT_EQ(list.TopItem().Key(), "K.120");
    // Filled anew, the list starts at its first row again, and is scrolled back as it was.
    fill();
    this->driver.Pump();
    EXPECT_EQ(list.TopItem().Key(), "K.000");
    list.SetTopItem(list.Item("K.120"));
    this->driver.Pump();
    EXPECT_EQ(list.TopItem().Key(), "K.120");
    list.Clear();
    EXPECT_FALSE(list.TopItem());
}

// Band and tool lookups by name ignore case. Tool(index) counts separators, so index 1 is the
// separator, index 2 is Frame, and index 3 is past the three entries.
TYPED_TEST_P(WidgetContract, ToolbarLookupsIgnoreCase) {
    auto bar = this->toolkit->CreateToolbar();
    auto band = bar->AddBand("popListView", w::BandKind::Popup);
    band->AddTool("mnulvnew", "New");
    band->AddSeparator();
    band->AddTool("mnuUniteFrame", "Frame");
    bar->AddMasterTool("miHContents", "Help");
    EXPECT_EQ(bar->Band("POPLISTVIEW"), band);
    EXPECT_EQ(band->Tool("mnuuniteframe"), band->Tool(2));
    EXPECT_TRUE(band->Tool(1)->IsSeparator());
    EXPECT_EQ(bar->MasterTool("MIHCONTENTS")->Caption(), "Help");
    EXPECT_FALSE(bar->Band("popTreeView"));
    EXPECT_FALSE(band->Tool("nothing"));
    EXPECT_EQ(this->ErrorOf([&] { band->Tool(3); }), w::widget_err::kIndexOutOfBounds);
    EXPECT_EQ(this->ErrorOf([&] { bar->AddBand("poplistview", w::BandKind::Popup); }), w::widget_err::kKeyNotUnique);
}

// The BandOpen handler cancels SysCustomize, so OpenBand returns false. The disabled tool adds
// nothing to clicked, while a tool made by CreateTool, on no band, still fires with its own name.
TYPED_TEST_P(WidgetContract, ToolbarEventsCarryToolAndCancel) {
    auto bar = this->toolkit->CreateToolbar();
    auto band = bar->AddBand("SysCustomize", w::BandKind::Popup);
    auto tool = band->AddTool("mnuclose", "Close");
    std::vector<std::string> clicked;
    bar->Events().ToolClick = [&](const std::shared_ptr<w::ITool>& t) { clicked.push_back(t->Name()); };
    bar->Events().BandOpen = [&](const std::shared_ptr<w::IBand>& b, w::CancelFlag& cancel) {
        cancel.value = b->Name() == "SysCustomize";
    };
    EXPECT_FALSE(bar->OpenBand(band));
    bar->ClickTool(tool);
    tool->SetEnabled(false);
    bar->ClickTool(tool);  // a disabled tool cannot be chosen
    bar->ClickTool(bar->CreateTool("close"));
    EXPECT_EQ(clicked, (std::vector<std::string>{"mnuclose", "close"}));
}

// Every mouse event reports x relative to the handle, even past its right edge or to the left of
// it, where x is negative. Only the handle changes its pointer, and only the other box gets a
// fill.
TYPED_TEST_P(WidgetContract, PictureBoxReportsDragsAndShowsItsPointerAndFill) {
    auto& handle = this->form->AddPictureBox("sbImg");
    handle.Move(3000, 750, 90, 3000);
    auto& other = this->form->AddPictureBox("sbPic");
    other.Move(4500, 750, 90, 3000);
    struct Seen {
        std::string what;
        int button;
        double x;
    };
    std::vector<Seen> seen;
    // The returned lambda copies the literal's pointer `what` and keeps `seen` by reference, so it
    // stays valid after record returns.
    auto record = [&](const char* what) {
        return [&seen, what](int button, int, double x, double) { seen.push_back({what, button, x}); };
    };
    handle.Events().MouseDown = record("down");
    handle.Events().MouseMove = record("move");
    handle.Events().MouseUp = record("up");
    other.Events().MouseDown = record("other");
    handle.SetPointer(w::MousePointer::SizeWE);
    this->form->Move(0, 0, 9000, 6000);
    this->form->Show();
    this->driver.Pump();

    // Dragged far right of itself and then left of its own left edge: both relative to the handle.
    this->driver.Drag(handle, 30, 1500, 600);
    this->driver.Drag(handle, 30, -900, 600);
    // Positions round through whole pixels, so one pixel's worth of twips is allowed as tolerance.
    const double pixel = this->toolkit->Screen().TwipsPerPixel();
    const std::vector<Seen> want = {{"down", w::button::kLeft, 30},  {"move", w::button::kLeft, 1500},
                                    {"up", w::button::kLeft, 1500},  {"down", w::button::kLeft, 30},
                                    {"move", w::button::kLeft, -900}, {"up", w::button::kLeft, -900}};
    ASSERT_EQ(seen.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(seen[i].what, want[i].what) << i;
        EXPECT_EQ(seen[i].button, want[i].button) << i;
        EXPECT_NEAR(seen[i].x, want[i].x, pixel) << i;
    }

    EXPECT_EQ(handle.Pointer(), w::MousePointer::SizeWE);
    // ShownPointer reads the cursor on the real widget, and it must match what Pointer() reports.
    EXPECT_EQ(this->driver.ShownPointer(handle), w::MousePointer::SizeWE);
    EXPECT_EQ(this->driver.ShownPointer(other), w::MousePointer::Default);
    handle.SetPointer(w::MousePointer::Default);
    EXPECT_EQ(this->driver.ShownPointer(handle), w::MousePointer::Default);

    // A fill colour paints the box; without one it stays unpainted.
    other.SetFillColor(0x808080);
    // ShownFill returns the colour the box is painted with, or nullopt when it is left unpainted.
    EXPECT_EQ(this->driver.ShownFill(other), std::optional<uint32_t>(0x808080));
    EXPECT_EQ(this->driver.ShownFill(handle), std::nullopt);
    other.SetFillColor(std::nullopt);
    EXPECT_EQ(this->driver.ShownFill(other), std::nullopt);
}

// The accessible name and description pair must reach the real widget. A picture box is skipped by
// Tab until SetTabStop(true), after which Tab from the button lands on it.
TYPED_TEST_P(WidgetContract, AccessibleTextReachesAssistiveTechnologyAndAHandleCanBeATabStop) {
    w::IButton& button = this->form->AddButton("cmdGo");
    w::IPictureBox& handle = this->form->AddPictureBox("sbHandle");
    w::ITextBox& box = this->form->AddTextBox("txtAfter");
    button.Move(0, 0, 1200, 315);
    handle.Move(0, 600, 60, 2000);
    box.Move(300, 600, 2000, 315);
    button.SetCaption("前进");
    this->form->Move(0, 0, 6000, 4000);
    this->form->Show();
    this->driver.Pump();

    handle.SetAccessibleText("分隔条", "左右方向键移动");
    button.SetAccessibleText("前进按钮", "");
    using Text = std::pair<std::string, std::string>;
    EXPECT_EQ(this->driver.ShownAccessibleText(handle), (Text{"分隔条", "左右方向键移动"}));
    EXPECT_EQ(this->driver.ShownAccessibleText(button).first, "前进按钮");
    EXPECT_EQ(handle.AccessibleName(), "分隔条");

    // A picture box is passed over by Tab until it is made a tab stop.
    button.SetFocus();
    this->driver.Pump();
    EXPECT_EQ(this->driver.TabFrom(*this->form), "txtAfter");
    handle.SetTabStop(true);
    button.SetFocus();
    this->driver.Pump();
    EXPECT_EQ(this->driver.TabFrom(*this->form), "sbHandle");
}

// GoogleTest checks this list against the TYPED_TEST_P definitions above, so a new test must be
// added here as well.
REGISTER_TYPED_TEST_SUITE_P(WidgetContract, TreeRefusesDuplicateKeyMissingParentAndMissingImage,
                            TreeKeepsChildOrderAndLinks, RemovingANodeRemovesItsSubTree,
                            ExpandEventFiresForProgramAndUserExpansion, NodeUnderAPoint,
                            NodeClickSelectsWithoutProgramSelectionFiring, ComboFiresOnlyOnTheUsersChoice,
                            DrawingSuspensionNests, ShowModalReturnsWhenTheFormHides, KeyPreviewCanSwallowAKey,
                            KeyPressCanDiscardACharacter, ListSortsByTheChosenColumnInBothOrders,
                            ListKeepsTheItemInItsFirstRow,
                            ToolbarLookupsIgnoreCase, ToolbarEventsCarryToolAndCancel,
                            PictureBoxReportsDragsAndShowsItsPointerAndFill,
                            AccessibleTextReachesAssistiveTechnologyAndAHandleCanBeATabStop);

}  // namespace widgets_contract
