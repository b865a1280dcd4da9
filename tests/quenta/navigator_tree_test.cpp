// The tree: the two builds, lazy expansion, reference and cycle-bound records, reloads.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "navigator_fixture.h"
#include "widgets/model/user.h"

namespace quenta::navigator {
namespace {

namespace user = widgets::model::user;
using testing::NavigatorWorld;
using Keys = std::vector<std::string>;

// The message the framework is expected to show each time a guarded node is expanded without the
// scheme right; GuardedNodesWithoutSchemeRight expects it twice, once per guarded node.
constexpr const char* kNoRight = "没有权限，不能执行该操作";

// Opening builds the tree from a single fetch. The root is expanded and selected, and its children
// already carry their own children. A node two levels below the root, such as 180 under 5, has
// none until its parent is expanded. Nodes are found by keys made of "K." plus the record's
// FPathID.
TEST(NavigatorTree, FullBuildHoldsOneLevelMoreThanOpened) {
    NavigatorWorld nav;
    FrmCRSub& frm = nav.Open();
    EXPECT_EQ(nav.ChildKeys(1), (Keys{"K.5", "K.10"}));
    EXPECT_EQ(nav.ChildKeys(5), (Keys{"K.115", "K.170", "K.180", "K.240"}));
    EXPECT_EQ(nav.ChildKeys(10), (Keys{"K.30", "K.45", "K.50"}));
    // 180 lies two levels under the opened root, so its records wait for node 5 to be expanded.
    EXPECT_TRUE(nav.ChildKeys(180).empty());
    EXPECT_TRUE(nav.Node(1).Expanded());
    EXPECT_EQ(frm.TV().SelectedNode().Key(), "K.1");
    EXPECT_EQ(nav.Node(180).Text(), "报表模板");
    // The closed and the selected image share the name after their first letter, K for closed and
    // S for selected.
    EXPECT_EQ(nav.Node(180).Image(), "KBBWJJ");
    EXPECT_EQ(nav.Node(180).SelectedImage(), "SBBWJJ");
    // No node is current yet.
    EXPECT_EQ(frm.CurPathKey, 0);
    EXPECT_TRUE(frm.CurPathName.empty());
    // The list view gets its six columns at open, even before any node is current.
    EXPECT_EQ(frm.LV().ColumnCount(), 6);
    // treeCalls counts the fetches from the tree-list service; later tests compare against it to
    // tell a reload from work on the held list.
    EXPECT_EQ(nav.treeInfo->treeCalls.size(), 1u);
    EXPECT_FALSE(frm.Form().DrawingSuspended());
}

// Expanding node 5 adds the children of its children, here 120 and 121 under 180, from the list
// held since open. A second expansion after a collapse finds those nodes already filled and adds
// none.
TEST(NavigatorTree, ExpansionLoadsTheNextLevelOnce) {
    NavigatorWorld nav;
    FrmCRSub& frm = nav.Open();
    user::ExpandNode(frm.TV(), nav.Node(5));
    EXPECT_EQ(nav.ChildKeys(180), (Keys{"K.120", "K.121"}));
    const auto count = frm.TV().Count();
    user::CollapseNode(frm.TV(), nav.Node(5));
    user::ExpandNode(frm.TV(), nav.Node(5));
    EXPECT_EQ(frm.TV().Count(), count);  // children that have children already create nothing
    EXPECT_EQ(nav.treeInfo->treeCalls.size(), 1u);  // expansion works on the held list
}

// Records are added before Open so the first build sees them. Records with FDetail set and those
// with FShowType 0 get no node, while FShowType 2 is shown like the rest. The FDetail record
// directly under the root shows the rule also holds at the first build.
TEST(NavigatorTree, DetailsAndOtherShowTypesNeverBecomeNodes) {
    NavigatorWorld nav;
    nav.treeInfo->tree.Add(181, 180, "明细").FDetail = true;
    nav.treeInfo->tree.Add(182, 180, "隐藏").FShowType = 0;
    auto& second = nav.treeInfo->tree.Add(183, 180, "第二种");
    second.FShowType = 2;
    second.FIndex = 3;
    nav.treeInfo->tree.Add(184, 1, "根下明细").FDetail = true;
    FrmCRSub& frm = nav.Open();
    user::ExpandNode(frm.TV(), nav.Node(5));
    // 183, with FIndex 3, follows the existing templates 120 and 121.
    EXPECT_EQ(nav.ChildKeys(180), (Keys{"K.120", "K.121", "K.183"}));
    EXPECT_FALSE(nav.Node(184));
}

// At the first level the order follows FIndex, so giving node 5 an FIndex of 9 puts it after node
// 10. Below scheme 10001 the children, all with ids above 10000, are ordered by FIndex and then by
// id: 10030 (1), then 10010 and 10020 (both 2, lower id first), then 10005 (3).
TEST(NavigatorTree, FirstLevelFollowsFIndexAndChildrenAboveTenThousandFIndexThenId) {
    NavigatorWorld nav;
    nav.treeInfo->tree.Get(5).FIndex = 9;  // system management last
    auto& t = nav.treeInfo->tree;
    t.Add(10001, 50, "方案");
    t.Add(10030, 10001, "c").FIndex = 1;
    t.Add(10020, 10001, "b").FIndex = 2;
    t.Add(10010, 10001, "a").FIndex = 2;
    t.Add(10005, 10001, "d").FIndex = 3;
    FrmCRSub& frm = nav.Open();
    EXPECT_EQ(nav.ChildKeys(1), (Keys{"K.10", "K.5"}));
    user::ExpandNode(frm.TV(), nav.Node(10));
    // Node 50 sits two levels under the root, so 10 and then 50 must be expanded before 10001's
    // children exist.
    user::ExpandNode(frm.TV(), nav.Node(50));
    EXPECT_EQ(nav.ChildKeys(10001), (Keys{"K.10030", "K.10010", "K.10020", "K.10005"}));
}

// One run of the cycle test: the cycle set on the world before Open, and whether the cycle-bound
// records appear at build and on expansion.
struct CycleCase {
    int32_t cycle;
    bool shown;
};

class NavigatorCycleBound : public ::testing::TestWithParam<CycleCase> {};

// Record 255 under the root and record 2550 under node 50 are shown by the build and by expansion
// only under cycle 2. ReloadChildNodes(50) brings 2550 in under either cycle, and it selects node
// 50 without setting CurPathKey.
TEST_P(NavigatorCycleBound, ShownByBuildAndExpansionOnlyInCycleTwoAndAlwaysByReload) {
    NavigatorWorld nav;
    nav.SetCycle(GetParam().cycle);
    nav.treeInfo->tree.Add(2550, 50, "日报抵销").FIndex = 1;
    nav.treeInfo->tree.Add(255, 1, "日报").FIndex = 3;
    FrmCRSub& frm = nav.Open();
    EXPECT_EQ(bool(nav.Node(255)), GetParam().shown);
    user::ExpandNode(frm.TV(), nav.Node(10));
    EXPECT_EQ(bool(nav.Node(2550)), GetParam().shown);
    frm.Loader().ReloadChildNodes(50);
    EXPECT_TRUE(nav.Node(2550));
    EXPECT_EQ(frm.TV().SelectedNode().Key(), "K.50");
    EXPECT_EQ(frm.CurPathKey, 0);  // selected, not made current
}

// Cycle 1 hides the records and cycle 2 shows them.
INSTANTIATE_TEST_SUITE_P(Cycles, NavigatorCycleBound, ::testing::Values(CycleCase{1, false}, CycleCase{2, true}));

// Whether the record the reference points at is present in the service's list.
struct ReferenceCase {
    bool targetExists;
};

class NavigatorReference : public ::testing::TestWithParam<ReferenceCase> {};

// Record 3000 carries an FTag naming PathID 1234. It gets a node only when record 1234 exists,
// even though 1234 has FShowType 0 and so no node of its own. The node keeps the reference's key
// and name, and its image is K followed by the reference's own FIconName.
TEST_P(NavigatorReference, ShownUnderItsOwnKeyOnlyWhileTheTargetExists) {
    NavigatorWorld nav;
    auto& ref = nav.treeInfo->tree.Add(3000, 50, "引用");
    ref.FTag = "ByRef PathID:1234";
    ref.FIconName = "GS";
    if (GetParam().targetExists) nav.treeInfo->tree.Add(1234, 5, "目标").FShowType = 0;
    FrmCRSub& frm = nav.Open();
    user::ExpandNode(frm.TV(), nav.Node(10));
    ASSERT_EQ(bool(nav.Node(3000)), GetParam().targetExists);
    if (GetParam().targetExists) {
        EXPECT_EQ(nav.Node(3000).Text(), "引用");
        EXPECT_EQ(nav.Node(3000).Image(), "KGS");
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, NavigatorReference, ::testing::Values(ReferenceCase{true}, ReferenceCase{false}));

// The service list is replaced by one holding only the root, node 5 and one child of 5, with no
// node 10.
TEST(NavigatorTree, SchemePartBuildWithoutNodeTenIsAFullBuild) {
    NavigatorWorld nav;
    nav.treeInfo->tree = testing::TreeListBuilder();
    nav.treeInfo->tree.Add(1, 0, "Z/5合并报表");
    nav.treeInfo->tree.Add(5, 1, "系统管理");
    nav.treeInfo->tree.Add(115, 5, "汇率体系");
    FrmCRSub& frm = nav.Open();
    // The tree is cleared first so every node afterwards comes from the part build. Without node
    // 10 that build falls back to building everything and selects the root.
    frm.TV().Clear();
    frm.Loader().BuildTree(true);
    EXPECT_EQ(nav.ChildKeys(1), (Keys{"K.5"}));
    EXPECT_EQ(nav.ChildKeys(5), (Keys{"K.115"}));
    EXPECT_EQ(frm.TV().SelectedNode().Key(), "K.1");
}

// A part build, BuildTree(true), fetches again and replaces only node 10's children. Node 5, held
// from before, remains the same node.
TEST(NavigatorTree, SchemePartBuildReplacesOnlyNodeTensChildren) {
    NavigatorWorld nav;
    FrmCRSub& frm = nav.Open();
    user::ExpandNode(frm.TV(), nav.Node(10));
    const w::TreeNode sysAdmin = nav.Node(5);
    auto& t = nav.treeInfo->tree;
    t.Add(2600, 10, "日报").FIndex = 0;  // the cycle rule does not apply here
    t.Add(20, 10, "新").FIndex = 9;
    // CurPathKey is set to 5 so the test can see the rebuild replace it.
    frm.CurPathKey = 5;
    frm.Loader().BuildTree(true);
    // Node 10's children come out in id order, 20 through 2600, although 20 has FIndex 9 and 2600
    // has FIndex 0.
    EXPECT_EQ(nav.ChildKeys(10), (Keys{"K.20", "K.30", "K.45", "K.50", "K.2600"}));
    EXPECT_TRUE(sysAdmin.Exists());
    EXPECT_EQ(nav.treeInfo->treeCalls.size(), 2u);
    // The selected node (the root) was clicked again with the new context.
    EXPECT_EQ(frm.CurPathKey, 1);
}

// When the tree-list fetch fails, the error goes to the framework and the tree stays empty, while
// the list view is still laid out.
TEST(NavigatorTree, FailingServiceIsReportedAndLeavesAnEmptyTree) {
    NavigatorWorld nav;
    nav.treeInfo->failTreeList = true;
    FrmCRSub& frm = nav.Open();
    EXPECT_EQ(frm.TV().Count(), 0u);
    EXPECT_EQ(frm.LV().ColumnCount(), 6);
    EXPECT_GE(nav.world.framework->errors.size(), 1u);
    // After a failure TreeRecords holds no list and fetches again on each call, so it returns a
    // list as soon as the service recovers.
    EXPECT_EQ(frm.Loader().TreeRecords(), nullptr);  // asks again, fails again
    nav.treeInfo->failTreeList = false;
    EXPECT_NE(frm.Loader().TreeRecords(), nullptr);
}

// Without the scheme right, nodes 30 and 45 are guarded. Expanding 30 is refused and the node
// stays closed; 45 opens but gets no children. Each attempt shows the no-right message once.
TEST(NavigatorTree, GuardedNodesWithoutSchemeRight) {
    NavigatorWorld nav;
    nav.treeInfo->tree.Add(31, 30, "a");
    nav.treeInfo->tree.Add(46, 45, "b");
    FrmCRSub& frm = nav.Open();
    user::ExpandNode(frm.TV(), nav.Node(10));
    // 31 exists at this point because expanding node 10 loaded node 30's children from the held
    // list.
    ASSERT_TRUE(nav.Node(31));
    user::ExpandNode(frm.TV(), nav.Node(30));
    EXPECT_FALSE(nav.Node(30).Expanded());
    user::ExpandNode(frm.TV(), nav.Node(45));
    EXPECT_TRUE(nav.Node(45).Expanded());  // stays open, but loads nothing below
    EXPECT_EQ(nav.world.framework->messages, (std::vector<std::string>{kNoRight, kNoRight}));
}

// With class 71 listed and granted, ClassRight is set at open. Node 30 then expands like any
// other, loading its grandchild 32, and no message is shown.
TEST(NavigatorTree, GuardedNodesWithSchemeRightOpenNormally) {
    NavigatorWorld nav(7);
    nav.treeInfo->classes = {{71, "方案A", 7, "类型7", 1, 1}};
    nav.treeInfo->grantedSchemes = {71};
    nav.treeInfo->tree.Add(31, 30, "a");
    nav.treeInfo->tree.Add(32, 31, "aa");
    FrmCRSub& frm = nav.Open();
    EXPECT_TRUE(frm.Model().ClassRight);
    user::ExpandNode(frm.TV(), nav.Node(10));
    user::ExpandNode(frm.TV(), nav.Node(30));
    EXPECT_TRUE(nav.Node(30).Expanded());
    EXPECT_TRUE(nav.Node(32));
    EXPECT_TRUE(nav.world.framework->messages.empty());
}

// RefreshNode takes a full path and fetches only that branch, using a FFullPath Like filter and
// the SYSADMIN show type. It rebuilds the branch from the result, selects the branch's node and
// clears the selection fields.
TEST(NavigatorTree, RefreshNodeReloadsTheBranchFromTheService) {
    NavigatorWorld nav;
    FrmCRSub& frm = nav.Open();
    user::ExpandNode(frm.TV(), nav.Node(5));
    frm.SelectedKey = 121;
    frm.SelectedTypeID = 3;
    auto& t = nav.treeInfo->tree;
    // These changes come after Open, so only the refresh can show them: 125 is new with FIndex 0,
    // 121 becomes hidden, and 126 is 125's child.
    t.Add(125, 180, "新模板").FIndex = 0;
    t.Get(121).FShowType = 0;
    t.Add(126, 125, "下级");
    frm.RefreshNode({runtime::Variant("Z/5合并报表\\系统管理\\报表模板")});
    // 125 now comes first, and 121, hidden by its FShowType, is gone.
    EXPECT_EQ(nav.ChildKeys(180), (Keys{"K.125", "K.120"}));
    EXPECT_EQ(nav.ChildKeys(125), (Keys{"K.126"}));  // expanded: one level more
    EXPECT_EQ(frm.TV().SelectedNode().Key(), "K.180");
    EXPECT_EQ(frm.SelectedKey, 0);
    EXPECT_EQ(frm.SelectedTypeID, 0);
    EXPECT_FALSE(frm.SelectedReadOnly);
    // The held tree list is left without a filter once the refresh is done.
    EXPECT_TRUE(frm.Model().TreeList->Filter().empty());
    const auto& call = nav.treeInfo->treeCalls.back();
    EXPECT_EQ(call.params->Item("Filter").ToString(), "FFullPath Like 'Z/5合并报表\\系统管理\\报表模板\\%'");
    EXPECT_EQ(call.params->Item("ShowType").ToString(), "SYSADMIN");
}

// The tree list a refresh leaves unfiltered is read by later commands as the whole list in the
// last sort: the reloaded branch once (no deleted record, none missed), in FIndex, FPathID order.
TEST(NavigatorTree, AfterRefreshesTheClearedTreeListHoldsEveryRecordOnceInTheLastSort) {
    NavigatorWorld nav;
    auto& t = nav.treeInfo->tree;
    // Two records under template 120 give the branch under 180 grandchildren whose order and
    // parents can be checked.
    t.Add(130, 120, "甲").FIndex = 2;
    t.Add(131, 120, "乙").FIndex = 1;
    FrmCRSub& frm = nav.Open();
    user::ExpandNode(frm.TV(), nav.Node(5));
    const runtime::VariantArray paths{runtime::Variant("Z/5合并报表\\系统管理\\报表模板")};
    frm.RefreshNode(paths);
    t.Add(125, 180, "新模板").FIndex = 0;  // an id between the branch's and others'
    t.Get(131).FIndex = 3;
    t.Get(130).FParentID = 121;  // moved within the branch
    // The refresh is repeated after the changes to check that repeating it neither duplicates nor
    // drops records in the held list.
    frm.RefreshNode(paths);
    frm.RefreshNode(paths);

    // Sorting by (FIndex, FPathID) gives the order in which the held list must read.
    std::vector<std::pair<int32_t, int32_t>> expected;  // (FIndex, FPathID) of every record
    for (const auto& r : t.Records()) expected.emplace_back(r.FIndex, r.FPathID);
    std::sort(expected.begin(), expected.end());
    runtime::Recordset& list = *frm.Model().TreeList;
    ASSERT_TRUE(list.Filter().empty());
    std::vector<std::pair<int32_t, int32_t>> read;
    for (list.MoveFirst(); !list.Eof(); list.MoveNext())
        read.emplace_back(list.Field("FIndex").ToLong(), list.Field("FPathID").ToLong());
    EXPECT_EQ(read, expected);
    EXPECT_EQ(list.RecordCount(), static_cast<int64_t>(expected.size()));
    // The moved record 130 is found under its new parent, 121.
    list.SetFilter("FParentID=121");
    ASSERT_FALSE(list.Eof());
    EXPECT_EQ(list.Field("FPathID").ToLong(), 130);
}

// A path the tree does not know fetches nothing but still clears SelectedKey. A numeric id
// refreshes that node's branch, bringing in 171, which was added after Open.
TEST(NavigatorTree, RefreshNodeByIdAndByUnknownPath) {
    NavigatorWorld nav;
    FrmCRSub& frm = nav.Open();
    nav.treeInfo->tree.Add(171, 170, "新方案");
    frm.SelectedKey = 9;
    const auto calls = nav.treeInfo->treeCalls.size();
    frm.RefreshNode({runtime::Variant("Z/5合并报表\\没有")});
    EXPECT_EQ(nav.treeInfo->treeCalls.size(), calls);
    EXPECT_EQ(frm.SelectedKey, 0);
    frm.RefreshNode({runtime::Variant(int32_t(170))});
    EXPECT_EQ(nav.ChildKeys(170), (Keys{"K.171"}));
}

// ReloadSubtree(180) replaces, in the held list, each record below 180, grandchildren included. So
// 130 appears once with its new name, and 180 still has its two direct child records.
TEST(NavigatorTree, ReloadSubtreeReplacesEveryDescendantRecord) {
    NavigatorWorld nav;
    nav.treeInfo->tree.Add(130, 120, "深");
    FrmCRSub& frm = nav.Open();
    nav.treeInfo->tree.Get(130).FName = "深改";
    frm.Loader().ReloadSubtree(180);
    // The filters are applied to a clone of the held list.
    auto list = frm.Model().TreeList->Clone();
    list->SetFilter("FPathID=130");
    ASSERT_EQ(list->RecordCount(), 1);
    EXPECT_EQ(list->Field("FName").ToString(), "深改");
    list->SetFilter("FParentID=180");
    EXPECT_EQ(list->RecordCount(), 2);
}

// A reloaded record holds every field the service sends, as the full fetch's records do.
TEST(NavigatorTree, ReloadSubtreeKeepsEveryFieldOfTheFreshRecords) {
    NavigatorWorld nav;
    auto& t = nav.treeInfo->tree;
    // Record 10500 sets many fields, the deleted and invisible flags included, so a field that the
    // reload drops or resets shows up in the comparison.
    auto& a = t.Add(10500, 120, "停用");
    a.FDeleted = true;
    a.FVisible = false;
    a.FReadOnly = true;
    a.FRemark = "备注";
    a.FTag = "7";
    a.FTypeName = "方案类型";
    a.FType = 10001;
    a.FLookView = 3;
    a.FIndex = 4;
    FrmCRSub& frm = nav.Open();
    frm.Loader().ReloadSubtree(180);
    runtime::RecordsetRef held = frm.Model().TreeList->Clone();
    // Build gives the records as the service sends them; they are the reference for the
    // comparison.
    runtime::RecordsetRef sent = t.Build();
    // These are the three records of 180's subtree: the two templates and the new record under
    // 120.
    sent->SetFilter("FPathID=120 OR FPathID=121 OR FPathID=10500");
    ASSERT_EQ(sent->RecordCount(), 3);
    for (sent->MoveFirst(); !sent->Eof(); sent->MoveNext()) {
        const int32_t id = sent->Field("FPathID").ToLong();
        held->SetFilter("FPathID=" + std::to_string(id));
        ASSERT_EQ(held->RecordCount(), 1) << id;
        // Every field the service sends is compared, as text, with the held record's field of the
        // same name.
        for (int i = 0; i < sent->FieldCount(); ++i) {
            const std::string& field = sent->FieldName(i);
            EXPECT_EQ(held->Field(field).ToString(), sent->Field(i).ToString()) << id << " " << field;
        }
    }
}

// The tree-update service over the fake's records: later tree lists show what it stored.
class StoringTreeUpdate : public contracts::ITreeViewUpdate {
public:
    // The service keeps a reference to the fixture's tree builder, so the builder must outlive it.
    explicit StoringTreeUpdate(testing::TreeListBuilder& tree) : tree_(tree) {}
    // Update writes the remark and the three flags into the record with pathId, keeps a clone of
    // the values for the test and returns true. The first argument is ignored.
    runtime::Variant Update(const std::string&, int32_t pathId, runtime::ParamDictionaryRef& values) override {
        testing::TreeRecord& r = tree_.Get(pathId);
        r.FRemark = values->Item("FRemark").ToString();
        r.FReadOnly = values->Item("FReadOnly").ToBool();
        r.FDeleted = values->Item("FDeleted").ToBool();
        r.FVisible = values->Item("FVisible").ToBool();
        written.push_back(values->Clone());
        return true;
    }
    std::vector<runtime::ParamDictionaryRef> written;

private:
    testing::TreeListBuilder& tree_;
};

// Every properties OK refreshes the parent branch, and the next dialog reads the flags from
// the reloaded records: OK without changes must store the flags the object had.
TEST(NavigatorTree, ADisabledObjectKeepsItsFlagsThroughPropertiesOKsAndTheRefreshBetween) {
    NavigatorWorld nav;
    // The object lies under 240 with all three flags set and a remark.
    auto& object = nav.treeInfo->tree.Add(10500, 240, "停用方案");
    object.FDeleted = true;
    object.FVisible = false;
    object.FReadOnly = true;
    object.FRemark = "备注";
    auto update = std::make_shared<StoringTreeUpdate>(nav.treeInfo->tree);
    // The factory for the tree-view update progid now returns the storing service, so each
    // properties OK writes into the fake's records.
    nav.world.Replace(contracts::progid::kTreeViewUpdate, [update] { return runtime::ObjectRef(update); });
    FrmCRSub& frm = nav.Open();
    user::ExpandNode(frm.TV(), nav.Node(5));
    // Clicking the node makes it current, and the properties command works on the current node.
    user::ClickNode(frm.TV(), nav.Node(10500));
    ASSERT_EQ(frm.CurPathKey, 10500);
    const auto fetches = nav.treeInfo->treeCalls.size();

    std::vector<std::string> shown;  // the three boxes as each dialog showed them
    // Two rounds: the second dialog reads the flags from the records reloaded after the first OK.
    for (int round = 0; round < 2; ++round) {
        // Each dialog records its three boxes in the order read-only, visible, deleted, then is
        // confirmed with OK without any change.
        nav.world.toolkit->WhenModal("frmProperty", [&](w::IForm& f) {
            std::string boxes;
            for (const char* name : {"chkReadOnly", "chkVisible", "chkDeleted"})
                boxes += dynamic_cast<w::ICheckBox&>(*f.Control(name)).Checked() ? "1" : "0";
            shown.push_back(boxes);
            user::Click(dynamic_cast<w::IButton&>(*f.Control("cmdOK")));
        });
        frm.Editor().ShowNodeProperties();
    }
    // Both dialogs showed the same boxes.
    EXPECT_EQ(shown, (std::vector<std::string>{"111", "111"}));
    EXPECT_EQ(nav.treeInfo->treeCalls.size(), fetches + 2);  // the parent branch, after each OK
    ASSERT_EQ(update->written.size(), 2u);
    // Each stored set of values keeps the object deleted, invisible and read-only.
    for (const auto& values : update->written) {
        EXPECT_TRUE(values->Item("FDeleted").ToBool());
        EXPECT_FALSE(values->Item("FVisible").ToBool());
        EXPECT_TRUE(values->Item("FReadOnly").ToBool());
    }
    EXPECT_TRUE(nav.treeInfo->tree.Get(10500).FDeleted);
    EXPECT_FALSE(nav.treeInfo->tree.Get(10500).FVisible);
}

// Without a held tree list (its fetch failed) there is nothing to patch: the reload neither
// fetches the whole list in its place nor reports anything more.
TEST(NavigatorTree, ReloadSubtreeWithoutAHeldListFetchesNothing) {
    NavigatorWorld nav;
    nav.treeInfo->failTreeList = true;
    FrmCRSub& frm = nav.Open();
    ASSERT_EQ(frm.Model().TreeList, nullptr);
    nav.treeInfo->failTreeList = false;
    const auto fetches = nav.treeInfo->treeCalls.size();
    const auto errors = nav.world.framework->errors.size();
    // Even after the service recovers, ReloadSubtree(180) fetches nothing, leaves TreeList null
    // and reports no error.
    frm.Loader().ReloadSubtree(180);
    EXPECT_EQ(nav.treeInfo->treeCalls.size(), fetches);
    EXPECT_EQ(frm.Model().TreeList, nullptr);
    EXPECT_EQ(nav.world.framework->errors.size(), errors);
}

// RemoveChildNodes(5) drops every node below 5, grandchildren such as template 120 included.
TEST(NavigatorTree, RemoveChildNodesRemovesAllDescendants) {
    NavigatorWorld nav;
    FrmCRSub& frm = nav.Open();
    user::ExpandNode(frm.TV(), nav.Node(5));
    frm.Loader().RemoveChildNodes(5);
    EXPECT_TRUE(nav.ChildKeys(5).empty());
    EXPECT_FALSE(nav.Node(120));
    frm.Loader().RemoveChildNodes(999);  // no node: nothing
}

}  // namespace
}  // namespace quenta::navigator
