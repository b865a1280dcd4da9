// The navigator opened by the console on the demo database: every folder of a scheme's tree
// and of system management expanded, every function node opened, and what the hosted stand-in
// control received checked against the hosting contract.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "e2e_fixture.h"
#include "quenta/contracts/widgets/combo_box.h"
#include "quenta/contracts/widgets/tree_view.h"
#include "quenta/navigator/model/dispatch_table.h"
#include "runtime/text.h"

namespace e2e {
namespace {

namespace user = widgets::model::user;
using platform::controls::FunctionControl;

// Drops the first two characters of a tree key and reads the number that leads the rest, so
// "K.201" gives 201, the value a hosted control's CurPathKey must carry.
int32_t IdOfKey(const std::string& key) { return runtime::text::ToInt32(runtime::text::LeadingNumber(key.substr(2))); }

// Call Open() before anything else: it fills nav, tree and selector, which Walk and the test use.
class NavigatorWalk : public ::testing::Test {
protected:
    // Answers the period dialog with the first scheme type and expects exactly one console window.
    // Its ASSERTs only leave this helper, so the test wraps the call in ASSERT_NO_FATAL_FAILURE.
    void Open() {
        world.WhenPeriodDialogTakesTheFirstSchemeType();
        world.console->OpenFunction(64500101);
        ASSERT_EQ(world.console->Windows().size(), 1u);
        nav = world.CarriedForm();
        ASSERT_NE(nav, nullptr);
        tree = dynamic_cast<w::ITreeView*>(nav->Control("TV"));
        selector = dynamic_cast<w::IImageCombo*>(nav->Control("cboClass"));
        ASSERT_NE(tree, nullptr);
        ASSERT_NE(selector, nullptr);
    }

    void Walk() {
        // Adds WalkTree's count to expanded rather than replacing it, so a second walk after a
        // change of scheme keeps counting on top of the first.
        expanded += WalkTree(*tree, [this](w::TreeNode node) { Open(node); });
    }

    // Tells a function node from a folder by whether the click created a control. The newest
    // control is taken as the hosted one, and its key is kept so the test can reopen it later.
    void Open(w::TreeNode node) {
        const std::size_t before = world.controls->created.size();
        const std::string key = node.Key();
        user::ClickNode(*tree, node);
        if (world.controls->created.size() == before) return;  // a folder: the list shows it
        auto control = std::dynamic_pointer_cast<FunctionControl>(world.controls->created.back());
        ASSERT_TRUE(control) << key;
        ++opened;
        lastFunction = key;
        progIds.insert(control->ProgId());
        CheckHosted(*control, key);
    }

    // The control's first journal entry must be Show(context). Its last Show must carry the
    // console's frame, a CurPathKey equal to the node key's number, the three framework fields not
    // null, SetToolBar true and a CurCycle object. The frame must then show the control's bar.
    void CheckHosted(const FunctionControl& control, const std::string& key) {
        SCOPED_TRACE(key + " " + control.ProgId());
        EXPECT_NE(control.ProgId(), std::string(progid::kNoRight)) << "admin holds every right";
        ASSERT_FALSE(control.Shows().empty());
        EXPECT_EQ(control.Journal().front(), "Show(context)");
        const platform::controls::ShowCall& show = control.Shows().back();
        EXPECT_EQ(show.frame, world.console->Windows()[0]->Frame());
        EXPECT_TRUE(show.crWin);
        ASSERT_TRUE(show.context);
        const auto& ctx = *show.context;
        EXPECT_EQ(ctx.Item("CurPathKey").ToLong(), IdOfKey(key));
        for (const char* k : {"FRptFrameworkID", "FClassID", "FCurVer"})
            EXPECT_FALSE(ctx.GetValue(k, runtime::Variant::Null()).IsNull()) << k;
        EXPECT_TRUE(ctx.Item("SetToolBar").ToBool());
        EXPECT_TRUE(ctx.Item("CurCycle").IsObject());
        EXPECT_TRUE(ctx.Item("CurCycle").ToObject());
        // The console frame now shows the control's own bar.
        const auto shown = world.View().ShownTools();
        EXPECT_NE(std::find(shown.begin(), shown.end(), "bandControl:mnuclose"), shown.end());
    }

