#pragma once
// A loaded navigator window with function nodes to open, function controls made per ProgID
// and recorded, and the security fake granting what a case needs.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "navigator_fixture.h"
#include "quenta/navigator/window/frm_crsub.h"
#include "quenta/navigator/parts/function_pane.h"
#include "quenta/navigator/parts/function_pane.h"
#include "runtime/text.h"

namespace quenta::testing {

// Function nodes below system management (5), by their function id.
inline constexpr int32_t kNodeItemA = 201;      // FLookView 4
inline constexpr int32_t kNodeItemB = 202;      // FLookView 4
inline constexpr int32_t kNodeConvert = 203;    // FLookView 22
inline constexpr int32_t kNodeRelation2 = 204;  // FLookView 55
inline constexpr int32_t kNodeRelation0 = 205;  // FLookView 56
inline constexpr int32_t kNodeUnknown = 206;    // FLookView 7: no row
inline constexpr int32_t kNodeTask = 207;       // FLookView 35: no rights
inline constexpr int32_t kNodeConvertB = 208;   // FLookView 22

inline TreeListBuilder PartsTree() {
    TreeListBuilder b = StandardTree();
    auto fn = [&b](int32_t id, int32_t parent, const char* name, int32_t lookView) {
        TreeRecord& r = b.Add(id, parent, name);
        r.FLookView = lookView;
        r.FIndex = 10 + id;
    };
    fn(kNodeItemA, 5, "项目甲", 4);
    fn(kNodeItemB, 5, "项目乙", 4);
    fn(kNodeConvert, 5, "折算", 22);
    fn(kNodeRelation2, 5, "关系二", 55);
    fn(kNodeRelation0, 5, "关系零", 56);
    fn(kNodeUnknown, 5, "未知", 7);
    fn(kNodeTask, 5, "任务", 35);
    fn(kNodeConvertB, 5, "折算乙", 22);
    b.Get(45).FLookView = 4;
    return b;
}

class NavigatorPartsTest : public ::testing::Test {
protected:
    // The window opens in system management unless a case chose a scheme type first.
    void SetUp() override {
        nav.treeInfo->tree = PartsTree();
        nav.world.security->granted = {{6, 1}, {19, 16}, {8, 1}, {3, 1}, {55, 1}};
    }

    navigator::FrmCRSub& Open(bool standalone = false) {
        navigator::FrmCRSub& frm = nav.Open(standalone);
        nav.world.framework->errors.clear();
        return frm;
    }
    navigator::FrmCRSub& Frm() { return *nav.frm; }

    // Registers a factory for progId that makes a new recording control per creation.
    void Provide(const std::string& progId) {
        auto& made = controls[runtime::text::ToLowerAscii(progId)];
        nav.world.Replace(progId, [this, &made] {
            auto c = std::make_shared<FakeFunctionControl>();
            if (onCreate) onCreate(*c);
            made.push_back(c);
            return runtime::ObjectRef(c);
        });
    }
    std::vector<std::shared_ptr<FakeFunctionControl>>& Made(const std::string& progId) {
        return controls[runtime::text::ToLowerAscii(progId)];
    }

    // What opening a node by a click does: it becomes the tree's selection and the current
    // node, with the tree list on its record, and its function opens.
    void OpenNode(int32_t id) {
        contracts::widgets::TreeNode node = nav.Node(id);
        ASSERT_TRUE(node) << id;
        Frm().TV().SetSelectedNode(node);
        Frm().Selection().SelectNode(node, false);
        Frm().Pane().OpenFunction();
    }

    // The hosted control as the window holds it; null when none.
    std::shared_ptr<FakeFunctionControl> Hosted() {
        if (!Frm().SubAppObject) return nullptr;
        return std::dynamic_pointer_cast<FakeFunctionControl>(Frm().SubAppObject->Object);
    }
    int HostContainers() { return Frm().HostedContainer() ? 1 : 0; }

    std::vector<std::pair<int32_t, int32_t>> RightsAsked() const {
        std::vector<std::pair<int32_t, int32_t>> asked;
        for (const auto& c : nav.world.security->calls) asked.push_back({c.right, c.kind});
        return asked;
    }

    NavigatorWorld nav;
    std::map<std::string, std::vector<std::shared_ptr<FakeFunctionControl>>> controls;
    std::function<void(FakeFunctionControl&)> onCreate;
};

}  // namespace quenta::testing
