// The command router and the key preview on their own, over headless controls with recording
// fakes of the parts they call and of the viewers; then the same on a loaded window, reached
// the way the user and the console frame reach them.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "navigator_fixture.h"
#include "quenta/navigator/parts/command_router.h"
#include "quenta/navigator/parts/keyboard_help.h"
#include "quenta/navigator/parts/toolbar_model.h"
#include "quenta/navigator/parts/toolbar_names.h"
#include "quenta/contracts/viewers.h"
#include "runtime/text.h"
#include "widgets/model/user.h"

namespace quenta::navigator {
namespace {

namespace user = widgets::model::user;
using testing::NavigatorWorld;
using Log = std::vector<std::string>;

// Formats a double the way the logs expect it: the check-in case expects the tag " 12.6" to arrive
// as 12.6, and the structure viewer's tag "7" as 7.
std::string Num(double v) { return runtime::text::FormatNumber(v); }

// Every fake writes into one log, so a case sees the order across parts.
struct Fakes : IFrame, ITreeBuilder, IListPane, INodeSelection, ISchemeChoice, INotify, IPeriodSwitch,
               IObjectEditor, IFunctionPane {
    // The fixtures declare log and model before fakes, so both are built first and outlive the
    // fakes that write into them.
    explicit Fakes(Log& log, NavigatorModel& model) : log(log), model(model) {}
    // IFrame
    void ArrangeControls() override { log.push_back("ArrangeControls"); }
    // Event pumping is counted instead of logged, so the order logs stay free of it; the mouse
    // test checks the count rises by one per list press.
    void DoEvents() override { ++pumped; }
    // ITreeBuilder
    runtime::RecordsetRef TreeRecords() override { return nullptr; }
    // std::to_string of a bool gives "0" or "1", so BuildTree(0) in a log means a full build with
    // part false.
    void BuildTree(bool part) override { log.push_back("BuildTree(" + std::to_string(part) + ")"); }
    void ReloadSubtree(int32_t id) override { log.push_back("ReloadSubtree(" + std::to_string(id) + ")"); }
    void ReloadChildNodes(int32_t id) override { log.push_back("ReloadChildNodes(" + std::to_string(id) + ")"); }
    void RefreshNode(const runtime::VariantArray& nodes) override {
        std::string entries;
        // Joins the node values with commas and no leading comma, so two nodes log as
        // RefreshNode(a,b).
        for (const auto& n : nodes) entries += (entries.empty() ? "" : ",") + n.ToString();
        log.push_back("RefreshNode(" + entries + ")");
    }
    // IListPane
    void InitLVHeader(int32_t) override {}
    void FillList(int32_t id) override { log.push_back("FillList(" + std::to_string(id) + ")"); }
    // INodeSelection
    void SelectNode(w::TreeNode, bool) override {}
    // An empty node logs as "none" rather than an empty key, so a click on no node stays visible
    // in a log.
    void NodeClick(w::TreeNode node) override { log.push_back("NodeClick(" + (node ? node.Key() : "none") + ")"); }
    void HandOverToolbar() override {}
    void ShowSchemeTool(int32_t) override {}
    void SetToolBar(const std::shared_ptr<w::IToolbar>&) override {}
    void ClearToolBar(const runtime::ObjectRef&) override {}
    // ISchemeChoice
    void EnsureChoice() override {
        log.push_back("EnsureChoice");
        // Only a set tag is written, so a case that resets choiceOnEnsure keeps whatever scheme
        // the model already holds.
        if (choiceOnEnsure) model.SetChosenScheme(choiceOnEnsure);
    }
    bool HasClassRight() override { return true; }
    bool ChooseEntry(std::string_view) override { return false; }
    bool SelectEntry(std::string_view) override { return false; }
    void InitCboClass() override { log.push_back("InitCboClass"); }
    // INotify
    void NotifyMessage(const std::string& msg, const runtime::VariantArray& params) override {
        // The message name comes first and each parameter follows after a comma, giving entries
        // such as NotifyMessage(GotoFunction,45,71) or NotifyMessage(Close) with no parameters.
        std::string entry = msg;
        for (const auto& p : params) entry += "," + p.ToString();
        log.push_back("NotifyMessage(" + entry + ")");
    }
    // IPeriodSwitch
    bool SwitchPeriod() override {
        // The return value plays the user's answer to the period dialog: false stops the router
        // right after this entry, true lets ChangePeriod and the reload follow.
        log.push_back("SwitchPeriod");
        return confirmPeriod;
    }
    void ChangePeriod() override { log.push_back("ChangePeriod"); }
    // IObjectEditor
    void NewItem(int32_t typeId) override { log.push_back("NewItem(" + std::to_string(typeId) + ")"); }
    void EditSelectedItem() override { log.push_back("EditSelectedItem"); }
    void DeleteSelectedItem() override { log.push_back("DeleteSelectedItem"); }
    void ShowNodeProperties() override { log.push_back("ShowNodeProperties"); }
    void ShowItemProperties() override { log.push_back("ShowItemProperties"); }
    // IFunctionPane
    void OpenFunction() override {}
    // Always reports success, so loading a hosted control never fails in these cases.
    bool LoadSubControl(const std::string&, const std::string&) override { return true; }
    void UnloadSubControl() override {}
    // F1 with a hosted control is expected to log NotifyHosted(KeyDown) here before any help topic
    // is considered.
    void NotifyHosted(std::string_view message) override { log.push_back("NotifyHosted(" + std::string(message) + ")"); }

    Log& log;
    NavigatorModel& model;
    // Number of DoEvents calls so far; cases compare it before and after a press instead of
    // resetting it.
    int pumped = 0;
    // Defaults to a confirmed period dialog; the routing case turns it off so mnuPeriod logs only
    // SwitchPeriod.
    bool confirmPeriod = true;
    // Empty means EnsureChoice leaves the chosen scheme as it is.
    std::optional<SelectorTag> choiceOnEnsure;
};

// Viewer fake that records the system context it is given and the version list and check-in calls;
// every other operation returns false without logging.
class FakeViewOrg : public contracts::IViewOrg {
public:
    explicit FakeViewOrg(Log& log) : log_(log) {}
    contracts::SystemContextRef CrWin() const override { return crWin_; }
    // The log tells a set context from a cleared one, and the routing case expects ViewOrg.CrWin
    // right before VersionList or CheckIn, so the router hands over the context before each call.
    void CrWin(contracts::SystemContextRef crWin) override {
        crWin_ = std::move(crWin);
        log_.push_back(crWin_ ? "ViewOrg.CrWin" : "ViewOrg.CrWin(none)");
    }
    // Logs the id as received: the selected tag " 12.6" arrives here as 13, while CheckIn gets the
    // same tag as 12.6.
    void VersionList(int32_t& id) override { log_.push_back("VersionList(" + std::to_string(id) + ")"); }
    bool CheckIn(double tag) override {
        log_.push_back("CheckIn(" + Num(tag) + ")");
        return true;
    }
    bool CreateFrame() override { return false; }
    bool CreateClass(int32_t, std::optional<int32_t>) override { return false; }
    bool AddCompanyToClass(double, int32_t&, std::optional<int16_t>) override { return false; }
    bool UpdateFrame(double) override { return false; }
    bool UpdateClass(double) override { return false; }
    bool UpdateCompany(const std::string&, int32_t&, int16_t) override { return false; }
    bool DeleteFrame(double) override { return false; }
    bool DeleteClass(double) override { return false; }
    bool RemoveCompanyFromClass(double, double) override { return false; }
    bool MoveClass(runtime::ParamDictionaryRef&) override { return false; }

private:
    Log& log_;
    contracts::SystemContextRef crWin_;
};

class FakeViewMain : public contracts::IViewMain {
public:
    explicit FakeViewMain(Log& log) : log_(log) {}
    contracts::SystemContextRef CrWin() const override { return nullptr; }
    void CrWin(contracts::SystemContextRef) override {}
    // Logs "CrWin" only when the passed context is the shared State().systemContext and "?"
    // otherwise, so an expected entry also proves which context the router passed.
    void ViewUniteFrame(contracts::SystemContextRef crWin, double tag) override {
        log_.push_back("ViewUniteFrame(" + std::string(crWin == State().systemContext ? "CrWin" : "?") + "," +
                       Num(tag) + ")");
    }
    bool EditRate(contracts::SystemContextRef, int16_t) override { return false; }
    bool EditRate(contracts::SystemContextRef, int16_t, runtime::Variant&) override { return false; }
    bool EditCurrencySchema(int16_t, runtime::Variant&) override { return false; }

private:
    Log& log_;
};

// Builds a recordset with FTypeID and FTypeName columns and one row per pair, in the given order.
runtime::RecordsetRef TypeList(const std::vector<std::pair<int32_t, std::string>>& types) {
    std::vector<std::vector<runtime::Variant>> rows;
    for (const auto& [id, name] : types) rows.push_back({runtime::Variant(id), runtime::Variant(name)});
    return runtime::Recordset::FromRows({"FTypeID", "FTypeName"}, std::move(rows));
}

// The type list of the demo data: every type the "new" submenu offers, 10002 named "公司".
runtime::RecordsetRef AllTypes() {
    return TypeList({{10, "报表模板"}, {115, "汇率体系"}, {170, "外币折算方案"}, {10001, "方案类型"},
                     {10002, "公司"}, {10003, "合并方法"}, {10004, "合并范围"}});
}

// Path of the scheme folder; the menu and submenu cases append levels to it to place the current
// path above, at or below that folder.
constexpr const char* kSchemes = "Z/5合并报表\\系统管理\\合并方案";

// A form with a tree (1, 5, 180 below 5), a list, the caption above the tree, the navigator's
// bar, and the router over the fakes.
class CommandsOnTheirOwn : public ::testing::Test {
protected:
    // The router is emplaced last because it keeps references to the tree, list, caption and bar,
    // which exist only once the form has them; one Fakes object serves as every part, the last one
    // passed by pointer.
    CommandsOnTheirOwn() : nav(7), fakes(log, model) {
        form = nav.world.toolkit->CreateForm("commands");
        bar = nav.world.toolkit->CreateToolbar();
        // Fills the bar with the navigator's bands, so Band(bar::kPopListView) and the other band
        // names below resolve to real bands.
        BuildNavigatorBar(*bar);
        tv = &form->AddTreeView("TV");
        lv = &form->AddListView("LV");
        caption = &form->AddLabel("sslbLeftCaption");
        form->Show();
        // Three nodes, K.5 under K.1 and K.180 under K.5; K.180 is selected and CurPathKey matches
        // it, so refresh entries carry 180.
        tv->Add("", "K.1", "Z/5合并报表");
        tv->Add("K.1", "K.5", "系统管理");
        tv->Add("K.5", "K.180", "报表模板");
        tv->SetSelectedNode(tv->Node("K.180"));
        model.CurPathKey = 180;
        // With this chosen scheme, MnuInit is expected to send GotoFunction with 45 and the tag's
        // third field, 71.
        model.SetChosenScheme(ParseSelectorTag("CLASS|7|71|3"));
        // Both viewer progids now create fakes writing into the shared log; the check-in failure
        // case removes the ViewOrg registration again to make creation fail.
        nav.world.Replace(contracts::progid::kViewOrg, [this] { return runtime::ObjectRef(std::make_shared<FakeViewOrg>(log)); });
        nav.world.Replace(contracts::progid::kViewMain,
                          [this] { return runtime::ObjectRef(std::make_shared<FakeViewMain>(log)); });
        router.emplace(model, *tv, *lv, *caption, bar, fakes, fakes, fakes, fakes, fakes, fakes, fakes, &fakes);
    }

