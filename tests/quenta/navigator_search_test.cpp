// Finding nodes and objects in the navigator: the folding of texts, the matches of a table of
// queries over the whole tree list, going to a match, the index following reloads, and the find
// field with its keys and layout.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "navigator_fixture.h"
#include "quenta/navigator/model/search_index.h"
#include "quenta/navigator/model/tree_filters.h"
#include "quenta/navigator/parts/node_search.h"
#include "widgets/model/user.h"

namespace quenta::navigator {
namespace {

namespace user = widgets::model::user;
using testing::NavigatorWorld;
using Ids = std::vector<int32_t>;

// --- Folding ---------------------------------------------------------------------------------

struct Folding {
    const char* text;
    const char* folded;
};

class FoldTexts : public ::testing::TestWithParam<Folding> {};

TEST_P(FoldTexts, AsTheSearchComparesThem) { EXPECT_EQ(FoldForSearch(GetParam().text), GetParam().folded); }

INSTANTIATE_TEST_SUITE_P(
    Texts, FoldTexts,
    ::testing::Values(Folding{"ReportAlpha", "reportalpha"},
                      Folding{"ＡＢＣ", "abc"},                   // full-width capitals
                      Folding{"ａｂｃ", "abc"},                   // full-width small letters
                      Folding{"１２３", "123"},                   // full-width digits
                      Folding{"报表Ａ１", "报表a1"},              // Chinese stays, the rest folds
                      Folding{"（注）", "(注)"},                  // full-width brackets
                      Folding{"\xE3\x80\x80x", " x"},             // the ideographic space
                      Folding{"A\xFF" "B", "a\xFF" "b"},          // a stray byte is kept
                      Folding{"\xEF\xBC", "\xEF\xBC"},            // a character cut short too
                      Folding{"Ä", "Ä"},                          // only ASCII letters change case
                      // Longer texts are folded by blocks of sixteen bytes and overlapping rests:
                      // capitals and folded characters on and across their edges.
                      Folding{"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "abcdefghijklmnopqrstuvwxyz"},
                      Folding{"ABCDEFGHIJKLMNOPQ", "abcdefghijklmnopq"},
                      Folding{"ABCDEFGHIJKLMNOPQRST", "abcdefghijklmnopqrst"},
                      Folding{"HELLO", "hello"},
                      Folding{"@AZ[`az{@AZ[`az{@AZ[`az{", "@az[`az{@az[`az{@az[`az{"},
                      Folding{"abcdefghijklmnoＡB", "abcdefghijklmnoab"},     // EF at byte 15
                      Folding{"abcdefghijklmn\xE3\x80\x80X", "abcdefghijklmn x"},  // E3 at byte 14
                      Folding{"ABCDEFGHIJKLMNOPQRＳ", "abcdefghijklmnopqrs"},  // EF in the rest
                      Folding{"ABCDEFGHIJKLMNOP\xEF\xBC", "abcdefghijklmnop\xEF\xBC"},
                      Folding{"报表ABCDEFGHIJKLMN报表Ｘ", "报表abcdefghijklmn报表x"},
                      Folding{"\xC1\xDA\xC0\xDB\x40\x5B", "\xC1\xDA\xC0\xDB\x40\x5B"}));  // bytes near the letters

// --- A navigator over a tree list with objects deep down and odd names -----------------------

//   1 Z/5合并报表
//     5 系统管理
//       180 报表模板 > 120 合并报表模板 > 2001 ReportAlpha (7788, "年度汇总") > 2002 深层模板
//       180 报表模板 > 121 个别报表模板 > 2010 odd name, 2020 ＡＢＣ公司, 2040 hidden
//       240 合并方案 > 2030 明细对象 (a detail: only in the list)
//       255 周期节点 (shown only in cycle 2)
//       260 函数 (a function node) > 2050 函数明细 (a detail no list shows)
//     10 合并报表
constexpr int32_t kAlpha = 2001, kDeep = 2002, kOdd = 2010, kWide = 2020, kDetail = 2030, kHidden = 2040,
                  kCycleBound = 255, kFunction = 260, kUnlisted = 2050;
constexpr const char* kOddName = "O'Brien 100% [x] *star* back\\slash \"q\"";

testing::TreeListBuilder SearchTree() {
    testing::TreeListBuilder b = testing::StandardTree();
    auto& alpha = b.Add(kAlpha, 120, "ReportAlpha");
    alpha.FNumber = 7788;
    alpha.FRemark = "年度汇总";
    b.Add(kDeep, kAlpha, "深层模板");
    b.Add(kOdd, 121, kOddName);
    b.Add(kWide, 121, "ＡＢＣ公司");
    b.Add(kHidden, 121, "隐藏对象").FShowType = 0;
    b.Add(kDetail, 240, "明细对象").FDetail = true;
    b.Add(kCycleBound, 5, "周期节点").FIndex = 9;
    b.Add(kFunction, 5, "函数").FLookView = 4;
    b.Add(kUnlisted, kFunction, "函数明细").FDetail = true;
    return b;
}

class NavigatorSearch : public ::testing::Test {
protected:
    NavigatorSearch() { nav.treeInfo->tree = SearchTree(); }
    FrmCRSub& frm() { return *nav.frm; }
    NodeSearch& finder() { return frm().Finder(); }
    Ids Found(std::string_view text) {
        Ids ids;
        for (const FoundObject& f : finder().Find(text)) ids.push_back(f.pathId);
        return ids;
    }
    NavigatorWorld nav;
};

struct Query {
    const char* name;
    std::string text;
    Ids ids;
};

class SearchQueries : public NavigatorSearch, public ::testing::WithParamInterface<Query> {};

TEST_P(SearchQueries, FindExactlyTheObjectsWhoseTextsContainThem) {
    nav.Open();
    runtime::Recordset& list = *frm().Model().TreeList;
    list.SetFilter(PathIdFilter(180));
    EXPECT_EQ(Found(GetParam().text), GetParam().ids) << GetParam().text;
    // The search reads the list through a cursor of its own: the shared one stays put.
    EXPECT_EQ(list.Filter(), PathIdFilter(180));
    EXPECT_EQ(list.Field("FPathID").ToLong(), 180);
    EXPECT_TRUE(nav.world.framework->errors.empty());
}

std::string Named(const ::testing::TestParamInfo<Query>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(
    Queries, SearchQueries,
    ::testing::Values(
        Query{"LetterCase", "REPORTalpha", {kAlpha}},
        Query{"FullWidthQuery", "ＲＥＰＯＲＴ", {kAlpha}},
        Query{"FullWidthName", "abc", {kWide}},
        Query{"FullWidthBoth", "ａＢｃ公", {kWide}},
        Query{"ChineseSubstring", "模板", {120, 121, 180, kDeep}},
        Query{"Number", "7788", {kAlpha}},
        Query{"Remark", "度汇", {kAlpha}},
        Query{"NeverExpandedBranch", "深层", {kDeep}},
        Query{"DetailInAList", "明细对象", {kDetail}},
        Query{"Apostrophe", "O'Brien", {kOdd}},
        Query{"Percent", "100%", {kOdd}},
        Query{"PercentAlone", "%", {kOdd}},
        Query{"Star", "*", {kOdd}},
        Query{"Bracket", "[", {kOdd}},
        Query{"BracketPair", "[x]", {kOdd}},
        Query{"Backslash", "back\\slash", {kOdd}},
        Query{"DoubleQuote", "\"q\"", {kOdd}},
        // A wildcard is a character: "%" never stands for "anything".
        Query{"WildcardIsLiteral", "Rep%Alpha", {}},
        Query{"StarIsLiteral", "Rep*", {}},
        Query{"Empty", "", {}},
        Query{"OnlyBlanks", "   ", {}},
        Query{"IdeographicBlank", "\xE3\x80\x80", {}},
        Query{"VeryLong", std::string(20000, 'a'), {}},
        Query{"NulInside", std::string("Report\0Alpha", 12), {}},
        Query{"HiddenShowType", "隐藏", {}},
        Query{"DetailNoListShows", "函数明细", {}}),
    Named);

// Outside its cycle a period-bound node is no node, but its parent's list still shows it.
TEST_F(NavigatorSearch, CycleBoundObjectsAreNodesOnlyInTheirCycle) {
    for (int32_t cycle : {1, 2}) {
        SCOPED_TRACE(cycle);
        nav.SetCycle(cycle);
        nav.Open();
        const auto found = finder().Find("周期");
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].pathId, kCycleBound);
        EXPECT_EQ(found[0].listItem, cycle != 2);
        ASSERT_TRUE(finder().GoTo(kCycleBound));
        EXPECT_EQ(frm().CurPathKey, cycle == 2 ? kCycleBound : 5);
        EXPECT_EQ(frm().SelectedKey, cycle == 2 ? 0 : kCycleBound);
    }
}

TEST_F(NavigatorSearch, MatchesShowTheirPathAsTheTreeShowsNames) {
    nav.Open();
    const auto found = finder().Find("深层");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].name, "深层模板");
    EXPECT_EQ(found[0].path, "Z/5合并报表\\系统管理\\报表模板\\合并报表模板\\ReportAlpha\\深层模板");
    EXPECT_FALSE(found[0].listItem);
    EXPECT_TRUE(finder().Find("明细对象").at(0).listItem);
}

