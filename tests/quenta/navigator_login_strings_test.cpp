// Which login string each call of the tree-info service carries: the scheme list and the tree
// take the system context's, the scheme right the console's current one (GetLoginProps). With
// one string for both in the test world, a swap of the two went unnoticed.
#include <gtest/gtest.h>

#include "navigator_fixture.h"

namespace quenta::navigator {
namespace {

using testing::NavigatorWorld;

TEST(NavigatorLoginStrings, SchemeListAndTreeTakeTheContextsStringTheSchemeRightTheConsoles) {
    NavigatorWorld nav(7);
    nav.world.context->login->props = fakes::kContextProps;  // kept since the context was made
    nav.treeInfo->classes = {{71, "方案A", 7, "类型7", 1, 3}};
    nav.treeInfo->grantedSchemes = {71};
    FrmCRSub& frm = nav.Open();
    ASSERT_EQ(frm.CboClass().SelectedIndex(), frm.CboClass().FindKey("K.71"));
    EXPECT_TRUE(frm.Selector().HasClassRight());

    const auto& info = *nav.treeInfo;
    ASSERT_FALSE(info.classListCalls.empty());
    for (const auto& call : info.classListCalls) EXPECT_EQ(call.props, fakes::kContextProps);
    ASSERT_FALSE(info.treeCalls.empty());
    for (const auto& call : info.treeCalls) EXPECT_EQ(call.props, fakes::kContextProps);
    ASSERT_FALSE(info.rightCalls.empty());
    for (const auto& call : info.rightCalls) {
        EXPECT_EQ(call.props, fakes::kDefaultProps);
        EXPECT_EQ(call.schemeId, 71);
    }
}

}  // namespace
}  // namespace quenta::navigator
