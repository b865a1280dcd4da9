// Events that arrive while a build, an expansion or a hosting lets pending events run: the
// window must not crash, must not show a node twice, and must end in a state it allows.
#include <gtest/gtest.h>

#include <set>

#include "navigator_fixture.h"
#include "widgets/model/user.h"

namespace quenta::navigator {
namespace {

namespace user = widgets::model::user;
using testing::FakeFunctionControl;
using testing::NavigatorWorld;

class NavigatorReentrancy : public ::testing::Test {
protected:
    FrmCRSub& frm() { return *nav.frm; }
    void Post(std::function<void()> fn, int atDoEvents = 1) { nav.world.toolkit->Post(std::move(fn), atDoEvents); }

    // Every node once, under the node of its record's parent, and drawing not left suspended.
    void ExpectConsistentTree() {
        const auto keys = nav.AllKeys();
        EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()).size(), keys.size());
        EXPECT_EQ(keys.size(), frm().TV().Count());
        auto list = frm().Model().TreeList;
        ASSERT_TRUE(list);
        auto records = list->Clone();
        for (const auto& key : keys) {
            const int32_t id = GetKeyID(key);
            records->SetFilter("FPathID=" + std::to_string(id));
            ASSERT_FALSE(records->Eof()) << key;
            const int32_t parent = records->Field("FParentID").ToLong();
            w::TreeNode p = frm().TV().Node(key).Parent();
            EXPECT_EQ(p ? GetKeyID(p) : 0, parent) << key;
        }
        EXPECT_FALSE(frm().Form().DrawingSuspended());
    }

    // A wide scheme part: node 10 with many children, each with a child.
    void WideSchemePart(int n) {
        for (int i = 0; i < n; ++i) {
            nav.treeInfo->tree.Add(20000 + i, 10, "f" + std::to_string(i)).FIndex = i;
            nav.treeInfo->tree.Add(40000 + i, 20000 + i, "g" + std::to_string(i));
        }
    }

    NavigatorWorld nav;
};

TEST_F(NavigatorReentrancy, ClickDuringHostingEndsWithOneControlForTheLastClick) {
    auto& r = nav.treeInfo->tree.Add(60, 10, "功能");
    r.FLookView = 4;
    nav.world.security->granted.insert({6, 1});
    std::vector<std::shared_ptr<FakeFunctionControl>> made;
    nav.world.Replace("DIVERIdazu.LdgItem", [&] {
        made.push_back(std::make_shared<FakeFunctionControl>());
        return runtime::ObjectRef(made.back());
    });
    nav.Open();
    bool posted = false;
    nav.world.Replace("DIVERIdazu.LdgItem", [&] {
        made.push_back(std::make_shared<FakeFunctionControl>());
        if (!posted) {
            posted = true;
            made.back()->onShow = [&] { Post([&] { user::ClickNode(frm().TV(), nav.Node(5)); }); };
        }
        return runtime::ObjectRef(made.back());
    });
    user::ClickNode(frm().TV(), nav.Node(60));
    // The second click (a list node) came while the first was hosting; the list won.
    EXPECT_EQ(frm().CurPathKey, 5);
    EXPECT_EQ(frm().Model().CurLookView, 1);
    EXPECT_EQ(frm().SubAppObject, nullptr);
    EXPECT_EQ(frm().HostedContainer(), nullptr);
    EXPECT_TRUE(frm().LV().Visible());
    ExpectConsistentTree();
}

TEST_F(NavigatorReentrancy, TreeRefreshDuringHostingRebuildsAndKeepsTheControl) {
    auto& r = nav.treeInfo->tree.Add(60, 10, "功能");
    r.FLookView = 4;
    nav.world.security->granted.insert({6, 1});
    auto control = std::make_shared<FakeFunctionControl>();
    control->onShow = [&] {
        Post([&] { frm().NotifyMessage("RefreshTreeNode", {runtime::Variant("all")}); });
    };
    nav.world.Replace("DIVERIdazu.LdgItem", [control] { return runtime::ObjectRef(control); });
    nav.Open();
    user::ClickNode(frm().TV(), nav.Node(60));
    EXPECT_EQ(frm().SubAppObjectName, "DIVERIdazu.LdgItem");
    ASSERT_NE(frm().SubAppObject, nullptr);
    EXPECT_EQ(frm().SubAppObject->Object, control);
    EXPECT_NE(frm().HostedContainer(), nullptr);
    EXPECT_EQ(frm().TV().SelectedNode().Key(), "K.1");  // the rebuilt tree
    EXPECT_EQ(frm().CurPathKey, 60);                    // the current node stays
    EXPECT_EQ(nav.treeInfo->treeCalls.size(), 2u);
    ExpectConsistentTree();
}