TEST_F(NavigatorSearch, StopsAtTheLimit) {
    for (int32_t i = 0; i < 120; ++i) nav.treeInfo->tree.Add(3000 + i, 121, "批量" + std::to_string(i));
    nav.Open();
    const auto found = finder().Find("批量");
    ASSERT_EQ(found.size(), find::kShownMatches);
    EXPECT_EQ(found.front().pathId, 3000);
    EXPECT_EQ(found.back().pathId, 3049);
}

// --- Going to a match --------------------------------------------------------------------------

TEST_F(NavigatorSearch, GoingToANodeOpensTheNeverExpandedBranchAndMakesItCurrent) {
    nav.Open();
    ASSERT_FALSE(nav.Node(kDeep)) << "the fixture must keep the branch unloaded";
    ASSERT_TRUE(finder().GoTo(kDeep));
    for (int32_t ancestor : {1, 5, 180, 120, kAlpha}) {
        ASSERT_TRUE(nav.Node(ancestor)) << ancestor;
        EXPECT_TRUE(nav.Node(ancestor).Expanded()) << ancestor;
    }
    EXPECT_EQ(frm().TV().SelectedNode(), nav.Node(kDeep));
    EXPECT_EQ(frm().CurPathKey, kDeep);
    EXPECT_EQ(frm().CurPathName, "Z/5合并报表\\系统管理\\报表模板\\合并报表模板\\ReportAlpha\\深层模板");
    EXPECT_EQ(frm().Model().SelectionSource, kTreeNodeSelection);
}

