// The console's side of the contract on its own: ShowForm's order of calls, one window per
// form id, the child frame's toolbar display, its events and its close command.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "console/child_window.h"
#include "console/console.h"
#include "console/headless.h"
#include "console/platform.h"
#include "console/register.h"
#include "quenta/contracts/prog_ids.h"
#include "runtime/component_registry.h"
#include "widgets/model/form.h"
#include "widgets/model/toolkit.h"
#include "framework/toolbar_directory.h"
#include "widgets/toolbar/toolbar.h"

namespace {

namespace c = quenta::contracts;
namespace w = quenta::contracts::widgets;
namespace progid = quenta::contracts::progid;
using platform::console::ChildWindow;

// Every call seen by the listener, the sink or a bar is appended here in order, so a test can
// check the order of calls made on different objects with one vector comparison.
struct Journal {
    std::vector<std::string> calls;
};

// Stands in for the form's loader: it records each callback and keeps the container and child
// frame handed to AttachObject, so a test can later attach bars and run tools through that frame.
class Listener : public c::ILoadCtrlListener {
public:
    explicit Listener(Journal& j, bool attach = true) : j_(j), attach_(attach) {}
    // The return value is what decides whether ShowForm goes on. With attach_ false, the journal
    // holds only "AttachObject", ShowForm returns null and no window stays open.
    bool AttachObject(const std::shared_ptr<c::IControlContainer>& ctl, const c::ChildFrameRef& frame) override {
        j_.calls.push_back("AttachObject");
        container = ctl;
        this->frame = frame;
        return attach_;
    }
    // Journaled only, so the tests can show that this call comes after AttachObject and never
    // happens when attaching is refused.
    bool AfterShow() override {
        j_.calls.push_back("AfterShow");
        return true;
    }
    std::shared_ptr<c::IControlContainer> container;
    c::ChildFrameRef frame;

private:
    Journal& j_;
    bool attach_;
};

// Receives the child frame's events. Each toolbar click is journaled by tool name and each opened
// menu by the name of the band it opens.
class Sink : public c::IChildFrameEvents {
public:
    explicit Sink(Journal& j) : j_(j) {}
    // Copying `use` into bUse is how a test chooses whether the console also runs its own command
    // for the tool. With true, a "close" tool leaves the window open.
    void ToolBarClick(const std::shared_ptr<w::ITool>& tool, bool& bUse) override {
        j_.calls.push_back("ToolBarClick " + tool->Name());
        bUse = use;
    }
    void MenuBandOpen(const std::shared_ptr<w::IBand>& band) override { j_.calls.push_back("MenuBandOpen " + band->Name()); }
    bool use = false;

private:
    Journal& j_;
};

// A console with no platform services, just the headless toolkit and workspace. It stays
// registered for the fixture's lifetime so that objects created through the component registry,
// such as the console service, reach this console.
class ConsoleFrame : public ::testing::Test {
protected:
    // Members are initialized before the constructor body runs, so the console already exists when
    // it is registered.
    ConsoleFrame() { platform::console::RegisterConsole(console); }
    ~ConsoleFrame() override { platform::console::UnregisterConsole(); }

    // The title, caption and global flag are fixed. The caption comes back as the view's caption,
    // which the first test checks against "标题".
    runtime::ObjectRef Show(std::string progId, std::string formId, bool refresh, std::shared_ptr<Listener> l) {
        std::string title = "合并报表", caption = "标题";
        bool global = false;
        std::shared_ptr<c::ILoadCtrlListener> listener = l;
        return console->ShowForm(title, progId, formId, global, caption, refresh, listener);
    }
    // at() throws if there is no i-th window, and the reference dynamic_cast throws if the view is
    // not a headless one, so a test fails loudly instead of reading a wrong object.
    platform::console::HeadlessChildView& View(std::size_t i = 0) {
        return dynamic_cast<platform::console::HeadlessChildView&>(*console->Windows().at(i)->View());
    }
    // One toolbar band with three tools and a separator, where mnulvnew opens the popup band
    // popLVNew. The bar's own ToolClick journals "bar <name>", so a missing "bar ..." entry proves
    // that a click went to the sink instead.
    std::shared_ptr<w::IToolbar> NavigatorLikeBar() {
        auto bar = widgets::toolbar::CreateToolbar();
        auto band = bar->AddBand("bandMain", w::BandKind::Toolbar);
        band->AddTool("mnuperiod", "切换");
        band->AddTool("mnulvnew", "新增")->SetSubBand("popLVNew");
        band->AddSeparator();
        band->AddTool("mnuclose", "关闭");
        bar->AddBand("popLVNew", w::BandKind::Popup)->AddTool("item1", "Item1");
        bar->Events().ToolClick = [this](const std::shared_ptr<w::ITool>& t) { journal.calls.push_back("bar " + t->Name()); };
        return bar;
    }

