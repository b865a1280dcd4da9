#pragma once
// Finding nodes and objects by name, number or remark anywhere in the tree list of the chosen
// entry, branches never expanded included, and going to one as "GotoFunction" goes to its
// target. The find field (Ctrl+F) and its drop-down of matches are made on first use, so a
// window whose user never asks for them has exactly its designed controls and layout.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "quenta/contracts/widgets/form.h"
#include "quenta/navigator/model/navigator_model.h"
#include "quenta/navigator/model/search_index.h"
#include "quenta/navigator/parts/ports.h"

namespace quenta::navigator {

// One match: the object, its shown name and its path as the tree shows names.
struct FoundObject {
    int32_t pathId = 0;
    std::string name;
    std::string path;  // shown names from the root down, joined by "\"
    bool listItem = false;  // reached as an item of its parent's list, not as a node
};

namespace find {
inline constexpr std::size_t kShownMatches = 50;  // the drop-down lists no more
inline constexpr std::string_view kField = "txtFind";
inline constexpr std::string_view kMatches = "lvFound";
inline constexpr double kFieldWidth = 2400, kGap = 60;  // twips, in the title strip
inline constexpr double kDropWidth = 7200, kDropHeight = 3300;
}  // namespace find

class NodeSearch : public IOwnKeys {
public:
    // ownControls: the window's own controls (and containers) in which Ctrl+F opens the field;
    // a key pressed anywhere else, in a hosted control above all, is not the search's.
    NodeSearch(NavigatorModel& model, contracts::widgets::IForm& form, contracts::widgets::ITreeView& tree,
               contracts::widgets::IListView& list, IFrame& frame, INodeSelection& selection,
               std::vector<const contracts::widgets::IControl*> ownControls);
    ~NodeSearch() override;
    NodeSearch(const NodeSearch&) = delete;
    NodeSearch& operator=(const NodeSearch&) = delete;

    // The matches of a text in FPathID order, at most `limit`; only objects the tree or a list
    // can show. Never raises: whatever goes wrong finds nothing.
    std::vector<FoundObject> Find(std::string_view text, std::size_t limit = find::kShownMatches);
    // Opens the object's ancestors (each loading the level below), then makes the object's
    // node current through the click handling, or, for an object shown only in a list, its
    // parent's node, and selects the object's item there. False when the way is closed.
    bool GoTo(int32_t pathId);
    // The tree list changed in place (or was replaced): the next search reads it anew.
    void Invalidate() {
        stale_ = true;
        ++changes_;
    }
    // Around a reload of the branches below these nodes (FPathIDs, or full paths as text): what
    // the branches hold is taken before it, and the index is patched with what they hold after
    // it on the next search, unless anything else changed the list meanwhile.
    struct Reload {
        std::optional<SearchIndex::Selection> before;
        uint64_t change = 0, builds = 0;
    };
    Reload BeginReload(const runtime::VariantArray& nodes);
    void EndReload(Reload reload);
    // How many times the index was read from the whole list; a reload patched in counts none.
    uint64_t Builds() const { return builds_; }
    // The index the last search used; null before the first one.
    const SearchIndex* Index() const { return index_ ? &*index_ : nullptr; }

    // --- The field ------------------------------------------------------------------------------
    // Ctrl+F: shows the field in the title strip and focuses it; Esc in it closes it.
    void OpenField();
    void CloseField();
    bool FieldShown() const { return shown_; }
    // Room the field takes from the scheme selector; 0 while it is closed.
    double FieldWidth() const { return shown_ ? find::kFieldWidth + find::kGap : 0; }
    // Places the field where the window's layout left room, and its drop-down below it.
    void ArrangeField(double left, double top, double height, double formWidth);
    bool HandleKey(int keyCode, int shift) override;
    contracts::widgets::ITextBox* Field() const { return field_; }
    contracts::widgets::IListView* Matches() const { return matches_; }

private:
    bool EnsureIndex();
    // Whether the focus is in one of the window's own controls or in the field's.
    bool FocusIsOwn() const;
    void EnsureControls();
    void ShowMatches();
    void HideMatches();
    void GoToItem(contracts::widgets::ListItem item);
    // Makes the node current as a click does, leaving it open.
    void ClickOpen(contracts::widgets::TreeNode node);

    NavigatorModel& model_;
    contracts::widgets::IForm& form_;
    contracts::widgets::ITreeView& tv_;
    contracts::widgets::IListView& lv_;
    IFrame& frame_;
    INodeSelection& selection_;
    std::vector<const contracts::widgets::IControl*> ownControls_;

    std::optional<SearchIndex> index_;
    std::weak_ptr<runtime::Recordset> indexed_;  // the tree list the index was built from
    bool stale_ = false;
    uint64_t changes_ = 0;  // changes to the list begun, reloads included
    uint64_t builds_ = 0;   // indexes built from the whole list
    int reloading_ = 0;     // reloads under way
    // A reload that ended and is not in the index yet: what its branches held before it.
    std::optional<SearchIndex::Selection> pending_;
    bool ApplyPending();

    contracts::widgets::ITextBox* field_ = nullptr;
    contracts::widgets::IListView* matches_ = nullptr;
    bool shown_ = false;
    // The controls' handlers check it, so a form that outlives this part calls nothing.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The tree builder as the other parts see it: every change to the tree list through it tells
// the search, which reads the list anew on its next use.
class TreeChangeWatch : public ITreeBuilder {
public:
    TreeChangeWatch(ITreeBuilder& builder, NodeSearch& search) : builder_(builder), search_(search) {}

    runtime::RecordsetRef TreeRecords() override { return builder_.TreeRecords(); }
    void BuildTree(bool schemePartOnly) override;
    void ReloadSubtree(int32_t pathId) override;
    void ReloadChildNodes(int32_t pathId) override { builder_.ReloadChildNodes(pathId); }
    void RefreshNode(const runtime::VariantArray& NodeList) override;

private:
    ITreeBuilder& builder_;
    NodeSearch& search_;
};

}  // namespace quenta::navigator
