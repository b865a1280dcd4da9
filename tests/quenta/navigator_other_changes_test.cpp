// Other users' changes shown live: which branches a round refreshes, and that the user's place
// survives it.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "navigator_parts_fixture.h"
#include "quenta/contracts/other_users_changes.h"
#include "quenta/contracts/prog_ids.h"
#include "quenta/navigator/model/tree_filters.h"
#include "quenta/navigator/parts/other_changes.h"
#include "quenta/navigator/parts/toolbar_names.h"
#include "quenta/navigator/window/navigator_window_factory.h"
#include "widgets/model/list_view.h"
#include "widgets/model/user.h"

namespace quenta::testing {
namespace {

namespace w = contracts::widgets;
namespace user = widgets::model::user;
namespace bar = navigator::bar;
using contracts::ChangeKind;
using contracts::ObjectChange;
using navigator::PlanRefresh;

// ---- The plan of a round ----------------------------------------------------------------------

ObjectChange At(std::string folder, std::string name, std::string oldFolder = {}) {
    // An empty oldFolder gives a Created change, and any other value gives a Move away from it.
    // The path joins folder and name with a backslash, so At("Z\\报表", "a") has the path
    // "Z\\报表\\a".
    ObjectChange c;
    c.kind = oldFolder.empty() ? ChangeKind::Created : ChangeKind::Moved;
    c.table = "tree";
    c.path = folder + "\\" + name;
    c.folderPath = std::move(folder);
    c.oldFolderPath = std::move(oldFolder);
    return c;
}

// branches is the expected reload list, in order. list and hosted say whether the current node's
// list and its hosted function must be told.
struct PlanCase {
    const char* what;
    std::vector<ObjectChange> changes;
    bool missed;
    std::string current;
    std::vector<std::string> branches;
    bool list, hosted;
};

// Branches keep the order in which they are first seen, and a folder anywhere below another folder
// of the round merges into it whatever the order. "Z\\ab" is not inside "Z\\a", because only whole
// path segments count. Folders that differ only in letter case merge, keeping the first spelling.
// A move adds its new folder and then its old one.
TEST(OtherChangesPlan, OneBranchPerFolderAndNoneInsideAnother) {
    const std::string R = "Z\\报表";
    const std::vector<PlanCase> cases = {
        {"many changes in one folder make one branch",
         {At(R, "a"), At(R, "b"), At(R, "c"), At(R, "d")}, false, "", {R}, false, false},
        {"a folder inside another of the round goes with it",
         {At(R + "\\甲", "a"), At(R, "b"), At(R + "\\甲\\乙", "c")}, false, "", {R}, false, false},
        {"folders apart stay apart, in the order first seen",
         {At("Z\\乙", "a"), At("Z\\甲", "b"), At("Z\\乙", "c")}, false, "", {"Z\\乙", "Z\\甲"}, false, false},
        {"a name that only starts like a folder is not inside it",
         {At("Z\\ab", "x"), At("Z\\a", "y")}, false, "", {"Z\\ab", "Z\\a"}, false, false},
        {"the same folder in another case is one branch",
         {At("Z\\Data", "x"), At("z\\DATA", "y")}, false, "", {"Z\\Data"}, false, false},
        {"a move refreshes the folder it left and the one it went to",
         {At("Z\\甲", "x", "Z\\乙")}, false, "", {"Z\\甲", "Z\\乙"}, false, false},
        {"an object no folder shows refreshes nothing",
         {At("", "x")}, false, "", {}, false, false},
        {"a change in the current node's folder touches the list and the function",
         {At(R, "a")}, false, R, {R}, true, true},
        {"a change further below touches only the function",
         {At(R + "\\甲", "a")}, false, R, {R + "\\甲"}, false, true},
        {"a change of the current node itself touches its list",
         {At("Z", "报表")}, false, R, {"Z"}, true, true},
        {"an object moved out of the current node touches both",
         {At("Z\\乙", "x", R)}, false, R, {"Z\\乙", R}, true, true},
        {"a change elsewhere touches neither",
         {At("Z\\乙", "a")}, false, R, {"Z\\乙"}, false, false},
        {"missed changes refresh the current node's branch and touch both",
         {}, true, R + "\\甲", {R}, true, true},
        {"missed changes at the root refresh the root",
         {At("Z\\乙", "a")}, true, "Z", {"Z"}, true, true},
    };
    // PlanRefresh needs only the changes, the missed flag and the current node's path, so these
    // cases run without a window. With missed set, the branch is the current node's parent, or the
    // root itself when the root is current.
    for (const PlanCase& c : cases) {
        const navigator::RefreshPlan plan = PlanRefresh(c.changes, c.missed, c.current);
        EXPECT_EQ(plan.branches, c.branches) << c.what;
        EXPECT_EQ(plan.listTouched, c.list) << c.what;
        EXPECT_EQ(plan.hostedTouched, c.hosted) << c.what;
    }
}

// ---- On the window ----------------------------------------------------------------------------

// Below 合并报表 (10): 抵销 (50) holds three folders, a deeper chain in the first and forty
// listed objects; 数据 (a function node: it hosts a control) holds a folder and an object.
constexpr int32_t kGroupA = 20001, kGroupB = 20002, kGroupC = 20003;
constexpr int32_t kA1 = 20011, kA2 = 20012, kA11 = 20021, kA111 = 20031;
constexpr int32_t kFirstDetail = 20101, kDetails = 40;
constexpr int32_t kData = 24500, kDataFolder = 24501, kDataItem = 24511;

// Each folder gets an FIndex one higher than the last, in creation order. The forty details take
// ids 20101 to 20140 and FIndex 100 to 139. kDataItem is added last, below kData.
TreeListBuilder ChangesTree() {
    TreeListBuilder b = PartsTree();
    int32_t index = 0;
    auto folder = [&](int32_t id, int32_t parent, const char* name) { b.Add(id, parent, name).FIndex = ++index; };
    folder(kGroupA, 50, "甲组");
    folder(kGroupB, 50, "乙组");
    folder(kGroupC, 50, "丙组");
    folder(kA1, kGroupA, "甲一");
    folder(kA2, kGroupA, "甲二");
    folder(kA11, kA1, "甲一一");
    folder(kA111, kA11, "甲一一一");
    folder(kData, 10, "数据");
    b.Get(kData).FLookView = 4;
    folder(kDataFolder, kData, "数据一");
    for (int32_t i = 0; i < kDetails; ++i) {
        TreeRecord& r = b.Add(kFirstDetail + i, 50, "明细" + std::to_string(100 + i));
        r.FDetail = true;
        r.FIndex = 100 + i;
    }
    b.Add(kDataItem, kData, "数据项").FDetail = true;
    return b;
}

class OtherChangesTest : public NavigatorPartsTest {
public:
    // The tree is replaced before Open so the window loads ChangesTree, and kLdgItem is provided
    // so kData can host its function. The note panel starts at "就绪" so tests can watch a note
    // replace that text and then restore it. Node 10 is expanded so 50 and kData can be reached.
    void SetUp() override {
        NavigatorPartsTest::SetUp();
        nav.treeInfo->tree = ChangesTree();
        Provide(std::string(contracts::progid::kLdgItem));
        Open();
        nav.world.consoleService->bar->Panel(navigator::kNotePanel)->Text("就绪");
        user::ExpandNode(Frm().TV(), nav.Node(10));
    }