TEST_F(NavigatorReentrancy, SchemeChangeDuringABuildRunsAfterIt) {
    NavigatorWorld& n = nav;
    n.treeInfo->classes = {{71, "甲", 7, "类型7", 1, 1}, {72, "乙", 7, "类型7", 1, 1}};
    State().currentSchemeType = std::make_shared<fakes::FakeSchemeType>(7, "类型7");
    n.treeInfo->schemeTrees[72] = testing::StandardTree();
    n.treeInfo->schemeTrees[72].Add(99, 10, "乙的节点").FIndex = 0;
    WideSchemePart(20);
    nav.Open();
    // The user chooses scheme 72 while the full build of scheme 71 passes events.
    Post([&] { user::Choose(frm().CboClass(), 1); }, 2);
    frm().Loader().BuildTree(false);
    EXPECT_EQ(nav.ChildKeys(10), (std::vector<std::string>{"K.30", "K.45", "K.50", "K.99"}));
    EXPECT_EQ(nav.treeInfo->treeCalls.back().params->Item("FClassID").ToLong(), 72);
    ExpectConsistentTree();
}

TEST_F(NavigatorReentrancy, ClicksAndExpansionsDuringABuildLeaveOneConsistentTree) {
    WideSchemePart(30);
    nav.Open();
    int ran = 0;
    for (int i = 1; i <= 8; ++i)
        Post(
            [&, i] {
                ++ran;
                if (w::TreeNode node = nav.Node(i % 2 ? 10 : 5)) user::ClickNode(frm().TV(), node);
            },
            i);
    frm().Loader().BuildTree(false);
    user::ExpandNode(frm().TV(), nav.Node(10));
    EXPECT_EQ(ran, 8);  // every click came, during the build or the expansion
    EXPECT_EQ(nav.ChildKeys(10).size(), 33u);
    EXPECT_EQ(nav.ChildKeys(20000).size(), 1u);
    ExpectConsistentTree();
}

TEST_F(NavigatorReentrancy, RebuildDuringAnExpansionStopsTheExpansion) {
    WideSchemePart(50);
    nav.Open();
    Post([&] { frm().NotifyMessage("RefreshTreeNode", {runtime::Variant("x")}); }, 5);
    user::ExpandNode(frm().TV(), nav.Node(10));
    // The expansion was cut short by the new tree; the new tree holds its one level more.
    EXPECT_FALSE(nav.Node(10).Expanded());
    EXPECT_EQ(nav.ChildKeys(10).size(), 53u);
    EXPECT_TRUE(nav.ChildKeys(20000).empty());
    ExpectConsistentTree();
    user::ExpandNode(frm().TV(), nav.Node(10));
    EXPECT_EQ(nav.ChildKeys(20049).size(), 1u);
    ExpectConsistentTree();
}

TEST_F(NavigatorReentrancy, SecondClickOnTheSameNodeDuringItsExpansion) {
    WideSchemePart(10);
    nav.Open();
    int secondClicks = 0;
    Post(
        [&] {
            ++secondClicks;
            user::ClickNode(frm().TV(), nav.Node(10));
        },
        3);
    user::ClickNode(frm().TV(), nav.Node(10));
    // The second click ran inside the first one's expansion, not after it.
    EXPECT_EQ(secondClicks, 1);
    EXPECT_EQ(frm().CurPathKey, 10);
    ExpectConsistentTree();
}

}  // namespace
}  // namespace quenta::navigator
