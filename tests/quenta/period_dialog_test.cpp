// The period dialog: its designed form, what it loads, the key and range rules of year and
// period, the date and cycle interplay, and its three commands.
#include <gtest/gtest.h>

#include <algorithm>

#include "fake_world.h"
#include "quenta/session/login.h"
#include "quenta/host/startup.h"
#include "quenta/module_state.h"
#include "quenta/period/current_period.h"
#include "quenta/period/period_dialog.h"
#include "widgets/model/user.h"

namespace w = quenta::contracts::widgets;
namespace session = quenta::session;
namespace user = widgets::model::user;
using quenta::fakes::kDailyCycle;
using quenta::fakes::kMonthlyCycle;
using quenta::period::CurrentPeriod;
using quenta::period::frmPeriod;

namespace {

// Each test starts from a stored LastDate and the system start-up, then opens its own dialog
// through Open or RunModal. The control helpers look in dlg, so they work only after one of those
// calls.
class PeriodDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.settings->Set("LastDate", "2004-05-15");
        quenta::host::InitializeSystem();  // monthly cycle, 2004-05-31, year 2004, period 5
    }
    // Opens the dialog without a modal loop, so a test can act on it step by step.
    frmPeriod& Open() {
        // The form is shown without a modal loop, so the test drives the events one by one and the
        // dialog stays up afterwards.
        dlg = frmPeriod::Create();
        dlg->Form().Show();
        return *dlg;
    }
    // Shows the dialog modally with what the user does.
    frmPeriod& RunModal(std::function<void(w::IForm&)> action) {
        dlg = frmPeriod::Create();
        // The action is queued under the form's name and runs once ShowModal enters its loop; the
        // test resumes when the dialog closes or hides.
        world.toolkit->WhenModal("frmPeriod", std::move(action));
        dlg->ShowModal();
        return *dlg;
    }
    template <class T>
    T& Ctl(const char* name) {
        // A missing control, or one of another type, gives null here, and that becomes a
        // logic_error naming the control.
        auto* c = dynamic_cast<T*>(dlg->Form().Control(name));
        if (!c) throw std::logic_error(std::string("no control ") + name);
        return *c;
    }
    w::ITextBox& Year() { return Ctl<w::ITextBox>("txtYear"); }
    w::ITextBox& Period() { return Ctl<w::ITextBox>("txtPeriod"); }
    w::IComboBox& Cycles() { return Ctl<w::IComboBox>("cboCycle"); }
    w::IComboBox& Types() { return Ctl<w::IComboBox>("cboFramework"); }
    w::IDatePicker& Date() { return Ctl<w::IDatePicker>("datRptDate"); }
    // The dialog's cycle item of a cycle id.
    int CycleIndex(int32_t id) {
        // Returns -1 when no item carries the id.
        for (int i = 0; i < Cycles().Count(); ++i)
            if (Cycles().ItemData(i) == id) return i;
        return -1;
    }
    std::vector<std::string> WrittenKeys() const {
        std::vector<std::string> keys;
        // The keys of the settings writes, in the order they happened, used to check what OK
        // stores.
        for (auto& w : world.settings->writes) keys.push_back(w.key);
        return keys;
    }

    quenta::fakes::FakeWorld world;
    // The dialog is kept after ShowModal returns so tests can read RetStatus and the form's state.
    std::shared_ptr<frmPeriod> dlg;
};

// --- The designed form ---

struct ControlCase {
    // The control's name and the expected left, top, width and height of its geometry.
    const char* name;
    double left, top, width, height;
    const char* caption;  // null: none
};

class DesignTest : public PeriodDialogTest, public ::testing::WithParamInterface<ControlCase> {};

// The caption is read from a button, a label or a frame, whichever the control is. A case that
// expects a caption on any other kind of control fails with an empty caption.
TEST_P(DesignTest, PlacesTheControl) {
    Open();
    const ControlCase& c = GetParam();
    w::IControl* ctl = dlg->Form().Control(c.name);
    ASSERT_NE(ctl, nullptr);
    EXPECT_EQ(ctl->Geometry(), (w::Rect{c.left, c.top, c.width, c.height}));
    if (!c.caption) return;
    std::string caption;
    if (auto* b = dynamic_cast<w::IButton*>(ctl)) caption = b->Caption();
    if (auto* l = dynamic_cast<w::ILabel*>(ctl)) caption = l->Caption();
    if (auto* f = dynamic_cast<w::IFrame*>(ctl)) caption = f->Caption();
    EXPECT_EQ(caption, c.caption);
}