    Journal journal;
    std::shared_ptr<widgets::model::HeadlessToolkit> toolkit = widgets::model::CreateHeadlessToolkit();
    std::shared_ptr<platform::console::HeadlessWorkspace> workspace =
        std::make_shared<platform::console::HeadlessWorkspace>(toolkit);
    // Declared after toolkit and workspace, because members initialize in declaration order and
    // this initializer uses both.
    std::shared_ptr<platform::console::Console> console =
        std::make_shared<platform::console::Console>(toolkit, workspace);
};

// Traces the whole handshake: the returned control is the object in the listener's container, and
// its hwnd is the window's container handle. Handing it 0x4242 makes that the carried handle, and
// hiding the container hides the view's content.
TEST_F(ConsoleFrame, ShowFormCaptionsThenAttachesThenAfterShow) {
    auto l = std::make_shared<Listener>(journal);
    runtime::ObjectRef control = Show(std::string(progid::kChildControl), "f1", true, l);
    EXPECT_EQ(journal.calls, (std::vector<std::string>{"AttachObject", "AfterShow"}));
    ASSERT_EQ(console->Windows().size(), 1u);
    EXPECT_EQ(View().Caption(), "标题");
    ASSERT_TRUE(l->container);
    EXPECT_EQ(l->container->Object(), control);
    // The generic child control's window is the child window's container, and it carries
    // the window it is given.
    auto child = std::dynamic_pointer_cast<c::IChildControl>(control);
    ASSERT_TRUE(child);
    EXPECT_EQ(child->hwnd(), console->Windows()[0]->ContainerHandle());
    child->ChildHWND(0x4242);
    EXPECT_EQ(console->Windows()[0]->CarriedHandle(), 0x4242);
    l->container->Visible(false);
    EXPECT_FALSE(View().ContentVisible());
}

TEST_F(ConsoleFrame, AnUnknownControlClassRaisesAndLeavesNoWindow) {
    // The class lookup fails before the listener is called, so neither a window nor a journal
    // entry is left behind.
    EXPECT_THROW(Show("No.Such", "f1", true, std::make_shared<Listener>(journal)), runtime::Error);
    EXPECT_TRUE(console->Windows().empty());
    EXPECT_TRUE(journal.calls.empty());
}

TEST_F(ConsoleFrame, AListenerThatCannotAttachLeavesNoWindow) {
    EXPECT_EQ(Show(std::string(progid::kChildControl), "f1", true, std::make_shared<Listener>(journal, false)), nullptr);
    EXPECT_EQ(journal.calls, std::vector<std::string>{"AttachObject"});
    EXPECT_TRUE(console->Windows().empty());
}

// The first Show activates once and the second, without refresh, activates the same view again,
// giving 2. With refresh the window is replaced, so the count stays at 1 but the control differs.
TEST_F(ConsoleFrame, OneWindowPerFormId) {
    auto first = Show(std::string(progid::kChildControl), "f1", true, std::make_shared<Listener>(journal));
    // Without refresh the open window is activated and its control returned.
    EXPECT_EQ(Show(std::string(progid::kChildControl), "f1", false, std::make_shared<Listener>(journal)), first);
    EXPECT_EQ(console->Windows().size(), 1u);
    EXPECT_EQ(View().Activations(), 2);
    // With refresh it is opened anew; another form id is another window.
    EXPECT_NE(Show(std::string(progid::kChildControl), "f1", true, std::make_shared<Listener>(journal)), first);
    EXPECT_EQ(console->Windows().size(), 1u);
    Show(std::string(progid::kChildControl), "f2", true, std::make_shared<Listener>(journal));
    EXPECT_EQ(console->Windows().size(), 2u);
}

TEST_F(ConsoleFrame, AttachedBarIsShownAndItsClicksReachTheSinkNotTheBar) {
    auto l = std::make_shared<Listener>(journal);
    Show(std::string(progid::kChildControl), "f1", true, l);
    auto sink = std::make_shared<Sink>(journal);
    l->frame->SetEventSink(sink);
    auto bar = NavigatorLikeBar();
    l->frame->AttachBar(bar);
    EXPECT_EQ(l->frame->ConsoleBar(), bar);
    // Only visible tools are listed, as "band:tool", and the separator is not listed.
    EXPECT_EQ(View().ShownTools(), (std::vector<std::string>{"bandMain:mnuperiod", "bandMain:mnulvnew", "bandMain:mnuclose"}));
    journal.calls.clear();
    EXPECT_TRUE(View().ClickTool("mnuperiod"));
    // Opening mnulvnew reports its sub band, popLVNew, not the tool itself.
    EXPECT_TRUE(View().OpenMenu("mnulvnew"));
    EXPECT_EQ(journal.calls, (std::vector<std::string>{"ToolBarClick mnuperiod", "MenuBandOpen popLVNew"}));
    // A disabled tool does nothing; detaching removes the display.
    bar->Band("bandMain")->Tool("mnuperiod")->SetEnabled(false);
    View().ClickTool("mnuperiod");
    // Still 2 entries: the click on the disabled tool reached neither the sink nor the bar.
    EXPECT_EQ(journal.calls.size(), 2u);
    l->frame->AttachBar(nullptr);
    EXPECT_EQ(l->frame->ConsoleBar(), nullptr);
    EXPECT_TRUE(View().ShownTools().empty());
}

TEST_F(ConsoleFrame, AttachedBarIsFoundByItsBandsInTheConsolesToolbarDirectory) {
    auto l = std::make_shared<Listener>(journal);
    Show(std::string(progid::kChildControl), "f1", true, l);
    auto bar = NavigatorLikeBar();
    auto popup = bar->Band("popLVNew");
    // Before attaching, the console's directory does not know the popup band; attaching registers
    // every band of the bar.
    EXPECT_EQ(console->Platform().Toolbars().BarOfBand(popup), nullptr);
    l->frame->AttachBar(bar);
    // A context menu of the bar's popup band reaches the bar itself (its ToolClick).
    EXPECT_EQ(console->Platform().Toolbars().BarOfBand(popup), bar);
}

// The carried form is parented to the control's window and handed over as its carried handle. Its
// QueryUnload then decides whether the close tool may close the child window.
TEST_F(ConsoleFrame, CloseToolClosesTheWindowUnlessTheCarriedWindowRefuses) {
    auto l = std::make_shared<Listener>(journal);
    auto control = std::dynamic_pointer_cast<c::IChildControl>(Show(std::string(progid::kChildControl), "f1", true, l));
    auto form = toolkit->CreateForm("carried");
    bool refuse = true;
    form->Events().QueryUnload = [&](int& cancel, int) { cancel = refuse ? 1 : 0; };
    form->SetParentWindow(control->hwnd());
    control->ChildHWND(form->Handle());
    form->Show();
    auto sink = std::make_shared<Sink>(journal);
    l->frame->SetEventSink(sink);
    auto close = widgets::toolbar::CreateToolbar()->CreateTool("close");

    // Refused: the window and the form both stay.
    l->frame->ExecuteTool(close);
    EXPECT_EQ(console->Windows().size(), 1u);
    EXPECT_TRUE(form->Loaded());

    refuse = false;
    l->frame->ExecuteTool(close);
    EXPECT_TRUE(console->Windows().empty());
    EXPECT_FALSE(form->Loaded());
    EXPECT_EQ(journal.calls.back(), "ToolBarClick close");
    // A closed window's frame runs none of the console's commands any more.
    l->frame->ExecuteTool(close);
    l->frame->ExecuteTool(widgets::toolbar::CreateToolbar()->CreateTool("Arrange2"));
    l->frame->ExecuteTool(widgets::toolbar::CreateToolbar()->CreateTool("Quit"));
    EXPECT_TRUE(console->Windows().empty());
    EXPECT_TRUE(workspace->Arrangements().empty());
    EXPECT_EQ(workspace->Quits(), 0);
}

TEST_F(ConsoleFrame, TheSinkCanKeepTheConsoleFromRunningItsCommand) {
    auto l = std::make_shared<Listener>(journal);
    Show(std::string(progid::kChildControl), "f1", true, l);
    auto sink = std::make_shared<Sink>(journal);
    sink->use = true;
    l->frame->SetEventSink(sink);
    auto tools = widgets::toolbar::CreateToolbar();
    l->frame->ExecuteTool(tools->CreateTool("close"));
    EXPECT_EQ(console->Windows().size(), 1u);
    sink->use = false;
    // With the sink no longer claiming the tool, the console runs Arrange2, which shows as
    // arrangement 2 in the workspace.
    l->frame->ExecuteTool(tools->CreateTool("Arrange2"));
    EXPECT_EQ(workspace->Arrangements(), std::vector<int>{2});
    EXPECT_THROW(l->frame->ExecuteTool(nullptr), runtime::Error);
}

// Panel 4 of the service is the console's status text 4, read back through either side, while
// indexes 0 and 6 raise runtime::Error.
TEST_F(ConsoleFrame, StatusBarPanelsAreOneBasedThroughTheMainService) {
    auto service = runtime::CreateObject<c::IConsoleService>(progid::kConsoleService);
    service->StatusBar()->Panels(4)->Text("2024年3期[月报表]");
    EXPECT_EQ(console->Status()->Text(4), "2024年3期[月报表]");
    EXPECT_EQ(service->StatusBar()->Panels(4)->Text(), "2024年3期[月报表]");
    EXPECT_THROW(service->StatusBar()->Panels(0), runtime::Error);
    EXPECT_THROW(service->StatusBar()->Panels(6), runtime::Error);
}

}  // namespace

