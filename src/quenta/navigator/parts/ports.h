#pragma once
// What the navigator's parts ask of each other. Each part implements one of these and depends
// on the few it calls, never on the window. The window owns the parts and connects them.
//
// Builds, expansion and hosting let pending events run between their steps, so any of these
// calls may arrive while another is under way; parts re-read the model after each pass.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "quenta/contracts/widgets/toolbar.h"
#include "quenta/contracts/widgets/tree_view.h"
#include "runtime/param_dictionary.h"
#include "runtime/recordset.h"
#include "runtime/variant.h"

namespace quenta::navigator {

// The window's frame: its layout and the event pump.
class IFrame {
public:
    virtual ~IFrame() = default;
    // Places the controls for the window's size and the splitter; ignores failures.
    virtual void ArrangeControls() = 0;
    // Lets pending window events run.
    virtual void DoEvents() = 0;
};

// The scheme selector.
class ISchemeChoice {
public:
    virtual ~ISchemeChoice() = default;
    // Chooses the last entry when none is chosen and there are entries.
    virtual void EnsureChoice() = 0;
    // Whether the user holds the right on the chosen scheme; false on any failure.
    virtual bool HasClassRight() = 0;
    // Chooses the entry of a key and rebuilds the tree as a user's choice does; false when
    // there is no such entry or nothing is chosen afterwards.
    virtual bool ChooseEntry(std::string_view key) = 0;
    // Chooses the entry of a key without rebuilding; false when there is none.
    virtual bool SelectEntry(std::string_view key) = 0;
    // Fills the entries for the current period anew, chooses the first and rebuilds the tree.
    virtual void InitCboClass() = 0;
};

// The tree and its cached tree list.
class ITreeBuilder {
public:
    virtual ~ITreeBuilder() = default;
    // The cached tree list, fetched for the chosen entry when there is none; null (after a
    // report) when it cannot be fetched.
    virtual runtime::RecordsetRef TreeRecords() = 0;
    // Rebuilds the whole tree, or only the children of the scheme part.
    virtual void BuildTree(bool schemePartOnly) = 0;
    // Fetches the records below a path anew into the tree list.
    virtual void ReloadSubtree(int32_t pathId) = 0;
    // Replaces a node's children by the tree list's, then expands and selects the node.
    virtual void ReloadChildNodes(int32_t pathId) = 0;
    // For each entry (an FFullPath text or an FPathID number): ReloadSubtree, ReloadChildNodes
    // and a list fill for the current node; clears the list selection.
    virtual void RefreshNode(const runtime::VariantArray& NodeList) = 0;
};

// The list of the current node's children.
class IListPane {
public:
    virtual ~IListPane() = default;
    // The columns: 0 the general ones, 1 the rate systems'; any other value none.
    virtual void InitLVHeader(int32_t lType) = 0;
    // Lists the children of a node and sets the help topic.
    virtual void FillList(int32_t pathId) = 0;
};

// Making a node current and handing the toolbar to the console frame.
class INodeSelection {
public:
    virtual ~INodeSelection() = default;
    // Makes the node current (captions, CurPath… fields); opens its function when asked.
    virtual void SelectNode(contracts::widgets::TreeNode node, bool open) = 0;
    // A click on a node: selects and opens it, then hands over the toolbar.
    virtual void NodeClick(contracts::widgets::TreeNode node) = 0;
    // The toolbar for what the pane shows: the hosted control's own while a function control
    // is hosted, else the navigator's bar.
    virtual void HandOverToolbar() = 0;
    // Shows uniteFrame for the scheme type id and hands the navigator's bar over for it.
    virtual void ShowSchemeTool(int32_t typeId) = 0;
    virtual void SetToolBar(const std::shared_ptr<contracts::widgets::IToolbar>& tb) = 0;
    virtual void ClearToolBar(const runtime::ObjectRef& x) = 0;
};

// The content pane: the list or a hosted function control.
class IFunctionPane {
public:
    virtual ~IFunctionPane() = default;
    // Opens the function of the tree list's current record.
    virtual void OpenFunction() = 0;
    virtual bool LoadSubControl(const std::string& ObjectName, const std::string& sInfo) = 0;
    virtual void UnloadSubControl() = 0;
    // Sends a message to the hosted control, if there is one; failures are ignored.
    virtual void NotifyHosted(std::string_view message) = 0;
};

// The maintenance commands: creating below the current node, and editing, deleting and the
// properties of the selected list item or the current node.
class IObjectEditor {
public:
    virtual ~IObjectEditor() = default;
    virtual void NewItem(int32_t typeId) = 0;
    virtual void EditSelectedItem() = 0;
    virtual void DeleteSelectedItem() = 0;
    virtual void ShowNodeProperties() = 0;
    virtual void ShowItemProperties() = 0;
};

// The window's public NotifyMessage, for the navigator's own commands.
class INotify {
public:
    virtual ~INotify() = default;
    virtual void NotifyMessage(const std::string& strMsg, const runtime::VariantArray& Params) = 0;
};

// Going to an object the way a "GotoFunction" notification does.
class IGoToPath {
public:
    virtual ~IGoToPath() = default;
    virtual void GotoPath(int32_t pathId, int32_t schemeId) = 0;
};

// The period dialog and the period text in the console's status bar.
class IPeriodSwitch {
public:
    virtual ~IPeriodSwitch() = default;
    // Runs the period dialog; true when the user confirmed a new period.
    virtual bool SwitchPeriod() = 0;
    // Shows the period the last SwitchPeriod chose.
    virtual void ChangePeriod() = 0;
};

// A short note in the console's status bar that goes away by itself.
class IStatusNote {
public:
    virtual ~IStatusNote() = default;
    // Failures are ignored.
    virtual void ShowBriefly(const std::string& text) = 0;
};

// Keys the navigator handles itself once no console shortcut took them (the find field's).
class IOwnKeys {
public:
    virtual ~IOwnKeys() = default;
    // True when the key was used; the key preview then swallows it.
    virtual bool HandleKey(int keyCode, int shift) = 0;
};

}  // namespace quenta::navigator