    // A free tool of the bar, as a click hands it over.
    std::shared_ptr<w::ITool> Tool(const std::string& name, runtime::Variant tag = {}) {
        // A free tool not placed on any band, carrying the tag a click would hand over; the
        // default tag is an empty Variant.
        auto tool = bar->CreateTool(name);
        tool->SetTagValue(tag);
        return tool;
    }
    void Click(const std::string& name, runtime::Variant tag = {}) { router->HandleToolClick(Tool(name, tag)); }
    // Errors the router reports go to the framework's list instead of being thrown, so cases count
    // them.
    const std::vector<runtime::Error>& Errors() const { return nav.world.framework->errors; }
    std::shared_ptr<w::IBand> Band(const char* name) { return bar->Band(name); }
    void OpenBand(const char* name) {
        // A fresh cancel flag per opening; cases that check cancelling pass their own.
        w::CancelFlag cancel;
        router->HandleBandOpen(Band(name), cancel);
    }

    NavigatorWorld nav;
    Log log;
    NavigatorModel model;
    Fakes fakes;
    std::shared_ptr<w::IForm> form;
    std::shared_ptr<w::IToolbar> bar;
    w::ITreeView* tv = nullptr;
    w::IListView* lv = nullptr;
    w::ILabel* caption = nullptr;
    // Optional so the router can be built in the constructor body, after the controls it refers
    // to.
    std::optional<CommandRouter> router;
};

TEST_F(CommandsOnTheirOwn, EveryRoutedNameReachesItsActionWhateverItsLetterCase) {
    // A selected scheme with a tag that has a leading space, and a tree selection, so the
    // check-in, history and structure viewer tools all run below.
    model.SelectedTypeID = types::kScheme;
    model.SelectedTag = " 12.6";
    model.CurPathTag = "7";
    model.SelectionSource = kTreeNodeSelection;
    // Keeps mnuPeriod at SwitchPeriod, so its case expects no reload entries.
    fakes.confirmPeriod = false;
    struct Case {
        const char* tool;
        runtime::Variant tag;
        Log expected;
    };
    // Names are matched in any letter case: MNUTVREFRESH and mnutvrefresh behave alike. Tree
    // refresh reloads the child nodes, list refresh fills the list instead. Item tools create the
    // type in their tag, whether the tag is the number 10002 or the string "10".
    const std::vector<Case> cases = {
        {"MNUTVREFRESH", {}, {"ReloadSubtree(180)", "ReloadChildNodes(180)"}},
        {"mnuLvRefresh", {}, {"ReloadSubtree(180)", "FillList(180)"}},
        {"mnurefresh", {}, {"ReloadSubtree(180)", "FillList(180)"}},
        {"MnuTvProperty", {}, {"ShowNodeProperties"}},
        {"mnulvproperty", {}, {"ShowItemProperties"}},
        {"Item1", runtime::Variant(10002), {"NewItem(10002)"}},
        {"item8", runtime::Variant(std::string("10")), {"NewItem(10)"}},
        {"mnulvedit", {}, {"EditSelectedItem"}},
        {"MNULVDELETE", {}, {"DeleteSelectedItem"}},
        {"mnuhistory", {}, {"ViewOrg.CrWin", "VersionList(13)"}},
        {"mnuCheckIn", {}, {"ViewOrg.CrWin", "CheckIn(12.6)"}},
        {"mnuunitEframe", {}, {"ViewUniteFrame(CrWin,7)"}},
        {"UNITEFRAME", {}, {"ViewUniteFrame(CrWin,7)"}},
        {"MnuInit", {}, {"EnsureChoice", "NotifyMessage(GotoFunction,45,71)"}},
        {"mnuPeriod", {}, {"SwitchPeriod"}},
        {"mnuclose", {}, {"NotifyMessage(Close)"}},
        // Names no rule knows, including near misses, do nothing.
        {"mnuunknown", {}, {}},
        {"item9", runtime::Variant(10), {}},
        {"item", runtime::Variant(10), {}},
        {"mnulvnew", {}, {}},
        {"miHContents", {}, {}},
    };
    // The log is cleared before each click, so each expectation holds only that click's entries;
    // the tool name is streamed to tell failing cases apart.
    for (const Case& c : cases) {
        log.clear();
        Click(c.tool, c.tag);
        EXPECT_EQ(log, c.expected) << c.tool;
    }
    EXPECT_TRUE(Errors().empty());
}

TEST_F(CommandsOnTheirOwn, RefreshOnTheRootRebuildsTheWholeTree) {
    // On the root node K.1 the tree is rebuilt whole with BuildTree(0) instead of reloading one
    // subtree.
    tv->SetSelectedNode(tv->Node("K.1"));
    model.CurPathKey = 1;
    Click("mnutvrefresh");
    EXPECT_EQ(log, (Log{"BuildTree(0)"}));
}

TEST_F(CommandsOnTheirOwn, ViewStyleToolsSetTheListsView) {
    // The last case repeats mnulvbig to show the view also switches back from Report.
    const std::vector<std::pair<const char*, w::ListViewMode>> cases = {
        {"mnulvbig", w::ListViewMode::LargeIcons}, {"MNULVSMALL", w::ListViewMode::SmallIcons},
        {"mnulvlist", w::ListViewMode::List},      {"mnuLvDetail", w::ListViewMode::Report},
        {"mnulvbig", w::ListViewMode::LargeIcons}};
    for (const auto& [tool, mode] : cases) {
        Click(tool);
        EXPECT_EQ(lv->View(), mode) << tool;
    }
}

TEST_F(CommandsOnTheirOwn, TheConsolesFolderToolTogglesTheTreePaneByItsCheckMark) {
    // The check mark and the model flag both start on; each click flips the tree, its caption, the
    // model flag and the check mark together.
    auto folder = Tool("mnubarfolder");
    folder->SetChecked(true);
    model.TreePaneVisible = true;
    router->HandleToolClick(folder);
    EXPECT_FALSE(tv->Visible());
    EXPECT_FALSE(caption->Visible());
    EXPECT_FALSE(model.TreePaneVisible);
    EXPECT_FALSE(folder->Checked());
    router->HandleToolClick(folder);
    EXPECT_TRUE(tv->Visible());
    EXPECT_TRUE(caption->Visible());
    EXPECT_TRUE(model.TreePaneVisible);
    EXPECT_TRUE(folder->Checked());
    // One ArrangeControls per click, so the layout is redone after each toggle.
    EXPECT_EQ(log, (Log{"ArrangeControls", "ArrangeControls"}));
}

TEST_F(CommandsOnTheirOwn, AFailingCommandIsReportedOnceAndTheNextStillRuns) {
    // With no node selected, list refresh still reloads subtree 180 from CurPathKey but stops
    // before FillList; the failure is reported once and not thrown, so the next click runs.
    tv->SetSelectedNode(w::TreeNode{});
    Click("mnulvrefresh");
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(log, (Log{"ReloadSubtree(180)"}));  // the list is not filled for no node

    tv->SetSelectedNode(tv->Node("K.180"));
    model.SelectedTypeID = types::kScheme;
    // Without a ViewOrg registration the viewer cannot be created; this is reported as a second
    // error, through a report call that takes no arguments.
    nav.world.Remove(contracts::progid::kViewOrg);
    Click("mnucheckin");
    EXPECT_EQ(Errors().size(), 2u);
    EXPECT_EQ(nav.world.framework->reportArgCounts.back(), 0u);
}

TEST_F(CommandsOnTheirOwn, SchemeViewersRunOnlyForASelectedSchemeAndAChosenEntry) {
    model.SelectedTag = "12";
    model.CurPathTag = "7";
    // Not a scheme: neither history nor check-in.
    model.SelectedTypeID = types::kSchemeMember;
    Click("mnuhistory");
    Click("mnucheckin");
    EXPECT_TRUE(log.empty());
    // A scheme but no node selected: no check-in.
    model.SelectedTypeID = types::kScheme;
    tv->SetSelectedNode(w::TreeNode{});
    Click("mnucheckin");
    EXPECT_TRUE(log.empty());

    // The consolidation structure: the node's tag after a tree selection, the item's after a
    // list selection, nothing without a selection or without a chosen entry.
    const std::vector<std::pair<int16_t, Log>> cases = {
        {kTreeNodeSelection, {"ViewUniteFrame(CrWin,7)"}},
        {kListItemSelection, {"ViewUniteFrame(CrWin,12)"}},
        {kNoSelection, {}}};
    for (const auto& [source, expected] : cases) {
        log.clear();
        model.SelectionSource = source;
        Click("mnuUniteFrame");
        EXPECT_EQ(log, expected) << source;
    }
    log.clear();
    model.SelectionSource = kTreeNodeSelection;
    // Without a chosen scheme even a tree selection sends nothing, and this is not reported as an
    // error.
    model.SetChosenScheme(std::nullopt);
    Click("uniteFrame");
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(Errors().empty());
}

TEST_F(CommandsOnTheirOwn, NavigationStartsAtTheChosenEntryChoosingTheLastOneFirstWhenNoneIs) {
    model.SetChosenScheme(std::nullopt);
    // The first case has no chosen scheme; EnsureChoice picks this tag, and GotoFunction then goes
    // out with the single parameter 240.
    fakes.choiceOnEnsure = ParseSelectorTag("sysadmin|-1|-1|-1");
    Click("mnuinit");
    EXPECT_EQ(log, (Log{"EnsureChoice", "NotifyMessage(GotoFunction,240)"}));

    log.clear();
    // A fractional third field, 72.4, is sent as 72.
    model.SetChosenScheme(ParseSelectorTag("CLASS|7|72.4|3"));
    fakes.choiceOnEnsure.reset();
    Click("mnuinit");
    EXPECT_EQ(log, (Log{"EnsureChoice", "NotifyMessage(GotoFunction,45,72)"}));

    // A selector without entries: reported, nothing sent.
    log.clear();
    // EnsureChoice runs but leaves no choice, so nothing is sent and one error is reported.
    model.SetChosenScheme(std::nullopt);
    Click("mnuinit");
    EXPECT_EQ(log, (Log{"EnsureChoice"}));
    EXPECT_EQ(Errors().size(), 1u);
}

TEST_F(CommandsOnTheirOwn, PeriodSwitchReloadsAndClicksTheFirstNodeOnlyAfterAConfirmedDialog) {
    // A confirmed dialog changes the period, refills the class box and clicks the first node, K.1,
    // of the three-node tree.
    Click("mnuperiod");
    EXPECT_EQ(log, (Log{"SwitchPeriod", "ChangePeriod", "InitCboClass", "NodeClick(K.1)"}));

    log.clear();
    // A tree holding only the root gets no node click after the reload.
    tv->Clear();
    tv->Add("", "K.1", "Z/5合并报表");
    Click("mnuperiod");
    EXPECT_EQ(log, (Log{"SwitchPeriod", "ChangePeriod", "InitCboClass"}));  // one node: no click

    log.clear();
    fakes.confirmPeriod = false;
    Click("mnuperiod");
    EXPECT_EQ(log, (Log{"SwitchPeriod"}));
}

TEST_F(CommandsOnTheirOwn, ConsoleHelpContentsOpensTheGeneralTopicOnlyWithoutAHostedControl) {
    bool bUse = false;
    // The console's help contents opens topic 70001; with a hosted control set, the second click
    // opens no further topic.
    router->ThisForm_ToolBarClick(Tool("MIHCONTENTS"), bUse);
    EXPECT_EQ(nav.world.help->topics, (std::vector<int32_t>{70001}));
    model.SubAppObject = std::make_shared<HostedControl>();
    router->ThisForm_ToolBarClick(Tool("miHContents"), bUse);
    EXPECT_EQ(nav.world.help->topics, (std::vector<int32_t>{70001}));
    // Other console tools are routed.
    router->ThisForm_ToolBarClick(Tool("mnulvproperty"), bUse);
    EXPECT_EQ(log, (Log{"ShowItemProperties"}));
    EXPECT_FALSE(bUse);
}

TEST_F(CommandsOnTheirOwn, BandRulesKeepCustomizationClosedAndHideMainObjectCommands) {
    // Opening the customize band is cancelled through the flag, so that band never shows.
    auto custom = bar->AddBand("SysCustomize", w::BandKind::Popup);
    w::CancelFlag cancel;
    router->HandleBandOpen(custom, cancel);
    EXPECT_TRUE(cancel.value);

    auto main = Band(bar::kBandMain);
    // All main-band tools start shown; after opening, only new, edit and delete are hidden and the
    // rest stay as they were.
    for (const auto& t : main->Tools()) t->SetVisible(true);
    OpenBand(bar::kBandMain);
    for (const auto& t : main->Tools()) {
        const bool objectCommand = t->Name() == bar::kLvNew || t->Name() == bar::kLvEdit || t->Name() == bar::kLvDelete;
        EXPECT_EQ(t->Visible(), !objectCommand) << t->Name();
    }
}

TEST_F(CommandsOnTheirOwn, ABandThatIsNotTheNavigatorsIsLeftAlone) {
    // A band from another bar: opening it, or opening no band at all, cancels nothing, hides
    // nothing, writes no caption and never reads the type list.
    auto other = nav.world.toolkit->CreateToolbar();
    auto band = other->AddBand("popConsole", w::BandKind::Popup);
    band->AddTool("mnulvnewfolder")->SetVisible(true);
    band->AddSeparator();
    band->AddTool("item1")->SetVisible(true);
    model.CurPathName = kSchemes;
    nav.treeInfo->typeList = AllTypes();
    w::CancelFlag cancel;
    router->HandleBandOpen(band, cancel);
    router->HandleBandOpen(nullptr, cancel);
    EXPECT_FALSE(cancel.value);
    for (const auto& t : band->Tools()) EXPECT_TRUE(t->Visible()) << t->Name();
    EXPECT_EQ(band->Tool(2)->Caption(), "");
    EXPECT_TRUE(nav.treeInfo->typeListProps.empty());
    // The console's own menu opening a navigator band follows the rules, cancel or not.
    router->ThisForm_MenuBandOpen(Band(bar::kPopLVNew));
    EXPECT_TRUE(Band(bar::kPopLVNew)->Tool(2)->Visible());
}

// Visible flags of popListView's tools 0 to 7 after it opened.
std::string ListMenuFlags(w::IBand& band) {
    // One character per tool, '1' shown and '0' hidden, for tools 0 to 7 in order.
    std::string flags;
    for (std::size_t i = 0; i < 8; ++i) flags += band.Tool(i)->Visible() ? '1' : '0';
    return flags;
}

TEST_F(CommandsOnTheirOwn, ListMenuShowsWhatTheSelectionAndTheNodeAllow) {
    struct Case {
        const char* what;
        int32_t selectedType;
        std::string path;
        bool readOnly;
        int items;
        std::string flags;  // tools 0..7; a tool the rules leave alone keeps 1 (all start shown)
    };
    const std::string scheme = std::string(kSchemes) + "\\类型\\方案";
    // Tools 4 to 6 show only for a scheme; tool 6 also needs the path under the scheme folder,
    // matched in any letter case. A read-only path hides tools 0 to 2 when the list has items and
    // only tool 0 when it is empty.
    const std::vector<Case> cases = {
        {"scheme in the scheme folder", 10002, scheme, false, 2, "11111111"},
        {"scheme elsewhere: no history", 10002, "Z/5合并报表\\其他\\合并方案", false, 2, "11111101"},
        {"scheme, path in other letter case", 10002, "z/5合并报表\\系统管理\\合并方案\\x", false, 1, "11111111"},
        {"member: no scheme tools", 10003, scheme, false, 1, "11110001"},
        {"read-only with items", 10002, scheme, true, 1, "00011111"},
        {"read-only and empty", 0, scheme, true, 0, "01110001"},
        {"writable and empty", 0, scheme, false, 0, "11110001"},
    };
    auto band = Band(bar::kPopListView);
    for (const Case& c : cases) {
        // Every tool is shown again before each case, so a hidden flag can come only from this
        // opening.
        for (const auto& t : band->Tools()) t->SetVisible(true);
        lv->Clear();
        // Keys K.900, K.901 and so on; only the item count matters to the rules.
        for (int i = 0; i < c.items; ++i) lv->Add("K." + std::to_string(900 + i), "x");
        model.SelectedTypeID = c.selectedType;
        model.CurPathName = c.path;
        model.CurPathReadOnly = c.readOnly;
        OpenBand(bar::kPopListView);
        EXPECT_EQ(ListMenuFlags(*band), c.flags) << c.what;
    }
    // The separator before the scheme tools is never hidden by the rules.
    for (const auto& t : band->Tools()) t->SetVisible(true);
    // Tool 3 is the separator; hidden beforehand, it stays hidden after opening, so the rules
    // never set it.
    band->Tool(3)->SetVisible(false);
    model.SelectedTypeID = 0;
    OpenBand(bar::kPopListView);
    EXPECT_FALSE(band->Tool(3)->Visible());
}

TEST_F(CommandsOnTheirOwn, ListMenuRenamesTheEditTooltipForAMemberAndKeepsItAfterwards) {
    // Tool 1 is the edit tool; its tooltip is read before any opening to compare against.
    auto edit = Band(bar::kPopListView)->Tool(1);
    const std::string designed = edit->ToolTip();
    model.SelectedTypeID = 10002;
    OpenBand(bar::kPopListView);
    EXPECT_EQ(edit->ToolTip(), designed);
    model.SelectedTypeID = 10003;
    OpenBand(bar::kPopListView);
    // Opening for type 10003 replaces the tooltip, and opening again for 10002 does not restore
    // the one read before.
    EXPECT_EQ(edit->ToolTip(), "修改合并方法");
    model.SelectedTypeID = 10002;
    OpenBand(bar::kPopListView);
    EXPECT_EQ(edit->ToolTip(), "修改合并方法");
}

// The shown slots of popLVNew as "caption=tag", in slot order; hidden slots as "-".
std::vector<std::string> NewMenu(w::IBand& band) {
    // Trailing hidden slots are dropped, so an empty result means no slot is shown, while a hidden
    // slot before a shown one stays as "-".
    std::vector<std::string> slots;
    for (int i = 0; i < bar::kNewSlotCount; ++i) {
        auto t = band.Tool(static_cast<std::size_t>(bar::kFirstNewSlotIndex + i));
        slots.push_back(t->Visible() ? t->Caption() + "=" + t->TagValue().ToString() : "-");
    }
    while (!slots.empty() && slots.back() == "-") slots.pop_back();
    return slots;
}

TEST_F(CommandsOnTheirOwn, NewSubmenuOffersTheTypesOfEachFolder) {
    nav.treeInfo->typeList = AllTypes();
    const std::string s = kSchemes;
    // Each folder offers only its own level: the two rate folders offer their type but nothing
    // below. The scheme folder offers 10001, one level down 10002, and two or more levels down
    // three types. Report templates show their type three levels under their folder but not two.
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"Z/5合并报表\\系统管理\\汇率体系", {"汇率体系=115"}},
        {"Z/5合并报表\\系统管理\\汇率体系\\人民币", {}},
        {"Z/5合并报表\\系统管理\\外币折算方案", {"外币折算方案=170"}},
        {"Z/5合并报表\\系统管理\\外币折算方案\\甲", {}},
        {s, {"方案类型=10001"}},
        {s + "\\类型", {"子公司=10002"}},  // "公司" is offered as "子公司"
        {s + "\\类型\\方案", {"子公司=10002", "合并方法=10003", "合并范围=10004"}},
        {s + "\\类型\\方案\\下级", {"子公司=10002", "合并方法=10003", "合并范围=10004"}},
        {"Z/5合并报表\\报表模板\\甲\\乙\\丙", {"报表模板=10"}},
        {"Z/5合并报表\\报表模板\\甲\\乙", {}},
        {"Z/5合并报表\\系统管理", {}},
        {"Z/5合并报表\\合并报表\\合并方案", {}},
        {"", {}},
    };
    auto band = Band(bar::kPopLVNew);
    for (const auto& [path, expected] : cases) {
        // Slots are shown and enabled again before each case, so hidden or disabled states come
        // only from this opening.
        for (const auto& t : band->Tools()) {
            t->SetVisible(true);
            t->SetEnabled(true);
        }
        model.CurPathName = path;
        OpenBand(bar::kPopLVNew);
        EXPECT_EQ(NewMenu(*band), expected) << path;
        // Tools 0 and 1 precede the type slots and stay hidden after every opening; tool 0 is also
        // disabled.
        EXPECT_FALSE(band->Tool(0)->Visible()) << path;  // mnulvnewfolder never shows
        EXPECT_FALSE(band->Tool(0)->Enabled()) << path;
        EXPECT_FALSE(band->Tool(1)->Visible()) << path;
    }
    // The type list was read once for all openings, with the system context's login string.
    EXPECT_EQ(nav.treeInfo->typeListProps, (std::vector<std::string>{fakes::kContextProps}));
}