    TreeListBuilder& Data() { return nav.treeInfo->tree; }
    std::string PathOf(int32_t id) { return Data().FullPath(id); }

    // What the services record for a write, made to the fake's data.
    ObjectChange Create(int32_t id, int32_t parent, const std::string& name, bool detail = false) {
        // The fake data is changed first, because Record reads the new path and parent from it.
        // FIndex = id keeps new records after the existing ones.
        TreeRecord& r = Data().Add(id, parent, name);
        r.FDetail = detail;
        r.FIndex = id;
        return Record(ChangeKind::Created, id, "");
    }
    ObjectChange Delete(int32_t id) {
        // Record comes before Remove, since it needs the record's path and parent, which are gone
        // once the record is removed.
        ObjectChange c = Record(ChangeKind::Deleted, id, "");
        Data().Remove(id);
        return c;
    }
    ObjectChange Rename(int32_t id, const std::string& name) {
        Data().Get(id).FName = name;
        return Record(ChangeKind::Changed, id, "");
    }
    ObjectChange Move(int32_t id, int32_t to) {
        // The old folder's path is read before FParentID changes; afterwards PathOf would give the
        // new folder.
        const std::string from = PathOf(Data().Get(id).FParentID);
        Data().Get(id).FParentID = to;
        return Record(ChangeKind::Moved, id, from);
    }
    // seq rises by one per recorded change. The writer is always "B", never the window's own user.
    ObjectChange Record(ChangeKind kind, int32_t id, std::string oldFolder) {
        ObjectChange c;
        c.seq = ++seq_;
        c.kind = kind;
        c.table = "tree";
        c.objectId = id;
        c.path = PathOf(id);
        c.folderPath = PathOf(Data().Get(id).FParentID);
        c.oldFolderPath = std::move(oldFolder);
        c.writer = "B";
        return c;
    }

