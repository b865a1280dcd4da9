#pragma once
// What the library relies on from the console, its framework library and the sibling
// components, written once and run over every set of components that stands in for them: the
// recording fakes the library's tests use, and the platform's real components. A world type W
// registers its components for its own lifetime and offers what a case needs to arrange or see
// beyond the contracts' own members:
//   std::shared_ptr<IConsoleMain> ConsoleMain();     the console's main object
//   std::intptr_t CarriedHandle();                   the window the last child window carries
//   std::string StatusPanelText(int32_t index);      what the console's status bar shows
//   void Answer(bool yes);                           the user's answer to the next question
//   std::vector<std::string> Questions(), Messages(); the texts of the boxes shown, in order
//   std::shared_ptr<IToolkit> Toolkit();             widgets for the combo selection
//   std::string LimitedProps();                      a login holding right 3 but not right 44
//                                                    (both to open, under subsystem 64500)
//   int32_t MonthlyCycle(), DailyCycle();            cycle ids of the period class
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "quenta/contracts/child_frame.h"
#include "quenta/contracts/console.h"
#include "quenta/contracts/consolidation.h"
#include "quenta/contracts/framework.h"
#include "quenta/contracts/prog_ids.h"
#include "quenta/contracts/security.h"
#include "quenta/contracts/widgets/combo_box.h"
#include "quenta/contracts/widgets/form.h"
#include "quenta/contracts/widgets/toolbar.h"
#include "quenta/contracts/widgets/toolkit.h"
#include "runtime/component_registry.h"
#include "runtime/date.h"
#include "runtime/error.h"
#include "runtime/param_dictionary.h"

namespace component_contract {

namespace c = quenta::contracts;
namespace w = quenta::contracts::widgets;
namespace progid = quenta::contracts::progid;

// A listener that records what the console calls, and what it was handed.
class RecordingListener : public c::ILoadCtrlListener {
public:
    bool AttachObject(const std::shared_ptr<c::IControlContainer>& container, const c::ChildFrameRef& frame) override {
        calls.push_back("AttachObject");
        this->container = container;
        this->frame = frame;
        return true;
    }
    bool AfterShow() override {
        calls.push_back("AfterShow");
        return true;
    }
    std::vector<std::string> calls;
    std::shared_ptr<c::IControlContainer> container;
    c::ChildFrameRef frame;
};

class RecordingSink : public c::IChildFrameEvents {
public:
    void ToolBarClick(const std::shared_ptr<w::ITool>& tool, bool& bUse) override {
        clicks.push_back(tool->Name());
        bUse = true;  // the console runs nothing of its own for it
    }
    void MenuBandOpen(const std::shared_ptr<w::IBand>& band) override { opened.push_back(band->Name()); }
    std::vector<std::string> clicks, opened;
};

template <class W>
class ComponentContract : public ::testing::Test {
protected:
    // Opens a child window with the console's own child control, as the navigator's routing does.
    std::shared_ptr<RecordingListener> OpenChildWindow() {
        auto listener = std::make_shared<RecordingListener>();
        std::string title = "合并报表", cls(progid::kChildControl), form = "cr.navigator", caption = "合并报表";
        bool global = false, refresh = true;
        std::shared_ptr<c::ILoadCtrlListener> l = listener;
        shown = world.ConsoleMain()->ShowForm(title, cls, form, global, caption, refresh, l);
        return listener;
    }
    static int ErrorOf(const std::function<void()>& f) {
        try {
            f();
        } catch (const runtime::Error& e) {
            return e.Number();
        }
        return 0;
    }