// Going there once made every open ancestor on the way close again, as a click on it does.
TEST_F(NavigatorSearch, GoingThereKeepsOpenAncestorsAndTheTargetOpen) {
    nav.Open();
    user::ClickNode(frm().TV(), nav.Node(5));
    user::ClickNode(frm().TV(), nav.Node(180));
    ASSERT_TRUE(nav.Node(180).Expanded());
    ASSERT_TRUE(finder().GoTo(120));
    EXPECT_TRUE(nav.Node(5).Expanded());
    EXPECT_TRUE(nav.Node(180).Expanded());
    EXPECT_TRUE(nav.Node(120).Expanded());
    ASSERT_TRUE(finder().GoTo(120));  // again, now that it is open
    EXPECT_TRUE(nav.Node(120).Expanded());
    EXPECT_EQ(frm().CurPathKey, 120);
}

TEST_F(NavigatorSearch, GoingToAListObjectSelectsItInItsParentsList) {
    nav.Open();
    ASSERT_TRUE(finder().GoTo(kDetail));
    EXPECT_EQ(frm().CurPathKey, 240);
    w::ListItem item = frm().LV().Item(NodeKey(kDetail));
    ASSERT_TRUE(item);
    EXPECT_EQ(frm().LV().SelectedItem(), item);
    EXPECT_EQ(frm().SelectedKey, kDetail);
    EXPECT_EQ(frm().Model().SelectionSource, kListItemSelection);
}

TEST_F(NavigatorSearch, GoingNowhereChangesNothing) {
    nav.Open();
    for (int32_t id : {kHidden, kUnlisted, 99999}) {
        EXPECT_FALSE(finder().GoTo(id)) << id;
        EXPECT_EQ(frm().CurPathKey, 0) << id;
    }
}

// --- The index follows the tree list ---------------------------------------------------------

