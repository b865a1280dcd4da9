#pragma once
// The tree (`TV`): fetching the tree list, the full build and the scheme part's build, lazy
// expansion, sub-tree reloads and `RefreshNode`.
//
// Builds run one at a time: a build asked for while one runs (from the events it lets pass)
// waits until that one ends, so two builds never interleave their nodes. Loops work on
// snapshots and stop when the tree they were building was replaced meanwhile.
#include <cstdint>
#include <optional>
#include <string>

#include "quenta/contracts/widgets/form.h"
#include "quenta/contracts/widgets/tree_view.h"
#include "quenta/navigator/model/navigator_model.h"
#include "quenta/navigator/parts/ports.h"

namespace quenta::navigator {

class TreeLoader : public ITreeBuilder {
public:
    TreeLoader(NavigatorModel& model, contracts::widgets::IForm& form, contracts::widgets::ITreeView& tree,
               IFrame& frame, ISchemeChoice& selector, IListPane& list, INodeSelection& selection);

    runtime::RecordsetRef TreeRecords() override;
    void BuildTree(bool schemePartOnly) override;
    void ReloadSubtree(int32_t pathId) override;
    void ReloadChildNodes(int32_t pathId) override;

    // The tree's expansion event: loads the next level below the node's children.
    void TV_Expand(contracts::widgets::TreeNode node);
    void RemoveChildNodes(int32_t pathId);
    // Entries are FFullPath texts or FPathID numbers.
    void RefreshNode(const runtime::VariantArray& NodeList) override;

private:
    void BuildFull();
    void BuildSchemePart();
    void CollapseGuardedFolder();
    // Selects the node of a full path, opening its ancestors; node 10 (or the root) when the
    // path is not in the tree.
    void SelectSamePath(const std::string& path);

    NavigatorModel& model_;
    contracts::widgets::IForm& form_;
    contracts::widgets::ITreeView& tv_;
    IFrame& frame_;
    ISchemeChoice& selector_;
    IListPane& list_;
    INodeSelection& selection_;
    bool building_ = false;
    std::optional<bool> pendingBuild_;  // a build asked for while one ran: scheme part only?
};

}  // namespace quenta::navigator