// Each row gives one control's name, its place and, where the control has a designed caption, that
// caption.
INSTANTIATE_TEST_SUITE_P(
    Controls, DesignTest,
    ::testing::Values(ControlCase{"lb(4)", 120, 180, 1260, 180, "合并方案类型："},
                      ControlCase{"cboFramework", 1600, 120, 3120, 300, nullptr},
                      ControlCase{"fra", 120, 570, 4620, 1900, "设定当前报表期间"},
                      ControlCase{"lb(1)", 180, 360, 900, 180, "报表日期："},
                      ControlCase{"datRptDate", 1620, 300, 2850, 315, nullptr},
                      ControlCase{"lb(0)", 180, 780, 900, 180, "报表周期："},
                      ControlCase{"cboCycle", 1620, 720, 2850, 300, nullptr},
                      ControlCase{"lb(2)", 180, 1170, 900, 180, "当前年份："},
                      ControlCase{"txtYear", 1620, 1110, 1850, 300, nullptr},
                      ControlCase{"lb(3)", 180, 1570, 900, 180, "当前期间："},
                      ControlCase{"txtPeriod", 1620, 1500, 1850, 300, nullptr},
                      ControlCase{"cmdAdmin", 120, 2600, 1600, 315, "系统管理(&M)"},
                      ControlCase{"cmdOK", 2520, 2600, 1050, 315, "确定(&O)"},
                      ControlCase{"cmdCancel", 3660, 2600, 1050, 315, "取消(&C)"}));

// The form is a fixed dialog of 4875 by 3015, centred across the toolkit's width. Key preview is
// on, so the form sees keys such as Enter, Escape and F1 before the focused control does.
TEST_F(PeriodDialogTest, FormIsAFixedCentredDialogSeeingKeysFirst) {
    Open();
    w::IForm& f = dlg->Form();
    EXPECT_EQ(f.Caption(), "设置报表期间");
    EXPECT_EQ(f.Width(), 4875);
    EXPECT_EQ(f.Height(), 3015);
    // Left is half of what the screen width leaves beside the form: (width - 4875) / 2.
    EXPECT_EQ(f.Left(), (world.toolkit->Width() - 4875) / 2);
    EXPECT_EQ(f.GetBorderStyle(), w::BorderStyle::FixedDialog);
    EXPECT_TRUE(f.KeyPreview());
    EXPECT_EQ(f.GetFont(), (w::Font{"宋体", 9, false, false, 134}));
    EXPECT_EQ(Ctl<w::IControl>("lb(1)").Container(), dlg->Form().Control("fra"));
    // The hidden system-management button is the cancel button, so Escape triggers it, while OK
    // takes Enter.
    EXPECT_FALSE(Ctl<w::IButton>("cmdAdmin").Visible());
    EXPECT_TRUE(Ctl<w::IButton>("cmdAdmin").IsCancel());
    EXPECT_TRUE(Ctl<w::IButton>("cmdOK").IsDefault());
    // The form-font component is called once, with the form's name and CHS.
    EXPECT_EQ(world.formFonts->calls, (std::vector<std::pair<std::string, std::string>>{{"frmPeriod", "CHS"}}));
}

// With the language set to EN, captions found in the EN table are replaced. The table is keyed by
// the designed caption text, and captions it lacks keep their designed text.
TEST_F(PeriodDialogTest, CaptionsAreLookedUpInTheConsoleLanguage) {
    world.language->language = "EN";
    world.texts->translations["EN"] = {{"设置报表期间", "Report period"}, {"确定(&O)", "&OK"}, {"报表周期：", "Cycle:"}};
    Open();
    EXPECT_EQ(dlg->Form().Caption(), "Report period");
    EXPECT_EQ(Ctl<w::IButton>("cmdOK").Caption(), "&OK");
    EXPECT_EQ(Ctl<w::ILabel>("lb(0)").Caption(), "Cycle:");
}

// Failures of the language and form-font components are not reported: the form loads with its
// designed captions and no error.
TEST_F(PeriodDialogTest, FailingLanguageComponentsLeaveTheDesignedCaptions) {
    world.language->fail = true;
    world.formFonts->fail = true;
    Open();
    EXPECT_TRUE(dlg->Form().Loaded());
    EXPECT_EQ(Ctl<w::IButton>("cmdCancel").Caption(), "取消(&C)");
    EXPECT_TRUE(world.framework->errors.empty());
}

