// Framework pieces without Qt: placeholder filling, secret masking, the scripted services
// that library tests rely on, combo selection through the widget port, and registration.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/common_utilities.h"
#include "framework/placeholders.h"
#include "framework/scripted_services.h"
#include "framework/secrets.h"
#include "quenta/contracts/prog_ids.h"
#include "runtime/component_registry.h"
#include "widgets/model/toolkit.h"
#include "widgets/toolbar/toolbar.h"

namespace {

using platform::framework::FormatPlaceholders;
using platform::framework::MaskSecrets;
using platform::framework::ScriptedFrameworkServices;
using runtime::Variant;
using runtime::VariantArray;
namespace contracts = quenta::contracts;

struct PlaceholderCase {
    const char* name;
    std::string text;
    VariantArray args;
    std::string expected;
};

class Placeholders : public ::testing::TestWithParam<PlaceholderCase> {};

TEST_P(Placeholders, FillsNumberedValues) {
    const auto& c = GetParam();
    EXPECT_EQ(FormatPlaceholders(c.text, c.args), c.expected);
}

// Yields "a", "b", … up to n letters. With `Letters(10)`, "%10" becomes "j" and "%1" becomes "a",
// which shows that every following digit is read as part of one number.
VariantArray Letters(int n) {
    VariantArray v;
    for (int i = 0; i < n; ++i) v.emplace_back(std::string(1, char('a' + i)));
    return v;
}

// Rules the table pins down: numbers count from 1, and `%0` or a number past the list stays as
// written. A `%` without a digit stays, and in "%%1" the first `%` is kept while "%1" is filled. A
// number too large to read stays whole. Values become text (a date as yyyy-MM-dd, an empty
// `Variant` as nothing), and a filled value is not scanned again.
INSTANTIATE_TEST_SUITE_P(
    Table, Placeholders,
    ::testing::Values(
        PlaceholderCase{"DeleteConfirmation", "您确信要删除名称为： %1 的 %2 吗？", {"集团", "合并方案"},
                        "您确信要删除名称为： 集团 的 合并方案 吗？"},
        PlaceholderCase{"ReorderedAndRepeated", "%2-%1-%2", {"x", "y"}, "y-x-y"},
        PlaceholderCase{"AllDigitsFormTheNumber", "%10|%1", Letters(10), "j|a"},
        PlaceholderCase{"NumberBeyondListStays", "%12 and %3", {"a", "b"}, "%12 and %3"},
        PlaceholderCase{"ZeroStays", "%0", {"a"}, "%0"},
        PlaceholderCase{"PercentWithoutDigitStays", "100% sure, % 1", {"a"}, "100% sure, % 1"},
        PlaceholderCase{"TrailingPercentStays", "rate %", {"a"}, "rate %"},
        PlaceholderCase{"DoublePercentKeepsFirst", "%%1", {"a"}, "%a"},
        PlaceholderCase{"HugeNumberStays", "%99999999999999999999999", {"a"}, "%99999999999999999999999"},
        PlaceholderCase{"ValuesAsText", "%1 %2 %3 %4", {int32_t{5}, 1.5, runtime::Date(2004, 5, 31), Variant()},
                        "5 1.5 2004-05-31 "},
        PlaceholderCase{"ValueContainingPlaceholderIsNotRescanned", "%1 %2", {"%2", "b"}, "%2 b"}),
    [](const auto& info) { return std::string(info.param.name); });

struct MaskCase {
    const char* name;
    std::string text;
    std::string expected;
};

class Masking : public ::testing::TestWithParam<MaskCase> {};

TEST_P(Masking, HidesPasswordValuesOnly) { EXPECT_EQ(MaskSecrets(GetParam().text), GetParam().expected); }

// Keys Password, Pwd and Passwd match in any case, with blanks around the key. The value up to the
// next ';' becomes six asterisks whatever its length: "s3cr=t", even with its own '=', is masked
// whole. An empty value stays empty, and text with no secret key is returned as is.
INSTANTIATE_TEST_SUITE_P(
    Table, Masking,
    ::testing::Values(
        MaskCase{"LoginProps", "Server=db1;User=zhang;Password=s3cr=t;Language=CHS",
                 "Server=db1;User=zhang;Password=******;Language=CHS"},
        MaskCase{"AnyCaseAndBlanks", "user=a; PASSWORD =x;", "user=a; PASSWORD =******;"},
        MaskCase{"PwdAndPasswd", "Uid=sa;Pwd=1;Passwd=2", "Uid=sa;Pwd=******;Passwd=******"},
        MaskCase{"InsideAMessage", "Login failed: Password=abc", "Login failed: Password=******"},
        MaskCase{"EmptyValueStaysEmpty", "Password=;User=a", "Password=;User=a"},
        MaskCase{"NothingSecret", "Language=EN;DB=main", "Language=EN;DB=main"},
        MaskCase{"NoEntries", "plain text; no equals", "plain text; no equals"}),
    [](const auto& info) { return std::string(info.param.name); });

// Before any write, the default comes back with its own type (an int 7). After the write the value
// returns as text "12" even though an int was stored. Application, section and key match in any
// case, and another section still gives its default.
TEST(MemorySettingsStore, ReturnsDefaultUntilWrittenThenTextIgnoringCase) {
    platform::framework::MemorySettingsStore store;
    EXPECT_EQ(store.ReadSetting("CR", "ControlPanel", "CycleID", int32_t{7}), Variant(int32_t{7}));
    store.WriteSetting("CR", "ControlPanel", "CycleID", int32_t{12});
    EXPECT_EQ(store.ReadSetting("cr", "controlpanel", "cycleid", int32_t{7}), Variant("12"));
    EXPECT_EQ(store.ReadSetting("CR", "Other", "CycleID", ""), Variant(""));
}

class Scripted : public ::testing::Test {
protected:
    ScriptedFrameworkServices services;
};

// Queued answers are used first in, first out. Once the queue is empty the default answers. All
// three questions are recorded, and only the last counts as unscripted.
TEST_F(Scripted, AnswersQuestionsFromTheQueueThenTheDefault) {
    services.QueueAnswer(true);
    services.QueueAnswer(false);
    EXPECT_TRUE(services.AskQuestion("删除吗？", 0));
    EXPECT_FALSE(services.AskQuestion("移动吗？", 0));
    services.SetDefaultAnswer(true);
    EXPECT_TRUE(services.AskQuestion("再问？", 0));
    ASSERT_EQ(services.Questions().size(), 3u);
    EXPECT_EQ(services.Questions()[1].text, "移动吗？");
    EXPECT_EQ(services.UnscriptedQuestions(), 1u);
    EXPECT_EQ(services.PendingAnswers(), 0u);
}

// Messages and errors share one journal in call order; an error entry is its number and
// description, without the source. `Clear` empties journal and error list alike.
TEST_F(Scripted, RecordsErrorsAndMessagesInCallOrder) {
    services.ShowMessage("没有权限");
    services.ReportError(runtime::Error(runtime::err::kNoRight, "denied", "Security"), {});
    ASSERT_EQ(services.Errors().size(), 1u);
    EXPECT_EQ(services.Errors()[0].Number(), runtime::err::kNoRight);
    EXPECT_EQ(services.Errors()[0].Source(), "Security");
    EXPECT_EQ(services.Messages(), std::vector<std::string>{"没有权限"});
    EXPECT_EQ(services.Journal(),
              (std::vector<std::string>{"message: 没有权限", "error: " + std::to_string(runtime::err::kNoRight) + " denied"}));
    services.Clear();
    EXPECT_TRUE(services.Journal().empty());
    EXPECT_TRUE(services.Errors().empty());
}

// The queued action receives the band on the next `PopupBand`. Finding "mnurefresh" for the tool
// added as "mnuRefresh" shows tool lookup ignores case, while `ToolClick` reports the name as
// added. Both popups are recorded, even the one with nothing queued.
TEST_F(Scripted, PopupRunsTheQueuedUserActionWithTheBand) {
    auto bar = widgets::toolbar::CreateToolbar();
    auto band = bar->AddBand("popTreeView", contracts::widgets::BandKind::Popup);
    band->AddTool("mnuRefresh", "刷新");
    std::vector<std::string> clicked;
    bar->Events().ToolClick = [&](const std::shared_ptr<contracts::widgets::ITool>& t) { clicked.push_back(t->Name()); };
    services.QueuePopupAction([&](const std::shared_ptr<contracts::widgets::IBand>& b) { bar->ClickTool(b->Tool("mnurefresh")); });

    services.PopupBand(band);
    services.PopupBand(band);  // nothing queued: closes without a choice

    EXPECT_EQ(clicked, std::vector<std::string>{"mnuRefresh"});
    EXPECT_EQ(services.Popups(), (std::vector<std::string>{"popTreeView", "popTreeView"}));
}

// A combo with item data 3 and 12 and the first item selected; `combo` points into `form`, which
// the fixture keeps alive.
class ComboSelection : public Scripted {
protected:
    void SetUp() override {
        form = toolkit->CreateForm("frmPeriod");
        combo = &form->AddComboBox("cboFramework");
        combo->AddItem("集团", 3);
        combo->AddItem("产业", 12);
        combo->SetListIndex(0);
    }
    std::shared_ptr<widgets::model::HeadlessToolkit> toolkit = std::make_shared<widgets::model::HeadlessToolkit>();
    std::shared_ptr<contracts::widgets::IForm> form;
    contracts::widgets::IComboBox* combo = nullptr;
};

// Selection matches the item data, not the text: the text "3" reads as the number 3 and picks
// "集团".
TEST_F(ComboSelection, SelectsTheItemCarryingTheValue) {
    services.SelectComboItem(*combo, int32_t{12}, true, true);
    EXPECT_EQ(combo->ListIndex(), 1);
    services.SelectComboItem(*combo, "3", true, true);  // a text that reads as the number
    EXPECT_EQ(combo->ListIndex(), 0);
    EXPECT_EQ(services.ComboSelections().back().selectedIndex, 0);
}

// Neither 99, nor the item text "集团" (not item data), nor an empty `Variant` matches. The
// selection stays at 1, and the last recorded attempt holds -1.
TEST_F(ComboSelection, LeavesTheSelectionWhenNoItemCarriesTheValue) {
    combo->SetListIndex(1);
    services.SelectComboItem(*combo, int32_t{99}, true, true);
    services.SelectComboItem(*combo, "集团", true, true);
    services.SelectComboItem(*combo, Variant(), true, true);
    EXPECT_EQ(combo->ListIndex(), 1);
    EXPECT_EQ(services.ComboSelections().back().selectedIndex, -1);
}

// The framework services prog id hands out the very object that was registered. A second utilities
// object, created through the prog id constant, reads what the first wrote, so the settings store
// is shared across utilities objects.
TEST(ScriptedRegistration, RegistryHandsOutTheSameServicesAndWorkingUtilities) {
    auto services = std::make_shared<ScriptedFrameworkServices>();
    platform::framework::RegisterScriptedFramework(services);
    auto created = runtime::CreateObject<contracts::IFrameworkServices>(contracts::progid::kFrameworkServices);
    EXPECT_EQ(created.get(), services.get());
    auto utilities = runtime::CreateObject<contracts::ICommonUtilities>("framework.commonutilities");
    EXPECT_EQ(utilities->FormatPlaceholders("%1年", {int32_t{2004}}), "2004年");
    utilities->SettingsStore()->WriteSetting("CR", "ControlPanel", "LastDate", "2004-05-31");
    auto again = runtime::CreateObject<contracts::ICommonUtilities>(contracts::progid::kCommonUtilities);
    EXPECT_EQ(again->SettingsStore()->ReadSetting("CR", "ControlPanel", "LastDate", ""), Variant("2004-05-31"));
}

}  // namespace