TEST_F(NavigatorSearch, FollowsASubtreeReloadAndARebuild) {
    nav.Open();
    ASSERT_EQ(Found("alpha"), (Ids{kAlpha}));
    nav.treeInfo->tree.Get(kAlpha).FName = "ReportBeta";
    nav.treeInfo->tree.Add(2003, kAlpha, "新增模板");

    // The folder's refresh button re-reads the branch below the current node.
    user::ClickNode(frm().TV(), nav.Node(5));
    user::ClickNode(frm().TV(), nav.Node(180));
    user::Click(frm().CmdRefresh());
    EXPECT_EQ(Found("alpha"), Ids{});
    EXPECT_EQ(Found("beta"), (Ids{kAlpha}));
    EXPECT_EQ(Found("新增"), (Ids{2003}));
    ASSERT_TRUE(finder().GoTo(2003));
    EXPECT_EQ(frm().CurPathKey, 2003);

    nav.treeInfo->tree.Get(kAlpha).FName = "ReportGamma";
    frm().RefreshNode({runtime::Variant(180)});
    EXPECT_EQ(Found("beta"), Ids{});
    EXPECT_EQ(Found("gamma"), (Ids{kAlpha}));

    nav.treeInfo->tree.Get(kWide).FName = "宽字公司";
    frm().NotifyMessage("RefreshTreeNode", {runtime::Variant("all")});
    EXPECT_EQ(Found("abc"), Ids{});
    EXPECT_EQ(Found("宽字"), (Ids{kWide}));
}

// Reloads patch the index in place of reading the whole list again; whatever is kept must
// answer as a fresh read of the list would, for every text there was and is.
struct ListChange {
    const char* name;
    std::function<void(NavigatorWorld&)> before;  // before the window opens
    std::function<void(NavigatorWorld&)> change;  // the change, and what the navigator does
    bool patched;                                 // the index is kept and patched, not read anew
};

void PrintTo(const ListChange& c, std::ostream* os) { *os << c.name; }

class IndexAfterChanges : public NavigatorSearch, public ::testing::WithParamInterface<ListChange> {
protected:
    // Every record's texts, pieces of them, and a few single characters.
    std::vector<std::string> Probes() const {
        std::vector<std::string> probes = {"报表", "模板", "a", "1", "0", "公司", "对象", "引用", "旁加"};
        const testing::TreeListBuilder& now = nav.treeInfo->tree;
        for (const testing::TreeListBuilder* tree : {&now, &seen}) {
            for (const testing::TreeRecord& r : tree->Records()) {
                probes.push_back(r.FName);
                probes.push_back(std::to_string(r.FNumber ? r.FNumber : r.FPathID));
                if (!r.FRemark.empty()) probes.push_back(r.FRemark);
            }
        }
        for (const auto& [id, tree] : nav.treeInfo->schemeTrees)
            for (const testing::TreeRecord& r : tree.Records()) probes.push_back(r.FName);
        return probes;
    }
    // What every probe finds, all matches with their names and paths.
    std::vector<std::string> Answers(const std::vector<std::string>& probes) {
        std::vector<std::string> answers;
        for (const std::string& probe : probes) {
            std::string answer = probe + ":";
            for (const FoundObject& f : finder().Find(probe, 1000))
                answer += " " + std::to_string(f.pathId) + (f.listItem ? "L" : "N") + "[" + f.name + "|" + f.path + "]";
            answers.push_back(answer);
        }
        return answers;
    }
    testing::TreeListBuilder seen;  // the service's records before the change
};

TEST_P(IndexAfterChanges, EverySearchFindsWhatAFreshReadFinds) {
    if (GetParam().before) GetParam().before(nav);
    nav.Open();
    seen = nav.treeInfo->tree;
    ASSERT_FALSE(finder().Find("报表").empty());
    const uint64_t builds = finder().Builds();

    GetParam().change(nav);
    const std::vector<std::string> probes = Probes();
    const std::vector<std::string> kept = Answers(probes);
    EXPECT_EQ(finder().Builds() == builds, GetParam().patched);
    finder().Invalidate();
    const std::vector<std::string> fresh = Answers(probes);
    EXPECT_NE(finder().Builds(), builds);
    EXPECT_EQ(kept, fresh);
    EXPECT_TRUE(nav.world.framework->errors.empty());
}

