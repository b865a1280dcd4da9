/*
 * Tests LoadDefineRpt, which creates a control by prog id, shows it in the console frame and
 * records it as the form's sub application. FakeReportView logs every property set and every Show
 * overload in call order, and keeps the frames it was given and how many wait cursors were active
 * during the frame-only Show. LoadDefineRptTest registers factories for the report view and one
 * other view that count creations and copy the fixture's showResult into each new view, then opens
 * the form; Load passes subsystem id 17 and fixed report and subsystem names. The tests cover the
 * property order for report views, the short Show for other controls, and each failure path, which
 * unloads the window.
 */
#include <gtest/gtest.h>

#include "navigator_parts_fixture.h"
#include "quenta/contracts/prog_ids.h"
#include "quenta/contracts/report_view.h"
#include "quenta/foundation/wait_cursor.h"
#include "quenta/navigator/parts/function_pane.h"

namespace quenta::testing {
namespace {

namespace p = contracts::progid;
namespace w = contracts::widgets;

// A hostable control with the report view's properties and the short forms of Show.
class FakeReportView : public contracts::IReportView {
public:
    // The context form of Show; the recording item control offers only this form, and
    // LoadDefineRpt rejects it.
    bool Show(const contracts::ChildFrameRef&, const contracts::SystemContextRef&,
              runtime::ParamDictionaryRef&) override {
        calls.push_back("Show(context)");
        return showResult;
    }
    bool Show(const contracts::ChildFrameRef& frame) override {
        calls.push_back("Show(frame)");
        frames.push_back(frame);
        // Captured at Show time, so a test can tell that the wait cursor was raised during Show
        // and dropped afterwards (1, then 0).
        waitCursorsDuringShow = foundation::WaitCursor::Count();
        return showResult;
    }
    bool Show(const contracts::ChildFrameRef& frame, bool bRefresh) override {
        calls.push_back(std::string("Show(frame,") + (bRefresh ? "true" : "false") + ")");
        frames.push_back(frame);
        return showResult;
    }
    void NotifyMessage(const std::string& m) override { calls.push_back(m); }
    void NotifyMessage(const std::string& m, int16_t&, int16_t&) override { calls.push_back(m + "(..)"); }
    std::shared_ptr<contracts::widgets::IToolbar> MenuBar() override { return nullptr; }
    void m_SubSysID(int32_t id) override { calls.push_back("m_SubSysID=" + std::to_string(id)); }
    void m_SubSysName(const std::string& n) override { calls.push_back("m_SubSysName=" + n); }
    void ShowMode(int16_t mode) override { calls.push_back("ShowMode=" + std::to_string(mode)); }
    void m_RptName(const std::string& n) override { calls.push_back("m_RptName=" + n); }

    std::vector<std::string> calls;
    std::vector<contracts::ChildFrameRef> frames;
    // Copied from the fixture when the view is created, so a test must set the fixture's value
    // before calling Load.
    bool showResult = true;
    // Stays -1 unless the frame-only Show runs.
    int waitCursorsDuringShow = -1;
};

class LoadDefineRptTest : public NavigatorPartsTest {
protected:
    void SetUp() override {
        NavigatorPartsTest::SetUp();
        Offer(std::string(p::kReportView));
        Offer("DIVERIdazu.OtherView");
        Provide(std::string(p::kLdgItem));
        Open();
    }
    void Offer(const std::string& progId) {
        // Replaces the factory for progId; creations are counted per prog id, which lets a test
        // see retries (six when the name is still in use).
        nav.world.Replace(progId, [this, progId] {
            ++creations[progId];
            auto v = std::make_shared<FakeReportView>();
            v->showResult = showResult;
            views.push_back(v);
            return runtime::ObjectRef(v);
        });
    }
    bool Load(const std::string& progId, const std::string& caption = "报表", bool refresh = false,
              bool noReport = false) {
        // The property test expects exactly these values: subsystem id 17, report name and
        // subsystem name.
        return Frm().LoadDefineRpt(progId, caption, refresh, 17, "资产负债表", "合并报表", noReport);
    }