    // The sub-tree reloads asked of the tree-info service, as the filters it was given.
    std::vector<std::string> Refreshes() const {
        std::vector<std::string> filters;
        for (const auto& call : nav.treeInfo->treeCalls)
            if (call.params->Exists("Filter")) filters.push_back(call.params->Item("Filter").ToString());
        return filters;
    }
    // The filter a sub-tree reload of this node's branch is expected to send.
    std::string BranchOf(int32_t id) { return navigator::BelowPathFilter(PathOf(id)); }

    // Opens a node as a click does, then expands and collapses what a case needs.
    void Current(int32_t id) {
        user::ClickNode(Frm().TV(), nav.Node(id));
        // The assert stops the test if the click did not make the node current.
        ASSERT_EQ(Frm().CurPathKey, id);
    }
    // Nodes that are already open are skipped, so a list can name nodes whose state varies from
    // case to case.
    void Expand(std::initializer_list<int32_t> ids) {
        for (int32_t id : ids) {
            ASSERT_TRUE(nav.Node(id)) << id;
            if (!nav.Node(id).Expanded()) user::ExpandNode(Frm().TV(), nav.Node(id));
        }
    }
    void Collapse(int32_t id) { user::CollapseNode(Frm().TV(), nav.Node(id)); }

    std::set<std::string> ExpandedKeys() {
        std::set<std::string> keys;
        for (const std::string& key : nav.AllKeys())
            if (Frm().TV().Node(key).Expanded()) keys.insert(key);
        return keys;
    }
    // UserScrollTo belongs to the model list view. A reference dynamic_cast throws std::bad_cast
    // if the form's list is anything else.
    widgets::model::ListView& List() { return dynamic_cast<widgets::model::ListView&>(Frm().LV()); }
    w::ListItem Item(int32_t id) { return Frm().LV().Item(navigator::NodeKey(id)); }
    std::string Note() { return nav.world.consoleService->bar->Panel(navigator::kNotePanel)->Text(); }

    // Recorded tree calls are cleared first, so Refreshes() reports only what this round reloaded.
    void Round(const std::vector<ObjectChange>& changes, bool missed = false) {
        nav.treeInfo->treeCalls.clear();
        Frm().OtherUsersChanged(changes, missed);
    }