// --- Loading ---

TEST_F(PeriodDialogTest, LoadsCyclesSortedAndThePeriodFields) {
    // The cycle combo holds both cycles in sorted order, each item carrying its cycle id, with the
    // current monthly cycle selected. Date, year and period show the period set by the start-up.
    Open();
    ASSERT_EQ(Cycles().Count(), 2);
    EXPECT_EQ(Cycles().ItemText(0), "日报表");  // FDays sorts after FMonths
    EXPECT_EQ(Cycles().ItemData(0), kDailyCycle);
    EXPECT_EQ(Cycles().ItemData(1), kMonthlyCycle);
    EXPECT_EQ(Cycles().ListIndex(), 1);
    EXPECT_EQ(Date().Value(), runtime::Date(2004, 5, 31));
    EXPECT_EQ(Year().Text(), "2004");
    EXPECT_EQ(Period().Text(), "5");
    EXPECT_FALSE(dlg->RetStatus());
    // The snapshot for Cancel is no period object of its own: nothing else is made or written.
    ASSERT_EQ(world.periods.size(), 1u);
    EXPECT_EQ(world.periods[0]->inits.size(), 2u);  // both by the start-up
}

// A current cycle id that no item carries selects the first item.
TEST_F(PeriodDialogTest, UnknownCurrentCycleSelectsTheFirst) {
    CurrentPeriod().CycleID(99);
    Open();
    EXPECT_EQ(Cycles().ListIndex(), 0);
}

struct PreselectCase {
    // currentType becomes the session's scheme type when positive, storedFramework becomes the
    // FrameworkID setting, and askedFor is the id the framework is asked to select.
    int32_t currentType;           // 0: the empty type
    runtime::Variant storedFramework;  // empty: none stored
    int expectedIndex;
    int32_t askedFor;
};

class PreselectTest : public PeriodDialogTest, public ::testing::WithParamInterface<PreselectCase> {};

// The type combo is preselected from the current scheme type when its id is positive, otherwise
// from the stored FrameworkID, otherwise nothing. The selection goes through the framework, which
// records the id asked for and two flags, both expected true.
TEST_P(PreselectTest, SchemeType) {
    const PreselectCase& c = GetParam();
    if (c.currentType > 0)
        quenta::session::SetCurrentSchemeType(std::make_shared<quenta::fakes::FakeSchemeType>(c.currentType, "x"));
    if (!c.storedFramework.IsEmpty()) world.settings->Set("FrameworkID", c.storedFramework);
    Open();
    ASSERT_EQ(Types().Count(), 2);
    EXPECT_EQ(Types().ItemText(0), "工业类");
    EXPECT_EQ(Types().ItemData(1), 2);
    EXPECT_EQ(Types().ListIndex(), c.expectedIndex);
    ASSERT_EQ(world.framework->comboSelections.size(), 1u);
    const auto& sel = world.framework->comboSelections[0];
    EXPECT_EQ(sel.value.ToLong(), c.askedFor);
    EXPECT_TRUE(sel.flag1);
    EXPECT_TRUE(sel.flag2);
}

// For example: no type and nothing stored asks for -1 and selects nothing; a stored 2 selects
// index 1; a current type 1 wins over a stored 2 and selects index 0; a current type 2 selects
// index 1.
INSTANTIATE_TEST_SUITE_P(Cases, PreselectTest,
                         ::testing::Values(PreselectCase{0, {}, -1, -1}, PreselectCase{0, int32_t{2}, 1, 2},
                                           PreselectCase{1, int32_t{2}, 0, 1}, PreselectCase{2, {}, 1, 2}));

// Without a scheme-type list the combo stays empty, and the dialog still loads.
TEST_F(PeriodDialogTest, MissingSchemeTypeListLeavesTheSelectorEmpty) {
    world.context->schemeTypes->noList = true;
    Open();
    EXPECT_EQ(Types().Count(), 0);
    EXPECT_TRUE(dlg->Form().Loaded());
}