void RefreshButton(NavigatorWorld& nav, int32_t id) {
    // The folder's refresh button re-reads the branch below the current node.
    user::ClickNode(nav.frm->TV(), nav.Node(5));
    user::ClickNode(nav.frm->TV(), nav.Node(id));
    user::Click(nav.frm->CmdRefresh());
}

INSTANTIATE_TEST_SUITE_P(
    Changes, IndexAfterChanges,
    ::testing::Values(
        ListChange{"RenamesInTheReloadedBranch", nullptr,
                   [](NavigatorWorld& nav) {
                       nav.treeInfo->tree.Get(kAlpha).FName = "ReportBeta";
                       nav.treeInfo->tree.Get(kAlpha).FRemark = "季度汇总";
                       nav.treeInfo->tree.Get(kDeep).FNumber = 4455;
                       RefreshButton(nav, 180);
                   },
                   true},
        ListChange{"DeletionsInTheReloadedBranch", nullptr,
                   [](NavigatorWorld& nav) {
                       nav.treeInfo->tree.Remove(kDeep);
                       nav.treeInfo->tree.Remove(kWide);
                       nav.frm->RefreshNode({runtime::Variant(180)});
                   },
                   true},
        ListChange{"AdditionsWithLowerAndHigherIds", nullptr,
                   [](NavigatorWorld& nav) {
                       nav.treeInfo->tree.Add(150, 121, "新增较小编号").FNumber = 9901;
                       nav.treeInfo->tree.Add(9000, 121, "新增较大编号");
                       nav.treeInfo->tree.Add(9001, 9000, "ＮＥＷ对象").FRemark = "新备注";
                       nav.frm->RefreshNode({runtime::Variant(121)});
                   },
                   true},
        ListChange{"MoveWithinTheReloadedBranch", nullptr,
                   [](NavigatorWorld& nav) {
                       nav.treeInfo->tree.Get(kAlpha).FParentID = 121;
                       nav.frm->RefreshNode({runtime::Variant(180)});
                   },
                   true},
        // Moved away to a branch not reloaded: the list has it nowhere until that one is.
        ListChange{"MoveOutOfTheReloadedBranch", nullptr,
                   [](NavigatorWorld& nav) {
                       nav.treeInfo->tree.Get(kWide).FParentID = 240;
                       nav.frm->RefreshNode({runtime::Variant(180)});
                   },
                   true},
        // A branch inside another, named by its path: read once with the outer one.
        ListChange{"NestedBranchesInOneRefresh", nullptr,
                   [](NavigatorWorld& nav) {
                       nav.treeInfo->tree.Get(kDeep).FName = "更深模板";
                       nav.treeInfo->tree.Add(2060, 120, "又一模板");
                       nav.frm->RefreshNode(
                           {runtime::Variant(nav.treeInfo->tree.FullPath(120)), runtime::Variant(180)});
                   },
                   true},
        // A sibling whose name starts with the outer one's sorts between it and its branch.
        ListChange{"NestedBranchesBesideALongerSibling",
                   [](NavigatorWorld& nav) {
                       nav.treeInfo->tree.Add(185, 5, "报表模板A");
                       nav.treeInfo->tree.Add(2085, 185, "兄弟对象");
                   },
                   [](NavigatorWorld& nav) {
                       nav.treeInfo->tree.Get(kDeep).FName = "再深模板";
                       nav.treeInfo->tree.Get(2085).FName = "兄弟改名";
                       nav.frm->RefreshNode({runtime::Variant(180), runtime::Variant(185), runtime::Variant(120)});
                   },
                   true},
        ListChange{"TwoReloadsWithoutASearchBetween", nullptr,
                   [](NavigatorWorld& nav) {
                       nav.treeInfo->tree.Get(kAlpha).FName = "ReportOne";
                       nav.frm->RefreshNode({runtime::Variant(120)});
                       nav.treeInfo->tree.Get(kAlpha).FName = "ReportTwo";
                       nav.treeInfo->tree.Get(kOdd).FName = "奇名";
                       nav.frm->RefreshNode({runtime::Variant(180)});
                   },
                   true},
        // A reference outside the branch whose target goes with the reload: no longer shown.
        ListChange{"TargetOfAReferenceGoes",
                   [](NavigatorWorld& nav) { nav.treeInfo->tree.Add(2070, 240, "引用深层").FTag = "ByRef PathID:2002"; },
                   [](NavigatorWorld& nav) {
                       nav.treeInfo->tree.Remove(kDeep);
                       nav.frm->RefreshNode({runtime::Variant(120)});
                   },
                   true},
        ListChange{"TargetOfAReferenceComes",
                   [](NavigatorWorld& nav) { nav.treeInfo->tree.Add(2071, 240, "引用新增").FTag = "ByRef PathID:2080"; },
                   [](NavigatorWorld& nav) {
                       nav.treeInfo->tree.Add(2080, 120, "被引用的");
                       nav.frm->RefreshNode({runtime::Variant(120)});
                   },
                   true},
        // Another branch reloaded while this one is: patching this one alone would keep the
        // other's old names, though the count adds up.
        ListChange{"AnotherReloadDuringTheReload", nullptr,
                   [](NavigatorWorld& nav) {
                       nav.treeInfo->tree.Get(kAlpha).FName = "ReportOuter";
                       nav.treeInfo->tree.Get(kDetail).FName = "明细改名";
                       nav.treeInfo->onGetTreeList = [&nav] {
                           NavigatorWorld& world = nav;  // the hook is dropped before it goes on
                           world.treeInfo->onGetTreeList = nullptr;
                           world.frm->RefreshNode({runtime::Variant(240)});
                       };
                       nav.frm->RefreshNode({runtime::Variant(120)});
                   },
                   false},
        // Something else adds to the held list while the reload runs: the count tells, read anew.
        ListChange{"ListChangedElsewhereDuringTheReload", nullptr,
                   [](NavigatorWorld& nav) {
                       nav.treeInfo->tree.Get(kAlpha).FName = "ReportSide";
                       nav.treeInfo->onGetTreeList = [&nav] {
                           runtime::Recordset& list = *nav.frm->Model().TreeList;
                           list.AddNew({"FPathID", "FParentID", "FName", "FFullPath", "FShowType", "FLookView"},
                                       {runtime::Variant(2095), runtime::Variant(5), runtime::Variant("旁加对象"),
                                        runtime::Variant(nav.treeInfo->tree.FullPath(5) + "\\旁加对象"),
                                        runtime::Variant(1), runtime::Variant(1)});
                           list.Update();
                       };
                       nav.frm->RefreshNode({runtime::Variant(120)});
                       nav.treeInfo->onGetTreeList = nullptr;
                   },
                   false},
        // A search while the reload lets events run reads the list half done.
        ListChange{"SearchedDuringTheReload", nullptr,
                   [](NavigatorWorld& nav) {
                       nav.treeInfo->tree.Get(kAlpha).FName = "ReportMid";
                       nav.treeInfo->onGetTreeList = [&nav] { nav.frm->Finder().Find("模板"); };
                       nav.frm->RefreshNode({runtime::Variant(180)});
                       nav.treeInfo->onGetTreeList = nullptr;
                   },
                   false},
        ListChange{"WholeRebuild", nullptr,
                   [](NavigatorWorld& nav) {
                       nav.treeInfo->tree.Get(kWide).FName = "宽字公司";
                       nav.treeInfo->tree.Get(30).FName = "报告";
                       nav.frm->NotifyMessage("RefreshTreeNode", {runtime::Variant("all")});
                   },
                   false},
        ListChange{"SchemeSwitch",
                   [](NavigatorWorld& nav) {
                       State().currentSchemeType = std::make_shared<fakes::FakeSchemeType>(7, "方案类型");
                       nav.treeInfo->classes = {{71, "方案甲", 7, "类型七", 1, 1}, {72, "方案乙", 7, "类型七", 1, 2}};
                       nav.treeInfo->grantedSchemes = {71, 72};
                       testing::TreeListBuilder other = SearchTree();
                       other.Get(kAlpha).FName = "方案乙模板";
                       other.Add(2090, 10, "方案乙专有");
                       nav.treeInfo->schemeTrees[72] = other;
                   },
                   [](NavigatorWorld& nav) { user::Choose(nav.frm->CboClass(), 1); }, false}),
    [](const ::testing::TestParamInfo<ListChange>& info) { return std::string(info.param.name); });

