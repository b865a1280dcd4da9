// Relabelling of the navigator's bar and title texts into the user's language.
#include <string>

#include "quenta/foundation/language.h"
#include "quenta/foundation/text_lookup.h"
#include "quenta/navigator/parts/toolbar_model.h"
#include "quenta/navigator/parts/toolbar_names.h"
#include "runtime/error.h"

namespace quenta::navigator {

namespace w = contracts::widgets;

namespace {

// Every caption and tooltip is looked up by its Chinese design text as key.
std::string L(const char* key) { return foundation::LookupText(key); }

// A relabelling of one band tool; a null tooltip leaves the tooltip alone.
struct Relabel {
    const char* band;
    const char* tool;
    const char* caption;
    const char* tooltip;
};

// Each band tool is listed with the texts BuildNavigatorBar gave it, so the lookup keys match the
// design. Shared tools appear once per toolbar, because each band is looked up separately. The
// numbered popLVNew slots have no entry and keep their captions.
constexpr Relabel kBandTexts[] = {
    {bar::kPopLVLook, bar::kLvBig, "大图标", "大图标"},
    {bar::kPopLVLook, bar::kLvSmall, "小图标", nullptr},
    {bar::kPopLVLook, bar::kLvList, "列表", nullptr},
    {bar::kPopLVLook, bar::kLvDetail, "详细信息", nullptr},
    {bar::kPopTreeView, bar::kTvRefresh, "刷新", "刷新"},
    {bar::kPopListView, bar::kLvNew, "新增", "新增"},
    {bar::kPopListView, bar::kLvEdit, "修改", "修改"},
    {bar::kPopListView, bar::kLvDelete, "删除", "删除"},
    {bar::kPopListView, bar::kCheckIn, "方案归档", "将当前方案类型中的配置归档"},
    {bar::kPopListView, bar::kMenuUniteFrame, "合并结构", "合并结构"},
    {bar::kPopListView, bar::kHistory, "历史版本", "显示历史版本方案的信息"},
    {bar::kPopListView, bar::kLvRefresh, "刷新", "刷新"},
    {bar::kPopListView, bar::kLvLook, "查看", "查看"},
    {bar::kPopLVNew, bar::kLvNewFolder, "新建文件夹", "新建文件夹"},
    {bar::kPopDefault, bar::kLvRefresh, "刷新", "刷新"},
    {bar::kPopDefault, bar::kLvLook, "查看", "查看"},
    {bar::kBandMain, bar::kPeriod, "切换", "设定当前方案类型和期间"},
    {bar::kBandLV, bar::kPeriod, "切换", "设定当前方案类型和期间"},
    {bar::kBandMain, bar::kInit, "导航", "初始化导航图"},
    {bar::kBandLV, bar::kInit, "导航", "初始化导航图"},
    {bar::kBandMain, bar::kRefresh, "刷新", "刷新 "},
    {bar::kBandLV, bar::kRefresh, "刷新", "刷新 "},
    {bar::kBandMain, bar::kUniteFrame, "合并结构", "显示合并结构"},
    {bar::kBandLV, bar::kUniteFrame, "合并结构", "显示合并结构"},
    // The designed tooltip "关闭报表" gives way to the plain "关闭".
    {bar::kBandMain, bar::kClose, "关闭", "关闭"},
    {bar::kBandLV, bar::kClose, "关闭", "关闭"},
    {bar::kBandMain, bar::kLvNew, "新增", nullptr},
    {bar::kBandMain, bar::kLvEdit, "修改", nullptr},
    {bar::kBandMain, bar::kLvDelete, "删除", nullptr},
};

// Master tools get only their captions relabelled; their tooltips and descriptions keep the design
// text.
constexpr std::pair<const char*, const char*> kMasterCaptions[] = {
    {bar::kArrange3, "重排图标(&A)"}, {bar::kArrange2, "垂直平铺(&V)"}, {bar::kArrange1, "水平平铺(&H)"},
    {bar::kArrange0, "层叠(&C)"},     {bar::kHelpContents, "帮助手册(&C)"}, {bar::kAbout, "关于(&A)"},
    {bar::kMainSwitch, "合并报表"},   {bar::kChangeOperator, "重新登录"}, {bar::kQuit, "退出系统(&X)"},
};

// Missing tools and bands raise, so that each relabelling is skipped on its own.
std::shared_ptr<w::ITool> BandTool(w::IToolbar& toolbar, const char* band, const char* tool) {
    // The Error names the missing band or tool; the caller's IgnoreStep drops it, so only this
    // relabelling is lost.
    auto b = toolbar.Band(band);
    if (!b) throw runtime::Error(w::widget_err::kElementNotFound, "Element not found", band);
    auto t = b->Tool(tool);
    if (!t) throw runtime::Error(w::widget_err::kElementNotFound, "Element not found", tool);
    return t;
}

template <class Control>
Control& Named(w::IForm& form, const char* name) {
    // A control that is missing and one of another type both fail the cast and throw alike.
    auto* c = dynamic_cast<Control*>(form.Control(name));
    if (!c) throw runtime::Error(w::widget_err::kElementNotFound, "Element not found", name);
    return *c;
}

}  // namespace

void LocalizeToolbar(w::IForm& form, w::IToolbar& toolbar) {
    using runtime::IgnoreStep;
    // The font is applied in its own step, so a failure there does not stop any relabelling.
    IgnoreStep([&] { foundation::ApplyLanguageFont(form); });

    // Each label and button is relabelled in its own step, so one missing control leaves the
    // others unaffected.
    IgnoreStep([&] { Named<w::ILabel>(form, "lb").SetCaption(L("当前报表方案：")); });
    IgnoreStep([&] { Named<w::ILabel>(form, "sslbRightCaption").SetCaption(L("[Z/5合并报表]内容")); });
    IgnoreStep([&] { Named<w::ILabel>(form, "sslbLeftCaption").SetCaption(L("Z/5合并报表")); });
    IgnoreStep([&] { Named<w::IButton>(form, "cmdRefresh").SetCaption(L("刷新(&R)")); });
    IgnoreStep([&] { Named<w::IButton>(form, "cmdHide").SetCaption(L("隐藏(&H)")); });

    for (const auto& [name, caption] : kMasterCaptions) {
        IgnoreStep([&] {
            auto tool = toolbar.MasterTool(name);
            // A missing master tool throws inside the step, which skips just that tool.
            if (!tool) throw runtime::Error(w::widget_err::kElementNotFound, "Element not found", name);
            tool->SetCaption(L(caption));
        });
    }

    for (const Relabel& r : kBandTexts) {
        // Caption and tooltip are separate steps, each looking the tool up again, so the tooltip
        // is still set when the caption fails.
        IgnoreStep([&] { BandTool(toolbar, r.band, r.tool)->SetCaption(L(r.caption)); });
        if (r.tooltip) IgnoreStep([&] { BandTool(toolbar, r.band, r.tool)->SetToolTip(L(r.tooltip)); });
    }

    // The object commands show only while the exchange-rate folder is current.
    for (const char* tool : {bar::kLvNew, bar::kLvEdit, bar::kLvDelete})
        IgnoreStep([&] { BandTool(toolbar, bar::kBandMain, tool)->SetVisible(false); });
}

}  // namespace quenta::navigator
