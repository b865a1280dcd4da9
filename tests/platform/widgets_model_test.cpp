// The contract suite on the headless toolkit, and what only the headless toolkit promises:
// scripted modal display, posted events, and the user-action helpers.
#include <gtest/gtest.h>

#include "widgets/contract_suite.h"
#include "widgets/model/form.h"
#include "widgets/model/toolkit.h"
#include "widgets/model/user.h"

namespace {

namespace w = quenta::contracts::widgets;
namespace user = widgets::model::user;
using widgets::model::HeadlessToolkit;

struct HeadlessDriver {
    // Held as the concrete HeadlessToolkit so that WhenModal and DoEvents are reachable. Toolkit()
    // hands the same object to the suite through the interface.
    std::shared_ptr<HeadlessToolkit> toolkit = widgets::model::CreateHeadlessToolkit();
    std::shared_ptr<w::IToolkit> Toolkit() { return toolkit; }
    void WhenModal(std::string_view form, std::function<void(w::IForm&)> f) { toolkit->WhenModal(form, std::move(f)); }
    void ClickNode(w::ITreeView& t, w::TreeNode n) { user::ClickNode(t, n); }
    void UserExpand(w::ITreeView& t, w::TreeNode n) { user::ExpandNode(t, n); }
    void UserChoose(w::IImageCombo& c, int i) { user::Choose(c, i); }
    // The single character is wrapped into a one-character string, so the suite's typing takes the
    // same user::Type path that honours selection, backspace and maximum length.
    void TypeChar(w::ITextBox& b, char c) { user::Type(b, std::string(1, c)); }
    std::vector<std::string> ShownTexts(w::IListView& l) {
        std::vector<std::string> out;
        // Items are read in index order from the model itself, because the headless toolkit shows
        // exactly what the list holds.
        for (std::size_t i = 0; i < l.Count(); ++i) out.push_back(l.ItemAt(i).Text());
        return out;
    }
    std::size_t ShownNodes(w::ITreeView& t) { return t.Count(); }
    // The suite asks whether drawing is on, so the form's suspended flag is inverted.
    bool DrawingOn(w::IForm& f) { return !f.DrawingSuspended(); }
    void Pump() { toolkit->DoEvents(); }
    // Press, move and release all use the left button on the same y. The release happens at toX,
    // so a handler sees one horizontal drag from fromX to toX.
    void Drag(w::IControl& c, double fromX, double toX, double y) {
        user::MouseDown(c, w::button::kLeft, 0, fromX, y);
        user::MouseMove(c, w::button::kLeft, 0, toX, y);
        user::MouseUp(c, w::button::kLeft, 0, toX, y);
    }
    w::MousePointer ShownPointer(w::IControl& c) { return c.Pointer(); }
    std::optional<uint32_t> ShownFill(w::IPictureBox& b) { return b.FillColor(); }
    std::pair<std::string, std::string> ShownAccessibleText(w::IControl& c) {
        return {c.AccessibleName(), c.AccessibleDescription()};
    }
    // Where Tab goes from the form's active control.
    std::string TabFrom(w::IForm& f) {
        // An empty name stands for "no active control" after the focus has moved.
        f.FocusNext(false);
        return f.ActiveControl() ? f.ActiveControl()->Name() : std::string();
    }
};

}  // namespace

namespace widgets_contract {
// Runs every test of the typed WidgetContract suite against HeadlessDriver, under the prefix
// Headless.
INSTANTIATE_TYPED_TEST_SUITE_P(Headless, WidgetContract, ::testing::Types<HeadlessDriver>);
}