// A rebuild refills the memory of the index it replaces: nothing of the old one may answer,
// whether the new list comes in FPathID order or has to be put in it.
class RecycledIndex : public ::testing::TestWithParam<bool> {};

TEST_P(RecycledIndex, AnswersAsAFreshOne) {
    testing::TreeListBuilder before = SearchTree(), after;
    before.Add(2100, 10, "只在旧表").FTag = "ByRef PathID:2101";
    before.Add(2101, 10, "旧的目标");
    after.Add(1, 0, "Z/5合并报表");
    if (!GetParam()) after.Add(2100, 1, "新表对象").FTag = "ByRef PathID:2101";
    after.Add(5, 1, "系统管理");
    after.Add(180, 5, "报表模板");
    if (GetParam()) after.Add(2100, 1, "新表对象").FTag = "ByRef PathID:2101";
    SearchIndex old = SearchIndex::Build(*before.Build());
    ASSERT_EQ(old.Find("只在旧表", 10).size(), 1u);
    const runtime::RecordsetRef list = after.Build();
    const SearchIndex recycled = SearchIndex::Build(*list, std::move(old));
    const SearchIndex fresh = SearchIndex::Build(*list);
    ASSERT_EQ(recycled.Size(), fresh.Size());
    for (const char* probe : {"只在旧表", "旧的", "新表", "报表", "ReportAlpha", "7788", "2"}) {
        EXPECT_EQ(recycled.Find(probe, 100), fresh.Find(probe, 100)) << probe;
        // The reference lost its target in the new list.
        for (std::size_t pos : fresh.Find(probe, 100))
            EXPECT_EQ(recycled.CanBeNode(pos, false), fresh.CanBeNode(pos, false)) << probe;
    }
}