TEST_F(CommandsOnTheirOwn, NewSubmenuLeavesTheSlotOfAnUnknownTypeHiddenAndRetriesAMissingList) {
    model.CurPathName = std::string(kSchemes) + "\\类型\\方案";
    auto band = Band(bar::kPopLVNew);
    // With the type list failing, no slot shows and nothing is cached, so the next opening tries
    // again.
    nav.treeInfo->failTypeList = true;
    OpenBand(bar::kPopLVNew);
    EXPECT_TRUE(NewMenu(*band).empty());
    EXPECT_EQ(model.TypeListCache, nullptr);

    nav.treeInfo->failTypeList = false;
    // The list now lacks 10003, so the middle slot of this folder's three stays hidden while the
    // other two show.
    nav.treeInfo->typeList = TypeList({{10002, "公司"}, {10004, "合并范围"}});
    OpenBand(bar::kPopLVNew);
    EXPECT_EQ(NewMenu(*band), (std::vector<std::string>{"子公司=10002", "-", "合并范围=10004"}));
    // Each slot of the failed opening asked again; the second opening read the list once.
    EXPECT_EQ(nav.treeInfo->typeListProps.size(), 4u);
    // A slot clicked creates the type its tag carries.
    router->HandleToolClick(band->Tool(4));
    EXPECT_EQ(log, (Log{"NewItem(10004)"}));
}