// An empty cycle list is reported once and the load unloads the form, so RetStatus stays false.
TEST_F(PeriodDialogTest, EmptyCycleListIsReportedAndCloses) {
    world.context->catalog = std::make_shared<quenta::fakes::FakeReportPeriod>(quenta::fakes::CycleListOf({}));
    Open();
    EXPECT_EQ(world.framework->errors.size(), 1u);
    EXPECT_FALSE(dlg->Form().Loaded());
    EXPECT_FALSE(dlg->RetStatus());
}

// A null scheme-type source makes the load fail; ShowModal then returns with one error and
// RetStatus false.
TEST_F(PeriodDialogTest, LoadErrorUnderSwitchPeriodGivesFalse) {
    world.context->schemeTypes = nullptr;
    dlg = frmPeriod::Create();
    dlg->ShowModal();  // returns at once: the load closed the dialog
    EXPECT_EQ(world.framework->errors.size(), 1u);
    EXPECT_FALSE(dlg->RetStatus());
}

// --- Keys typed into year and period ---

struct KeyCase {
    // The box's name, its text and selection before typing, the keys typed one by one, and the
    // text expected afterwards.
    const char* box;
    const char* initial;
    int selStart, selLength;
    std::string typed;
    const char* expected;
};

// This names each case in the test output by box and initial text, keeping the long typed strings
// out.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.box << " '" << c.initial << "'"; }

class KeyFilterTest : public PeriodDialogTest, public ::testing::WithParamInterface<KeyCase> {};

// Focus, text and selection are set before typing because the filter acts on the focused box and a
// selection changes its rule.
TEST_P(KeyFilterTest, Filters) {
    const KeyCase& c = GetParam();
    Open();
    auto& box = Ctl<w::ITextBox>(c.box);
    box.SetFocus();
    box.SetText(c.initial);
    box.SetSelection(c.selStart, c.selLength);
    user::Type(box, c.typed);
    EXPECT_EQ(box.Text(), c.expected);
}

// Letters and "-" are dropped, so "20a0-b4" leaves "2004". A "." passes; after "2004." the value
// is above 999, so "5" is refused, while "200." still takes it. Typing 5000 nines stops at "9999".
// A selection over "2004" lets "1999" replace the year, but a selection over "1000" does not let
// "5" into the period. Backspace and "." pass at any value.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyFilterTest,
    ::testing::Values(KeyCase{"txtYear", "", 0, 0, "20a0-b4", "2004"}, KeyCase{"txtYear", "", 0, 0, "200.5", "200.5"},
                      KeyCase{"txtYear", "", 0, 0, "2004.5", "2004."},  // the "." passes, the digit not
                      KeyCase{"txtYear", "2004", 4, 0, "7", "2004"},          // above 999: digits refused
                      KeyCase{"txtYear", "2004", 4, 0, ".\b\b", "200"},       // but "." and backspace pass
                      KeyCase{"txtYear", "2004", 0, 4, "1999", "1999"},       // a selection lifts the rule
                      KeyCase{"txtYear", "", 0, 0, std::string(5000, '9'), "9999"},
                      KeyCase{"txtPeriod", "12", 2, 0, "x3", "123"}, KeyCase{"txtPeriod", "1000", 0, 4, "5", "1000"},
                      KeyCase{"txtPeriod", "1000", 4, 0, "\b", "100"}, KeyCase{"txtPeriod", "", 0, 0, "1.5", "1.5"}));

// --- Leaving year and period ---

struct RangeCase {
    // The box, the text set before leaving it, the text the box shows after leaving, and the value
    // stored in the current period.
    const char* box;
    std::string text;
    const char* shown;
    int32_t stored;
};

// The text is cut to twelve characters so the 5000-character case stays readable in the output.
void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.box << " '" << c.text.substr(0, 12) << "'"; }

class RangeTest : public PeriodDialogTest, public ::testing::WithParamInterface<RangeCase> {};

// Under the daily cycle, periods run up to 366, so the only limits hit are the box's own. Leaving
// the box stores the value and moves the date picker to the new report date, without any error.
TEST_P(RangeTest, ClampsAndStores) {
    const RangeCase& c = GetParam();
    CurrentPeriod().CycleID(kDailyCycle);  // periods up to 366
    Open();
    auto& box = Ctl<w::ITextBox>(c.box);
    box.SetFocus();
    box.SetText(c.text);
    user::Leave(box);
    EXPECT_EQ(box.Text(), c.shown);
    const bool year = std::string(c.box) == "txtYear";
    EXPECT_EQ(year ? CurrentPeriod().Year() : CurrentPeriod().Period(), c.stored);
    EXPECT_EQ(Date().Value(), CurrentPeriod().ReportDate());
    EXPECT_TRUE(world.framework->errors.empty());
}

