/*
 * Checks the navigator toolbar as BuildNavigatorBar designs it and as LocalizeToolbar relabels it.
 * DesignedTools is the reference table: each band's tools by index, plus the bar's master tools
 * under the empty band name; the tests compare every tool's texts, category, sub band and state
 * against it and derive each band's tool count from it. LocalizeToolbarTest builds a small form
 * with the labels and buttons LocalizeToolbar touches and, for English, registers a language
 * service answering EN and a loader that prefixes each key with EN:, so every translated text is
 * visible. IsRelabelled lists which tools change and whether their tooltip changes too.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "quenta/contracts/language.h"
#include "quenta/contracts/prog_ids.h"
#include "quenta/module_state.h"
#include "quenta/navigator/parts/toolbar_model.h"
#include "runtime/component_registry.h"
#include "widgets/model/toolkit.h"
#include "widgets/toolbar/toolbar.h"

namespace quenta::navigator {
namespace {

namespace w = contracts::widgets;

// What a tool carries; a separator has the name "miSeparator" and no texts.
struct ToolCase {
    const char* band;  // "" for the bar's master tools
    // Position of the tool within its band, or within the master tools when band is empty.
    int index;
    const char* name;
    // Texts default to empty, so a separator row needs only band, index and name.
    const char* caption = "";
    const char* tooltip = "";
    const char* description = "";
    const char* category = "";
    const char* subBand = "";
};

// Name given to every separator row in the table.
constexpr const char* kSep = "miSeparator";

std::vector<ToolCase> DesignedTools() {
    std::vector<ToolCase> t = {
        {"popLVLook", 0, "mnulvbig", "大图标", "大图标"},
        {"popLVLook", 1, "mnulvsmall", "小图标"},
        {"popLVLook", 2, "mnulvlist", "列表"},
        {"popLVLook", 3, "mnulvdetail", "详细信息"},
        {"popTreeView", 0, kSep},
        {"popTreeView", 1, "mnutvrefresh", "刷新", "刷新"},
        {"popListView", 0, "mnulvnew", "新增", "新增", "", "", "popLVNew"},
        {"popListView", 1, "mnulvedit", "修改", "修改"},
        {"popListView", 2, "mnulvdelete", "删除", "删除"},
        {"popListView", 3, kSep},
        {"popListView", 4, "mnucheckin", "方案归档", "将当前方案类型中的配置归档", "", "Menus"},
        {"popListView", 5, "mnuUniteFrame", "合并结构", "合并结构", "", "Menus"},
        {"popListView", 6, "mnuhistory", "历史版本", "显示历史版本方案的信息", "", "Menus"},
        {"popListView", 7, kSep},
        {"popListView", 8, "mnulvrefresh", "刷新", "刷新"},
        {"popListView", 9, "mnulvlook", "查看", "查看", "", "", "popLVLook"},
        {"popLVNew", 0, "mnulvnewfolder", "新建文件夹", "新建文件夹"},
        {"popLVNew", 1, kSep},
        {"popDefault", 0, kSep},
        {"popDefault", 1, "mnulvrefresh", "刷新", "刷新"},
        {"popDefault", 2, "mnulvlook", "查看", "查看", "", "", "popLVLook"},
        {"bandMain", 0, "mnuperiod", "切换", "设定当前方案类型和期间", "", "Menus"},
        {"bandMain", 1, "mnuinit", "导航", "初始化导航图", "", "Menus"},
        {"bandMain", 2, "mnurefresh", "刷新", "刷新 ", "", "Menus"},
        {"bandMain", 3, "uniteFrame", "合并结构", "显示合并结构", "显示合并结构。", "Menus"},
        {"bandMain", 4, "mnulvnew", "新增", "", "", "Window", "popLVNew"},
        {"bandMain", 5, "mnulvedit", "修改", "", "", "Window"},
        {"bandMain", 6, "mnulvdelete", "删除", "", "", "Window"},
        {"bandMain", 7, kSep},
        {"bandMain", 8, "mnuclose", "关闭", "关闭报表", "关闭报表。", "Menus"},
        {"bandLV", 0, "mnuperiod", "切换", "设定当前方案类型和期间", "", "Menus"},
        {"bandLV", 1, "mnuinit", "导航", "初始化导航图", "", "Menus"},
        {"bandLV", 2, "mnurefresh", "刷新", "刷新 ", "", "Menus"},
        {"bandLV", 3, "uniteFrame", "合并结构", "显示合并结构", "显示合并结构。", "Menus"},
        {"bandLV", 4, kSep},
        {"bandLV", 5, "mnuclose", "关闭", "关闭报表", "关闭报表。", "Menus"},
        {"", 0, "Arrange3", "重排图标(&A)", "重排图标", "重排图标", "Window"},
        {"", 1, "Arrange2", "垂直平铺(&V)", "垂直平铺窗口", "垂直平铺窗口", "Window"},
        {"", 2, "Arrange1", "水平平铺(&H)", "水平平铺窗口", "水平平铺窗口", "Window"},
        {"", 3, "Arrange0", "层叠(&C)", "层叠窗口", "层叠窗口", "Window"},
        {"", 4, "miHContents", "帮助手册(&C)", "Help Contents", "", "Help"},
        {"", 5, "About", "关于(&A)", "关于系统", "", "Help"},
        {"", 6, kSep},
        {"", 7, "mnuMainSwitch", "合并报表", "合并报表", "退出系统", "System"},
        {"", 8, "mnuChgOpe", "重新登录", "", "", "System"},
        {"", 9, kSep},
        {"", 10, "Quit", "退出系统(&X)", "退出系统", "退出系统", "System"},
        {"", 11, "mnulvnew", "新增", "", "", "Window", "popLVNew"},
        {"", 12, "mnulvedit", "修改", "", "", "Window"},
        {"", 13, "mnulvdelete", "删除", "", "", "Window"},
    };
    // Static storage keeps these strings alive after the function returns, because ToolCase keeps
    // only the char pointers taken from c_str.
    static const std::string slots[] = {"item1", "item2", "item3", "item4", "item5", "item6", "item7", "item8"};
    static const std::string slotCaptions[] = {"Item1", "Item2", "Item3", "Item4",
                                               "Item5", "Item6", "Item7", "Item8"};
    // The eight slot tools fill popLVNew from index 2, after the new-folder tool and its
    // separator.
    for (int i = 0; i < 8; ++i) t.push_back({"popLVNew", 2 + i, slots[i].c_str(), slotCaptions[i].c_str()});
    return t;
}

std::shared_ptr<w::ITool> ToolAt(const w::IToolbar& bar, const ToolCase& c) {
    // The empty band name selects the master tools; at throws if the index is past their end.
    if (std::string(c.band).empty()) return bar.MasterTools().at(c.index);
    auto band = bar.Band(c.band);
    // A missing band gives null, which the callers assert against.
    return band ? band->Tool(static_cast<std::size_t>(c.index)) : nullptr;
}

std::shared_ptr<w::IToolbar> DesignedBar() {
    auto bar = widgets::toolbar::CreateToolbar();
    BuildNavigatorBar(*bar);
    return bar;
}

class DesignedToolTest : public ::testing::TestWithParam<ToolCase> {};

// Every designed tool starts enabled and unchecked, and its texts match its table row exactly.
TEST_P(DesignedToolTest, CarriesItsDesignedTexts) {
    const ToolCase& c = GetParam();
    auto bar = DesignedBar();
    auto tool = ToolAt(*bar, c);
    ASSERT_TRUE(tool);
    EXPECT_EQ(tool->Name(), c.name);
    EXPECT_EQ(tool->Caption(), c.caption);
    EXPECT_EQ(tool->ToolTip(), c.tooltip);
    EXPECT_EQ(tool->Description(), c.description);
    EXPECT_EQ(tool->Category(), c.category);
    EXPECT_EQ(tool->SubBand(), c.subBand);
    EXPECT_TRUE(tool->Enabled());
    EXPECT_FALSE(tool->Checked());
    // Only uniteFrame of the two toolbars is designed hidden.
    EXPECT_EQ(tool->Visible(), std::string(c.name) != "uniteFrame");
}

// One test instance for each row of the table.
INSTANTIATE_TEST_SUITE_P(Bar, DesignedToolTest, ::testing::ValuesIn(DesignedTools()));

// The bar has exactly these seven bands in this order, five popups then two toolbars, and 14
// master tools, indices 0 to 13.
TEST(NavigatorBar, HasSevenBandsOfTheirKindsAndNothingElse) {
    auto bar = DesignedBar();
    const std::vector<std::pair<std::string, w::BandKind>> expected = {
        {"popLVLook", w::BandKind::Popup},  {"popTreeView", w::BandKind::Popup}, {"popListView", w::BandKind::Popup},
        {"popLVNew", w::BandKind::Popup},   {"popDefault", w::BandKind::Popup},  {"bandMain", w::BandKind::Toolbar},
        {"bandLV", w::BandKind::Toolbar}};
    ASSERT_EQ(bar->Bands().size(), expected.size());
    std::map<std::string, std::size_t> toolsPerBand;
    // Counting from the table keeps the expected sizes in step with it: popLVNew gets its 2
    // designed tools plus the 8 slots, 10 in all; the empty band key counts the master tools and
    // is not compared here.
    for (const auto& c : DesignedTools()) toolsPerBand[c.band]++;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(bar->Bands()[i]->Name(), expected[i].first);
        EXPECT_EQ(bar->Bands()[i]->Kind(), expected[i].second);
        EXPECT_EQ(bar->Bands()[i]->ToolCount(), toolsPerBand[expected[i].first]) << expected[i].first;
    }
    EXPECT_EQ(bar->MasterTools().size(), 14u);
}

// The console's language components as LookupText finds them: a language code and a loader
// that marks every text it translates.
class MarkingLoader : public contracts::ITextLoader {
public:
    std::string ResFileBaseName() const override { return base_; }
    void ResFileBaseName(const std::string& n) override { base_ = n; }
    std::string LanguageID() const override { return lang_; }
    void LanguageID(const std::string& l) override { lang_ = l; }
    std::string LoadString(const std::string& key) override {
        // Throws only for the key held in failing, to test that LocalizeToolbar survives a failed
        // lookup; any other key comes back as EN: plus the key, e.g. 列表 gives EN:列表.
        if (key == failing) throw runtime::Error(5, "no such text");
        return "EN:" + key;
    }
    // Shared by every loader the registration creates; SetUp clears it so a failing key set by one
    // test cannot reach the next.
    static inline std::string failing;

private:
    std::string base_, lang_;
};

class EnglishService : public contracts::ILanguageService {
public:
    // Answers EN, which makes LocalizeToolbar consult the loader; without this registration the
    // texts stay as designed, as the Chinese test shows.
    std::string CurrentLanguage() const override { return "EN"; }
};

class LocalizeToolbarTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Module state is reset before and after each test, so registrations do not carry from one
        // test to the next.
        ResetStateForTests();
        MarkingLoader::failing.clear();
        // A form holding the controls LocalizeToolbar looks up by name; lb sits inside the
        // PicTitle picture box.
        form_ = toolkit_->CreateForm("frmCRSub");
        title_ = &form_->AddPictureBox("PicTitle");
        form_->AddLabel("lb", title_).SetCaption("当前报表方案：");
        form_->AddLabel("sslbLeftCaption").SetCaption("Z/5合并报表");
        form_->AddLabel("sslbRightCaption").SetCaption("[Z/5合并报表]内容");
        form_->AddButton("cmdRefresh").SetCaption("刷新(&R)");
        form_->AddButton("cmdHide").SetCaption("隐藏(&H)");
        bar_ = DesignedBar();
    }
    void TearDown() override { ResetStateForTests(); }

    // Both registrations live as long as the fixture's unique_ptrs, that is until the test ends.
    void UseEnglish() {
        language_ = std::make_unique<runtime::ScopedRegistration>(
            std::string(contracts::progid::kLanguageService), [] { return std::make_shared<EnglishService>(); });
        loader_ = std::make_unique<runtime::ScopedRegistration>(
            std::string(contracts::progid::kTextLoader), [] { return std::make_shared<MarkingLoader>(); });
    }
    // The named control is read as a label first and otherwise as a button.
    std::string Caption(const char* name) const {
        if (auto* l = dynamic_cast<w::ILabel*>(form_->Control(name))) return l->Caption();
        return dynamic_cast<w::IButton*>(form_->Control(name))->Caption();
    }

    std::shared_ptr<widgets::model::HeadlessToolkit> toolkit_ = widgets::model::CreateHeadlessToolkit();
    std::shared_ptr<w::IForm> form_;
    w::IControl* title_ = nullptr;
    std::shared_ptr<w::IToolbar> bar_;
    std::unique_ptr<runtime::ScopedRegistration> language_, loader_;
};

// Tools relabelled at load: their caption and, unless false, their tooltip.
struct Relabelled {
    std::string band, name;
    bool tooltip;
};
// Finds the tool by band and name in the list; on a match it stores the tooltip flag and returns
// true, otherwise it returns false and leaves the flag as it was.
bool IsRelabelled(const ToolCase& c, bool* tooltip) {
    static const std::vector<Relabelled> all = {
        {"popLVLook", "mnulvbig", true},       {"popLVLook", "mnulvsmall", false},
        {"popLVLook", "mnulvlist", false},     {"popLVLook", "mnulvdetail", false},
        {"popTreeView", "mnutvrefresh", true}, {"popListView", "mnulvnew", true},
        {"popListView", "mnulvedit", true},    {"popListView", "mnulvdelete", true},
        {"popListView", "mnucheckin", true},   {"popListView", "mnuUniteFrame", true},
        {"popListView", "mnuhistory", true},   {"popListView", "mnulvrefresh", true},
        {"popListView", "mnulvlook", true},    {"popLVNew", "mnulvnewfolder", true},
        {"popDefault", "mnulvrefresh", true},  {"popDefault", "mnulvlook", true},
        {"bandMain", "mnuperiod", true},       {"bandLV", "mnuperiod", true},
        {"bandMain", "mnuinit", true},         {"bandLV", "mnuinit", true},
        {"bandMain", "mnurefresh", true},      {"bandLV", "mnurefresh", true},
        {"bandMain", "uniteFrame", true},      {"bandLV", "uniteFrame", true},
        {"bandMain", "mnuclose", true},        {"bandLV", "mnuclose", true},
        {"bandMain", "mnulvnew", false},       {"bandMain", "mnulvedit", false},
        {"bandMain", "mnulvdelete", false},    {"", "Arrange3", false},
        {"", "Arrange2", false},               {"", "Arrange1", false},
        {"", "Arrange0", false},               {"", "miHContents", false},
        {"", "About", false},                  {"", "mnuMainSwitch", false},
        {"", "mnuChgOpe", false},              {"", "Quit", false}};
    for (const auto& r : all)
        if (r.band == c.band && r.name == c.name) {
            *tooltip = r.tooltip;
            return true;
        }
    return false;
}

// With no language service registered, every caption and description keeps its designed text; only
// two tooltips change: mnuclose's becomes 关闭 and the refresh tooltip is trimmed.
TEST_F(LocalizeToolbarTest, InChineseKeepsEveryDesignedTextButTheCloseTooltip) {
    LocalizeToolbar(*form_, *bar_);
    for (const ToolCase& c : DesignedTools()) {
        auto tool = ToolAt(*bar_, c);
        ASSERT_TRUE(tool);
        EXPECT_EQ(tool->Caption(), c.caption) << c.band << "/" << c.name;
        const std::string name = c.name;
        // The lookup trims its key, so the designed "刷新 " loses its blank.
        const std::string tip = name == "mnuclose" ? "关闭" : name == "mnurefresh" ? "刷新" : c.tooltip;
        EXPECT_EQ(tool->ToolTip(), tip) << c.band << "/" << name;
        EXPECT_EQ(tool->Description(), c.description);
    }
    EXPECT_EQ(Caption("lb"), "当前报表方案：");
    EXPECT_EQ(Caption("cmdHide"), "隐藏(&H)");
}

// LocalizeToolbar hides new, edit and delete on bandMain alone; the popup and master copies stay
// visible, other bandMain tools keep their state, and uniteFrame stays hidden as designed.
TEST_F(LocalizeToolbarTest, HidesTheObjectCommandsOfTheMainToolbarOnly) {
    LocalizeToolbar(*form_, *bar_);
    for (const char* name : {"mnulvnew", "mnulvedit", "mnulvdelete"}) {
        EXPECT_FALSE(bar_->Band("bandMain")->Tool(name)->Visible()) << name;
        EXPECT_TRUE(bar_->Band("popListView")->Tool(name)->Visible()) << name;
        EXPECT_TRUE(bar_->MasterTool(name)->Visible()) << name;
    }
    EXPECT_TRUE(bar_->Band("bandMain")->Tool("mnuperiod")->Visible());
    EXPECT_FALSE(bar_->Band("bandLV")->Tool("uniteFrame")->Visible());
}

// With English, exactly the listed tools get EN: on their caption, and on their tooltip only where
// the flag is true; descriptions never change.
TEST_F(LocalizeToolbarTest, InEnglishRelabelsExactlyTheListedTexts) {
    UseEnglish();
    LocalizeToolbar(*form_, *bar_);
    for (const ToolCase& c : DesignedTools()) {
        auto tool = ToolAt(*bar_, c);
        bool tooltip = false;
        const bool relabelled = IsRelabelled(c, &tooltip);
        const std::string name = c.name;
        EXPECT_EQ(tool->Caption(), relabelled ? "EN:" + std::string(c.caption) : c.caption) << c.band << "/" << name;
        std::string expectedTip = c.tooltip;
        // mnuclose's tooltip is looked up with the key 关闭 rather than its designed 关闭报表, so it
        // reads EN:关闭.
        if (tooltip) expectedTip = "EN:" + std::string(name == "mnuclose" ? "关闭" : c.tooltip);
        // The loader gets trimmed keys: the blank after "刷新 " is gone.
        if (tooltip && name == "mnurefresh") expectedTip = "EN:刷新";
        EXPECT_EQ(tool->ToolTip(), expectedTip) << c.band << "/" << name;
        EXPECT_EQ(tool->Description(), c.description) << c.band << "/" << name;
    }
    // The form's label and button captions are relabelled too, each by its full text.
    EXPECT_EQ(Caption("lb"), "EN:当前报表方案：");
    EXPECT_EQ(Caption("sslbRightCaption"), "EN:[Z/5合并报表]内容");
    EXPECT_EQ(Caption("sslbLeftCaption"), "EN:Z/5合并报表");
    EXPECT_EQ(Caption("cmdRefresh"), "EN:刷新(&R)");
    EXPECT_EQ(Caption("cmdHide"), "EN:隐藏(&H)");
}

TEST_F(LocalizeToolbarTest, SkipsWhatFailsAndGoesOn) {
    UseEnglish();
    // Only the lookup of 列表 throws: that caption keeps its text while the next tool in the same
    // band is still relabelled.
    MarkingLoader::failing = "列表";
    // Removing lb and building a bar without popLVLook's usual neighbours checks that missing
    // controls and bands are passed over.
    form_->RemoveControl("lb");
    auto bar = widgets::toolbar::CreateToolbar();  // a bar without popLVLook and popTreeView
    bar->AddBand("popListView", w::BandKind::Popup)->AddTool("mnulvnew", "新增");
    auto look = bar->AddBand("popLVLook", w::BandKind::Popup);
    look->AddTool("mnulvlist", "列表");
    look->AddTool("mnulvdetail", "详细信息");

    LocalizeToolbar(*form_, *bar);

    EXPECT_EQ(look->Tool("mnulvlist")->Caption(), "列表");
    EXPECT_EQ(look->Tool("mnulvdetail")->Caption(), "EN:详细信息");
    EXPECT_EQ(bar->Band("popListView")->Tool("mnulvnew")->Caption(), "EN:新增");
    EXPECT_EQ(Caption("sslbLeftCaption"), "EN:Z/5合并报表");
}

}  // namespace
}  // namespace quenta::navigator