TEST_F(CommandsOnTheirOwn, ContextMenusPopUpByFolderAndTheTreeKeepsThePressPosition) {
    auto& popups = nav.world.framework->popups;
    // A left press only stores the position, rounded to whole pixels: 100.6 becomes 101 and 200.4
    // becomes 200.
    router->TV_MouseDown(w::button::kLeft, 0, 100.6, 200.4);
    EXPECT_EQ(model.TreeMouseX, 101);
    EXPECT_EQ(model.TreeMouseY, 200);
    EXPECT_TRUE(popups.empty());
    // A right press stores its position as well and pops up the tree's menu.
    router->TV_MouseDown(w::button::kRight, 0, 5, 6);
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0], Band(bar::kPopTreeView));
    EXPECT_EQ(model.TreeMouseX, 5);

    // Under the system-management folder, including a rate folder and the scheme folder, the list
    // pops up its list menu; the template folder, other branches and the root get the default
    // menu.
    const std::vector<std::pair<std::string, const char*>> cases = {
        {"Z/5合并报表\\系统管理\\产业", bar::kPopListView},
        {"Z/5合并报表\\系统管理\\外币折算方案\\甲", bar::kPopListView},
        {"Z/5合并报表\\系统管理\\汇率体系", bar::kPopListView},
        {kSchemes, bar::kPopListView},
        {"Z/5合并报表\\系统管理\\报表模板", bar::kPopDefault},
        {"Z/5合并报表\\合并报表\\合并方案", bar::kPopDefault},
        {"Z/5合并报表", bar::kPopDefault},
    };
    for (const auto& [path, band] : cases) {
        popups.clear();
        model.CurPathName = path;
        router->LV_MouseDown(w::button::kRight, 0, 1, 1);
        ASSERT_EQ(popups.size(), 1u) << path;
        EXPECT_EQ(popups[0], Band(band)) << path;
    }
    popups.clear();
    const int pumped = fakes.pumped;
    // A left press pops up nothing but still pumps events once.
    router->LV_MouseDown(w::button::kLeft, 0, 1, 1);
    EXPECT_TRUE(popups.empty());
    EXPECT_EQ(fakes.pumped, pumped + 1);  // events pass for any button
}

