/*
 * Tests opening function nodes through the navigator's function pane. SetUp registers fake
 * controls for a few ProgIDs and opens the window, and each case then selects nodes with OpenNode,
 * which ends in Pane().OpenFunction. The pane looks up the node's FLookView in the dispatch table
 * and asks the security fake for each listed right in order. It then hosts either the function's
 * control or the no-right control, handing over a context of path key, scheme fields, toolbar
 * flag, cycle and optional ErrInfo. Selecting another node of the same function only shows the
 * existing control again, and SchemeGuardTest covers node 45, which needs a scheme right first.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "navigator_parts_fixture.h"
#include "quenta/contracts/prog_ids.h"

namespace quenta::testing {
namespace {

namespace p = contracts::progid;
using Rights = std::vector<std::pair<int32_t, int32_t>>;

class OpenFunctionTest : public NavigatorPartsTest {
protected:
    // Provide must run before Open so the factories exist when nodes open; security calls and
    // captions are then cleared so each case sees only what its own OpenNode produced.
    void SetUp() override {
        NavigatorPartsTest::SetUp();
        for (auto id : {p::kLdgItem, p::kCurrencyConvert, p::kLdgRelationSchema, p::kNoRight, p::kLdgTask})
            Provide(std::string(id));
        Open();
        nav.world.security->calls.clear();
        nav.frame->captions.clear();
    }
};

TEST_F(OpenFunctionTest, DenialInTheMiddleOfTheChecksHostsTheNoRightControl) {
    // Row 22 checks 19/16, 8/1 and 3/1 in that order; taking away the middle one shows the checks
    // stop at the first denial, so 3/1 is never asked.
    nav.world.security->granted.erase({8, 1});
    OpenNode(kNodeConvert);

    EXPECT_EQ(RightsAsked(), (Rights{{19, 16}, {8, 1}}));
    for (const auto& c : nav.world.security->calls) {
        // Each check goes to subsystem 64500, asks for an error on denial and carries the fake's
        // context properties.
        EXPECT_EQ(c.subsystem, 64500);
        EXPECT_TRUE(c.raiseOnDenial);
        EXPECT_EQ(c.props, fakes::kContextProps);
    }
    // The denied function's control is never created; only the no-right control is made and hosted
    // in its place.
    EXPECT_TRUE(Made(std::string(p::kCurrencyConvert)).empty());
    ASSERT_EQ(Made(std::string(p::kNoRight)).size(), 1u);
    EXPECT_EQ(Frm().SubAppObjectName, p::kNoRight);
    auto hosted = Hosted();
    ASSERT_TRUE(hosted);
    ASSERT_EQ(hosted->shows.size(), 1u);
    EXPECT_EQ(hosted->shows[0].context->Item("ErrInfo").ToString(),
              "\r\n没有权限\r\n\r\nYou have no right to this function");
    EXPECT_TRUE(Frm().HostedContainer()->Visible());
    EXPECT_FALSE(Frm().LV().Visible());
    // CurLookView still records the function id that was asked for, even though its control was
    // not hosted.
    EXPECT_EQ(Frm().Model().CurLookView, 22);
    // Drawing suspended during opening must be resumed on the denial path too.
    EXPECT_FALSE(Frm().Form().DrawingSuspended());
    EXPECT_TRUE(nav.world.framework->errors.empty());
}

TEST_F(OpenFunctionTest, AnyOtherFailureNamesTheErrorDescription) {
    // A security factory returning an empty reference makes the rights check fail with an error
    // that is not a denial; the ErrInfo then starts with the error-description prefix and names
    // the ProgID that could not be created.
    nav.world.Replace(p::kSecurity, [] { return runtime::ObjectRef(); });  // cannot be created
    OpenNode(kNodeConvert);

    auto hosted = Hosted();
    ASSERT_TRUE(hosted);
    EXPECT_EQ(Frm().SubAppObjectName, p::kNoRight);
    const std::string info = hosted->shows.at(0).context->Item("ErrInfo").ToString();
    // rfind with position 0 returns 0 only when info begins with the prefix.
    EXPECT_EQ(info.rfind("\r\n错误描述:\r\n\r\n", 0), 0u) << info;
    EXPECT_NE(info.find("TRSBase.SecurityInfo"), std::string::npos) << info;
}

TEST_F(OpenFunctionTest, GrantedFunctionIsHostedWithTheContext) {
    OpenNode(kNodeConvert);

    EXPECT_EQ(RightsAsked(), (Rights{{19, 16}, {8, 1}, {3, 1}}));
    ASSERT_EQ(Made(std::string(p::kCurrencyConvert)).size(), 1u);
    auto hosted = Hosted();
    ASSERT_EQ(hosted, Made(std::string(p::kCurrencyConvert))[0]);
    ASSERT_EQ(hosted->shows.size(), 1u);
    const auto& show = hosted->shows[0];
    EXPECT_EQ(show.frame, nav.frame);
    EXPECT_EQ(show.crWin, nav.world.context);
    const auto& ctx = *show.context;
    // Keys come back in insertion order; there is no ErrInfo because row 22 has no extra text.
    EXPECT_EQ(ctx.Keys(), (std::vector<std::string>{"CurPathKey", "FRptFrameworkID", "FClassID", "FCurVer",
                                                   "SetToolBar", "CurCycle"}));
    EXPECT_EQ(ctx.Item("CurPathKey"), runtime::Variant(kNodeConvert));
    // System management's tag "SYSADMIN|-1|-1|-1".
    EXPECT_EQ(ctx.Item("FRptFrameworkID"), runtime::Variant(-1));
    EXPECT_EQ(ctx.Item("FClassID"), runtime::Variant(-1));
    EXPECT_EQ(ctx.Item("FCurVer"), runtime::Variant(-1));
    EXPECT_EQ(ctx.Item("SetToolBar"), runtime::Variant(true));
    EXPECT_EQ(ctx.Item("CurCycle").ToObject(), runtime::ObjectRef(Frm().CurCycle()));
    // The frame caption is built from the window title and the node's path names.
    EXPECT_EQ(nav.frame->captions.back(), "Z/5合并报表\\系统管理\\折算");
}

// Both nodes map to FLookView 4, so the second opening shows the same control again with a new
// context: one creation, one container and one rights check.
TEST_F(OpenFunctionTest, SameFunctionAgainOnlyShowsTheControlTheNewContext) {
    OpenNode(kNodeItemA);
    OpenNode(kNodeItemB);

    ASSERT_EQ(Made(std::string(p::kLdgItem)).size(), 1u);
    auto control = Made(std::string(p::kLdgItem))[0];
    EXPECT_EQ(Hosted(), control);
    ASSERT_EQ(control->shows.size(), 2u);
    EXPECT_EQ(control->shows[0].context->Item("CurPathKey").ToLong(), kNodeItemA);
    EXPECT_EQ(control->shows[1].context->Item("CurPathKey").ToLong(), kNodeItemB);
    EXPECT_EQ(RightsAsked(), (Rights{{6, 1}}));  // not again on re-show
    EXPECT_EQ(HostContainers(), 1);
    EXPECT_TRUE(control->messages.empty()) << control->messages[0];
    EXPECT_EQ(nav.frame->captions.back(), "Z/5合并报表\\系统管理\\项目乙");
}

// Rows 55 and 56 name the same ProgID but are different functions, so switching makes a second
// control and sends QueryUnload to the first; LastInfo holds the last non-empty extra text, "0".
TEST_F(OpenFunctionTest, ExtraTextsTravelAsErrInfoAndSwitchingReloadsTheControl) {
    OpenNode(kNodeRelation2);
    OpenNode(kNodeRelation0);

    auto& made = Made(std::string(p::kLdgRelationSchema));
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0]->shows.at(0).context->Item("ErrInfo").ToString(), "2");
    EXPECT_EQ(made[1]->shows.at(0).context->Item("ErrInfo").ToString(), "0");
    EXPECT_EQ(made[0]->messages, std::vector<std::string>{"QueryUnload"});
    EXPECT_EQ(Hosted(), made[1]);
    EXPECT_EQ(Frm().Model().LastInfo, "0");
}

// A second denied node of the same function shows the existing no-right control again, reusing the
// first ErrInfo without asking security again; the two recorded checks are 19/16 and the denied
// 8/1.
TEST_F(OpenFunctionTest, DeniedFunctionReShowsTheNoRightControlWithTheLastExplanation) {
    nav.world.security->granted.erase({8, 1});
    OpenNode(kNodeConvert);
    OpenNode(kNodeConvertB);

    auto& made = Made(std::string(p::kNoRight));
    ASSERT_EQ(made.size(), 1u);
    ASSERT_EQ(made[0]->shows.size(), 2u);
    EXPECT_EQ(made[0]->shows[1].context->Item("ErrInfo"), made[0]->shows[0].context->Item("ErrInfo"));
    EXPECT_EQ(made[0]->shows[1].context->Item("CurPathKey").ToLong(), kNodeConvertB);
    EXPECT_EQ(RightsAsked().size(), 2u);  // only the first opening asked
}

// Node 180 maps to row 1, whose empty ProgID means the list: the control gets QueryUnload, the
// container goes, and the list shows the node's children.
TEST_F(OpenFunctionTest, ListNodeUnloadsTheControlAndShowsTheChildren) {
    OpenNode(kNodeItemA);
    auto control = Hosted();
    ASSERT_TRUE(control);
    ASSERT_FALSE(Frm().LV().Visible());

    OpenNode(180);

    EXPECT_EQ(control->messages, std::vector<std::string>{"QueryUnload"});
    EXPECT_FALSE(Frm().SubAppObject);
    EXPECT_EQ(HostContainers(), 0);
    EXPECT_TRUE(Frm().LV().Visible());
    auto keys = nav.ListKeys();
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<std::string>{"K.120", "K.121"}));
    EXPECT_EQ(Frm().Model().CurLookView, 1);
    // The name of the last hosted control stays.
    EXPECT_EQ(Frm().SubAppObjectName, p::kLdgItem);
}

// FLookView 7 has no row: the framework shows a message, the hosted control is unloaded and the
// list stays hidden, yet CurLookView and the caption still follow the node.
TEST_F(OpenFunctionTest, UnknownFunctionLeavesThePaneEmpty) {
    OpenNode(kNodeItemA);
    auto control = Hosted();
    OpenNode(kNodeUnknown);

    EXPECT_EQ(nav.world.framework->messages, std::vector<std::string>{"未知的功能调用"});
    EXPECT_EQ(control->messages, std::vector<std::string>{"QueryUnload"});
    EXPECT_FALSE(Frm().SubAppObject);
    EXPECT_EQ(HostContainers(), 0);
    EXPECT_FALSE(Frm().LV().Visible());
    EXPECT_EQ(Frm().Model().CurLookView, 7);
    EXPECT_EQ(nav.frame->captions.back(), "Z/5合并报表\\系统管理\\未知");
}

// Row 35 lists no rights, so its control is hosted without any security call.
TEST_F(OpenFunctionTest, FunctionWithoutRightsAsksNothing) {
    OpenNode(kNodeTask);
    EXPECT_TRUE(RightsAsked().empty());
    EXPECT_EQ(Hosted(), Made(std::string(p::kLdgTask)).at(0));
}

TEST_F(OpenFunctionTest, ReShowWithoutAChosenSelectorEntryDoesNothing) {
    OpenNode(kNodeItemA);
    // Choose(-1) leaves the selector with no chosen entry; the re-show is then skipped, so the
    // control keeps its single Show.
    Frm().Selector().Choose(-1);
    OpenNode(kNodeItemB);
    EXPECT_EQ(Hosted()->shows.size(), 1u);
    EXPECT_FALSE(Frm().Form().DrawingSuspended());
}

TEST_F(OpenFunctionTest, ReShowFailureReachesTheCaller) {
    OpenNode(kNodeItemA);
    // A filter matching no record leaves the tree list without a current record, so the re-show
    // throws out of OpenFunction; drawing is still resumed.
    Frm().Model().TreeList->SetFilter("FPathID=-5");  // no current record
    EXPECT_THROW(Frm().Pane().OpenFunction(), runtime::Error);
    EXPECT_FALSE(Frm().Form().DrawingSuspended());
}

// Scheme mode: node 45 needs the right on the chosen scheme.
class SchemeGuardTest : public NavigatorPartsTest {
protected:
    void SetUp() override {
        NavigatorPartsTest::SetUp();
        // Choosing a scheme type before Open puts the window in scheme mode; the class entry has
        // id 7 and type 3, and the test below reads version 2 from it.
        State().currentSchemeType = std::make_shared<fakes::FakeSchemeType>(3, "方案类型");
        nav.treeInfo->classes = {{7, "方案七", 3, "类型三", 1, 2}};
        Provide(std::string(p::kLdgItem));
        Open();
    }
};

TEST_F(SchemeGuardTest, WithoutTheSchemeRightNode45OpensNothing) {
    // With ClassRight false, OpenFunction stops before any lookup: no control, CurLookView stays 0
    // and no security call.
    Frm().Model().ClassRight = false;
    Frm().TV().SetSelectedNode(nav.Node(45));
    Frm().Model().TreeList->SetFilter("FPathID=45");
    Frm().Pane().OpenFunction();

    EXPECT_TRUE(Made(std::string(p::kLdgItem)).empty());
    EXPECT_EQ(Frm().Model().CurLookView, 0);
    EXPECT_FALSE(Frm().Form().DrawingSuspended());
    EXPECT_TRUE(nav.world.security->calls.empty());
}

TEST_F(SchemeGuardTest, WithTheSchemeRightNode45OpensWithTheSchemeInTheContext) {
    // Granting scheme 7 lets node 45 open, and its context then carries type 3, class 7 and
    // version 2 in place of the -1 values used in system management.
    nav.treeInfo->grantedSchemes = {7};
    OpenNode(45);

    ASSERT_EQ(Made(std::string(p::kLdgItem)).size(), 1u);
    const auto& ctx = *Hosted()->shows.at(0).context;
    EXPECT_EQ(ctx.Item("FRptFrameworkID").ToLong(), 3);
    EXPECT_EQ(ctx.Item("FClassID").ToLong(), 7);
    EXPECT_EQ(ctx.Item("FCurVer").ToLong(), 2);
}

}  // namespace
}  // namespace quenta::testing