namespace {

// Each test gets a fresh toolkit and one form named "frmPeriod". WhenModal keys its queued actions
// on that name.
class HeadlessToolkitTest : public ::testing::Test {
protected:
    std::shared_ptr<HeadlessToolkit> tk = widgets::model::CreateHeadlessToolkit();
    std::shared_ptr<w::IForm> form = tk->CreateForm("frmPeriod");
};

// The event posted with 2 waits one extra pump. The first DoEvents runs only the untagged event,
// which pushes 1 and posts 3. The second DoEvents runs 2 and then 3, giving {1, 2, 3}.
TEST_F(HeadlessToolkitTest, PostedEventsRunAtTheRequestedPump) {
    std::vector<int> ran;
    tk->Post([&] { ran.push_back(2); }, 2);
    tk->Post([&] {
        ran.push_back(1);
        tk->Post([&] { ran.push_back(3); });  // posted while pumping: waits for the next pump
    });
    tk->DoEvents();
    EXPECT_EQ(ran, (std::vector<int>{1}));
    tk->DoEvents();
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

// With nothing queued and no timer to end it, ShowModal throws runtime::Error rather than blocking
// the test.
TEST_F(HeadlessToolkitTest, ModalFormWithoutQueuedActionRaisesInsteadOfHanging) {
    EXPECT_THROW(form->ShowModal(), runtime::Error);
}

// The timer starts disabled, so it only ticks once the queued modal action enables it inside
// ShowModal. That action is consumed, which is why the pending count is 0 afterwards.
TEST_F(HeadlessToolkitTest, ModalActionsRunInOrderAndTimersTickWhileIdle) {
    auto& timer = form->AddTimer("timTest");
    timer.SetInterval(1);
    timer.SetEnabled(false);
    int ticks = 0;
    timer.Events().Tick = [&] {
        // Hiding the form on the second tick is what lets ShowModal return with ticks == 2.
        if (++ticks == 2) form->Hide();
    };
    tk->WhenModal("frmPeriod", [&](w::IForm&) { timer.SetEnabled(true); });
    form->ShowModal();
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(tk->PendingModalActions("frmPeriod"), 0u);
}

// SendKey only queues the key, so no click happens until DoEvents. Alt+O then matches the "&O"
// access key of the caption.
TEST_F(HeadlessToolkitTest, SentKeyRunsAtTheNextPumpThroughAccessKeys) {
    auto& ok = form->AddButton("cmdOK");
    ok.SetCaption("确定(&O)");
    int clicks = 0;
    ok.Events().Click = [&] { ++clicks; };
    form->Show();
    form->SendKey('O', w::shift::kAlt);
    EXPECT_EQ(clicks, 0);
    tk->DoEvents();
    EXPECT_EQ(clicks, 1);
}

// reachesControl is what PressKey returns: true when no button consumed the key and it went on to
// the focused control.
struct KeyCase {
    const char* name;
    int key, shift;
    const char* expectClicked;  // which button the key chose, "" for none
    bool reachesControl;
};

class FormKeys : public HeadlessToolkitTest, public ::testing::WithParamInterface<KeyCase> {};

// cmdAdmin is the cancel button but is hidden, cmdOK is the default, and cmdCancel is reachable
// only through its &C access key. The focus starts in the text box.
TEST_P(FormKeys, DefaultCancelAndAccessKeys) {
    const KeyCase& c = GetParam();
    auto& box = form->AddTextBox("txtYear");
    auto& admin = form->AddButton("cmdAdmin");
    auto& ok = form->AddButton("cmdOK");
    auto& cancel = form->AddButton("cmdCancel");
    admin.SetCaption("系统管理(&M)");
    admin.SetCancel(true);
    admin.SetVisible(false);  // hidden, yet Esc still chooses it
    ok.SetCaption("确定(&O)");
    ok.SetDefault(true);
    cancel.SetCaption("取消(&C)");
    std::string clicked;
    admin.Events().Click = [&] { clicked += "cmdAdmin"; };
    ok.Events().Click = [&] { clicked += "cmdOK"; };
    cancel.Events().Click = [&] { clicked += "cmdCancel"; };
    form->Show();
    box.SetFocus();
    EXPECT_EQ(user::PressKey(*form, c.key, c.shift), c.reachesControl);
    EXPECT_EQ(clicked, c.expectClicked);
}

// Enter picks the default and Esc picks the hidden cancel button, both consuming the key. Alt+M
// passes to the box because the hidden button's access key is ignored. Ctrl+O and a plain letter
// are not access keys, so they pass as well. Each case's name becomes its test name.
INSTANTIATE_TEST_SUITE_P(
    Keys, FormKeys,
    ::testing::Values(KeyCase{"EnterChoosesDefault", w::vk::kReturn, 0, "cmdOK", false},
                      KeyCase{"EscChoosesHiddenCancel", w::vk::kEscape, 0, "cmdAdmin", false},
                      KeyCase{"AltC", 'C', w::shift::kAlt, "cmdCancel", false},
                      KeyCase{"AltMOnHiddenButtonPasses", 'M', w::shift::kAlt, "", true},
                      KeyCase{"CtrlOPasses", 'O', w::shift::kCtrl, "", true},
                      KeyCase{"PlainLetterPasses", 'A', 0, "", true}),
    [](const auto& info) { return std::string(info.param.name); });

// Enter clicks the default button without running the box's Validate. Alt+O first moves the focus
// onto OK, which fires Validate exactly once.
TEST_F(HeadlessToolkitTest, EnterDoesNotValidateButAccessKeyDoes) {
    // The dialog's OK moves the focus itself for this reason: Enter leaves the field unvalidated.
    auto& box = form->AddTextBox("txtYear");
    auto& ok = form->AddButton("cmdOK");
    ok.SetCaption("确定(&O)");
    ok.SetDefault(true);
    int validated = 0;
    box.Events().Validate = [&](bool&) { ++validated; };
    form->Show();
    box.SetFocus();
    user::PressKey(*form, w::vk::kReturn);
    EXPECT_EQ(validated, 0);
    user::PressKey(*form, 'O', w::shift::kAlt);
    EXPECT_EQ(validated, 1);
    EXPECT_TRUE(ok.HasFocus());
}

// Validate cancels while the text is empty, so Leave returns false and the focus stays put. After
// typing, Leave succeeds and the focus goes to txtPeriod, the next control added.
TEST_F(HeadlessToolkitTest, ValidateCancelKeepsTheFocus) {
    auto& year = form->AddTextBox("txtYear");
    auto& period = form->AddTextBox("txtPeriod");
    year.Events().Validate = [&](bool& cancel) { cancel = year.Text().empty(); };
    form->Show();
    year.SetFocus();
    EXPECT_FALSE(user::Leave(year));
    EXPECT_TRUE(year.HasFocus());
    user::Type(year, "2004");
    EXPECT_TRUE(user::Leave(year));
    EXPECT_TRUE(period.HasFocus());
}

// Maximum length counts characters, not bytes. "备注ab" is four characters and fits a limit of 4,
// while "c" is refused. SetSelection(1, 2) picks "注a", and typing "x" replaces it to give "备xb"
// with the caret after x. The two backspaces then remove x and 备, leaving "b".
TEST_F(HeadlessToolkitTest, TypingHonoursSelectionBackspaceAndMaxLength) {
    auto& box = form->AddTextBox("txtRemark", nullptr, true);
    box.SetMaxLength(4);
    form->Show();
    user::Type(box, "备注ab");
    EXPECT_EQ(box.Text(), "备注ab");
    user::Type(box, "c");  // full
    EXPECT_EQ(box.Text(), "备注ab");
    box.SetSelection(1, 2);
    EXPECT_EQ(box.SelText(), "注a");
    user::Type(box, "x");
    EXPECT_EQ(box.Text(), "备xb");
    user::Type(box, "\b\b");
    EXPECT_EQ(box.Text(), "b");
}

// The first close comes from the control menu and is vetoed, so the form stays visible. With veto
// cleared, Unload from code succeeds. The modes are recorded in call order.
TEST_F(HeadlessToolkitTest, QueryUnloadCanVetoClosingAndSeesTheMode) {
    std::vector<int> modes;
    int veto = 1;
    form->Events().QueryUnload = [&](int& cancel, int mode) {
        modes.push_back(mode);
        cancel = veto;
    };
    form->Show();
    EXPECT_FALSE(user::CloseWindow(*form));
    EXPECT_TRUE(form->Visible());
    veto = 0;
    EXPECT_TRUE(form->Unload());
    EXPECT_FALSE(form->Loaded());
    EXPECT_EQ(modes, (std::vector<int>{w::kUnloadControlMenu, w::kUnloadCode}));
}

// The form takes the whole 9000×6000 container at origin 0,0 and loses its border. Resize fires
// twice, once on embedding and once when the container grows. An unknown handle throws, and the
// form's own handle maps back to the form.
TEST_F(HeadlessToolkitTest, EmbeddedFormFillsItsParentAndFollowsItsSize) {
    auto container = tk->CreateForeignWindow(9000, 6000);
    int resizes = 0;
    form->Events().Resize = [&] { ++resizes; };
    form->Handle();
    form->SetParentWindow(container);
    EXPECT_EQ(form->Geometry(), (w::Rect{0, 0, 9000, 6000}));
    EXPECT_EQ(form->GetBorderStyle(), w::BorderStyle::None);
    tk->ResizeForeignWindow(container, 12000, 8000);
    EXPECT_EQ(form->Width(), 12000);
    EXPECT_EQ(resizes, 2);
    EXPECT_THROW(form->SetParentWindow(424242), runtime::Error);
    EXPECT_EQ(tk->FormByHandle(form->Handle()), form.get());
}

// Showing a form activates it, so other and then form fire Activate. Activating other then
// deactivates form before other's Activate runs.
TEST_F(HeadlessToolkitTest, ActivationMovesBetweenForms) {
    auto other = tk->CreateForm("frmCRSub");
    std::vector<std::string> seen;
    form->Events().Activate = [&] { seen.push_back("period+"); };
    form->Events().Deactivate = [&] { seen.push_back("period-"); };
    other->Events().Activate = [&] { seen.push_back("sub+"); };
    other->Show();
    form->Show();
    user::Activate(*other);
    EXPECT_EQ(seen, (std::vector<std::string>{"sub+", "period+", "period-", "sub+"}));
}

// Control names are case-insensitive: "control" collides with "Control", and "LB(1)" finds
// "lb(1)". Removing the frame also removes the label inside it, and removing a control frees its
// name.
TEST_F(HeadlessToolkitTest, ControlsAreNamedOncePerFormAndRemovedWithTheirContents) {
    auto& frame = form->AddFrame("fra");
    form->AddLabel("lb(1)", &frame);
    auto& host = form->AddHost("Control");
    EXPECT_THROW(form->AddHost("control"), runtime::Error);
    EXPECT_EQ(form->Control("LB(1)")->Container(), &frame);
    EXPECT_NE(host.Handle(), 0);
    form->RemoveControl("fra");
    EXPECT_EQ(form->Control("lb(1)"), nullptr);
    form->RemoveControl("Control");
    form->AddHost("Control");  // the name is free again
}

// With AutoSize on, the width follows the caption's extent: the long caption is wider, and even
// "ab" keeps a positive width.
TEST_F(HeadlessToolkitTest, AutoSizedLabelTakesItsTextsExtent) {
    auto& label = form->AddLabel("lb");
    label.SetAutoSize(true);
    label.SetCaption("当前报表方案：");
    double wide = label.Width();
    label.SetCaption("ab");
    EXPECT_GT(wide, label.Width());
    EXPECT_GT(label.Width(), 0);
}

TEST_F(HeadlessToolkitTest, DragStartCanBeRefusedAndDropCarriesPayloadAndPoint) {
    auto& tree = form->AddTreeView("TV");
    tree.Move(0, 0, 3000, 6000);
    auto root = tree.Add("", "K.1", "root");
    auto a = tree.Add("K.1", "K.2", "a");
    auto b = tree.Add("K.1", "K.3", "b");
    root.Expand();
    bool allow = false;
    tree.Events().StartDrag = [&](w::DragStart& d) {
        d.allowed = allow;
        d.data = "x|" + d.node.Key();
    };
    std::string dropped;
    tree.Events().DragDrop = [&](const std::string& data, const w::DropInfo& at) {
        dropped = data + "@" + tree.HitTest(at.x, at.y).Key();
    };
    EXPECT_FALSE(user::DragNode(tree, a, b));
    allow = true;
    EXPECT_TRUE(user::DragNode(tree, a, b));
    EXPECT_EQ(dropped, "x|K.2@K.3");
}

// Paths are backslash-separated shown texts that must match exactly and start at a root. A
// trailing separator, an empty path, a child name without its parent and anything under the
// unexpanded K.2 all yield nothing. NodeByPath never expands, while RevealPath does.
TEST_F(HeadlessToolkitTest, PathLookupReadsShownTextsAndRevealExpandsLazyLevels) {
    auto& tree = form->AddTreeView("TV");
    tree.Add("", "K.1", "系统");
    tree.Add("", "K.9", "系统 2");
    tree.Add("K.1", "K.2", "方案");
    // The children of K.2 appear only when it is expanded, as in a lazily loaded tree.
    tree.Add("K.2", "K.dummy", "");
    tree.Events().Expand = [&](w::TreeNode n) {
        // Only K.2 loads, and only once: when K.3 already exists the dummy has gone, so a second
        // expansion adds nothing twice.
        if (n.Key() != "K.2" || tree.Node("K.3")) return;
        tree.Node("K.dummy").Remove();
        tree.Add("K.2", "K.3", "A\\B");  // a backslash inside a text cannot be addressed
        tree.Add("K.2", "K.4", "报表");
    };
    struct Case {
        const char* path;
        const char* key;  // "" = not found
    } const cases[] = {
        {"系统", "K.1"}, {"系统 2", "K.9"}, {"系统\\方案", "K.2"}, {"系统\\方案\\报表", ""},
        {"系统\\", ""}, {"", ""}, {"方案", ""}, {"系统\\方案\\A", ""},
    };
    for (const Case& c : cases) {
        const w::TreeNode n = user::NodeByPath(tree, c.path);
        EXPECT_EQ(n ? n.Key() : "", std::string(c.key)) << c.path;
    }
    EXPECT_EQ(user::RevealPath(tree, "系统\\方案\\报表").Key(), "K.4");
    EXPECT_TRUE(tree.Node("K.2").Expanded());
    EXPECT_EQ(user::NodeByPath(tree, "系统\\方案\\报表").Key(), "K.4");
    // A missing last segment makes RevealPath return an empty node, which tests false.
    EXPECT_FALSE(user::RevealPath(tree, "系统\\方案\\缺"));
}

// Arrow keys walk the shown rows a, a1 and b. K.3 is skipped because K.2 stays collapsed, and Down
// and Up stop at the ends. The selection moves, but NodeClick never fires.
TEST_F(HeadlessToolkitTest, ArrowKeysMoveTheTreeSelectionOverShownRowsWithoutNodeClick) {
    auto& tree = form->AddTreeView("TV");
    tree.Add("", "K.1", "a");
    tree.Add("K.1", "K.2", "a1");
    tree.Add("K.2", "K.3", "a11");  // inside a collapsed row: never reached
    tree.Add("", "K.4", "b");
    tree.Node("K.1").Expand();
    int clicks = 0;
    tree.Events().NodeClick = [&](w::TreeNode) { ++clicks; };
    form->Show();
    tree.SetFocus();
    struct Step {
        int key;
        const char* selected;
    } const steps[] = {
        {w::vk::kDown, "K.1"},  // nothing selected: the first row
        {w::vk::kDown, "K.2"}, {w::vk::kDown, "K.4"}, {w::vk::kDown, "K.4"},  // stays on the last row
        {w::vk::kUp, "K.2"},   {w::vk::kHome, "K.1"}, {w::vk::kUp, "K.1"},    {w::vk::kEnd, "K.4"},
    };
    for (const Step& st : steps) {
        user::PressKey(*form, st.key);
        EXPECT_EQ(tree.SelectedNode().Key(), st.selected) << st.key;
    }
    EXPECT_EQ(clicks, 0);
}

TEST_F(HeadlessToolkitTest, ModalFallbackAnswersFormsWithNothingQueuedAndObserverSeesTheHide) {
    std::vector<std::string> asked, hidden;
    // Each entry records Visible as the observer sees it, so "hidden" shows that the observer runs
    // after the form is hidden.
    tk->SetHideObserver([&](w::IForm& f) { hidden.push_back(f.Name() + (f.Visible() ? " shown" : " hidden")); });
    tk->SetModalFallback([&](w::IForm& f) -> std::function<void(w::IForm&)> {
        asked.push_back(f.Name());
        return [](w::IForm& g) { g.Hide(); };
    });
    auto other = tk->CreateForm("frmOther");
    tk->WhenModal("frmPeriod", [](w::IForm& f) { f.Hide(); });
    // Because frmPeriod has its own queued action, the fallback is asked only for frmOther.
    form->ShowModal();  // its own queued action wins
    other->ShowModal();
    EXPECT_EQ(asked, (std::vector<std::string>{"frmOther"}));
    EXPECT_EQ(hidden, (std::vector<std::string>{"frmPeriod hidden", "frmOther hidden"}));
    // A fallback that has nothing to do leaves the form to its timers, as before.
    tk->SetModalFallback([](w::IForm&) { return std::function<void(w::IForm&)>(); });
    // A fallback that returns an empty function counts as no action, so ShowModal throws just as
    // it does with nothing queued.
    EXPECT_THROW(other->ShowModal(), runtime::Error);
}

// Setting cancel to 1 in BeforeLabelEdit refuses the edit: EditItemLabel returns false and the
// text is kept. ClickColumn reports the zero-based index it was given, here 1 for FNumber.
TEST_F(HeadlessToolkitTest, LabelEditCanBeRefusedAndColumnClickGivesThePosition) {
    auto& list = form->AddListView("LV");
    list.AddColumn("FName", "名称", 2500);
    list.AddColumn("FNumber", "编码", 1500);
    auto item = list.Add("K.1", "one");
    list.Events().BeforeLabelEdit = [](int& cancel) { cancel = 1; };
    int column = -1;
    list.Events().ColumnClick = [&](int c) { column = c; };
    EXPECT_FALSE(user::EditItemLabel(list, item, "renamed"));
    EXPECT_EQ(item.Text(), "one");
    user::ClickColumn(list, 1);
    EXPECT_EQ(column, 1);
}

}  // namespace
