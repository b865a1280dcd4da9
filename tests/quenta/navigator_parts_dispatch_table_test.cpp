#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "quenta/navigator/model/dispatch_table.h"

namespace quenta::navigator {
namespace {

struct RowCase {
    int32_t lookView;
    std::vector<RightCheck> rights;
    const char* progId;
    const char* extra;
};

class DispatchRowTest : public ::testing::TestWithParam<RowCase> {};

TEST_P(DispatchRowTest, RowHasItsRightsInOrderAndItsControl) {
    const RowCase& c = GetParam();
    const DispatchRow* row = FindDispatchRow(c.lookView);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(std::vector<RightCheck>(row->Rights().begin(), row->Rights().end()), c.rights);
    EXPECT_EQ(row->progId, c.progId);
    EXPECT_EQ(row->extraText, c.extra);
}

// Rows whose rights lists are longer than one, the rows without rights and the ones with
// extra texts or odd access kinds: where a slip in the table would hide best.
INSTANTIATE_TEST_SUITE_P(
    Table, DispatchRowTest,
    ::testing::Values(RowCase{1, {}, "", ""}, RowCase{4, {{6, 1}}, "DIVERIdazu.LdgItem", ""},
                      RowCase{10, {{41, 1}, {24, 1}}, "DIVERIdazu.LdgElimList", ""},
                      RowCase{12, {}, "DIVERIdazu.ldgOutAuditRelation", ""},
                      RowCase{13, {}, "DIVERIdazu.ldgItemDiffRelation", ""},
                      RowCase{22, {{19, 16}, {8, 1}, {3, 1}}, "DIVERIdazu.CurrencyConvert", ""},
                      RowCase{26, {{33, 1}, {3, 1}}, "DIVERIdazu.LdgItemData", ""},
                      RowCase{27, {{18, 1}, {17, 1}, {3, 1}}, "DIVERIdazu.LdgAdjList", ""},
                      RowCase{28, {{21, 16}}, "DIVERIdazu.LdgElimItemData", ""},
                      RowCase{29, {{16, 16}}, "DIVERIdazu.CheckRelation", ""},
                      RowCase{31, {{39, 16}}, "DIVERIdazu.LdgElimItemDataInvest", ""},
                      RowCase{35, {}, "DIVERIdazu.LdgTask", ""},
                      RowCase{36, {{40, 1}, {3, 1}}, "DIVERIdazu.LdgRptMemo", ""},
                      RowCase{45, {{3, 1}, {33, 1}}, "DIVERIdazu.LdgItemDataDy", ""},
                      RowCase{50, {{47, 4}, {3, 1}}, "DIVERIdazu.LdgCarryItem", ""},
                      RowCase{55, {{55, 1}}, "DIVERIdazu.LdgRelationSchema", "2"},
                      RowCase{56, {{55, 1}}, "DIVERIdazu.LdgRelationSchema", "0"},
                      RowCase{63, {{24, 1}}, "DIVERIdazu.ldgEliminationRela", ""}));

TEST(DispatchTable, HasExactlyTheKnownFunctionIds) {
    const std::set<int32_t> expected = {1,  3,  4,  5,  6,  8,  9,  10, 12, 13, 14, 15, 16, 18, 19, 20,
                                        21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 34, 35, 36, 37,
                                        38, 39, 40, 44, 45, 46, 47, 48, 49, 50, 55, 56, 60, 61, 62, 63};
    std::set<int32_t> ids;
    for (const DispatchRow& r : DispatchTable()) ids.insert(r.lookView);
    EXPECT_EQ(ids, expected);
    EXPECT_EQ(DispatchTable().size(), expected.size());
    for (int32_t id = -1; id <= 70; ++id)
        EXPECT_EQ(FindDispatchRow(id) != nullptr, expected.count(id) > 0) << id;
}

TEST(DispatchTable, EveryControlRowNamesAControlOfTheLibrary) {
    for (const DispatchRow& r : DispatchTable()) {
        if (r.lookView == kListFunction) continue;
        EXPECT_EQ(r.progId.rfind("DIVERIdazu.", 0), 0u) << r.lookView;
    }
}

}  // namespace
}  // namespace quenta::navigator