    std::map<std::string, int> creations;
    std::vector<std::shared_ptr<FakeReportView>> views;
    bool showResult = true;
};

// noReport selects the ShowMode sent to a report view: 3 when true, 2 when false.
struct ModeCase {
    bool noReport;
    int16_t mode;
    const char* progId;  // any letter case
};

class ReportViewModeTest : public LoadDefineRptTest, public ::testing::WithParamInterface<ModeCase> {};

// A report view gets subsystem id, subsystem name, show mode and report name in that order, then
// Show(frame,false) because refresh is false.
TEST_P(ReportViewModeTest, ReportViewGetsItsPropertiesBeforeShow) {
    const ModeCase& c = GetParam();
    ASSERT_TRUE(Load(c.progId, "报表", false, c.noReport));
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(views[0]->calls,
              (std::vector<std::string>{"m_SubSysID=17", "m_SubSysName=合并报表", "ShowMode=" + std::to_string(c.mode),
                                        "m_RptName=资产负债表", "Show(frame,false)"}));
}

// The last case uses the lower-case prog id and still gets the properties, so the prog id is
// matched regardless of letter case.
INSTANTIATE_TEST_SUITE_P(Modes, ReportViewModeTest,
                         ::testing::Values(ModeCase{true, 3, "VIRazavaDoz.VQReportView"},
                                           ModeCase{false, 2, "VIRazavaDoz.VQReportView"},
                                           ModeCase{false, 2, "virazavadoz.vqreportview"}));

// A control that is not the report view gets no properties, and with refresh true it is shown with
// the frame alone under one wait cursor; the form then records its name and object, marks the
// first Show pending, captions the frame and stays loaded.
TEST_F(LoadDefineRptTest, OtherControlsGetNoPropertiesAndRefreshShowsWithTheFrameAlone) {
    ASSERT_TRUE(Load("DIVERIdazu.OtherView", "其他", true));
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(views[0]->calls, std::vector<std::string>{"Show(frame)"});
    EXPECT_EQ(views[0]->frames[0], nav.frame);
    EXPECT_EQ(views[0]->waitCursorsDuringShow, 1);
    EXPECT_EQ(foundation::WaitCursor::Count(), 0);

    EXPECT_EQ(Frm().SubAppObjectName, "DIVERIdazu.OtherView");
    ASSERT_TRUE(Frm().SubAppObject);
    EXPECT_EQ(Frm().SubAppObject->Object, views[0]);
    EXPECT_TRUE(Frm().Model().FirstShowPending);
    EXPECT_EQ(nav.frame->captions.back(), "其他");
    EXPECT_TRUE(Frm().Form().Loaded());
}

// An empty caption takes the previous SubAppObjectName, read before that field is overwritten with
// the new prog id.
TEST_F(LoadDefineRptTest, EmptyCaptionTakesThePreviousControlsProgId) {
    Frm().SubAppObjectName = "DIVERIdazu.LdgItem";
    ASSERT_TRUE(Load(std::string(p::kReportView), ""));
    EXPECT_EQ(nav.frame->captions.back(), "DIVERIdazu.LdgItem");
    EXPECT_EQ(Frm().SubAppObjectName, p::kReportView);
}

// With the item control still hosted, its name stays in use: the report view is created six times,
// one kNameInUse error is reported and the form is unloaded.
TEST_F(LoadDefineRptTest, ControlStillHostedMakesAllSixAttemptsFailAndClosesTheWindow) {
    ASSERT_TRUE(Frm().LoadSubControl(std::string(p::kLdgItem), ""));
    // Cleared so that only errors raised by Load are counted.
    nav.world.framework->errors.clear();

    EXPECT_FALSE(Load(std::string(p::kReportView)));
    EXPECT_EQ(creations[std::string(p::kReportView)], 6);
    ASSERT_EQ(nav.world.framework->errors.size(), 1u);
    EXPECT_EQ(nav.world.framework->errors[0].Number(), w::widget_err::kNameInUse);
    EXPECT_FALSE(Frm().Form().Loaded());
}

// A prog id with no factory gives one kCannotCreateObject error, unloads the form and leaves no
// wait cursor behind.
TEST_F(LoadDefineRptTest, UnknownControlIsReportedOnceAndClosesTheWindow) {
    EXPECT_FALSE(Load("VIRazavaDoz.Nothing"));
    ASSERT_EQ(nav.world.framework->errors.size(), 1u);
    EXPECT_EQ(nav.world.framework->errors[0].Number(), runtime::err::kCannotCreateObject);
    EXPECT_FALSE(Frm().Form().Loaded());
    EXPECT_EQ(foundation::WaitCursor::Count(), 0);
}

// Show answering false unloads the form without reporting any error.
TEST_F(LoadDefineRptTest, ShowAnsweringFalseClosesTheWindowWithoutAReport) {
    showResult = false;
    EXPECT_FALSE(Load(std::string(p::kReportView)));
    EXPECT_TRUE(nav.world.framework->errors.empty());
    EXPECT_FALSE(Frm().Form().Loaded());
}

TEST_F(LoadDefineRptTest, ControlWithoutTheShortShowIsReported) {
    // The recording function control offers only the context form of Show.
    EXPECT_FALSE(Load(std::string(p::kLdgItem)));
    ASSERT_EQ(nav.world.framework->errors.size(), 1u);
    EXPECT_EQ(nav.world.framework->errors[0].Number(), contracts::kNotSupported);
    EXPECT_FALSE(Frm().Form().Loaded());
}

}  // namespace
}  // namespace quenta::testing