// The row of tools a child window shows for a bar. Bands are written as "name:tools", tools
// separated by blanks; "-" is a separator, "!x" a hidden tool, a name ending in "?" a popup
// band, a leading "!" on the band a hidden band.
struct RowCase {
    // Test name source; only letters and digits survive in the generated name.
    const char* what;
    std::vector<const char*> bands;
    // The expected ShownRow: "band:tool" entries separated by blanks, with " | " where a separator
    // shows.
    const char* row;
};

// Reuses the console fixture and takes one RowCase per instantiation.
class ToolRow : public ConsoleFrame, public ::testing::WithParamInterface<RowCase> {
protected:
    // For example, "!bandMain:p i r - c" splits at the colon into "!bandMain" and "p i r - c". The
    // leading "!" makes the band hidden, leaving the name "bandMain", and it gets tools p, i and
    // r, a separator, then c.
    static std::shared_ptr<w::IToolbar> BarOf(const std::vector<const char*>& bands) {
        auto bar = widgets::toolbar::CreateToolbar();
        for (std::string entry : bands) {
            const auto colon = entry.find(':');
            std::string name = entry.substr(0, colon), tools = entry.substr(colon + 1);
            const bool hidden = name[0] == '!', popup = name.back() == '?';
            if (hidden) name.erase(0, 1);
            if (popup) name.pop_back();
            auto band = bar->AddBand(name, popup ? w::BandKind::Popup : w::BandKind::Toolbar);
            band->SetVisible(!hidden);
            std::size_t at = 0;
            // Splits on single blanks. For "a  b", the first pass takes "a" (at becomes 2), the
            // second an empty tool that is skipped (at becomes 3), and the last "b", after which
            // at runs past the end.
            while (at < tools.size()) {
                std::size_t end = tools.find(' ', at);
                if (end == std::string::npos) end = tools.size();
                std::string tool = tools.substr(at, end - at);
                at = end + 1;
                if (tool.empty()) continue;
                if (tool == "-") {
                    band->AddSeparator();
                } else if (tool[0] == '!') {
                    // Hidden tools still exist in the band, so a later band's visible instance of
                    // the same name can take their place in the row.
                    band->AddTool(tool.substr(1))->SetVisible(false);
                } else {
                    band->AddTool(tool);
                }
            }
        }
        return bar;
    }
};