TEST_F(CommandsOnTheirOwn, ColumnClicksSortByTheColumnFlippingTheOrder) {
    // Each click sets the sort column and flips the order, even when the column changes: column 2
    // from ascending gives descending, column 2 again ascending, then column 0 descending.
    lv->SetSortOrder(w::SortOrder::Ascending);
    router->LV_ColumnClick(2);
    EXPECT_EQ(lv->SortKey(), 2);
    EXPECT_EQ(lv->GetSortOrder(), w::SortOrder::Descending);
    router->LV_ColumnClick(2);
    EXPECT_EQ(lv->GetSortOrder(), w::SortOrder::Ascending);
    router->LV_ColumnClick(0);
    EXPECT_EQ(lv->SortKey(), 0);
    EXPECT_EQ(lv->GetSortOrder(), w::SortOrder::Descending);
}

// --- Keys and help ---------------------------------------------------------------------------

TEST(ShortcutCodes, FollowTheConsolesTableIncludingTheCollidingFunctionKeys) {
    using namespace w::shift;
    namespace vk = w::vk;
    struct Case {
        int key, shift, code;
    };
    // Ctrl plus a letter gives 1 to 26; any other modifier with a letter gives 0. F1 to F10 give
    // 27 to 36, 39 to 48 with Ctrl, 51 to 60 with Shift and 63 to 72 with both, and Alt does not
    // count. F11 and F12 land on codes already held by other F keys.
    const std::vector<Case> cases = {
        {'A', kCtrl, 1}, {'Z', kCtrl, 26}, {'A', 0, 0}, {'A', kCtrl | kShift, 0}, {'A', kAlt, 0},
        {'A', kCtrl | 8, 0}, {'0', kCtrl, 0},
        {vk::kF1, 0, 27}, {vk::kF10, 0, 36}, {vk::kF1, kAlt, 27},
        {vk::kF1, kCtrl, 39}, {vk::kF10, kCtrl, 48}, {vk::kF1, kShift, 51}, {vk::kF10, kShift, 60},
        {vk::kF1, kCtrl | kShift, 63}, {vk::kF10, kCtrl | kShift | kAlt, 72},
        // F11 and F12 share the codes of other F keys.
        {vk::kF11, 0, 36}, {vk::kF12, 0, 37}, {vk::kF11, kCtrl, 47}, {vk::kF12, kCtrl, 48},
        {vk::kF11, kShift, 58}, {vk::kF12, kShift, 59}, {vk::kF11, kCtrl | kShift, 69},
        {vk::kF12, kCtrl | kShift, 70}, {vk::kF12, kAlt, 37},
        {vk::kInsert, kCtrl, 75}, {vk::kInsert, kShift, 76}, {vk::kInsert, 0, 0}, {vk::kInsert, kCtrl | kShift, 0},
        {vk::kDelete, 0, 77}, {vk::kDelete, kShift, 78}, {vk::kDelete, kCtrl, 0},
        {vk::kBack, kAlt, 79}, {vk::kBack, 0, 0}, {vk::kBack, kAlt | kShift, 0},
        {vk::kAdd, 0, 0}, {124, 0, 0}, {111, 0, 0}, {0, 0, 0},
    };
    // Key and modifiers are streamed so a failing row can be found in the table.
    for (const Case& c : cases)
        EXPECT_EQ(ShortcutCodeOf(c.key, c.shift), c.code) << "key " << c.key << " shift " << c.shift;
}

