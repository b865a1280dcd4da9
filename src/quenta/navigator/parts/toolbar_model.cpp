/*
 * Builds the navigator's bar from tables of ToolDesign. AddBand creates a band and adds a
 * separator or a tool for each entry in order, and SetTexts copies the texts and the visibility
 * onto each tool. The five popup bands come first; popLVNew is built by hand with its numbered
 * slots. The two toolbars follow, sharing the designs of their common tools, and the bar's master
 * tools come last.
 */
#include "quenta/navigator/parts/toolbar_model.h"

#include <initializer_list>
#include <string>

#include "quenta/navigator/parts/toolbar_names.h"

namespace quenta::navigator {

namespace w = contracts::widgets;

namespace {

// One designed tool; a null name stands for a separator.
struct ToolDesign {
    // Aggregate initialisation fills fields in order, so {name, caption, tooltip} leaves
    // description, category and subBand empty and visible true.
    const char* name;
    const char* caption = "";
    const char* tooltip = "";
    const char* description = "";
    const char* category = "";
    const char* subBand = "";
    bool visible = true;
};

// Only the name is null, and AddBand and the master loop test exactly that.
constexpr ToolDesign kSeparator{nullptr};

void SetTexts(w::ITool& tool, const ToolDesign& d) {
    tool.SetCaption(d.caption);
    tool.SetToolTip(d.tooltip);
    tool.SetDescription(d.description);
    tool.SetCategory(d.category);
    tool.SetSubBand(d.subBand);
    tool.SetVisible(d.visible);
}

// A separator entry adds no tool and gets no texts.
void AddBand(w::IToolbar& bar, const char* name, w::BandKind kind, std::initializer_list<ToolDesign> tools) {
    auto band = bar.AddBand(name, kind);
    for (const ToolDesign& d : tools) {
        if (!d.name) {
            band->AddSeparator();
            continue;
        }
        SetTexts(*band->AddTool(d.name), d);
    }
}

// The tools both toolbars share, in bandMain's order; bandLV leaves out the object commands.
const ToolDesign kPeriodTool{bar::kPeriod, "切换", "设定当前方案类型和期间", "", "Menus"};
const ToolDesign kInitTool{bar::kInit, "导航", "初始化导航图", "", "Menus"};
const ToolDesign kRefreshTool{bar::kRefresh, "刷新", "刷新 ", "", "Menus"};
// The last field, false, is what makes uniteFrame start hidden in both toolbars; its subBand stays
// empty.
const ToolDesign kUniteFrameTool{bar::kUniteFrame, "合并结构", "显示合并结构", "显示合并结构。", "Menus", "", false};
const ToolDesign kCloseTool{bar::kClose, "关闭", "关闭报表", "关闭报表。", "Menus"};

}  // namespace

void BuildNavigatorBar(w::IToolbar& bar) {
    using K = w::BandKind;
    AddBand(bar, bar::kPopLVLook, K::Popup,
            {{bar::kLvBig, "大图标", "大图标"},
             {bar::kLvSmall, "小图标"},
             {bar::kLvList, "列表"},
             {bar::kLvDetail, "详细信息"}});
    AddBand(bar, bar::kPopTreeView, K::Popup, {kSeparator, {bar::kTvRefresh, "刷新", "刷新"}});
    AddBand(bar, bar::kPopListView, K::Popup,
            {{bar::kLvNew, "新增", "新增", "", "", bar::kPopLVNew},
             {bar::kLvEdit, "修改", "修改"},
             {bar::kLvDelete, "删除", "删除"},
             kSeparator,
             {bar::kCheckIn, "方案归档", "将当前方案类型中的配置归档", "", "Menus"},
             {bar::kMenuUniteFrame, "合并结构", "合并结构", "", "Menus"},
             {bar::kHistory, "历史版本", "显示历史版本方案的信息", "", "Menus"},
             kSeparator,
             {bar::kLvRefresh, "刷新", "刷新"},
             {bar::kLvLook, "查看", "查看", "", "", bar::kPopLVLook}});

    auto newBand = bar.AddBand(bar::kPopLVNew, K::Popup);
    // Its texts still go through SetTexts because this band is built by hand rather than through
    // AddBand.
    SetTexts(*newBand->AddTool(bar::kLvNewFolder), {bar::kLvNewFolder, "新建文件夹", "新建文件夹"});
    newBand->AddSeparator();
    // Slots use the two-argument AddTool with names item1..itemN and captions Item1..ItemN;
    // SetTexts is not applied to them.
    for (int i = 1; i <= bar::kNewSlotCount; ++i)
        newBand->AddTool("item" + std::to_string(i), "Item" + std::to_string(i));

    AddBand(bar, bar::kPopDefault, K::Popup,
            {kSeparator,
             {bar::kLvRefresh, "刷新", "刷新"},
             {bar::kLvLook, "查看", "查看", "", "", bar::kPopLVLook}});
    // Unlike bandLV, bandMain carries the object commands in the Window category, and its New tool
    // opens popLVNew.
    AddBand(bar, bar::kBandMain, K::Toolbar,
            {kPeriodTool, kInitTool, kRefreshTool, kUniteFrameTool,
             {bar::kLvNew, "新增", "", "", "Window", bar::kPopLVNew},
             {bar::kLvEdit, "修改", "", "", "Window"},
             {bar::kLvDelete, "删除", "", "", "Window"},
             kSeparator, kCloseTool});
    // Same shared designs as bandMain, minus the object commands.
    AddBand(bar, bar::kBandLV, K::Toolbar,
            {kPeriodTool, kInitTool, kRefreshTool, kUniteFrameTool, kSeparator, kCloseTool});

    // The master tools list ends with New, Edit and Delete again, after Quit.
    const ToolDesign masters[] = {
        {bar::kArrange3, "重排图标(&A)", "重排图标", "重排图标", "Window"},
        {bar::kArrange2, "垂直平铺(&V)", "垂直平铺窗口", "垂直平铺窗口", "Window"},
        {bar::kArrange1, "水平平铺(&H)", "水平平铺窗口", "水平平铺窗口", "Window"},
        {bar::kArrange0, "层叠(&C)", "层叠窗口", "层叠窗口", "Window"},
        {bar::kHelpContents, "帮助手册(&C)", "Help Contents", "", "Help"},
        {bar::kAbout, "关于(&A)", "关于系统", "", "Help"},
        kSeparator,
        {bar::kMainSwitch, "合并报表", "合并报表", "退出系统", "System"},
        {bar::kChangeOperator, "重新登录", "", "", "System"},
        kSeparator,
        {bar::kQuit, "退出系统(&X)", "退出系统", "退出系统", "System"},
        {bar::kLvNew, "新增", "", "", "Window", bar::kPopLVNew},
        {bar::kLvEdit, "修改", "", "", "Window"},
        {bar::kLvDelete, "删除", "", "", "Window"},
    };
    for (const ToolDesign& d : masters) {
        if (!d.name) {
            // A master separator is a tool added under the kSeparatorName name, with no texts set.
            bar.AddMasterTool(w::kSeparatorName);
            continue;
        }
        SetTexts(*bar.AddMasterTool(d.name), d);
    }
}

}  // namespace quenta::navigator