    int64_t seq_ = 0;
};

// The issue's own case: A created X and deleted Y; B shows X and not Y without a reload.
TEST_F(OtherChangesTest, CreatedAndDeletedObjectsShowWithoutAReload) {
    // Both kGroupB and kGroupC sit directly under 50, so 50's list shows them, and the deletion
    // must reach both the tree and the list.
    Current(50);
    const ObjectChange created = Create(30001, kGroupB, "新建");
    const ObjectChange deleted = Delete(kGroupC);
    // As the console hands it over: to the window it made through the navigator factory.
    std::shared_ptr<INavigatorWindow> window = std::make_shared<navigator::CRSubWindow>(nav.frm);
    // The window has to implement IOtherUsersChanges. Otherwise the cast gives null and the assert
    // fails.
    auto shown = std::dynamic_pointer_cast<contracts::IOtherUsersChanges>(window);
    ASSERT_TRUE(shown);
    shown->OtherUsersChanged({created, deleted}, false);
    EXPECT_TRUE(nav.Node(30001)) << "created folder";
    EXPECT_FALSE(nav.Node(kGroupC)) << "deleted folder";
    EXPECT_FALSE(Item(kGroupC)) << "deleted folder still listed";
    EXPECT_TRUE(Item(kGroupB));
}

struct RoundCase {
    const char* what;
    std::function<std::vector<ObjectChange>(OtherChangesTest&)> round;
    std::vector<int32_t> branches;  // whose sub-trees are fetched, in order
    std::vector<int32_t> shown;     // nodes that show afterwards
    std::vector<int32_t> gone;      // nodes that no longer show
};

// The cases run one after another on the same data and window, so each sees the changes of the
// ones before. Case four moves kA2, which case two renamed. Nested changes fold into kGroupA,
// branches that lie apart keep their order of first sight, and a move reloads its new folder
// before its old one.
TEST_F(OtherChangesTest, ARoundRefreshesEachBranchOnce) {
    Current(50);
    Expand({kGroupA, kA1});
    const std::vector<RoundCase> cases = {
        {"twenty objects created in one folder",
         [](OtherChangesTest& t) {
             std::vector<ObjectChange> round;
             for (int32_t i = 0; i < 20; ++i) round.push_back(t.Create(31000 + i, kGroupA, "新" + std::to_string(i)));
             return round;
         },
         {kGroupA}, {31000, 31019}, {}},
        {"changes in a folder and below it",
         [](OtherChangesTest& t) {
             return std::vector<ObjectChange>{t.Create(32001, kA11, "深处"), t.Rename(kA2, "甲二改"),
                                              t.Create(32002, kGroupA, "浅处"), t.Delete(kA111)};
         },
         {kGroupA}, {32001, 32002}, {kA111}},
        {"changes in two branches apart",
         [](OtherChangesTest& t) {
             return std::vector<ObjectChange>{t.Create(33001, kGroupB, "乙新"), t.Create(33002, kData, "数据新"),
                                              t.Create(33003, kGroupB, "乙新二")};
         },
         {kGroupB, kData}, {33001, 33002, 33003}, {}},
        {"a move between branches",
         [](OtherChangesTest& t) { return std::vector<ObjectChange>{t.Move(kA2, kGroupB)}; },
         {kGroupB, kGroupA}, {kA2}, {}},
        {"a folder whose level is not loaded gets its records but no node work",
         [](OtherChangesTest& t) { return std::vector<ObjectChange>{t.Create(34001, kDataFolder, "未开")}; },
         {kDataFolder}, {}, {34001}},
    };
    for (const RoundCase& c : cases) {
        Round(c.round(*this));
        std::vector<std::string> expected;
        for (int32_t id : c.branches) expected.push_back(BranchOf(id));
        EXPECT_EQ(Refreshes(), expected) << c.what;
        // 31000 and 31019 are the first and the last of the twenty created together.
        for (int32_t id : c.shown) EXPECT_TRUE(nav.Node(id)) << c.what << ": " << id;
        for (int32_t id : c.gone) EXPECT_FALSE(nav.Node(id)) << c.what << ": " << id;
    }
    // After the move, kA2's node hangs under kGroupB, not under its old folder.
    EXPECT_EQ(nav.Node(kA2).Parent().Key(), navigator::NodeKey(kGroupB));
    // The new record in the folder not loaded shows once the user opens its way.
    Expand({kData});
    // 34001 is in the fake data but had no node while kData was closed. Expanding kData loads it.
    EXPECT_TRUE(nav.Node(34001));
}

// The place set up here: 50 is current; kA1 and kA11 are open inside kGroupA, which is closed;
// kData is open; detail 20 is selected; the list is scrolled so that detail 12 is at the top.
TEST_F(OtherChangesTest, TheUsersPlaceStaysAsItWas) {
    Current(50);
    Expand({kGroupA, kA1, kA11});
    Collapse(kGroupA);  // closed, with open nodes inside
    Expand({kData});
    user::ClickItem(Frm().LV(), Item(kFirstDetail + 20));
    List().UserScrollTo(Item(kFirstDetail + 12));

    // The model is copied by value, so later rounds cannot change what it is compared with.
    const navigator::NavigatorModel before = Frm().Model();
    const std::set<std::string> expanded = ExpandedKeys();
    ASSERT_TRUE(expanded.count(navigator::NodeKey(kA1)));
    ASSERT_FALSE(expanded.count(navigator::NodeKey(kGroupA)));
    const std::string treeSelected = Frm().TV().SelectedNode().Key();
    ASSERT_EQ(before.SelectionSource, navigator::kListItemSelection);

    // All five changes are in two branches. 35002 goes into kA11 inside the closed kGroupA, which
    // still lies below 50, so only 50 and kDataFolder are reloaded.
    Round({Create(35001, 50, "明细新", true), Create(35002, kA11, "深新"), Rename(kFirstDetail + 3, "明细改"),
           Delete(kFirstDetail + 5), Create(35003, kDataFolder, "数据新")});

    ASSERT_EQ(Refreshes(), (std::vector<std::string>{BranchOf(50), BranchOf(kDataFolder)}));
    EXPECT_TRUE(nav.Node(35003)) << "a new node in an open branch";
    EXPECT_TRUE(Item(35001)) << "the list shows the new object";
    EXPECT_FALSE(Item(kFirstDetail + 5)) << "the list still shows the deleted object";
    EXPECT_EQ(Item(kFirstDetail + 3).Text(), "明细改");
    EXPECT_TRUE(nav.Node(35002)) << "a new node inside a closed folder";

    const navigator::NavigatorModel& after = Frm().Model();
    EXPECT_EQ(after.CurPathKey, before.CurPathKey);
    EXPECT_EQ(after.CurPathName, before.CurPathName);
    EXPECT_EQ(after.CurPathTypeID, before.CurPathTypeID);
    EXPECT_EQ(after.CurPathTag, before.CurPathTag);
    EXPECT_EQ(after.SelectedKey, before.SelectedKey);
    EXPECT_EQ(after.SelectedTypeID, before.SelectedTypeID);
    EXPECT_EQ(after.SelectedTypeName, before.SelectedTypeName);
    EXPECT_EQ(after.SelectedReadOnly, before.SelectedReadOnly);
    EXPECT_EQ(after.SelectedDetail, before.SelectedDetail);
    EXPECT_EQ(after.SelectedTag, before.SelectedTag);
    EXPECT_EQ(after.SelectionSource, before.SelectionSource);
    ASSERT_TRUE(Frm().LV().SelectedItem());
    EXPECT_EQ(Frm().LV().SelectedItem().Key(), navigator::NodeKey(kFirstDetail + 20));
    EXPECT_EQ(Frm().LV().TopItem().Key(), navigator::NodeKey(kFirstDetail + 12));
    EXPECT_EQ(Frm().TV().SelectedNode().Key(), treeSelected);
    // The set still holds kA1 and kA11 but not kGroupA, so nodes inside the closed folder keep
    // their open state.
    EXPECT_EQ(ExpandedKeys(), expanded);
}

TEST_F(OtherChangesTest, ADeletedSelectionAndTopItemGiveWay) {
    Current(50);
    user::ClickItem(Frm().LV(), Item(kFirstDetail + 20));
    List().UserScrollTo(Item(kFirstDetail + 12));
    // The row index is taken before the round, since the item at that row is deleted. Afterwards
    // only the position can be compared.
    const size_t topRow = Item(kFirstDetail + 12).Index();
    Round({Delete(kFirstDetail + 20), Delete(kFirstDetail + 12)});
    EXPECT_FALSE(Frm().LV().SelectedItem());
    // Edit and delete would otherwise act on the object that is gone.
    EXPECT_EQ(Frm().SelectedKey, 0);
    EXPECT_EQ(Frm().Model().SelectionSource, navigator::kTreeNodeSelection);
    // The row the user looked at stays at the top.
    ASSERT_TRUE(Frm().LV().TopItem());
    EXPECT_EQ(Frm().LV().TopItem().Index(), topRow);
}

struct DeletedCase {
    const char* what;
    int32_t current;
    int32_t deleted;
    int32_t becomes;
    std::string note;
};

// Each case rebuilds the tree and refreshes 50 to undo the last case's deletion. The first case
// deletes the current node itself and moves to its parent. The second deletes a folder above it
// and moves to that folder's parent, the nearest ancestor still present. The note names the old
// current node and the new one.
TEST_F(OtherChangesTest, DeletedCurrentNodeGivesWayToItsNearestAncestor) {
    const std::vector<DeletedCase> cases = {
        {"the current node", kA11, kA11, kA1, "“甲一一”已被其他用户删除，现在显示“甲一”。"},
        {"a folder above it", kA111, kA1, kGroupA, "“甲一一一”已被其他用户删除，现在显示“甲组”。"},
    };
    for (const DeletedCase& c : cases) {
        SCOPED_TRACE(c.what);
        nav.treeInfo->tree = ChangesTree();
        Frm().RefreshNode({50});
        Expand({50, kGroupA, kA1, kA11});
        Current(c.current);
        // The open state is read before the round. It must be the same afterwards, which shows the
        // window moved without a simulated click.
        const bool becomesExpanded = nav.Node(c.becomes).Expanded();
        Round({Delete(c.deleted)});
        EXPECT_EQ(Frm().CurPathKey, c.becomes);
        EXPECT_EQ(Frm().CurPathName, PathOf(c.becomes));
        EXPECT_EQ(Frm().TV().SelectedNode().Key(), navigator::NodeKey(c.becomes));
        EXPECT_EQ(nav.Node(c.becomes).Expanded(), becomesExpanded) << "a click would have flipped it";
        EXPECT_EQ(Note(), c.note);
        // Briefly: the console's text comes back when the note's time is up.
        ASSERT_TRUE(Frm().TimNote().Enabled());
        // A tick of the note timer puts back the text the note replaced and stops the timer.
        user::Tick(Frm().TimNote());
        EXPECT_EQ(Note(), "就绪");
        EXPECT_FALSE(Frm().TimNote().Enabled());
    }
}

// If the panel's text changed after the note was shown, the tick leaves the newer text in place.
TEST_F(OtherChangesTest, TheNoteLeavesATextWrittenMeanwhile) {
    Current(kGroupA);
    Round({Delete(kGroupA)});
    ASSERT_NE(Note(), "就绪");
    nav.world.consoleService->bar->Panel(navigator::kNotePanel)->Text("别的");
    user::Tick(Frm().TimNote());
    EXPECT_EQ(Note(), "别的");
}

TEST_F(OtherChangesTest, ARoundWaitsWhileADialogIsOpen) {
    Current(50);
    size_t listedInDialog = 0;
    std::vector<std::string> refreshedInDialog;
    bool waited = false;
    // The handler runs while the property dialog is open. The round delivered there reloads
    // nothing and changes nothing in the list; it is only held. Cancelling then closes the dialog
    // so that ExecuteTool can return.
    nav.world.toolkit->WhenModal("frmProperty", [&](w::IForm& f) {
        Round({Create(36001, 50, "对话框中", true), Create(36002, kGroupB, "对话框中二")});
        refreshedInDialog = Refreshes();
        listedInDialog = Frm().LV().Count();
        waited = Frm().OtherUsers().Waiting();
        user::Click(dynamic_cast<w::IButton&>(*f.Control("cmdCancel")));
    });
    // The count before the command, compared with the count seen inside the dialog.
    const size_t listed = Frm().LV().Count();
    // The console's own menu entry for the node's properties, run through the child frame.
    nav.frame->ExecuteTool(Frm().Bar()->CreateTool(bar::kTvProperty));
    EXPECT_TRUE(refreshedInDialog.empty());
    EXPECT_EQ(listedInDialog, listed);
    EXPECT_TRUE(waited);
    // Shown once the command that opened the dialog ended.
    EXPECT_FALSE(Frm().OtherUsers().Waiting());
    // The held round runs once the command has ended, with a single reload of 50.
    EXPECT_EQ(Refreshes(), std::vector<std::string>{BranchOf(50)});
    EXPECT_TRUE(Item(36001));
    EXPECT_TRUE(nav.Node(36002));
    EXPECT_EQ(Frm().CurPathKey, 50);
}

TEST_F(OtherChangesTest, MissedChangesRefreshWhatIsShownAndKeepThePlace) {
    Current(50);
    user::ClickItem(Frm().LV(), Item(kFirstDetail + 7));
    // Written by another user, but the record of it was pruned.
    Data().Add(37001, 50, "漏掉的").FDetail = true;
    Data().Add(37002, 10, "漏掉的文件夹");
    Data().Get(kGroupB).FName = "乙组改";
    Round({}, true);
    // With no changes and missed set, the parent of the current node 50 is reloaded; here that is
    // 10. That branch covers the new folder under 10 and the renamed kGroupB.
    EXPECT_EQ(Refreshes(), std::vector<std::string>{BranchOf(10)});
    EXPECT_TRUE(Item(37001));
    EXPECT_TRUE(nav.Node(37002));
    EXPECT_EQ(nav.Node(kGroupB).Text(), "乙组改");
    EXPECT_EQ(Frm().CurPathKey, 50);
    EXPECT_EQ(Frm().TV().SelectedNode().Key(), navigator::NodeKey(50));
    EXPECT_EQ(Frm().LV().SelectedItem().Key(), navigator::NodeKey(kFirstDetail + 7));
    EXPECT_EQ(Frm().SelectedKey, kFirstDetail + 7);
}

struct HostedCase {
    const char* what;
    std::function<std::vector<ObjectChange>(OtherChangesTest&)> round;
    bool missed;
    int notes;  // "DataChanged" messages the hosted control gets
};

// kData is current and hosts a FakeFunctionControl, and the cases run in order on the same data.
// Any round with a change in kData or below it, or with missed set, sends exactly one DataChanged,
// however many changes it holds. A round with changes only elsewhere sends none.
TEST_F(OtherChangesTest, TheHostedControlHearsOfChangesBelowItsNode) {
    Current(kData);
    std::shared_ptr<FakeFunctionControl> control = Hosted();
    ASSERT_TRUE(control) << "the node hosts a function";
    const std::vector<HostedCase> cases = {
        {"an object created in its node", [](OtherChangesTest& t) {
             return std::vector<ObjectChange>{t.Create(38001, kData, "数据新", true)};
         }, false, 1},
        {"several changes further below, in one round", [](OtherChangesTest& t) {
             return std::vector<ObjectChange>{t.Create(38002, kDataFolder, "甲"), t.Create(38003, kDataFolder, "乙"),
                                              t.Rename(kDataItem, "数据项改")};
         }, false, 1},
        {"an object moved out of it", [](OtherChangesTest& t) {
             return std::vector<ObjectChange>{t.Move(38002, kGroupB)};
         }, false, 1},
        {"changes elsewhere", [](OtherChangesTest& t) {
             return std::vector<ObjectChange>{t.Create(38004, kGroupA, "别处")};
         }, false, 0},
        {"missed changes", [](OtherChangesTest&) { return std::vector<ObjectChange>{}; }, true, 1},
    };
    // The show count before any round. Later rounds must leave it unchanged.
    const size_t shows = control->shows.size();
    for (const HostedCase& c : cases) {
        control->messages.clear();
        Round(c.round(*this), c.missed);
        // Messages are cleared before each case, so std::count sees only this round's DataChanged
        // messages.
        const auto heard = std::count(control->messages.begin(), control->messages.end(), "DataChanged");
        EXPECT_EQ(heard, c.notes) << c.what;
        EXPECT_EQ(Hosted(), control) << c.what << ": the function was hosted again";
        EXPECT_EQ(control->shows.size(), shows) << c.what << ": the function was shown again";
    }
    // Only one kLdgItem control was ever made, so the rounds never rebuilt the hosted function.
    EXPECT_EQ(Made(std::string(contracts::progid::kLdgItem)).size(), 1u);
}

TEST_F(OtherChangesTest, ARoundBeforeTheTreeIsBuiltOrAfterTheWindowClosedDoesNothing) {
    Current(50);
    // With no tree recordset, a round has nothing to refresh, and no reload is asked for.
    Frm().Model().TreeList = nullptr;
    Round({Create(39001, 50, "无树")});
    EXPECT_TRUE(Refreshes().empty());
    // TreeRecords() brings the recordset back. After Unload, TreeList is still set, so the second
    // round does nothing only because the window has closed.
    ASSERT_TRUE(Frm().Loader().TreeRecords());
    Frm().Form().Unload();
    ASSERT_TRUE(Frm().Model().TreeList);
    Round({Create(39002, 50, "已关")});
    EXPECT_TRUE(Refreshes().empty());
}

}  // namespace
}  // namespace quenta::testing