// The console's bar: a visible menu band and a hidden one.
class KeysOnTheirOwn : public ::testing::Test {
protected:
    // Three root nodes with distinct keys for the F1 cases; the console bar holds a hidden band
    // and a visible menu band, and is reached only through the frame set as ThisForm.
    KeysOnTheirOwn() : nav(7), fakes(log, model) {
        form = nav.world.toolkit->CreateForm("keys");
        tv = &form->AddTreeView("TV");
        form->Show();
        tv->Add("", "K.40", "节点");
        tv->Add("", "K.220", "节点");
        tv->Add("", "K.4", "节点");
        console = nav.world.toolkit->CreateToolbar();
        auto hidden = console->AddBand("hiddenMenu", w::BandKind::Toolbar);
        // The hidden band's Ctrl+A comes first in the bar, yet the search passes over it, and its
        // Ctrl+C tool, code 3, is never found.
        hidden->SetVisible(false);
        hidden->AddTool("hiddenCtrlA")->SetShortcut(1);
        hidden->AddTool("hiddenCtrlC")->SetShortcut(3);
        auto menu = console->AddBand("menu", w::BandKind::Popup);
        menu->AddTool("ctrlA")->SetShortcut(1);
        // A tool found by its code but disabled: its key is still swallowed and nothing runs.
        auto disabled = menu->AddTool("ctrlB");
        disabled->SetShortcut(2);
        disabled->SetEnabled(false);
        menu->AddTool("f10")->SetShortcut(36);
        menu->AddTool("f12")->SetShortcut(37);
        // A second tool with code 1, after ctrlA, that the search never reaches.
        menu->AddTool("secondCtrlA")->SetShortcut(1);
        nav.frame->bar = console;
        model.ThisForm = nav.frame;
    }

