// The scheme selector: entries, the initial choice, the scheme right and the user's choice.
#include <gtest/gtest.h>

#include "navigator_fixture.h"
#include "quenta/navigator/parts/toolbar_names.h"
#include "widgets/model/user.h"

namespace quenta::navigator {
namespace {

namespace user = widgets::model::user;
using testing::ClassRecord;
using testing::NavigatorWorld;

// Checks how the scheme selector combo is filled from the class list for the window's scheme type,
// which entry is chosen at load and which tree request follows. It also covers when the scheme
// right is asked and what a user's choice rebuilds. Schemes() gives two classes of type 7 and one
// of type 8, one of them with an empty version. EntryKeys and ChosenKey read the combo back as
// item keys, with an empty key when nothing is chosen. kNoSchemeMessage is the text expected when
// the class-list service fails.
constexpr const char* kNoSchemeMessage = "系统未完成初始化或者当前日期没有有效的合并方案。";

std::vector<ClassRecord> Schemes() {
    // Fields are id, name, type id, type name, level and version, as the tags and indentations
    // checked below show; 72 keeps its version as empty text.
    return {{71, "方案A", 7, "类型7", 1, 3}, {72, "方案B", 7, "类型7", 2, runtime::Variant("")},
            {81, "方案C", 8, "类型8", 1, 1}};
}

std::vector<std::string> EntryKeys(const w::IImageCombo& cbo) {
    std::vector<std::string> keys;
    for (int i = 0; i < cbo.Count(); ++i) keys.push_back(cbo.ItemKey(i));
    return keys;
}

std::string ChosenKey(const w::IImageCombo& cbo) {
    // A negative index means no choice and reads as an empty key.
    return cbo.SelectedIndex() < 0 ? std::string() : cbo.ItemKey(cbo.SelectedIndex());
}

TEST(NavigatorSelector, WithoutSchemeTypeOnlySystemManagementIsOffered) {
    // Scheme type 0 offers no class entries, and the tree is requested for system management with
    // FClassID -1.
    NavigatorWorld nav(0);
    nav.treeInfo->classes = Schemes();
    FrmCRSub& frm = nav.Open();
    EXPECT_EQ(EntryKeys(frm.CboClass()), (std::vector<std::string>{"KS.5"}));
    EXPECT_EQ(ChosenKey(frm.CboClass()), "KS.5");
    EXPECT_TRUE(nav.world.framework->messages.empty());
    EXPECT_EQ(nav.treeInfo->treeCalls.back().params->Item("ShowType").ToString(), "SYSADMIN");
    EXPECT_EQ(nav.treeInfo->treeCalls.back().params->Item("FClassID").ToLong(), -1);
}

TEST(NavigatorSelector, SchemesOfTheTypeComeFirstIndentedByLevel) {
    NavigatorWorld nav(7);
    nav.treeInfo->classes = Schemes();
    FrmCRSub& frm = nav.Open();
    const w::IImageCombo& cbo = frm.CboClass();
    // Schemes of type 7 come first in list order, 81 of type 8 is left out, and KS.5 closes the
    // list.
    ASSERT_EQ(EntryKeys(cbo), (std::vector<std::string>{"K.71", "K.72", "KS.5"}));
    EXPECT_EQ(cbo.ItemText(0), "类型7.方案A");
    EXPECT_EQ(cbo.ItemIndentation(0), 1);
    // Level 2 gives indentation 3; level 1 gives 1.
    EXPECT_EQ(cbo.ItemIndentation(1), 3);
    EXPECT_EQ(cbo.ItemIndentation(2), 1);
    EXPECT_EQ(cbo.ItemImage(0), "KHBFA");
    EXPECT_EQ(cbo.ItemImage(2), "KXTWJJ");
    EXPECT_EQ(cbo.ItemText(2), "系统管理");
    // Tags read kind|type|scheme|version, with the system entry all -1.
    EXPECT_EQ(cbo.ItemTag(0), "CLASS|7|71|3");
    EXPECT_EQ(cbo.ItemTag(1), "CLASS|7|72|");  // an empty version
    EXPECT_EQ(cbo.ItemTag(2), "SYSADMIN|-1|-1|-1");
    EXPECT_EQ(ChosenKey(cbo), "K.71");

    const auto& call = nav.treeInfo->treeCalls.back();
    EXPECT_EQ(call.props, fakes::kContextProps);
    EXPECT_EQ(call.params->Item("ShowType").ToString(), "CLASS");
    EXPECT_EQ(call.params->Item("FRptFrameworkID").ToLong(), 7);
    EXPECT_EQ(call.params->Item("FClassID").ToLong(), 71);
    EXPECT_EQ(call.params->Item("FVerNumber").ToLong(), 3);
    // The tree and the class list are both requested for the current cycle's report date.
    EXPECT_EQ(call.params->Item("Day").ToDate(), frm.CurCycle()->ReportDate());
    ASSERT_FALSE(nav.treeInfo->classListCalls.empty());
    EXPECT_EQ(nav.treeInfo->classListCalls[0].date, frm.CurCycle()->ReportDate());
}

TEST(NavigatorSelector, AnEmptyVersionReadsAsZero) {
    NavigatorWorld nav(7);
    nav.treeInfo->classes = {{72, "方案B", 7, "类型7", 1, runtime::Variant("")}};
    nav.Open();
    // The tag keeps the version empty, but FVerNumber reads it as 0.
    EXPECT_EQ(nav.treeInfo->treeCalls.back().params->Item("FVerNumber").ToLong(), 0);
}

TEST(NavigatorSelector, NoSchemeOfTheTypeChoosesSystemManagementSilently) {
    // Type 9 has no schemes, so system management is chosen without a message.
    NavigatorWorld nav(9);
    nav.treeInfo->classes = Schemes();
    FrmCRSub& frm = nav.Open();
    EXPECT_EQ(EntryKeys(frm.CboClass()), (std::vector<std::string>{"KS.5"}));
    EXPECT_EQ(ChosenKey(frm.CboClass()), "KS.5");
    EXPECT_TRUE(nav.world.framework->messages.empty());
}

TEST(NavigatorSelector, FailingServiceIsReportedTwiceAndExplained) {
    NavigatorWorld nav(7);
    nav.treeInfo->failClassList = true;
    FrmCRSub& frm = nav.Open();
    EXPECT_EQ(EntryKeys(frm.CboClass()), (std::vector<std::string>{"KS.5"}));
    EXPECT_EQ(ChosenKey(frm.CboClass()), "KS.5");
    // A failing class list gives two framework errors and one message, and only KS.5 remains.
    EXPECT_EQ(nav.world.framework->errors.size(), 2u);
    EXPECT_EQ(nav.world.framework->messages, (std::vector<std::string>{kNoSchemeMessage}));
}

TEST(NavigatorSelector, ClassListIsCachedUntilTheNextFill) {
    NavigatorWorld nav(7);
    nav.treeInfo->classes = Schemes();
    FrmCRSub& frm = nav.Open();
    const auto calls = nav.treeInfo->classListCalls.size();
    // A repeated LoadClassList reuses the cached list; only InitCboClass fetches again.
    frm.Selector().LoadClassList();
    EXPECT_EQ(nav.treeInfo->classListCalls.size(), calls);
    frm.InitCboClass();
    EXPECT_EQ(nav.treeInfo->classListCalls.size(), calls + 1);
}

TEST(NavigatorSelector, SchemeRightIsAskedOnlyForSchemes) {
    NavigatorWorld nav(7);
    nav.treeInfo->classes = Schemes();
    nav.treeInfo->grantedSchemes = {72};
    FrmCRSub& frm = nav.Open();
    EXPECT_FALSE(frm.Selector().HasClassRight());  // 71 is chosen
    // Choosing 72 asks the service once, with the default props.
    frm.Selector().Choose(1);
    EXPECT_TRUE(frm.Selector().HasClassRight());
    EXPECT_EQ(nav.treeInfo->rightCalls.back().schemeId, 72);
    EXPECT_EQ(nav.treeInfo->rightCalls.back().props, fakes::kDefaultProps);

    const auto asked = nav.treeInfo->rightCalls.size();
    // The system entry and no choice (-1) answer false without asking the service.
    frm.Selector().Choose(2);
    EXPECT_FALSE(frm.Selector().HasClassRight());
    frm.Selector().Choose(-1);
    EXPECT_FALSE(frm.Selector().HasClassRight());
    EXPECT_EQ(nav.treeInfo->rightCalls.size(), asked);

    // A failing right call reads as no right and shows no message.
    nav.treeInfo->failRight = true;
    frm.Selector().Choose(1);
    EXPECT_FALSE(frm.Selector().HasClassRight());
    EXPECT_TRUE(nav.world.framework->messages.empty());
}

TEST(NavigatorSelector, ChoosingSystemManagementRebuildsTheWholeTree) {
    NavigatorWorld nav(7);
    nav.treeInfo->classes = Schemes();
    FrmCRSub& frm = nav.Open();
    // Expanding node 5 first shows that the rebuild drops the expansion state.
    user::ClickNode(frm.TV(), nav.Node(5));
    ASSERT_TRUE(nav.Node(5).Expanded());
    user::Choose(frm.CboClass(), 2);
    EXPECT_EQ(nav.treeInfo->treeCalls.back().params->Item("ShowType").ToString(), "SYSADMIN");
    EXPECT_FALSE(nav.Node(5).Expanded());  // a new tree
    EXPECT_EQ(frm.TV().SelectedNode().Key(), "K.1");
}

TEST(NavigatorSelector, ChoosingASchemeRebuildsTheSchemePartAndHidesTheSchemeTool) {
    NavigatorWorld nav(7);
    nav.treeInfo->classes = Schemes();
    // Scheme 72 gets its own tree with node 50 renamed, so the rebuilt scheme part can be
    // recognized.
    nav.treeInfo->schemeTrees[72] = testing::StandardTree();
    nav.treeInfo->schemeTrees[72].Get(50).FName = "方案B的抵销";
    FrmCRSub& frm = nav.Open();
    auto unite = frm.Bar()->Band(bar::kBandLV)->Tool(bar::kUniteFrame);
    // Forced visible to show that choosing a scheme hides it.
    unite->SetVisible(true);
    // Handle taken before the choice; that it still exists afterwards shows only the scheme part
    // was replaced.
    const w::TreeNode systemManagement = nav.Node(5);
    const auto attached = nav.frame->attached.size();

    user::Choose(frm.CboClass(), 1);
    EXPECT_EQ(nav.treeInfo->treeCalls.back().params->Item("FClassID").ToLong(), 72);
    EXPECT_TRUE(systemManagement.Exists());  // the rest of the tree stays
    EXPECT_EQ(nav.Node(50).Text(), "方案B的抵销");
    EXPECT_FALSE(unite->Visible());
    ASSERT_GT(nav.frame->attached.size(), attached);
    EXPECT_EQ(nav.frame->attached.back(), frm.Bar());
}

}  // namespace
}  // namespace quenta::navigator
