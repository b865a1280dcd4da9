// The navigator on the demo database for a user who lacks rights: a function row whose checks
// meet a missing right hosts the no-right control, and the checks stop at that right. The
// expected rights come from the published dispatch rows and the demo user's stored rights,
// not from the library's table.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "e2e_fixture.h"
#include "quenta/contracts/security.h"
#include "quenta/contracts/widgets/combo_box.h"
#include "quenta/contracts/widgets/tree_view.h"

namespace e2e {
namespace {

namespace user = widgets::model::user;
using platform::controls::FunctionControl;

struct RightAsked {
    std::string props;
    int32_t subsystem, right, kind;
    bool raiseOnDenial;
};

// The real security service, with every call written down.
class RecordingSecurity : public quenta::contracts::ISecurityInfo {
public:
    RecordingSecurity(std::shared_ptr<quenta::contracts::ISecurityInfo> real, std::shared_ptr<std::vector<RightAsked>> log)
        : real_(std::move(real)), log_(std::move(log)) {}
    bool AccessCheck(const std::string& props, int32_t subsystem, int32_t right, int32_t kind,
                     bool raiseOnDenial) override {
        log_->push_back({props, subsystem, right, kind, raiseOnDenial});
        return real_->AccessCheck(props, subsystem, right, kind, raiseOnDenial);
    }

private:
    std::shared_ptr<quenta::contracts::ISecurityInfo> real_;
    std::shared_ptr<std::vector<RightAsked>> log_;
};

using Rights = std::vector<std::pair<int32_t, int32_t>>;

// Demo user "liuyang" holds the opening right (kind 1) of rights 3, 24, 41 and 43 only, and
// the right on scheme 1 (the first scheme of the first scheme type).
struct RowCase {
    int32_t node;         // a function node of every scheme's tree
    int32_t lookView;     // its function id
    Rights asked;         // the checks run, in order, up to the first denial
    const char* control;  // what the pane hosts
};

void PrintTo(const RowCase& c, std::ostream* os) { *os << "node " << c.node << " (FLookView " << c.lookView << ")"; }

constexpr const char* kNoRight = "DIVERIdazu.NoRight";

// One after the other, each with another function id than the one before, so that each runs
// its checks.
const RowCase kRows[] = {
    {5010, 22, {{19, 16}}, kNoRight},                              // (8, 1), (3, 1) never asked
    {4502, 10, {{41, 1}, {24, 1}}, "DIVERIdazu.LdgElimList"},      // both held
    {5003, 45, {{3, 1}, {33, 1}}, kNoRight},                       // the second check denies
    {5002, 26, {{33, 1}}, kNoRight},                               // (3, 1) never asked
    {5001, 3, {{3, 1}}, "DIVERIdazu.ReportList"},
    {4507, 27, {{18, 1}}, kNoRight},                               // (17, 1), (3, 1) never asked
    {5006, 36, {{40, 1}}, kNoRight},                               // (3, 1) never asked
    {4512, 63, {{24, 1}}, "DIVERIdazu.ldgEliminationRela"},
    {3003, 37, {{3, 1}}, "DIVERIdazu.Holden"},
};

class RightsWalk : public ::testing::Test {
protected:
    void SetUp() override {
        auto real = runtime::ComponentRegistry::Instance().Lookup(progid::kSecurity);
        ASSERT_TRUE(real);
        recording = std::make_unique<runtime::ScopedRegistration>(std::string(progid::kSecurity), [real, log = asked] {
            auto inner = std::dynamic_pointer_cast<quenta::contracts::ISecurityInfo>(real());
            return runtime::ObjectRef(std::make_shared<RecordingSecurity>(inner, log));
        });
        world.WhenPeriodDialogTakesTheFirstSchemeType();
        world.console->OpenFunction(64500101);
        ASSERT_EQ(world.console->Windows().size(), 1u);
        w::IForm* nav = world.CarriedForm();
        ASSERT_NE(nav, nullptr);
        tree = dynamic_cast<w::ITreeView*>(nav->Control("TV"));
        ASSERT_NE(tree, nullptr);
        for (int32_t folder : {10, 30, 45, 50}) {
            w::TreeNode node = tree->Node("K." + std::to_string(folder));
            ASSERT_TRUE(node) << folder;
            if (!node.Expanded()) user::ExpandNode(*tree, node);
        }
    }

    ConsoleWorld world{"liuyang"};
    std::shared_ptr<std::vector<RightAsked>> asked = std::make_shared<std::vector<RightAsked>>();
    std::unique_ptr<runtime::ScopedRegistration> recording;  // ends before the world does
    w::ITreeView* tree = nullptr;
};

TEST_F(RightsWalk, ADeniedRowHostsTheNoRightControlAndAsksNoFurtherRight) {
    const std::string contextProps = quenta::State().systemContext->LoginInfo()->PropsString();
    for (const RowCase& c : kRows) {
        SCOPED_TRACE(::testing::PrintToString(c));
        w::TreeNode node = tree->Node("K." + std::to_string(c.node));
        ASSERT_TRUE(node);
        asked->clear();
        const std::size_t before = world.controls->created.size();
        user::ClickNode(*tree, node);

        Rights rights;
        for (const RightAsked& r : *asked) {
            rights.emplace_back(r.right, r.kind);
            EXPECT_EQ(r.props, contextProps);
            EXPECT_EQ(r.subsystem, 64500);
            EXPECT_TRUE(r.raiseOnDenial);
        }
        EXPECT_EQ(rights, c.asked);

        ASSERT_EQ(world.controls->created.size(), before + 1);
        auto control = std::dynamic_pointer_cast<FunctionControl>(world.controls->created.back());
        ASSERT_TRUE(control);
        EXPECT_EQ(control->ProgId(), c.control);
        ASSERT_FALSE(control->Shows().empty());
        const auto& context = control->Shows().back().context;
        ASSERT_TRUE(context);
        EXPECT_EQ(context->Item("CurPathKey").ToLong(), c.node);
        const std::string info = context->GetValue("ErrInfo", "").ToString();
        if (std::string(c.control) == kNoRight) {
            // A line break, the denial, two line breaks and the security service's description,
            // which names the right that was missing.
            const auto [right, kind] = c.asked.back();
            EXPECT_EQ(info.rfind("\r\n没有权限\r\n\r\n", 0), 0u) << info;
            EXPECT_NE(info.find("权限 " + std::to_string(right) + "，"), std::string::npos) << info;
        } else {
            EXPECT_EQ(info, "");
        }
    }
    EXPECT_TRUE(world.framework->Errors().empty());
}

}  // namespace
}  // namespace e2e
