// The navigator's parts on their own: each made over a few headless controls, with small
// recording fakes for the other parts it talks to, and no window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "navigator_fixture.h"
#include "quenta/navigator/model/dispatch_table.h"
#include "quenta/navigator/parts/function_pane.h"
#include "quenta/navigator/parts/scheme_selector.h"
#include "quenta/navigator/parts/toolbar_model.h"
#include "quenta/navigator/parts/toolbar_names.h"
#include "quenta/navigator/parts/tree_loader.h"
#include "widgets/model/user.h"

namespace quenta::navigator {
namespace {

namespace user = widgets::model::user;
using testing::NavigatorWorld;
using testing::StandardTree;

// RecordingFrame counts the frame's calls; the loader test reads pumped to see that a build let
// pending events run.
struct RecordingFrame : IFrame {
    void ArrangeControls() override { ++arranged; }
    void DoEvents() override { ++pumped; }
    int arranged = 0, pumped = 0;
};

// RecordingTree keeps each BuildTree flag in call order, so a test can tell a full build (false)
// from a build of the scheme part only (true). TreeRecords returns null, so nothing reads records
// through this fake.
struct RecordingTree : ITreeBuilder {
    runtime::RecordsetRef TreeRecords() override { return nullptr; }
    void BuildTree(bool schemePartOnly) override { builds.push_back(schemePartOnly); }
    void ReloadSubtree(int32_t) override {}
    void ReloadChildNodes(int32_t) override {}
    void RefreshNode(const runtime::VariantArray&) override {}
    std::vector<bool> builds;
};

// RecordingSelection logs the key of each clicked node, or "(none)" for an empty node, and each
// toolbar handed over, so a test can count the hand-overs.
struct RecordingSelection : INodeSelection {
    void SelectNode(w::TreeNode, bool) override {}
    void NodeClick(w::TreeNode node) override { clicked.push_back(node ? node.Key() : std::string("(none)")); }
    void HandOverToolbar() override {}
    void ShowSchemeTool(int32_t) override {}
    void SetToolBar(const std::shared_ptr<w::IToolbar>& tb) override { handedOver.push_back(tb); }
    void ClearToolBar(const runtime::ObjectRef&) override {}
    std::vector<std::string> clicked;
    std::vector<std::shared_ptr<w::IToolbar>> handedOver;
};

// RecordingList keeps every header type and every listed path id in call order.
struct RecordingList : IListPane {
    void InitLVHeader(int32_t lType) override { headers.push_back(lType); }
    void FillList(int32_t pathId) override { filled.push_back(pathId); }
    std::vector<int32_t> headers, filled;
};

// FixedChoice answers HasClassRight from right and counts EnsureChoice calls; its choosing and
// selecting calls always return false.
struct FixedChoice : ISchemeChoice {
    void EnsureChoice() override { ++ensured; }
    bool HasClassRight() override { return right; }
    bool ChooseEntry(std::string_view) override { return false; }
    bool SelectEntry(std::string_view) override { return false; }
    void InitCboClass() override {}
    bool right = true;
    int ensured = 0;
};

// A form with the controls the parts below need, and the fakes of the services.
class PartsOnTheirOwn : public ::testing::Test {
protected:
    // Both the combo and the tree take the toolkit's small image list. The bar gets the
    // navigator's bands before any part is made over it, and the form is shown only once all four
    // controls exist.
    PartsOnTheirOwn() : nav(7) {
        form = nav.world.toolkit->CreateForm("parts");
        bar = nav.world.toolkit->CreateToolbar();
        BuildNavigatorBar(*bar);
        combo = &form->AddImageCombo("cboClass");
        combo->SetImageList(nav.world.toolkit->Images(w::ImageSize::Small));
        tv = &form->AddTreeView("TV");
        tv->SetImageList(nav.world.toolkit->Images(w::ImageSize::Small));
        lv = &form->AddListView("LV");
        form->Show();
    }