INSTANTIATE_TEST_SUITE_P(Lists, RecycledIndex, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "InFPathIDOrder" : "PutInOrder");
                         });

TEST_F(NavigatorSearch, FindsNothingWithoutATreeListAndAsksNoService) {
    nav.treeInfo->failTreeList = true;
    nav.Open();
    const auto calls = nav.treeInfo->treeCalls.size();
    EXPECT_EQ(Found("报表"), Ids{});
    EXPECT_EQ(nav.treeInfo->treeCalls.size(), calls);
}

// --- The field -----------------------------------------------------------------------------------

TEST_F(NavigatorSearch, TheFieldIsMadeOnlyWhenAskedForAndLeavesTheDesignedLayoutWhenClosed) {
    nav.Open();
    EXPECT_EQ(frm().Form().Control(find::kField), nullptr);
    EXPECT_EQ(frm().Form().Control(find::kMatches), nullptr);
    const w::Rect designed = frm().CboClass().Geometry();

    EXPECT_FALSE(user::PressKey(frm().Form(), 'F', w::shift::kCtrl));
    w::ITextBox* field = finder().Field();
    ASSERT_TRUE(field);
    EXPECT_TRUE(field->Visible());
    EXPECT_TRUE(field->HasFocus());
    const w::Rect narrowed = frm().CboClass().Geometry();
    EXPECT_EQ(narrowed.width, designed.width - finder().FieldWidth());
    EXPECT_EQ(field->Left() + field->Width(), frm().CmdRefresh().Left());

    EXPECT_FALSE(user::PressKey(frm().Form(), w::vk::kEscape));
    EXPECT_FALSE(field->Visible());
    const w::Rect back = frm().CboClass().Geometry();
    EXPECT_EQ(back.left, designed.left);
    EXPECT_EQ(back.width, designed.width);
}

