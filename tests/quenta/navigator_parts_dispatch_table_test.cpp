// The dispatch table, row by row: function id, control, the rights checked in their order
// and the extra text handed to the control.
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <utility>
#include <vector>

#include "quenta/navigator/model/dispatch_table.h"

namespace quenta::navigator {
namespace {

// Expected contents of one dispatch row, compared field by field with DispatchRow; rights lists
// (right, kind) pairs in the order the navigator checks them.
struct Row {
    int32_t lookView;
    std::string progId;  // empty: the list
    std::vector<RightCheck> rights;
    std::string extra;
};

// (right, kind) pairs print readably when a row differs.
std::vector<std::pair<int32_t, int32_t>> Pairs(std::span<const RightCheck> rights) {
    std::vector<std::pair<int32_t, int32_t>> out;
    // Order is kept, so a table holding the same rights in another order fails: row 26 checks 33
    // before 3, while row 45 checks 3 before 33.
    for (const RightCheck& r : rights) out.emplace_back(r.right, r.kind);
    return out;
}

// Every row of the published table, in function-id order.
const std::vector<Row> kRows = {
    {1, "", {}, ""},
    {3, "DIVERIdazu.ReportList", {{3, 1}}, ""},
    {4, "DIVERIdazu.LdgItem", {{6, 1}}, ""},
    {5, "DIVERIdazu.LdgCompany", {{3, 1}}, ""},
    {6, "DIVERIdazu.LdgCurrencyEx", {{43, 1}}, ""},
    {8, "DIVERIdazu.LdgInvestChange", {{4, 1}}, ""},
    {9, "DIVERIdazu.LdgTemplate", {{13, 1}}, ""},
    {10, "DIVERIdazu.LdgElimList", {{41, 1}, {24, 1}}, ""},
    {12, "DIVERIdazu.ldgOutAuditRelation", {}, ""},
    {13, "DIVERIdazu.ldgItemDiffRelation", {}, ""},
    {14, "DIVERIdazu.ldgElimInterest", {{24, 1}}, ""},
    {15, "DIVERIdazu.NavWork", {{35, 1}}, ""},
    {16, "DIVERIdazu.NavInit", {{34, 1}}, ""},
    {18, "DIVERIdazu.LdgSearchElim", {{25, 1}}, ""},
    {19, "DIVERIdazu.LdgHisCurrency", {{9, 1}}, ""},
    {20, "DIVERIdazu.LdgSchema", {{10, 1}}, ""},
    {21, "DIVERIdazu.VQGClassArea", {{20, 1}}, ""},
    {22, "DIVERIdazu.CurrencyConvert", {{19, 16}, {8, 1}, {3, 1}}, ""},
    {23, "DIVERIdazu.LdgElimCheckage", {{22, 1}}, ""},
    {24, "DIVERIdazu.LdgElimExchange", {{26, 1}}, ""},
    {25, "DIVERIdazu.LdgAdjTemplate", {{14, 1}}, ""},
    {26, "DIVERIdazu.LdgItemData", {{33, 1}, {3, 1}}, ""},
    {27, "DIVERIdazu.LdgAdjList", {{18, 1}, {17, 1}, {3, 1}}, ""},
    {28, "DIVERIdazu.LdgElimItemData", {{21, 16}}, ""},
    {29, "DIVERIdazu.CheckRelation", {{16, 16}}, ""},
    {30, "DIVERIdazu.ldgRight", {{37, 1}}, ""},
    {31, "DIVERIdazu.LdgElimItemDataInvest", {{39, 16}}, ""},
    {32, "DIVERIdazu.LdgCheck", {{23, 1}}, ""},
    {34, "DIVERIdazu.SystemPara", {{38, 1}}, ""},
    {35, "DIVERIdazu.LdgTask", {}, ""},
    {36, "DIVERIdazu.LdgRptMemo", {{40, 1}, {3, 1}}, ""},
    {37, "DIVERIdazu.Holden", {{3, 1}}, ""},
    {38, "DIVERIdazu.QuickRpt", {{43, 1}}, ""},
    {39, "DIVERIdazu.ldgAssignRelation", {{15, 1}}, ""},
    {40, "DIVERIdazu.LdgRateEntry", {{8, 1}}, ""},
    {44, "DIVERIdazu.LdgRptRecalculate", {{3, 1}}, ""},
    {45, "DIVERIdazu.LdgItemDataDy", {{3, 1}, {33, 1}}, ""},
    {46, "DIVERIdazu.LdgDiffRelAssignCom", {{15, 1}}, ""},
    {47, "DIVERIdazu.LdgDiffRelAssignSchm", {{15, 1}}, ""},
    {48, "DIVERIdazu.LdgRptMonitor", {{48, 1}}, ""},
    {49, "DIVERIdazu.LdgDataType", {{46, 1}}, ""},
    {50, "DIVERIdazu.LdgCarryItem", {{47, 4}, {3, 1}}, ""},
    {55, "DIVERIdazu.LdgRelationSchema", {{55, 1}}, "2"},
    {56, "DIVERIdazu.LdgRelationSchema", {{55, 1}}, "0"},
    {60, "DIVERIdazu.LdgSumElim", {{24, 1}}, ""},
    {61, "DIVERIdazu.ldgEquStake", {{61, 1}}, ""},
    {62, "DIVERIdazu.ldgElimAdjEntry", {{24, 1}}, ""},
    {63, "DIVERIdazu.ldgEliminationRela", {{24, 1}}, ""},
};

TEST(DispatchTable, EveryRowAsPublished) {
    const auto table = DispatchTable();
    // ASSERT stops the test here so the indexed loop below never reads past either vector.
    ASSERT_EQ(table.size(), kRows.size());
    for (std::size_t i = 0; i < kRows.size(); ++i) {
        const Row& want = kRows[i];
        const DispatchRow& row = table[i];
        // The function id labels each failure, since the index alone does not say which row it is
        // once ids skip, for example 2, 7 and 11.
        SCOPED_TRACE("FLookView " + std::to_string(want.lookView));
        EXPECT_EQ(row.lookView, want.lookView);
        EXPECT_EQ(row.progId, want.progId);
        // Rights are compared as ordered pairs; row 22 must check 19/16, then 8/1, then 3/1.
        EXPECT_EQ(Pairs(row.Rights()), Pairs(want.rights));
        // Extra text is compared separately because rows 55 and 56 share a ProgID and differ only
        // in it ("2" against "0").
        EXPECT_EQ(row.extraText, want.extra);
    }
}

TEST(DispatchTable, FindsTheRowOfEveryListedIdAndNoneForOthers) {
    std::size_t next = 0;
    // The scan covers negative ids, zero, gaps and ids past the last row (63), and it relies on
    // kRows being sorted: next moves only when the id matches, so for id 2 kRows[next] still holds
    // 3 and no row may be found.
    for (int32_t id = -1; id <= 70; ++id) {
        const DispatchRow* row = FindDispatchRow(id);
        if (next < kRows.size() && kRows[next].lookView == id) {
            ASSERT_NE(row, nullptr) << id;
            EXPECT_EQ(row->lookView, id);
            EXPECT_EQ(row->progId, kRows[next].progId) << id;
            ++next;
        } else {
            EXPECT_EQ(row, nullptr) << id;
        }
    }
    // next reaching the end proves every listed row was met in ascending order within -1..70; a
    // row out of order or above 70 would leave next short.
    EXPECT_EQ(next, kRows.size());
}

}  // namespace
}  // namespace quenta::navigator