    NavigatorWorld nav;
    std::shared_ptr<w::IForm> form;
    std::shared_ptr<w::IToolbar> bar;
    w::IImageCombo* combo = nullptr;
    w::ITreeView* tv = nullptr;
    w::IListView* lv = nullptr;
    // The model and the fakes are plain members that each test passes by reference into the part
    // it builds.
    NavigatorModel model;
    RecordingFrame frame;
    RecordingTree tree;
    RecordingSelection selection;
    RecordingList list;
    FixedChoice choice;
};

TEST_F(PartsOnTheirOwn, SelectorKeepsTheChosenSchemeTypedAndRebuildsOnlyTheSchemePartForASchemeChoice) {
    // Each class row gives the scheme id, a name, the type id and, last, the version: 71 with
    // version 3 and 72 with version 5, both of type 7.
    nav.treeInfo->classes = {{71, "甲", 7, "类型", 1, 3}, {72, "乙", 7, "类型", 2, 5}};
    SchemeSelector selector(model, *combo, bar, tree, selection);
    // The selector does not hook the combo itself, so without this line user::Choose would change
    // the combo but never reach CboClass_Click.
    combo->Events().Click = [&] { selector.CboClass_Click(); };  // as the window wires it
    // Filling the combo chooses its first entry and runs one full build. That is why builds holds
    // a single false and the scheme is 71, version 3.
    selector.InitCboClass();
    ASSERT_EQ(tree.builds, (std::vector<bool>{false}));
    ASSERT_TRUE(model.HasChosenScheme());
    EXPECT_TRUE(model.ChosenScheme().IsClass());
    EXPECT_EQ(model.ChosenScheme().schemeTypeId, 7);
    EXPECT_EQ(model.ChosenScheme().schemeId, 71);
    EXPECT_EQ(model.ChosenScheme().version, 3);

    // The user chooses the second scheme: only the scheme part is rebuilt, the bar handed over
    // with uniteFrame hidden.
    user::Choose(*combo, 1);
    EXPECT_EQ(tree.builds, (std::vector<bool>{false, true}));
    EXPECT_EQ(model.ChosenScheme().schemeId, 72);
    EXPECT_EQ(model.ChosenScheme().version, 5);
    ASSERT_EQ(selection.handedOver.size(), 1u);
    EXPECT_EQ(selection.handedOver[0], bar);
    EXPECT_FALSE(bar->Band(bar::kBandLV)->Tool(bar::kUniteFrame)->Visible());

    // System management: the whole tree, no hand-over.
    user::Choose(*combo, combo->FindKey(kSysAdminKey));
    EXPECT_EQ(tree.builds, (std::vector<bool>{false, true, false}));
    EXPECT_TRUE(model.ChosenScheme().IsSysAdmin());
    EXPECT_EQ(model.ChosenScheme().schemeId, -1);
    EXPECT_EQ(selection.handedOver.size(), 1u);

    // Choose(-1) leaves no scheme chosen. ChosenScheme then reports id 0, and the class right is
    // false.
    selector.Choose(-1);
    EXPECT_FALSE(model.HasChosenScheme());
    EXPECT_EQ(model.ChosenScheme().schemeId, 0);
    EXPECT_FALSE(selector.HasClassRight());
}

TEST_F(PartsOnTheirOwn, LoaderAsksTheSelectionToClickTheSelectedNodeAfterASchemePartBuild) {
    nav.treeInfo->tree = StandardTree();
    // The tag splits into kind CLASS, type 7, id 71 and version 3. The tree fetch checked below
    // sends exactly these as ShowType, FClassID and FVerNumber.
    model.SetChosenScheme(ParseSelectorTag("CLASS|7|71|3"));
    TreeLoader loader(model, *form, *tv, frame, choice, list, selection);
    loader.BuildTree(false);
    ASSERT_TRUE(tv->Node(NodeKey(10)));
    EXPECT_EQ(tv->SelectedNode().Key(), "K.1");
    EXPECT_GT(frame.pumped, 0);
    EXPECT_EQ(list.headers, (std::vector<int32_t>{0}));
    EXPECT_TRUE(selection.clicked.empty());  // a full build only selects the root

    // CurPathKey is set to a non-zero value so the test can show that a scheme-part build resets
    // it to 0 before clicking the root K.1.
    model.CurPathKey = 1;
    loader.BuildTree(true);
    EXPECT_EQ(model.CurPathKey, 0);
    EXPECT_EQ(selection.clicked, (std::vector<std::string>{"K.1"}));
    EXPECT_EQ(list.headers, (std::vector<int32_t>{0, 0}));
    // The tree list was fetched for the chosen scheme, as the model holds it.
    const auto& params = nav.treeInfo->treeCalls.back().params;
    EXPECT_EQ(params->Item("ShowType").ToString(), "CLASS");
    EXPECT_EQ(params->Item("FClassID").ToLong(), 71);
    EXPECT_EQ(params->Item("FVerNumber").ToLong(), 3);
}

TEST_F(PartsOnTheirOwn, LoaderRefreshRelistsTheCurrentNodeAndClearsTheListSelection) {
    nav.treeInfo->tree = StandardTree();
    // A system-management tag, so the loader builds the whole tree.
    model.SetChosenScheme(ParseSelectorTag("SYSADMIN|-1|-1|-1"));
    TreeLoader loader(model, *form, *tv, frame, choice, list, selection);
    loader.BuildTree(false);
    model.CurPathKey = 180;
    model.SelectedKey = 120;
    model.SelectedReadOnly = true;
    // Refreshing node 180 while it is current refills the list for 180. It also clears the list
    // selection and calls EnsureChoice once.
    loader.RefreshNode({runtime::Variant(180)});
    EXPECT_EQ(list.filled, (std::vector<int32_t>{180}));
    EXPECT_EQ(model.SelectedKey, 0);
    EXPECT_FALSE(model.SelectedReadOnly);
    EXPECT_EQ(choice.ensured, 1);  // the reload asks for a chosen entry first
}

TEST_F(PartsOnTheirOwn, PaneListsTheSelectedNodeForTheListFunctionWithoutHostingAnything) {
    nav.treeInfo->tree = StandardTree();
    model.SetChosenScheme(ParseSelectorTag("SYSADMIN|-1|-1|-1"));
    TreeLoader loader(model, *form, *tv, frame, choice, list, selection);
    loader.BuildTree(false);
    // The pane shares the form, the tree and the recording fakes with the loader built just above.
    FunctionPane pane(model, *form, *tv, *lv, frame, choice, list);
    model.ThisForm = nav.frame;
    tv->SetSelectedNode(tv->Node(NodeKey(5)));
    // The shared tree list is filtered to node 5 to match the selected node before the function
    // opens.
    model.TreeList->SetFilter("FPathID=5");
    pane.OpenFunction();
    EXPECT_EQ(model.CurLookView, kListFunction);
    EXPECT_EQ(list.filled, (std::vector<int32_t>{5}));
    EXPECT_TRUE(lv->Visible());
    // Node 5 uses the list view, so the pane shows LV, fills it for 5, hosts no container and
    // leaves drawing unsuspended.
    EXPECT_EQ(pane.HostedContainer(), nullptr);
    EXPECT_FALSE(form->DrawingSuspended());
}

}  // namespace
}  // namespace quenta::navigator