// Years are clamped to 1900..3000, and text that is no number gives 1900. A fractional year stays
// in the box as typed, while the stored value rounds a half to the even neighbour: 2004.5 gives
// 2004 and 2005.5 gives 2006. Periods are clamped to 1..366, an empty box counts as below 1, and
// "12x" stays shown but stores 12.
INSTANTIATE_TEST_SUITE_P(
    Cases, RangeTest,
    ::testing::Values(RangeCase{"txtYear", "1850", "1900", 1900}, RangeCase{"txtYear", "3500", "3000", 3000},
                      RangeCase{"txtYear", "2004.5", "2004.5", 2004}, RangeCase{"txtYear", "2005.5", "2005.5", 2006},
                      RangeCase{"txtYear", "abc", "1900", 1900}, RangeCase{"txtYear", std::string(5000, '7'), "3000", 3000},
                      RangeCase{"txtPeriod", "0", "1", 1}, RangeCase{"txtPeriod", "", "1", 1},
                      RangeCase{"txtPeriod", "400", "366", 366}, RangeCase{"txtPeriod", "60", "60", 60},
                      RangeCase{"txtPeriod", "12x", "12x", 12}));

// Under the monthly cycle the box still clamps 400 to 366, but the period object refuses 366. One
// error is reported, the stored period stays 5 and the dialog stays open.
TEST_F(PeriodDialogTest, PeriodTheCycleRefusesIsReportedAndTheDialogStaysUsable) {
    Open();  // monthly: 366 is no period
    Period().SetFocus();
    Period().SetText("400");
    user::Leave(Period());
    EXPECT_EQ(Period().Text(), "366");
    EXPECT_EQ(world.framework->errors.size(), 1u);
    EXPECT_EQ(CurrentPeriod().Period(), 5);
    EXPECT_TRUE(dlg->Form().Visible());
}

// --- Date and cycle ---

TEST_F(PeriodDialogTest, PickedDateIsAppliedWithTheSelectedCycle) {
    // Under the monthly cycle, 2004-02-10 becomes the last day of its month, 2004-02-29 in this
    // leap year, and the year and period boxes follow.
    Open();
    user::PickDate(Date(), runtime::Date(2004, 2, 10));
    EXPECT_EQ(CurrentPeriod().ReportDate(), runtime::Date(2004, 2, 29));
    EXPECT_EQ(Date().Value(), runtime::Date(2004, 2, 29));
    EXPECT_EQ(Year().Text(), "2004");
    EXPECT_EQ(Period().Text(), "2");
}

// Leaving the cycle combo writes the daily cycle and applies the date again. 2004-05-31 stays and
// becomes period 152, which is 31+29+31+30+31 days.
TEST_F(PeriodDialogTest, LeavingTheCycleAppliesCycleAndDate) {
    Open();
    user::Choose(Cycles(), CycleIndex(kDailyCycle));
    user::Leave(Cycles());
    EXPECT_EQ(CurrentPeriod().CycleID(), kDailyCycle);
    EXPECT_EQ(CurrentPeriod().ReportDate(), runtime::Date(2004, 5, 31));
    EXPECT_EQ(Period().Text(), "152");  // day of the year
}

// --- Commands ---

TEST_F(PeriodDialogTest, OKStoresCycleDateAndSchemeType) {
    // OK writes the cycle, the last date and the scheme type, in that order, to the CR
    // application's ControlPanel section, and it makes type 2 the session's scheme type. The date
    // 2004-03-07 keeps its day under the daily cycle.
    world.settings->Set("FrameworkID", int32_t{2});
    RunModal([&](w::IForm&) {
        user::Choose(Cycles(), CycleIndex(kDailyCycle));
        user::PickDate(Date(), runtime::Date(2004, 3, 7));
        user::Click(Ctl<w::IButton>("cmdOK"));
    });
    EXPECT_TRUE(dlg->RetStatus());
    EXPECT_FALSE(dlg->Form().Loaded());
    EXPECT_EQ(WrittenKeys(), (std::vector<std::string>{"CycleID", "LastDate", "FrameworkID"}));
    EXPECT_EQ(world.settings->writes[0].application, "CR");
    EXPECT_EQ(world.settings->writes[0].section, "ControlPanel");
    EXPECT_EQ(world.settings->Get("CycleID"), runtime::Variant(kDailyCycle));
    EXPECT_EQ(world.settings->Get("LastDate").ToString(), "2004-03-07");
    EXPECT_EQ(world.settings->Get("FrameworkID"), runtime::Variant(int32_t{2}));
    EXPECT_EQ(quenta::session::CurrentSchemeType()->ID(), 2);
}