TEST_F(NavigatorSearch, TypingListsTheMatchesAndEnterGoesToTheFirst) {
    nav.Open();
    user::PressKey(frm().Form(), 'F', w::shift::kCtrl);
    user::Type(*finder().Field(), "模板");
    w::IListView* matches = finder().Matches();
    ASSERT_TRUE(matches);
    EXPECT_TRUE(matches->Visible());
    ASSERT_EQ(matches->Count(), 4u);
    EXPECT_EQ(matches->ItemAt(3).Key(), NodeKey(kDeep));
    EXPECT_EQ(matches->ItemAt(3).SubItem(1), "Z/5合并报表\\系统管理\\报表模板\\合并报表模板\\ReportAlpha\\深层模板");

    user::Type(*finder().Field(), "zzz");
    EXPECT_FALSE(matches->Visible());
    user::Type(*finder().Field(), "\b\b\b");
    EXPECT_TRUE(matches->Visible());

    // Down moves into the matches, Enter goes to the chosen one.
    EXPECT_FALSE(user::PressKey(frm().Form(), w::vk::kDown));
    EXPECT_TRUE(matches->HasFocus());
    matches->SetSelectedItem(matches->ItemAt(3));
    EXPECT_FALSE(user::PressKey(frm().Form(), w::vk::kReturn));
    EXPECT_EQ(frm().CurPathKey, kDeep);
    EXPECT_FALSE(matches->Visible());

    // Ctrl+F again selects what the field holds; Enter there goes to the first match.
    user::PressKey(frm().Form(), 'F', w::shift::kCtrl);
    user::Type(*finder().Field(), "明细");
    user::PressKey(frm().Form(), w::vk::kReturn);
    EXPECT_EQ(frm().CurPathKey, 240);
    EXPECT_EQ(frm().SelectedKey, kDetail);
}

TEST_F(NavigatorSearch, AClickOnAMatchGoesThere) {
    nav.Open();
    user::PressKey(frm().Form(), 'F', w::shift::kCtrl);
    user::Type(*finder().Field(), "abc");
    w::IListView* matches = finder().Matches();
    ASSERT_EQ(matches->Count(), 1u);
    user::ClickItem(*matches, matches->ItemAt(0));
    EXPECT_EQ(frm().CurPathKey, kWide);
}

TEST_F(NavigatorSearch, AConsoleToolWithCtrlFKeepsItsKey) {
    nav.Open();
    auto console = nav.world.toolkit->CreateToolbar();
    console->AddBand("menu", w::BandKind::Popup)->AddTool("consoleCtrlF")->SetShortcut(6);
    nav.frame->bar = console;
    EXPECT_FALSE(user::PressKey(frm().Form(), 'F', w::shift::kCtrl));
    ASSERT_EQ(nav.frame->executed.size(), 1u);
    EXPECT_EQ(nav.frame->executed[0]->Name(), "consoleCtrlF");
    EXPECT_EQ(finder().Field(), nullptr);
}

// Ctrl+F was taken from a hosted function control too, which then never saw its own key.
TEST_F(NavigatorSearch, CtrlFOpensTheFieldOnlyFromTheNavigatorsOwnControls) {
    nav.world.security->granted.insert({6, 1});
    nav.world.Replace("DIVERIdazu.LdgItem",
                      [] { return runtime::ObjectRef(std::make_shared<testing::FakeFunctionControl>()); });
    nav.Open();
    struct Case {
        const char* what;
        int32_t current;  // the node clicked first: a function hosts its control, a folder lists
        std::function<w::IControl*()> focus;
        bool opens;
    };
    const Case cases[] = {
        {"the hosted control", kFunction, [&] { return frm().HostedContainer(); }, false},
        {"the tree beside it", kFunction, [&] { return static_cast<w::IControl*>(&frm().TV()); }, true},
        {"the selector", kFunction, [&] { return static_cast<w::IControl*>(&frm().CboClass()); }, true},
        {"the list", 180, [&] { return static_cast<w::IControl*>(&frm().LV()); }, true},
    };
    for (const Case& c : cases) {
        if (frm().CurPathKey != c.current) user::ClickNode(frm().TV(), nav.Node(c.current));
        finder().CloseField();
        w::IControl* focus = c.focus();
        ASSERT_TRUE(focus) << c.what;
        focus->SetFocus();
        ASSERT_EQ(frm().Form().ActiveControl(), focus) << c.what;
        EXPECT_EQ(user::PressKey(frm().Form(), 'F', w::shift::kCtrl), !c.opens) << c.what << ": passed on";
        EXPECT_EQ(finder().FieldShown(), c.opens) << c.what;
    }
}

TEST_F(NavigatorSearch, KeysOfTheFieldPassWhileItIsClosed) {
    nav.Open();
    user::PressKey(frm().Form(), 'F', w::shift::kCtrl);
    user::PressKey(frm().Form(), w::vk::kEscape);
    frm().TV().SetFocus();
    EXPECT_TRUE(user::PressKey(frm().Form(), w::vk::kReturn));
    EXPECT_TRUE(user::PressKey(frm().Form(), w::vk::kEscape));
}

}  // namespace
}  // namespace quenta::navigator