// The row is compared as a whole string, so order, duplicates and separators are all checked at
// once.
TEST_P(ToolRow, OneRowWithEachCommandOnce) {
    auto l = std::make_shared<Listener>(journal);
    Show(std::string(progid::kChildControl), "f1", true, l);
    l->frame->AttachBar(BarOf(GetParam().bands));
    EXPECT_EQ(View().ShownRow(), GetParam().row);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ToolRow,
    ::testing::Values(
        // The navigator's two toolbars right after load used to show as two identical rows.
        RowCase{"same tools in two bands",
                {"bandMain:p i r !u !n !e !d - c", "bandLV:p i r !u - c"},
                "bandMain:p bandMain:i bandMain:r | bandMain:c"},
        RowCase{"a tool only the later band shows stands after its neighbour",
                {"bandMain:p i r !u !n !e !d - c", "bandLV:p i r u - c"},
                "bandMain:p bandMain:i bandMain:r bandLV:u | bandMain:c"},
        RowCase{"the first band's instance is the one shown",
                {"bandMain:p i r !u n e d - c", "bandLV:p i r !u - c"},
                "bandMain:p bandMain:i bandMain:r bandMain:n bandMain:e bandMain:d | bandMain:c"},
        RowCase{"a hidden band adds nothing", {"!bandMain:p i r - c", "bandLV:p u - c"}, "bandLV:p bandLV:u | bandLV:c"},
        RowCase{"popup bands are menus, not rows", {"pop?:x y", "bandMain:p c"}, "bandMain:p bandMain:c"},
        RowCase{"a band of other tools joins at the end as its own group", {"one:a b", "two:x y"},
                "one:a one:b | two:x two:y"},
        RowCase{"separators never lead, trail or double", {"one:- a - - b -"}, "one:a | one:b"},
        RowCase{"names compare without letter case", {"one:mnuClose", "two:MNUCLOSE x"}, "one:mnuClose two:x"},
        RowCase{"a bar without toolbars shows no row", {"pop?:x"}, ""}),
    [](const ::testing::TestParamInfo<RowCase>& info) {
        // gtest accepts only letters, digits and underscores in parameter names, so every other
        // character becomes "_", e.g. "a hidden band adds nothing" gives
        // "a_hidden_band_adds_nothing". The unsigned char cast keeps isalnum defined for bytes of
        // non-ASCII text.
        std::string name;
        for (const char* p = info.param.what; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });
