#pragma once
// The navigator's state: the public fields hosted controls read and write, the private state
// the navigator's parts share, the chosen scheme, and the cached lists. No widgets here: the
// parts read it and write it, the window only shows what they put on its controls.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "quenta/contracts/child_frame.h"
#include "quenta/contracts/function_control.h"
#include "quenta/contracts/navigator_handle.h"
#include "quenta/contracts/widgets/types.h"
#include "quenta/navigator/model/node_model.h"
#include "runtime/recordset.h"

namespace quenta::navigator {

// A function control hosted in the content pane: the control's own object. Its container on
// the form is the control named kHostedControlName.
struct HostedControl {
    std::shared_ptr<contracts::IFunctionControl> Object;
};
using HostedControlRef = std::shared_ptr<HostedControl>;

// The form's child control that carries a hosted function control.
inline constexpr std::string_view kHostedControlName = "Control";

// Public fields of the window; names as the hosted controls know them. The plain values are
// the ones a hosted control reads through its handle.
struct NavigatorState : contracts::NavigatorFields {
    HostedControlRef SubAppObject;  // null when no function is hosted
    contracts::widgets::WindowHandle m_lParentHWND = 0;  // wide enough for any toolkit's handles
    contracts::ChildFrameRef ThisForm;
};

// Which selection the list and toolbar commands act on.
enum SelectionSourceKind : int16_t { kNoSelection = 0, kTreeNodeSelection = 1, kListItemSelection = 2 };

class NavigatorModel : public NavigatorState {
public:
    // --- State the hosted controls do not see ------------------------------------------------
    int32_t CurLookView = 0;        // function id shown in the right pane
    bool ClassRight = false;        // the last answer of the scheme right check
    int16_t SelectionSource = kNoSelection;
    bool FirstShowPending = false;  // a hosted control still waits for "FirstShow"
    std::string LastInfo;           // last non-empty extra text given to LoadSubControl
    int32_t HelpContextID = 0;      // help topic that F1 opens, set by the list fills
    int32_t TreeMouseX = 0, TreeMouseY = 0;  // last mouse press in the tree, whole twips
    bool TreePaneVisible = false;   // the layout leaves the tree pane out while false

    // Object types from the tree-info service, kept for the window's life once read.
    runtime::RecordsetRef TypeListCache;
    // The schemes of the current scheme type (dropped by each selector fill), and the tree
    // records of the chosen entry (dropped by each build, changed in place by reloads).
    runtime::RecordsetRef ClassList;
    runtime::RecordsetRef TreeList;

    // --- The chosen selector entry ------------------------------------------------------------
    // Empty while no entry is chosen; then every field reads as empty or 0.
    const SelectorTag& ChosenScheme() const { return chosen_ ? *chosen_ : kNothingChosen; }
    bool HasChosenScheme() const { return chosen_.has_value(); }
    void SetChosenScheme(std::optional<SelectorTag> chosen) { chosen_ = std::move(chosen); }

    // --- Tree builds ------------------------------------------------------------------------
    // Bumped whenever the tree is cleared for a build: loops that let events pass compare it.
    uint64_t TreeGeneration() const { return treeGeneration_; }
    uint64_t StartTreeGeneration() { return ++treeGeneration_; }

    // --- Field groups -----------------------------------------------------------------------
    // Clears the Selected… fields; SelectedReadOnly takes the given value.
    void ClearListSelection(bool selectedReadOnly);
    // The CurPath… fields from the tree list's current record.
    void SetCurrentPath(const runtime::Recordset& record);
    // The Selected… fields from the tree list's current record.
    void SetSelectedItem(const runtime::Recordset& record);

private:
    static const SelectorTag kNothingChosen;
    std::optional<SelectorTag> chosen_;
    uint64_t treeGeneration_ = 0;
};

}  // namespace quenta::navigator