    // Names of the tools the frame ran, in order; a null tool shows as "(none)".
    std::vector<std::string> Executed() const {
        std::vector<std::string> names;
        for (const auto& t : nav.frame->executed) names.push_back(t ? t->Name() : "(none)");
        return names;
    }

    NavigatorWorld nav;
    Log log;
    NavigatorModel model;
    Fakes fakes;
    std::shared_ptr<w::IForm> form;
    w::ITreeView* tv = nullptr;
    std::shared_ptr<w::IToolbar> console;
};

TEST_F(KeysOnTheirOwn, ShortcutSearchSkipsBandsWhoseFlagIsOffAndTakesTheFirstMatch) {
    // Code 1 finds ctrlA, passing over the hidden band's tool before it and secondCtrlA after it;
    // codes 0 and 79 have no tool here.
    EXPECT_EQ(FindToolByShortcut(*console, 1)->Name(), "ctrlA");
    EXPECT_EQ(FindToolByShortcut(*console, 36)->Name(), "f10");
    EXPECT_EQ(FindToolByShortcut(*console, 3), nullptr);
    EXPECT_EQ(FindToolByShortcut(*console, 0), nullptr);
    EXPECT_EQ(FindToolByShortcut(*console, 79), nullptr);
}

TEST_F(KeysOnTheirOwn, KeyPreviewRunsTheConsoleToolOfAShortcutAndPassesEveryOtherKey) {
    using namespace w::shift;
    namespace vk = w::vk;
    struct Case {
        const char* what;
        std::string hosted;  // SubAppObjectName
        int key, shift;
        std::vector<std::string> executed;
        bool swallowed;
        int passedAs = -1;         // the key code the focused control receives; -1: the key itself
        bool withF12Tool = true;   // whether a console tool carries F12's code (37)
    };
    // A swallowed key returns zeroed key and shift. Plain F10 passes although its code 36 belongs
    // to tool f10, while F11, mapped to the same code, runs it. The keypad plus runs the F12-code
    // tool only for the two voucher-editor names, in any letter case.
    const std::vector<Case> cases = {
        {"Ctrl+A runs the first tool", "", 'A', kCtrl, {"ctrlA"}, true},
        {"a disabled tool's key is swallowed", "", 'B', kCtrl, {}, true},
        {"no tool has the code", "", 'D', kCtrl, {}, false},
        {"the tool's band is hidden", "", 'C', kCtrl, {}, false},
        {"no shortcut code", "", 'A', 0, {}, false},
        {"Alt with a letter", "", 'F', kAlt, {}, false},
        {"Alt alone", "", 0, kAlt, {}, false},
        {"plain F10", "", vk::kF10, 0, {}, false},
        {"F11 finds F10's tool", "", vk::kF11, 0, {"f10"}, true},
        {"code 124 and above", "", 124, kCtrl, {}, false},
        {"keypad + for the voucher editor", "DarivarOderUdu.VoucherEdit", vk::kAdd, 0, {"f12"}, true},
        {"keypad + for the other voucher editor", "vedozaze.voucheredit", vk::kAdd, 0, {"f12"}, true},
        {"keypad + for any other control", "DIVERIdazu.LdgItem", vk::kAdd, 0, {}, false},
        {"keypad + without a control", "", vk::kAdd, 0, {}, false},
        // The voucher editor relies on receiving F12 for its keypad "+".
        {"keypad + for the voucher editor, no F12 tool", "DarivarOderUdu.VoucherEdit", vk::kAdd, 0, {}, false,
         vk::kF12, false},
        {"keypad + for the other voucher editor, no F12 tool", "VedOzaze.VoucherEdit", vk::kAdd, 0, {}, false,
         vk::kF12, false},
        {"keypad + for any other control, no F12 tool", "DIVERIdazu.LdgItem", vk::kAdd, 0, {}, false, -1, false},
    };
    // One helper serves all cases; each case resets the executed list, the F12 tool's code and the
    // hosted name.
    KeyboardHelp keys(model, *tv, fakes);
    auto f12 = console->Band("menu")->Tool("f12");
    for (const Case& c : cases) {
        nav.frame->executed.clear();
        // Taking code 37 from the F12 tool: for the voucher editors the keypad plus then reaches
        // the control as F12 instead of running a tool.
        f12->SetShortcut(c.withF12Tool ? 37 : 0);
        model.SubAppObjectName = c.hosted;
        int key = c.key, shift = c.shift;
        keys.Form_KeyDown(key, shift);
        EXPECT_EQ(Executed(), c.executed) << c.what;
        if (c.swallowed) {
            EXPECT_EQ(key, 0) << c.what;
            EXPECT_EQ(shift, 0) << c.what;
        } else {
            EXPECT_EQ(key, c.passedAs < 0 ? c.key : c.passedAs) << c.what;
            EXPECT_EQ(shift, c.shift) << c.what;
        }
    }
    // Restores the F12 code, so the remaining cases differ only in the missing bar or frame.
    f12->SetShortcut(37);
    // Without the console's bar, or without the frame, every key passes.
    for (bool noFrame : {false, true}) {
        // The first pass lacks only the bar, the second also the frame; Ctrl+A, which ran ctrlA
        // above, passes unchanged both times.
        nav.frame->bar = nullptr;
        if (noFrame) model.ThisForm = nullptr;
        int key = 'A', shift = kCtrl;
        keys.Form_KeyDown(key, shift);
        EXPECT_EQ(key, 'A');
        EXPECT_EQ(shift, kCtrl);
    }
}