    ConsoleWorld world;
    w::IForm* nav = nullptr;
    w::ITreeView* tree = nullptr;
    w::IImageCombo* selector = nullptr;
    // These counters are never reset, so after the second walk they hold the totals of both walks.
    int expanded = 0, opened = 0;
    std::string lastFunction;  // key of the last node that hosted a control
    std::set<std::string> progIds;
};

TEST_F(NavigatorWalk, EveryFolderAndFunctionOfASchemeAndOfSystemManagement) {
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_GT(selector->Count(), 1) << "the demo has schemes besides system management";
    ASSERT_GT(tree->Count(), 0u);
    Walk();
    // Saved so that the walk of system management can be shown to add folders and functions beyond
    // the scheme's.
    const int schemeFolders = expanded, schemeFunctions = opened;
    EXPECT_GT(schemeFolders, 0);
    EXPECT_GT(schemeFunctions, 0);

    // FindKey gives a negative index when no entry has this key, hence the ASSERT_GE.
    const int admin = selector->FindKey("KS.5");
    ASSERT_GE(admin, 0);
    user::Choose(*selector, admin);
    Walk();
    EXPECT_GT(expanded, schemeFolders);
    EXPECT_TRUE(world.framework->Errors().empty()) << world.framework->Journal().front();

    ASSERT_GT(opened, schemeFunctions) << "system management hosts functions too";

    // Closing the console window asks the hosted control and takes the window away. A folder
    // first, so that the function is opened anew.
    user::ClickNode(*tree, tree->FirstRoot());
    // Counted after the folder click, so clicking the last function must create exactly one new
    // control: it is hosted anew, not reused.
    const std::size_t made = world.controls->created.size();
    ASSERT_TRUE(tree->Node(lastFunction)) << lastFunction;
    user::ClickNode(*tree, tree->Node(lastFunction));
    ASSERT_EQ(world.controls->created.size(), made + 1);
    auto hosted = std::dynamic_pointer_cast<FunctionControl>(world.controls->created.back());
    ASSERT_TRUE(hosted);
    // A reference, so the search after the close sees the QueryUnload that closing adds.
    const auto& m = hosted->Messages();
    EXPECT_EQ(std::find(m.begin(), m.end(), "QueryUnload"), m.end());
    ASSERT_TRUE(world.View().ClickTool("close"));
    EXPECT_TRUE(world.console->Windows().empty());
    EXPECT_NE(std::find(m.begin(), m.end(), "QueryUnload"), m.end());
}

TEST(StandInControls, EveryControlOfTheDispatchTableIsRegistered) {
    ConsoleWorld world;
    for (const auto& row : quenta::navigator::DispatchTable()) {
        // Rows without a progId host no control and are skipped.
        if (row.progId.empty()) continue;
        SCOPED_TRACE(std::string(row.progId));
        auto control = runtime::ComponentRegistry::Instance().CreateAs<quenta::contracts::IFunctionControl>(row.progId);
        EXPECT_TRUE(control);
    }
}

// The console gives its keys to the commands of the bar it shows; the navigator's key
// preview finds them there, whatever control has the focus.
struct ConsoleKeyCase {
    const char* what;
    // The key code and shift mask passed to PressKey.
    int key, shift;
    // Whether the key must open the period dialog once, and whether the console window must be
    // gone afterwards.
    bool periodDialog, windowClosed;
};

class ConsoleKeys : public ::testing::TestWithParam<ConsoleKeyCase> {};

TEST_P(ConsoleKeys, ReachTheirCommandFromTheTree) {
    ConsoleWorld world;
    world.WhenPeriodDialog("cmdOK");
    world.console->OpenFunction(64500101);
    ASSERT_EQ(world.console->Windows().size(), 1u);
    w::IForm* nav = world.CarriedForm();
    ASSERT_NE(nav, nullptr);
    auto* tree = dynamic_cast<w::ITreeView*>(nav->Control("TV"));
    ASSERT_TRUE(tree && tree->FirstRoot());
    // Selecting a root puts the key press on the tree's side. The handler below cancels any period
    // dialog so that the window stays unless the key itself closes it.
    user::ClickNode(*tree, tree->FirstRoot());
    int dialogs = 0;
    world.toolkit->WhenModal("frmPeriod", [&dialogs](w::IForm& f) {
        ++dialogs;
        user::Click(*dynamic_cast<w::IButton*>(f.Control("cmdCancel")));
    });
    const bool reached = user::PressKey(*nav, GetParam().key, GetParam().shift);
    EXPECT_FALSE(reached) << "a console key is not the tree's";
    EXPECT_EQ(dialogs, GetParam().periodDialog ? 1 : 0);
    EXPECT_EQ(world.console->Windows().empty(), GetParam().windowClosed);
}

// Ctrl+P opens the period dialog, which is cancelled, and leaves the window. Ctrl+W closes the
// window without a dialog. Each case's `what` becomes its test name.
INSTANTIATE_TEST_SUITE_P(Keys, ConsoleKeys,
                         ::testing::Values(ConsoleKeyCase{"CtrlP", 'P', w::shift::kCtrl, true, false},
                                           ConsoleKeyCase{"CtrlW", 'W', w::shift::kCtrl, false, true}),
                         [](const ::testing::TestParamInfo<ConsoleKeyCase>& info) { return info.param.what; });

}  // namespace
}  // namespace e2e