// Enter with the year focused applies the typed 2003 first, so the stored LastDate is 2003-05-31.
TEST_F(PeriodDialogTest, EnterValidatesTheFocusedYearBeforeStoring) {
    RunModal([&](w::IForm& f) {
        Year().SetFocus();
        Year().SetSelection(0, 4);
        user::Type(Year(), "2003");
        user::PressKey(f, w::vk::kReturn);
    });
    EXPECT_TRUE(dlg->RetStatus());
    EXPECT_EQ(CurrentPeriod().Year(), 2003);
    EXPECT_EQ(world.settings->Get("LastDate").ToString(), "2003-05-31");
}

// With no type selected, OK keeps the session's scheme-type object and writes only two keys.
TEST_F(PeriodDialogTest, OKWithoutSchemeTypeLeavesTypeAndSettingAlone) {
    auto before = quenta::session::CurrentSchemeType();
    RunModal([&](w::IForm&) { user::Click(Ctl<w::IButton>("cmdOK")); });
    EXPECT_EQ(Types().ListIndex(), -1);
    EXPECT_EQ(quenta::session::CurrentSchemeType(), before);
    EXPECT_EQ(WrittenKeys(), (std::vector<std::string>{"CycleID", "LastDate"}));
}

// A selected type with id 0 is treated like none: it is neither made current nor written.
TEST_F(PeriodDialogTest, OKWithNonPositiveSchemeTypeLeavesItAlone) {
    world.context->schemeTypes->types = {{0, "无"}, {1, "工业类"}};
    world.settings->Set("FrameworkID", int32_t{0});
    RunModal([&](w::IForm&) { user::Click(Ctl<w::IButton>("cmdOK")); });
    EXPECT_EQ(Types().ListIndex(), 0);
    EXPECT_EQ(WrittenKeys(), (std::vector<std::string>{"CycleID", "LastDate"}));
}

// When the settings component is gone at OK, the error is reported, but the dialog still confirms
// and unloads.
TEST_F(PeriodDialogTest, OKErrorIsReportedAndStillConfirms) {
    RunModal([&](w::IForm&) {
        world.utilities->settings = nullptr;
        user::Click(Ctl<w::IButton>("cmdOK"));
    });
    EXPECT_TRUE(dlg->RetStatus());
    EXPECT_EQ(world.framework->errors.size(), 1u);
    EXPECT_FALSE(dlg->Form().Loaded());
}

// Cancel after a cycle change once put back the old period number under the new cycle:
// period 5 of a month became 5 January of the day cycle, and day 152 became December (or
// was refused) under the month cycle. The user's report date must survive Cancel.
struct CycleSwitchCase {
    // The case's name, the cycle the dialog opens with, and the cycle chosen in it.
    const char* name;
    int32_t from, to;
    int32_t periodAfter;  // the period of 2004-05-31 under `to`
};

void PrintTo(const CycleSwitchCase& c, std::ostream* os) { *os << c.name; }

class CancelAfterCycleChangeTest : public PeriodDialogTest, public ::testing::WithParamInterface<CycleSwitchCase> {};

// The chosen cycle and the picked date are written to the current period at once. Cancel hides the
// dialog, keeps the new cycle and puts back the opening report date, whose period is then computed
// under the new cycle.
TEST_P(CancelAfterCycleChangeTest, KeepsTheNewCycleAndTheReportDate) {
    const CycleSwitchCase& c = GetParam();
    CurrentPeriod().CycleID(c.from);
    CurrentPeriod().ReportDate(runtime::Date(2004, 5, 31));
    RunModal([&](w::IForm&) {
        user::Choose(Cycles(), CycleIndex(c.to));
        user::PickDate(Date(), runtime::Date(2004, 8, 20));
        EXPECT_EQ(CurrentPeriod().CycleID(), c.to);  // written through at once
        EXPECT_EQ(CurrentPeriod().ReportDate().Month(), 8);
        user::Click(Ctl<w::IButton>("cmdCancel"));
    });
    EXPECT_FALSE(dlg->RetStatus());
    EXPECT_TRUE(dlg->Form().Loaded());  // hidden, not unloaded
    EXPECT_FALSE(dlg->Form().Visible());
    EXPECT_TRUE(world.framework->errors.empty());
    EXPECT_EQ(CurrentPeriod().CycleID(), c.to);
    EXPECT_EQ(CurrentPeriod().ReportDate().ToDateString(), "2004-05-31");
    EXPECT_EQ(CurrentPeriod().Year(), 2004);
    EXPECT_EQ(CurrentPeriod().Period(), c.periodAfter);
    EXPECT_EQ(world.periods[0]->log.back(), "ReportDate=2004-05-31");  // nothing moves it afterwards
    EXPECT_TRUE(world.settings->writes.empty());
}

