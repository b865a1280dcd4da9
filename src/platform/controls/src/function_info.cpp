/*
 * Maps a control's programmatic id to the function it stands for, that is, its number in the
 * navigator's dispatch table and its display name. It also maps context dictionary keys to
 * readable labels. Both lookups ignore case and scan their table in order, so the first match
 * wins.
 */
#include "function_info.h"

#include <utility>

#include "quenta/contracts/prog_ids.h"
#include "runtime/text.h"

namespace platform::controls {

namespace {

namespace progid = quenta::contracts::progid;

// Pairs an id with its number and name. Number 0 marks controls shown in the same pane but outside
// the dispatch table, and two voucher-editing ids share one name.
struct Row {
    std::string_view progId;
    FunctionInfo info;
};

// Names as the demo's tree calls the functions.
constexpr Row kFunctions[] = {
    {progid::kReportList, {3, "报表列表"}},
    {progid::kLdgItem, {4, "报表项目"}},
    {progid::kLdgCompany, {5, "合并单位"}},
    {progid::kLdgCurrencyEx, {6, "外币报表折算"}},
    {progid::kLdgInvestChange, {8, "投资变动"}},
    {progid::kLdgTemplate, {9, "报表模板管理"}},
    {progid::kLdgElimList, {10, "抵销分录"}},
    {progid::kLdgOutAuditRelation, {12, "外部审计关系"}},
    {progid::kLdgItemDiffRelation, {13, "项目差异关系"}},
    {progid::kLdgElimInterest, {14, "内部利息抵销"}},
    {progid::kNavWork, {15, "合并工作向导"}},
    {progid::kNavInit, {16, "合并初始化向导"}},
    {progid::kLdgSearchElim, {18, "抵销分录查询"}},
    {progid::kLdgHisCurrency, {19, "历史汇率"}},
    {progid::kLdgSchema, {20, "折算方案设置"}},
    {progid::kVQGClassArea, {21, "合并范围"}},
    {progid::kCurrencyConvert, {22, "外币折算"}},
    {progid::kLdgElimCheckage, {23, "抵销核对"}},
    {progid::kLdgElimExchange, {24, "汇兑差额抵销"}},
    {progid::kLdgAdjTemplate, {25, "调整分录模板"}},
    {progid::kLdgItemData, {26, "报表项目数据"}},
    {progid::kLdgAdjList, {27, "调整分录"}},
    {progid::kLdgElimItemData, {28, "抵销项目数据"}},
    {progid::kCheckRelation, {29, "勾稽关系检查"}},
    {progid::kLdgRight, {30, "权限管理"}},
    {progid::kLdgElimItemDataInvest, {31, "投资抵销数据"}},
    {progid::kLdgCheck, {32, "报表检查"}},
    {progid::kSystemPara, {34, "系统参数"}},
    {progid::kLdgTask, {35, "合并任务"}},
    {progid::kLdgRptMemo, {36, "报表附注"}},
    {progid::kHolden, {37, "持股关系"}},
    {progid::kQuickRpt, {38, "快速报表"}},
    {progid::kLdgAssignRelation, {39, "关系分配"}},
    {progid::kLdgRateEntry, {40, "汇率录入"}},
    {progid::kLdgRptRecalculate, {44, "报表重算"}},
    {progid::kLdgItemDataDy, {45, "动态项目数据"}},
    {progid::kLdgDiffRelAssignCom, {46, "公司差异关系分配"}},
    {progid::kLdgDiffRelAssignSchm, {47, "方案差异关系分配"}},
    {progid::kLdgRptMonitor, {48, "报表监控"}},
    {progid::kLdgDataType, {49, "数据类型"}},
    {progid::kLdgCarryItem, {50, "结转项目"}},
    {progid::kLdgSumElim, {60, "汇总抵销"}},
    {progid::kLdgEquStake, {61, "股权结构"}},
    {progid::kLdgElimAdjEntry, {62, "抵销调整分录"}},
    {progid::kLdgEliminationRela, {63, "抵销关系"}},
    // Not functions of the table, but shown in the same place.
    {progid::kNoRight, {0, "没有权限"}},
    {progid::kReportView, {0, "报表查看"}},
    {progid::kVoucherEdit, {0, "凭证编辑"}},
    {progid::kVoucherEditAlt, {0, "凭证编辑"}},
    {progid::kReportMaintain, {0, "报表维护"}},
    {progid::kCombinedRpt, {0, "组合查询"}},
};

}  // namespace

FunctionInfo DescribeFunction(std::string_view progId, std::string_view errInfo) {
    // This one id stands for two functions, chosen by the extra information. Only text that trims
    // to exactly "0" gives 56, so " 0 " gives 56 while "00" gives 55.
    if (runtime::text::EqualsNoCase(progId, progid::kLdgRelationSchema))
        return runtime::text::Trim(errInfo) == "0" ? FunctionInfo{56, "全部关联方案"} : FunctionInfo{55, "往来关联方案"};
    for (const auto& row : kFunctions)
        if (runtime::text::EqualsNoCase(progId, row.progId)) return row.info;
    // An id found in neither place yields a default-constructed FunctionInfo.
    return {};
}

// Returns the label of a known context key, ignoring case, or null for any other key.
const char* ContextKeyText(std::string_view key) {
    static constexpr std::pair<std::string_view, const char*> kKeys[] = {
        {"CurPathKey", "当前节点"},       {"FRptFrameworkID", "合并方案类型"}, {"FClassID", "合并方案"},
        {"FCurVer", "方案版本"},          {"SetToolBar", "使用工具栏"},       {"ErrInfo", "附加信息"},
        {"CurCycle", "报表期间"},
    };
    for (const auto& [k, text] : kKeys)
        if (runtime::text::EqualsNoCase(key, k)) return text;
    return nullptr;
}

}  // namespace platform::controls