TEST_F(KeysOnTheirOwn, F1AsksTheHostedControlFirstAndOpensTheListsTopicOnlyWithoutOne) {
    KeyboardHelp keys(model, *tv, fakes);
    // The list's own topic; F1 opens it only when no control is hosted.
    model.HelpContextID = 70052;
    struct Case {
        const char* what;
        bool hosted;
        const char* node;  // null: none selected
        int shift;
        Log log;
        std::vector<int32_t> topics;
    };
    // Hosted: only the control is told, and node K.40 adds topic 70186. Not hosted: K.220 opens
    // 70043 and K.40 opens 70186, each before the list topic 70052; other or no node opens only
    // 70052, and Shift or Ctrl change nothing.
    const std::vector<Case> cases = {
        {"hosted, K.40", true, "K.40", 0, {"NotifyHosted(KeyDown)"}, {70186}},
        {"hosted, other node", true, "K.4", 0, {"NotifyHosted(KeyDown)"}, {}},
        {"hosted, no node", true, nullptr, 0, {"NotifyHosted(KeyDown)"}, {}},
        {"list, K.220", false, "K.220", 0, {}, {70043, 70052}},
        {"list, K.40 with Shift", false, "K.40", w::shift::kShift, {}, {70186, 70052}},
        {"list, other node", false, "K.4", w::shift::kCtrl, {}, {70052}},
        {"list, no node", false, nullptr, 0, {}, {70052}},
    };
    for (const Case& c : cases) {
        log.clear();
        nav.world.help->topics.clear();
        model.SubAppObject = c.hosted ? std::make_shared<HostedControl>() : nullptr;
        tv->SetSelectedNode(c.node ? tv->Node(c.node) : w::TreeNode{});
        int key = w::vk::kF1, shift = c.shift;
        keys.Form_KeyDown(key, shift);
        EXPECT_EQ(log, c.log) << c.what;
        EXPECT_EQ(nav.world.help->topics, c.topics) << c.what;
        // F1 passes on unchanged in every case and runs no console tool.
        EXPECT_EQ(key, w::vk::kF1) << c.what;
        EXPECT_TRUE(nav.frame->executed.empty()) << c.what;  // F1 is no console shortcut here
    }
    // A help component that cannot be made shows nothing and raises nothing.
    nav.world.Remove(contracts::progid::kHelp);
    State().help = nullptr;
    model.SubAppObject = nullptr;
    int key = w::vk::kF1, shift = 0;
    EXPECT_NO_THROW(keys.Form_KeyDown(key, shift));
}

// --- On the loaded window ----------------------------------------------------------------------

class CommandsOnTheWindow : public ::testing::Test {
protected:
    // Each case opens the real window through the world.
    CommandsOnTheWindow() : nav(7) {}
    NavigatorWorld nav;
};

TEST_F(CommandsOnTheWindow, TheWindowIsTheFramesSinkUntilItUnloads) {
    // While loaded, the window is the frame's event sink, held by weak reference.
    FrmCRSub& frm = nav.Open();
    auto sink = nav.frame->sink.lock();
    ASSERT_NE(sink, nullptr);
    bool bUse = false;
    // A console bar click on the view tool reaches the list like a click on the window's own bar.
    sink->ToolBarClick(frm.Bar()->CreateTool("mnulvdetail"), bUse);
    EXPECT_EQ(frm.LV().View(), w::ListViewMode::Report);
    auto main = frm.Bar()->Band(bar::kBandMain);
    main->Tool(bar::kLvEdit)->SetVisible(true);
    // The console's menu event applies the main-band rules too, hiding the edit tool shown just
    // before.
    sink->MenuBandOpen(main);
    EXPECT_FALSE(main->Tool(bar::kLvEdit)->Visible());
    // The case's own strong reference is dropped first; otherwise it would keep the sink alive and
    // the check after unloading could not see it expire.
    sink.reset();
    frm.Form().Unload();
    EXPECT_EQ(nav.frame->sink.lock(), nullptr);
}

TEST_F(CommandsOnTheWindow, BarClicksKeysLabelEditsAndColumnsReachTheirParts) {
    FrmCRSub& frm = nav.Open();
    // A click on the look band's small-icons tool switches the list view.
    user::ClickTool(*frm.Bar(), frm.Bar()->Band(bar::kPopLVLook)->Tool(bar::kLvSmall));
    EXPECT_EQ(frm.LV().View(), w::ListViewMode::SmallIcons);

    // Renaming in place is refused in both panes; a folder's click fills the list first.
    user::ClickNode(frm.TV(), nav.Node(5));
    w::TreeNode node = frm.TV().SelectedNode();
    ASSERT_TRUE(node);
    const std::string text = node.Text();
    // The edit is refused and the node keeps its text.
    EXPECT_FALSE(user::EditNodeLabel(frm.TV(), node, "改名"));
    EXPECT_EQ(node.Text(), text);
    ASSERT_GT(frm.LV().Count(), 0u);
    w::ListItem item = frm.LV().ItemAt(0);
    const std::string itemText = item.Text();
    // The list refuses the same way, leaving the item's text as it was.
    EXPECT_FALSE(user::EditItemLabel(frm.LV(), item, "改名"));
    EXPECT_EQ(item.Text(), itemText);

    // A console shortcut pressed in the window runs the console's tool and never reaches the
    // focused control; a key without a tool does.
    auto console = nav.world.toolkit->CreateToolbar();
    // A console bar holding only Ctrl+A; installing it on the frame makes its shortcut apply in
    // the window.
    console->AddBand("menu", w::BandKind::Popup)->AddTool("consoleCtrlA")->SetShortcut(1);
    nav.frame->bar = console;
    // PressKey returns false when the key is swallowed: Ctrl+A runs consoleCtrlA, while Ctrl+B,
    // with no tool, reaches the control and runs nothing.
    EXPECT_FALSE(user::PressKey(frm.Form(), 'A', w::shift::kCtrl));
    ASSERT_EQ(nav.frame->executed.size(), 1u);
    EXPECT_EQ(nav.frame->executed[0]->Name(), "consoleCtrlA");
    EXPECT_TRUE(user::PressKey(frm.Form(), 'B', w::shift::kCtrl));
    EXPECT_EQ(nav.frame->executed.size(), 1u);

    // Whatever order the list starts in, a column click sets the key and flips the order.
    const w::SortOrder before = frm.LV().GetSortOrder();
    user::ClickColumn(frm.LV(), 1);
    EXPECT_EQ(frm.LV().SortKey(), 1);
    EXPECT_NE(frm.LV().GetSortOrder(), before);
}

}  // namespace
}  // namespace quenta::navigator