// The fourth argument names each instantiation after the case's name.
INSTANTIATE_TEST_SUITE_P(BothDirections, CancelAfterCycleChangeTest,
                         ::testing::Values(CycleSwitchCase{"MonthlyToDaily", kMonthlyCycle, kDailyCycle, 152},
                                           CycleSwitchCase{"DailyToMonthly", kDailyCycle, kMonthlyCycle, 5}),
                         [](const ::testing::TestParamInfo<CycleSwitchCase>& info) { return std::string(info.param.name); });

// Without a cycle change Cancel puts the three values back in their order.
TEST_F(PeriodDialogTest, CancelWithTheSameCycleRestoresDateYearAndPeriod) {
    // Changing the year writes it through at once. Cancel keeps the monthly cycle and puts back
    // date, year and period; the period object's log ends with these three restores, in that
    // order. No setting is written.
    RunModal([&](w::IForm&) {
        Year().SetFocus();
        Year().SetText("2007");
        user::Leave(Year());
        user::Click(Ctl<w::IButton>("cmdCancel"));
    });
    EXPECT_EQ(CurrentPeriod().CycleID(), kMonthlyCycle);
    EXPECT_EQ(CurrentPeriod().ReportDate().ToDateString(), "2004-05-31");
    EXPECT_EQ(CurrentPeriod().Period(), 5);
    const auto& log = world.periods[0]->log;
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(log.end() - 3, log.end()),
              (std::vector<std::string>{"ReportDate=2004-05-31", "Year=2004", "Period=5"}));
    EXPECT_TRUE(world.settings->writes.empty());
}

// Cancel used to put back a snapshot that never had the cycle: the period class read it as
// monthly, so a daily or weekly period above 12 came back as another date, or the dialog did
// not load at all when the class refused period 13 and beyond.
struct CancelCase {
    const char* name;
    // The cycle set before the dialog opens, and the period that date has under it.
    int32_t cycle;
    runtime::Date start;  // the report date the dialog opens with
    runtime::Date date;   // what the cycle makes of it
    int32_t period;
};

void PrintTo(const CancelCase& c, std::ostream* os) { *os << c.name; }

class CancelRestoreTest : public PeriodDialogTest, public ::testing::WithParamInterface<CancelCase> {};

// Each cycle's own start date is set before the dialog opens. After period 3 is written through
// and Cancel is pressed, the cycle, date, year and period come back as they were, and nothing is
// written to the settings.
TEST_P(CancelRestoreTest, PutsBackTheStartingDateYearAndPeriodOfTheCycle) {
    const CancelCase& c = GetParam();
    // Adds the weekly cycle to the fake's cycles so that the weekly cases can select it.
    quenta::fakes::AddWeeklyCycle(*world.cycles);
    CurrentPeriod().CycleID(c.cycle);
    // Setting the report date lets the cycle move it; for example, 2004-05-15 becomes 2004-05-31
    // under the monthly cycle.
    CurrentPeriod().ReportDate(c.start);
    ASSERT_EQ(CurrentPeriod().ReportDate().ToDateString(), c.date.ToDateString());
    ASSERT_EQ(CurrentPeriod().Period(), c.period);

    // Set inside the modal action, so it proves the dialog loaded and was shown under each cycle.
    bool shown = false;
    RunModal([&](w::IForm&) {
        shown = true;
        Period().SetFocus();
        Period().SetText("3");
        user::Leave(Period());
        EXPECT_EQ(CurrentPeriod().Period(), 3);  // the field writes through at once
        user::Click(Ctl<w::IButton>("cmdCancel"));
    });

    EXPECT_TRUE(shown);
    EXPECT_TRUE(world.framework->errors.empty());
    EXPECT_FALSE(dlg->RetStatus());
    EXPECT_EQ(CurrentPeriod().CycleID(), c.cycle);
    EXPECT_EQ(CurrentPeriod().ReportDate().ToDateString(), c.date.ToDateString());
    EXPECT_EQ(CurrentPeriod().Year(), c.date.Year());
    EXPECT_EQ(CurrentPeriod().Period(), c.period);
    EXPECT_TRUE(world.settings->writes.empty());
}