    W world;
    runtime::ObjectRef shown;
};

TYPED_TEST_SUITE_P(ComponentContract);

TYPED_TEST_P(ComponentContract, ShowFormLoadsTheControlThenAttachesThenAfterShow) {
    auto listener = this->OpenChildWindow();
    EXPECT_TRUE(this->shown);
    EXPECT_EQ(listener->calls, (std::vector<std::string>{"AttachObject", "AfterShow"}));
    ASSERT_TRUE(listener->container);
    ASSERT_TRUE(listener->frame);
    // The container holds a control of the class asked for, and can be hidden and shown.
    EXPECT_TRUE(std::dynamic_pointer_cast<c::IChildControl>(listener->container->Object()));
    listener->container->Visible(false);
    EXPECT_FALSE(listener->container->Visible());
    listener->container->Visible(true);
    EXPECT_TRUE(listener->container->Visible());
}

TYPED_TEST_P(ComponentContract, ChildControlCarriesTheWindowItIsGiven) {
    auto listener = this->OpenChildWindow();
    ASSERT_TRUE(listener->container);
    auto control = std::dynamic_pointer_cast<c::IChildControl>(listener->container->Object());
    ASSERT_TRUE(control);
    EXPECT_NE(control->hwnd(), 0);
    control->ChildHWND(0x4711);
    EXPECT_EQ(this->world.CarriedHandle(), 0x4711);
}

TYPED_TEST_P(ComponentContract, ChildFrameMakesTheAttachedBarItsOwnUntilDetached) {
    auto listener = this->OpenChildWindow();
    ASSERT_TRUE(listener->frame);
    auto bar = this->world.Toolkit()->CreateToolbar();
    bar->AddBand("bandMain", w::BandKind::Toolbar)->AddTool("mnurefresh", "刷新");
    listener->frame->AttachBar(bar);
    EXPECT_EQ(listener->frame->ConsoleBar(), bar);
    listener->frame->AttachBar(nullptr);
    EXPECT_EQ(listener->frame->ConsoleBar(), nullptr);
}

TYPED_TEST_P(ComponentContract, ExecuteToolRunsTheToolAsAClickInTheConsoleWould) {
    auto listener = this->OpenChildWindow();
    ASSERT_TRUE(listener->frame);
    auto sink = std::make_shared<RecordingSink>();
    listener->frame->SetEventSink(sink);
    auto bar = this->world.Toolkit()->CreateToolbar();
    auto tool = bar->AddBand("bandMain", w::BandKind::Toolbar)->AddTool("mnurefresh", "刷新");
    listener->frame->AttachBar(bar);
    listener->frame->ExecuteTool(tool);
    EXPECT_EQ(sink->clicks, std::vector<std::string>{"mnurefresh"});
}

TYPED_TEST_P(ComponentContract, StatusBarPanelFourShowsTheText) {
    auto service = runtime::CreateObject<c::IConsoleService>(progid::kConsoleService);
    service->StatusBar()->Panels(4)->Text("2024年5期[月报表]");
    EXPECT_EQ(service->StatusBar()->Panels(4)->Text(), "2024年5期[月报表]");
    EXPECT_EQ(this->world.StatusPanelText(4), "2024年5期[月报表]");
}

TYPED_TEST_P(ComponentContract, SettingsGiveTheDefaultUntilWrittenThenTheValueToAnyStore) {
    auto store = runtime::CreateObject<c::ICommonUtilities>(progid::kCommonUtilities)->SettingsStore();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->ReadSetting("CR", "ControlPanel", "FrameworkID", "none").ToString(), "none");
    store->WriteSetting("CR", "ControlPanel", "FrameworkID", int32_t{3});
    EXPECT_EQ(store->ReadSetting("CR", "ControlPanel", "FrameworkID", "none").ToLong(), 3);
    // Another object of the store (a later run) reads it back; other keys stay unset.
    auto later = runtime::CreateObject<c::ICommonUtilities>(progid::kCommonUtilities)->SettingsStore();
    EXPECT_EQ(later->ReadSetting("CR", "ControlPanel", "FrameworkID", "none").ToLong(), 3);
    EXPECT_EQ(later->ReadSetting("CR", "ControlPanel", "CycleID", "none").ToString(), "none");
}

TYPED_TEST_P(ComponentContract, PlaceholdersTakeTheNthValueCountingFromOne) {
    auto utilities = runtime::CreateObject<c::ICommonUtilities>(progid::kCommonUtilities);
    const runtime::VariantArray args{runtime::Variant("甲"), runtime::Variant(int32_t{42})};
    EXPECT_EQ(utilities->FormatPlaceholders("%2 在 %1 之后，%1 再次", args), "42 在 甲 之后，甲 再次");
    EXPECT_EQ(utilities->FormatPlaceholders("没有占位符", args), "没有占位符");
}

TYPED_TEST_P(ComponentContract, QuestionIsTrueOnlyWhenConfirmedAndMessagesShowTheirText) {
    auto services = runtime::CreateObject<c::IFrameworkServices>(progid::kFrameworkServices);
    this->world.Answer(true);
    EXPECT_TRUE(services->AskQuestion("您确信要删除吗?", 0));
    this->world.Answer(false);
    EXPECT_FALSE(services->AskQuestion("您确信要移动方案吗?", 0));
    services->ShowMessage("方案不允许跨方案类型移动。");
    EXPECT_EQ(this->world.Questions(), (std::vector<std::string>{"您确信要删除吗?", "您确信要移动方案吗?"}));
    EXPECT_EQ(this->world.Messages(), std::vector<std::string>{"方案不允许跨方案类型移动。"});
}

