// The driver's dialog hooks in-process: `fill` and `on-period` answer the next modal form by the
// form's own controls, a dialog with nothing queued is cancelled (the period dialog confirmed),
// and every dialog shown is listed once in the next state line.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <memory>
#include <string>
#include <vector>

#include "driver/json.h"
#include "driver/script.h"
#include "runner.h"
#include "widgets/model/toolkit.h"
#include "world.h"

namespace {

namespace w = quenta::contracts::widgets;

void EnsureApplication() {
    static int argc = 1;
    static char name[] = "driver_runner_test";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
}

// A properties-like dialog: a name box, a read-only check box, OK and Cancel that hide it.
struct Dialog {
    std::shared_ptr<w::IForm> form;
    w::ITextBox* name = nullptr;
    w::ICheckBox* readOnly = nullptr;
    std::string pressed;

    Dialog(w::IToolkit& toolkit, const char* formName, const char* caption) {
        form = toolkit.CreateForm(formName);
        form->SetCaption(caption);
        name = &form->AddTextBox("txtName");
        name->SetText("old name");
        readOnly = &form->AddCheckBox("chkReadOnly");
        auto& ok = form->AddButton("cmdOK");
        auto& cancel = form->AddButton("cmdCancel");
        ok.Events().Click = [this] { pressed = "ok", form->Hide(); };
        cancel.Events().Click = [this] { pressed = "cancel", form->Hide(); };
    }
};

class DriverRunner : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureApplication(); }

    bool Do(const std::string& line) {
        const driver::Command c = driver::ParseScript(line).at(0);
        std::string why;
        const bool ok = runner.Execute(c, why);
        last = runner.State(++step, c, ok, why);
        return ok;
    }
    std::string At(const char* path) {
        driver::json::Value v;
        std::string why;
        return driver::json::Find(last, path, v, why) ? v.Plain() : "(" + why + ")";
    }

    driver::World world{driver::Options{}};
    driver::Runner runner{world};
    driver::json::Value last;
    int step = 0;
};

TEST_F(DriverRunner, FillSetsTheFieldsControlsAndPressesTheButtonThenNothingQueuedCancels) {
    ASSERT_TRUE(Do(R"(fill FName="Group A" FReadOnly=1 ok)"));
    Dialog first(*world.toolkit, "frmProps", "属性");
    first.form->ShowModal();
    EXPECT_EQ(first.pressed, "ok");
    EXPECT_EQ(first.name->Text(), "Group A");  // replaced, not appended
    EXPECT_EQ(first.readOnly->Value(), w::CheckState::Checked);

    Dialog second(*world.toolkit, "frmProps2", "新增");
    second.form->ShowModal();
    EXPECT_EQ(second.pressed, "cancel");
    EXPECT_EQ(second.name->Text(), "old name");

    Do("state");
    EXPECT_EQ(At("dialogs"), R"(["属性","新增"])");
    Do("state");
    EXPECT_EQ(At("dialogs.length"), "0");  // listed once
}

// Regression: a dialog that refused its OK (it stays open with a message) took the next queued
// `fill` as its own second answer, so every later dialog was answered by the wrong line.
TEST_F(DriverRunner, ADialogThatRefusesItsOkIsCancelledAndTheNextFillAnswersTheNextDialog) {
    ASSERT_TRUE(Do(R"(fill FName=bad ok)"));
    ASSERT_TRUE(Do(R"(fill FName="" ok)"));
    Dialog refusing(*world.toolkit, "frmRefusing", "拒绝");
    int oks = 0;
    dynamic_cast<w::IButton&>(*refusing.form->Control("cmdOK")).Events().Click = [&] { ++oks; };  // stays open
    refusing.form->ShowModal();
    EXPECT_EQ(oks, 1);
    EXPECT_EQ(refusing.pressed, "cancel");

    Dialog next(*world.toolkit, "frmNext", "下一个");
    next.form->ShowModal();
    EXPECT_EQ(next.pressed, "ok");
    EXPECT_EQ(next.name->Text(), "");  // an empty value clears the box
}

// Regression: a field with no control of its name was skipped, so a renamed control still let
// a script pass. The dialog is cancelled and the next command fails with the script's mistake.
TEST_F(DriverRunner, AFillFieldTheDialogLacksCancelsItAndIsAScriptError) {
    ASSERT_TRUE(Do(R"(fill FName="Group A" FTitle=x ok)"));
    Dialog dialog(*world.toolkit, "frmProps", "属性");
    dialog.form->ShowModal();
    EXPECT_EQ(dialog.pressed, "cancel");
    EXPECT_FALSE(Do("state"));
    EXPECT_EQ(At("why"), "fill (line 1): the dialog frmProps (属性) has no field FTitle (txtTitle, chkTitle, cboTitle or datTitle)");
}

TEST_F(DriverRunner, PeriodDialogTakesTheQueuedButtonElseOk) {
    struct Case {
        const char* queued;  // empty: nothing queued
        const char* pressed;
    } const cases[] = {{"on-period cancel", "cancel"}, {"", "ok"}, {"on-period ok", "ok"}};
    for (const Case& c : cases) {
        if (*c.queued) {
            ASSERT_TRUE(Do(c.queued));
        }
        Dialog period(*world.toolkit, "frmPeriod", "设置报表期间");
        period.form->ShowModal();
        EXPECT_EQ(period.pressed, c.pressed) << c.queued;
    }
}

TEST_F(DriverRunner, LoginCommandsAfterTheStartAreRefusedWithAReason) {
    ASSERT_TRUE(Do("user liuyang"));
    ASSERT_TRUE(Do("state"));  // starts the console
    EXPECT_EQ(At("statusBar.1"), "liuyang");
    EXPECT_FALSE(Do("user admin"));
    EXPECT_NE(At("why").find("before every other command"), std::string::npos) << At("why");
    EXPECT_TRUE(Do("lang EN"));  // the language may change at any time
    EXPECT_EQ(At("statusBar.4"), "EN");
}

}  // namespace
