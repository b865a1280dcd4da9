/*
 * Holds the navigator's function-id table as a constexpr array built by Row overloads for zero to
 * three rights checks. It proves at compile time that rows are ordered by id and finds rows by
 * binary search. Pointers returned by FindDispatchRow point into the static array, so they stay
 * valid for the program's life.
 */
#include "quenta/navigator/model/dispatch_table.h"

#include <algorithm>

#include "quenta/contracts/prog_ids.h"

namespace quenta::navigator {

namespace {

namespace p = contracts::progid;

// rightCount records how many of the three slots are filled; unused slots stay value-initialised,
// and Rights() exposes only the counted ones.
constexpr DispatchRow Row(int32_t id, std::string_view progId) { return {id, {}, 0, progId, {}}; }
// Only this one-right form takes extra text: rows 55 and 56 use it to open the same control with
// "2" and "0".
constexpr DispatchRow Row(int32_t id, RightCheck a, std::string_view progId, std::string_view extra = {}) {
    return {id, {a}, 1, progId, extra};
}
constexpr DispatchRow Row(int32_t id, RightCheck a, RightCheck b, std::string_view progId) {
    return {id, {a, b}, 2, progId, {}};
}
constexpr DispatchRow Row(int32_t id, RightCheck a, RightCheck b, RightCheck c, std::string_view progId) {
    return {id, {a, b, c}, 3, progId, {}};
}

// Ids have gaps (2, 7, 11 and others have no row), so lookup cannot index by id. A row added out
// of order breaks the static_assert below.
constexpr DispatchRow kTable[] = {
    Row(kListFunction, {}),
    Row(3, {3, 1}, p::kReportList),
    Row(4, {6, 1}, p::kLdgItem),
    Row(5, {3, 1}, p::kLdgCompany),
    Row(6, {43, 1}, p::kLdgCurrencyEx),
    Row(8, {4, 1}, p::kLdgInvestChange),
    Row(9, {13, 1}, p::kLdgTemplate),
    Row(10, {41, 1}, {24, 1}, p::kLdgElimList),
    Row(12, p::kLdgOutAuditRelation),
    Row(13, p::kLdgItemDiffRelation),
    Row(14, {24, 1}, p::kLdgElimInterest),
    Row(15, {35, 1}, p::kNavWork),
    Row(16, {34, 1}, p::kNavInit),
    Row(18, {25, 1}, p::kLdgSearchElim),
    Row(19, {9, 1}, p::kLdgHisCurrency),
    Row(20, {10, 1}, p::kLdgSchema),
    Row(21, {20, 1}, p::kVQGClassArea),
    Row(22, {19, 16}, {8, 1}, {3, 1}, p::kCurrencyConvert),
    Row(23, {22, 1}, p::kLdgElimCheckage),
    Row(24, {26, 1}, p::kLdgElimExchange),
    Row(25, {14, 1}, p::kLdgAdjTemplate),
    Row(26, {33, 1}, {3, 1}, p::kLdgItemData),
    Row(27, {18, 1}, {17, 1}, {3, 1}, p::kLdgAdjList),
    Row(28, {21, 16}, p::kLdgElimItemData),
    Row(29, {16, 16}, p::kCheckRelation),
    Row(30, {37, 1}, p::kLdgRight),
    Row(31, {39, 16}, p::kLdgElimItemDataInvest),
    Row(32, {23, 1}, p::kLdgCheck),
    Row(34, {38, 1}, p::kSystemPara),
    Row(35, p::kLdgTask),
    Row(36, {40, 1}, {3, 1}, p::kLdgRptMemo),
    Row(37, {3, 1}, p::kHolden),
    Row(38, {43, 1}, p::kQuickRpt),
    Row(39, {15, 1}, p::kLdgAssignRelation),
    Row(40, {8, 1}, p::kLdgRateEntry),
    Row(44, {3, 1}, p::kLdgRptRecalculate),
    Row(45, {3, 1}, {33, 1}, p::kLdgItemDataDy),
    Row(46, {15, 1}, p::kLdgDiffRelAssignCom),
    Row(47, {15, 1}, p::kLdgDiffRelAssignSchm),
    Row(48, {48, 1}, p::kLdgRptMonitor),
    Row(49, {46, 1}, p::kLdgDataType),
    Row(50, {47, 4}, {3, 1}, p::kLdgCarryItem),
    Row(55, {55, 1}, p::kLdgRelationSchema, "2"),
    Row(56, {55, 1}, p::kLdgRelationSchema, "0"),
    Row(60, {24, 1}, p::kLdgSumElim),
    Row(61, {61, 1}, p::kLdgEquStake),
    Row(62, {24, 1}, p::kLdgElimAdjEntry),
    Row(63, {24, 1}, p::kLdgEliminationRela),
};

// is_sorted with < accepts equal neighbours, so a duplicated id compiles; lookup would then return
// the first of the pair.
static_assert(std::is_sorted(std::begin(kTable), std::end(kTable),
                             [](const DispatchRow& a, const DispatchRow& b) { return a.lookView < b.lookView; }));

}  // namespace

std::span<const DispatchRow> DispatchTable() { return kTable; }

// Example: id 7 lands on row 8, the ids differ, result null; id 70 runs past the end, result null.
const DispatchRow* FindDispatchRow(int32_t lookView) {
    auto it = std::lower_bound(std::begin(kTable), std::end(kTable), lookView,
                               [](const DispatchRow& r, int32_t id) { return r.lookView < id; });
    return it != std::end(kTable) && it->lookView == lookView ? &*it : nullptr;
}

}  // namespace quenta::navigator
