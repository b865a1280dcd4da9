#pragma once
// Commands of the navigator: every tool name of its bar and of the console's bar mapped to its
// action, the band-opening rules that decide which menu entries show, the "new" submenu filled
// with the object types allowed under the current node, the context menus of the tree and the
// list, and the commands that belong to the shell itself (view styles, tree pane, period
// switch, navigation start, the scheme viewers).
//
// The maintenance commands (new, edit, delete, properties) are one call to the object editor.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "quenta/contracts/widgets/list_view.h"
#include "quenta/contracts/widgets/static_controls.h"
#include "quenta/contracts/widgets/toolbar.h"
#include "quenta/contracts/widgets/tree_view.h"
#include "quenta/navigator/model/navigator_model.h"
#include "quenta/navigator/parts/ports.h"
#include "runtime/recordset.h"

namespace quenta::navigator {

// The library's own period switch: the period dialog, then the period text in the status bar.
class PeriodDialogSwitch : public IPeriodSwitch {
public:
    bool SwitchPeriod() override;
    void ChangePeriod() override;

private:
    std::string periodString_;
};

class CommandRouter {
public:
    // leftCaption is the caption above the tree (`sslbLeftCaption`), hidden with the tree;
    // editor may be null, and then the maintenance commands do nothing.
    CommandRouter(NavigatorModel& model, contracts::widgets::ITreeView& tree, contracts::widgets::IListView& list,
                  contracts::widgets::ILabel& leftCaption, std::shared_ptr<contracts::widgets::IToolbar> bar,
                  IFrame& frame, ISchemeChoice& selector, ITreeBuilder& builder, IListPane& listPane,
                  INodeSelection& selection, INotify& notify, IPeriodSwitch& period, IObjectEditor* editor);

    // The bar's tool click. Names compare without case; a name no rule knows does nothing. A
    // failing command is reported once.
    void HandleToolClick(const std::shared_ptr<contracts::widgets::ITool>& tool);
    // A click on a tool the console frame shows: its help contents, or the routing above.
    void ThisForm_ToolBarClick(const std::shared_ptr<contracts::widgets::ITool>& Tool, bool& bUse);
    // The bar's band opening: the rules of "SysCustomize", "bandMain", "popLVNew" and
    // "popListView"; any other band is left alone. Failures are ignored step by step.
    void HandleBandOpen(const std::shared_ptr<contracts::widgets::IBand>& band, contracts::widgets::CancelFlag& cancel);
    // A menu of the console frame opening: the same rules, but a cancel has no effect.
    void ThisForm_MenuBandOpen(const std::shared_ptr<contracts::widgets::IBand>& Band);

    // Context menus; TV_MouseDown also keeps the press position for a drag start.
    void TV_MouseDown(int button, int shift, double x, double y);
    void LV_MouseDown(int button, int shift, double x, double y);
    // In-place renaming is refused in the tree and the list.
    static void BeforeLabelEdit(int& cancel) { cancel = 1; }
    // Sorts by the clicked column, flipping between ascending and descending.
    void LV_ColumnClick(int column);

    // The type ids the "new" submenu offers under the current path; none outside the folders
    // that allow creation.
    std::optional<std::vector<int32_t>> NewTypesForPath() const;
    // The object types of the tree-info service, read once and kept; null when they cannot be
    // read (the next call tries again).
    runtime::RecordsetRef CachedTypeList();

    void SwitchPeriodAndReload();
    void ShowVersionHistory(int32_t id);
    void CheckInScheme();
    void ShowUniteFrame();
    void StartNavigation();

private:
    void Route(const std::shared_ptr<contracts::widgets::ITool>& tool);
    void RefreshTree();
    void RefreshList();
    void ToggleTreePane(contracts::widgets::ITool& tool);
    void FillNewMenu(contracts::widgets::IBand& band);
    void ApplyListMenuRules(contracts::widgets::IBand& band);
    void Popup(const char* bandName);
    int32_t SelectedNodeId() const;

    NavigatorModel& model_;
    contracts::widgets::ITreeView& tv_;
    contracts::widgets::IListView& lv_;
    contracts::widgets::ILabel& leftCaption_;
    std::shared_ptr<contracts::widgets::IToolbar> bar_;
    IFrame& frame_;
    ISchemeChoice& selector_;
    ITreeBuilder& builder_;
    IListPane& listPane_;
    INodeSelection& selection_;
    INotify& notify_;
    IPeriodSwitch& period_;
    IObjectEditor* editor_;
};

}  // namespace quenta::navigator
