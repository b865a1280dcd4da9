#pragma once
// Other users' changes, shown as they come. A round of another console's writes refreshes the
// branches and the list it touched, one refresh per branch however many changes lie in it, and
// leaves the user's place as it was: the current node, the tree's selection and expansion, the
// list's selection, selection fields and scroll position, and the hosted function, which only
// hears that data below its node changed. When the current node itself is gone, its nearest
// remaining ancestor becomes current and the status bar says so.
//
// Rounds wait while the navigator is busy with an event of its own (a command and the dialogs
// it shows, a build, a click): those read the tree list and the selection before and after
// letting events pass, and a refresh in between would pull both away under them.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "quenta/contracts/other_users_changes.h"
#include "quenta/contracts/widgets/form.h"
#include "quenta/contracts/widgets/list_view.h"
#include "quenta/contracts/widgets/tree_view.h"
#include "quenta/navigator/model/navigator_model.h"
#include "quenta/navigator/parts/ports.h"

namespace quenta::navigator {

// What a round asks of the navigator.
struct RefreshPlan {
    // The folders whose branches are refreshed, in the order first seen; none lies below
    // another, as a branch's refresh takes everything below it along.
    std::vector<std::string> branches;
    bool listTouched = false;    // the current node's children, or the node itself, changed
    bool hostedTouched = false;  // something at or below the current node changed
};

// Whether a path is the base path or lies below it; segments compare without ASCII case.
bool AtOrBelow(std::string_view path, std::string_view base);

// The plan of a round for the current node's path: the folders listing the changed objects
// (both folders of a move). missedSome adds the current node's branch (its folder, so its
// siblings too) and touches the list and the hosted function.
RefreshPlan PlanRefresh(const std::vector<contracts::ObjectChange>& changes, bool missedSome,
                        std::string_view currentPath);

// The text the status bar shows when the current node was deleted: the node as the user saw
// it, then the node shown now.
inline constexpr std::string_view kCurrentDeletedNote = "“%1”已被其他用户删除，现在显示“%2”。";

class OtherChanges : public contracts::IOtherUsersChanges {
public:
    OtherChanges(NavigatorModel& model, contracts::widgets::IForm& form, contracts::widgets::ITreeView& tree,
                 contracts::widgets::IListView& list, ITreeBuilder& builder, IListPane& listPane,
                 INodeSelection& selection, IFunctionPane& pane, IStatusNote& status);

    // Shows the round now, or when the navigator is no longer busy; rounds that waited are
    // shown together, as one.
    void OtherUsersChanged(const std::vector<contracts::ObjectChange>& changes, bool missedSome) override;

    // Rounds wait while one of these lives; the last to end shows what waited.
    class Busy {
    public:
        explicit Busy(OtherChanges& owner) : owner_(owner) { ++owner_.busy_; }
        ~Busy();
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;

    private:
        OtherChanges& owner_;
    };

    // Whether a round waits to be shown.
    bool Waiting() const { return waiting_; }

private:
    struct Place;
    struct BranchNode {
        std::string key;
        bool expanded = false;
        bool open = false;  // expanded, or above an expanded node: opened again first
    };

    void ShowWaiting();
    void Show(const std::vector<contracts::ObjectChange>& changes, bool missedSome);
    void ReturnTo(const Place& place, const RefreshPlan& plan);
    void LeaveDeletedNode(const Place& place);
    // Appends the node and every loaded node below it.
    void Expansion(contracts::widgets::TreeNode node, std::vector<BranchNode>& nodes) const;
    void RestoreExpansion(const std::vector<BranchNode>& nodes);
    // The FPathID of the tree list's record of a path; 0 when there is none.
    int32_t PathIdOf(std::string_view path);
    bool Holds(int32_t pathId);

    NavigatorModel& model_;
    contracts::widgets::IForm& form_;
    contracts::widgets::ITreeView& tv_;
    contracts::widgets::IListView& lv_;
    ITreeBuilder& builder_;
    IListPane& listPane_;
    INodeSelection& selection_;
    IFunctionPane& pane_;
    IStatusNote& status_;

    int busy_ = 0;
    bool showing_ = false;
    bool waiting_ = false;
    bool waitingMissed_ = false;
    std::vector<contracts::ObjectChange> waitingChanges_;
};

}  // namespace quenta::navigator