TYPED_TEST_P(ComponentContract, ComboSelectionTakesTheItemCarryingTheValue) {
    auto form = this->world.Toolkit()->CreateForm("frmCombo");
    auto& combo = form->AddComboBox("cboFramework");
    for (int32_t data : {3, 7, 9}) combo.AddItem("类型" + std::to_string(data), data);
    auto services = runtime::CreateObject<c::IFrameworkServices>(progid::kFrameworkServices);
    services->SelectComboItem(combo, int32_t{7}, true, true);
    EXPECT_EQ(combo.ListIndex(), 1);
    services->SelectComboItem(combo, int32_t{9}, true, true);
    EXPECT_EQ(combo.ListIndex(), 2);
}

TYPED_TEST_P(ComponentContract, AMissingRightRaisesTheNoRightErrorOnlyWhenAskedTo) {
    auto security = runtime::CreateObject<c::ISecurityInfo>(progid::kSecurity);
    const std::string props = this->world.LimitedProps();
    EXPECT_TRUE(security->AccessCheck(props, 64500, 3, 1, true));
    EXPECT_FALSE(security->AccessCheck(props, 64500, 44, 1, false));
    EXPECT_EQ(this->ErrorOf([&] { security->AccessCheck(props, 64500, 44, 1, true); }),
              static_cast<int32_t>(0x80044010u));
}

TYPED_TEST_P(ComponentContract, ThePeriodFollowsItsCycle) {
    auto period = runtime::CreateObject<c::IReportPeriod>(progid::kReportPeriod);
    period->Init(this->world.LimitedProps(), runtime::Variant());
    // Monthly: the period is the month and the report date its last day.
    period->CycleID(this->world.MonthlyCycle());
    period->ReportDate(runtime::Date(2024, 5, 15));
    EXPECT_EQ(period->Year(), 2024);
    EXPECT_EQ(period->Period(), 5);
    EXPECT_EQ(period->ReportDate(), runtime::Date(2024, 5, 31));
    EXPECT_EQ(period->CycleKind(), 0);
    period->Period(2);
    EXPECT_EQ(period->ReportDate(), runtime::Date(2024, 2, 29));
    // Daily: identified by date, numbered by the day of the year.
    period->CycleID(this->world.DailyCycle());
    period->ReportDate(runtime::Date(2024, 5, 31));
    EXPECT_EQ(period->CycleKind(), 1);
    EXPECT_EQ(period->Period(), 152);
    EXPECT_EQ(period->ReportDate(), runtime::Date(2024, 5, 31));
    period->Year(2023);
    EXPECT_EQ(period->ReportDate(), runtime::Date(2023, 6, 1));
}

TYPED_TEST_P(ComponentContract, ANewSchemeTypeIsEmptyAndAContextKeepsItsLogin) {
    EXPECT_LE(runtime::CreateObject<c::ISchemeType>(progid::kSchemeType)->ID(), 0);
    auto context = runtime::CreateObject<c::ISystemContext>(progid::kSystemContext);
    context->LoginInfo()->PropsString(this->world.LimitedProps());
    EXPECT_EQ(context->LoginInfo()->PropsString(), this->world.LimitedProps());
}

REGISTER_TYPED_TEST_SUITE_P(ComponentContract, ShowFormLoadsTheControlThenAttachesThenAfterShow,
                            ChildControlCarriesTheWindowItIsGiven, ChildFrameMakesTheAttachedBarItsOwnUntilDetached,
                            ExecuteToolRunsTheToolAsAClickInTheConsoleWould, StatusBarPanelFourShowsTheText,
                            SettingsGiveTheDefaultUntilWrittenThenTheValueToAnyStore,
                            PlaceholdersTakeTheNthValueCountingFromOne,
                            QuestionIsTrueOnlyWhenConfirmedAndMessagesShowTheirText,
                            ComboSelectionTakesTheItemCarryingTheValue,
                            AMissingRightRaisesTheNoRightErrorOnlyWhenAskedTo, ThePeriodFollowsItsCycle,
                            ANewSchemeTypeIsEmptyAndAContextKeepsItsLogin);

}  // namespace component_contract