// Under the daily cycle, 2004-05-15 is day 136 (31+29+31+30+15), and 2004-12-31 is day 366 of the
// leap year. The weekly cycle moves 2004-05-15 to 2004-05-19 in week 20, and 2004-12-30 to
// 2004-12-31 in week 53.
INSTANTIATE_TEST_SUITE_P(
    Cycles, CancelRestoreTest,
    ::testing::Values(CancelCase{"daily", kDailyCycle, runtime::Date(2004, 5, 15), runtime::Date(2004, 5, 15), 136},
                      CancelCase{"daily, last day", kDailyCycle, runtime::Date(2004, 12, 31), runtime::Date(2004, 12, 31), 366},
                      CancelCase{"weekly", quenta::fakes::kWeeklyCycle, runtime::Date(2004, 5, 15), runtime::Date(2004, 5, 19), 20},
                      CancelCase{"weekly, short last week", quenta::fakes::kWeeklyCycle, runtime::Date(2004, 12, 30),
                                 runtime::Date(2004, 12, 31), 53},
                      CancelCase{"monthly", kMonthlyCycle, runtime::Date(2004, 5, 15), runtime::Date(2004, 5, 31), 5}));

// Escape triggers the hidden system-management button. The dialog confirms, and the session's
// scheme type gets an id of 0 or less from the single empty scheme type made. Nothing is written
// and the form hides.
TEST_F(PeriodDialogTest, EscapeChoosesSystemManagement) {
    quenta::session::SetCurrentSchemeType(std::make_shared<quenta::fakes::FakeSchemeType>(1, "工业类"));
    RunModal([&](w::IForm& f) { user::PressKey(f, w::vk::kEscape); });
    EXPECT_TRUE(dlg->RetStatus());
    EXPECT_LE(quenta::session::CurrentSchemeType()->ID(), 0);
    ASSERT_EQ(world.emptySchemeTypes.size(), 1u);
    EXPECT_TRUE(world.settings->writes.empty());
    EXPECT_FALSE(dlg->Form().Visible());
}

// Closing the window runs neither OK nor Cancel. RetStatus stays false and nothing is written, but
// the period set by the date change, 9 for September, remains.
TEST_F(PeriodDialogTest, CloseBoxRunsNoCommand) {
    RunModal([&](w::IForm& f) {
        user::PickDate(Date(), runtime::Date(2004, 9, 1));
        user::CloseWindow(f);
    });
    EXPECT_FALSE(dlg->RetStatus());
    EXPECT_TRUE(world.settings->writes.empty());
    EXPECT_EQ(CurrentPeriod().Period(), 9);  // what the date change put there stays
}

// In standalone mode, ShowModal runs with no queued action and confirms on its own, storing the
// cycle and the last date.
TEST_F(PeriodDialogTest, StandaloneDialogConfirmsItself) {
    quenta::State().standaloneMode = true;
    dlg = frmPeriod::Create();
    dlg->ShowModal();  // nothing queued
    EXPECT_TRUE(dlg->RetStatus());
    EXPECT_EQ(WrittenKeys(), (std::vector<std::string>{"CycleID", "LastDate"}));
}

// F1 opens help topic 70001; F10 opens none, so exactly one topic is recorded.
TEST_F(PeriodDialogTest, F1OpensHelpTopic70001) {
    Open();
    EXPECT_TRUE(user::PressKey(dlg->Form(), w::vk::kF1));  // the key passes on
    user::PressKey(dlg->Form(), w::vk::kF10);
    EXPECT_EQ(world.help->topics, std::vector<int32_t>{70001});
}

// CrWin gives back the system context object the world installed.
TEST_F(PeriodDialogTest, SystemContextIsCrWin) {
    Open();
    EXPECT_EQ(dlg->CrWin(), world.context);
}

}  // namespace
