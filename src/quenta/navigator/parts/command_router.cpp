/*
 * Routes the navigator's toolbar clicks by tool name and decides which entries show when a band or
 * menu opens. It also fills the "new" submenu from the object types allowed under the current path
 * and pops up the tree and list context menus. Commands work on the shared NavigatorModel: the
 * selected type and tag, the current path and its read-only flag, and the cached type list. Tree
 * and list reloads go through the builder and list pane ports. Scheme commands create a viewer
 * object each time.
 */
#include "quenta/navigator/parts/command_router.h"

#include <array>
#include <string_view>

#include "quenta/contracts/prog_ids.h"
#include "quenta/contracts/tree_services.h"
#include "quenta/contracts/viewers.h"
#include "quenta/foundation/context_help.h"
#include "quenta/foundation/text_lookup.h"
#include "quenta/navigator/parts/common.h"
#include "quenta/navigator/parts/list_pane.h"
#include "quenta/navigator/parts/notifications.h"
#include "quenta/navigator/parts/toolbar_names.h"
#include "quenta/period/current_period.h"
#include "quenta/period/period_dialog.h"
#include "quenta/session/framework_objects.h"
#include "quenta/session/login.h"
#include "runtime/component_registry.h"
#include "runtime/text.h"

namespace quenta::navigator {

namespace w = contracts::widgets;
namespace text = runtime::text;
using foundation::LookupText;
using runtime::IgnoreStep;

// --- The library's period switch -----------------------------------------------------------------

bool PeriodDialogSwitch::SwitchPeriod() {
    // periodString_ is rebuilt even when the dialog is not confirmed. If anything raises, the
    // result is false and the string keeps its earlier value.
    try {
        const bool confirmed = period::RunPeriodDialog();
        periodString_ = period::BuildPeriodString();
        return confirmed;
    } catch (...) {
        return false;
    }
}

// Shows the text kept by the last SwitchPeriod, so SwitchPeriod must run first; before that the
// text is empty.
void PeriodDialogSwitch::ChangePeriod() { period::ShowPeriodInStatusBar(periodString_); }

// --- Routing -----------------------------------------------------------------------------------

namespace {

using ToolRef = std::shared_ptr<w::ITool>;

// The number a text's leading characters spell; 0 when there is none.
double NumericValue(const std::string& s) { return text::LeadingNumber(s); }


// "item1" to "item8": the slot's number, 0 for any other name.
int NewSlotNumber(const std::string& name) {
    // Only five-character names qualify, and the prefix ignores case: "ITEM3" gives 3, while
    // "item12" gives 0.
    if (name.size() != 5 || !text::StartsWithNoCase(name, "item")) return 0;
    const char d = name[4];
    // The digit must lie between 1 and kNewSlotCount; "item0" gives 0.
    return d >= '1' && d <= '0' + bar::kNewSlotCount ? d - '0' : 0;
}

// Positions of popListView's tools.
enum ListMenuSlot : std::size_t {
    // These values are indexes passed to band.Tool, so they must follow the order of popListView's
    // tools.
    kListNew = 0, kListEdit = 1, kListDelete = 2, kListSeparator = 3, kListCheckIn = 4, kListUniteFrame = 5,
    kListHistory = 6, kListSecondSeparator = 7,
};

// The folders below system management whose list gets the list menu.
constexpr std::array<std::string_view, 4> kListMenuFolders = {"产业", "外币折算方案", "汇率体系", "合并方案"};

}  // namespace

CommandRouter::CommandRouter(NavigatorModel& model, w::ITreeView& tree, w::IListView& list, w::ILabel& leftCaption,
                             std::shared_ptr<w::IToolbar> bar, IFrame& frame, ISchemeChoice& selector,
                             ITreeBuilder& builder, IListPane& listPane, INodeSelection& selection, INotify& notify,
                             IPeriodSwitch& period, IObjectEditor* editor)
    : model_(model), tv_(tree), lv_(list), leftCaption_(leftCaption), bar_(std::move(bar)), frame_(frame),
      selector_(selector), builder_(builder), listPane_(listPane), selection_(selection), notify_(notify),
      period_(period), editor_(editor) {}

int32_t CommandRouter::SelectedNodeId() const {
    w::TreeNode node = tv_.SelectedNode();
    // Commands that need a node throw here; under HandleToolClick the error is reported rather
    // than escaping.
    if (!node) throw runtime::Error(runtime::err::kObjectRequired, "No node is selected", "TV");
    return GetKeyID(node);
}

void CommandRouter::HandleToolClick(const ToolRef& tool) {
    if (!tool) return;
    // Any exception from a routed command is caught at this boundary and given to the session's
    // error report.
    runtime::ReportAtBoundary(session::ErrorReport(), [&] { Route(tool); });
}

void CommandRouter::Route(const ToolRef& tool) {
    const std::string& name = tool->Name();
    auto is = [&](const char* routed) { return text::EqualsNoCase(name, routed); };

    // The first matching name wins. Tools item1..itemN pass their tag value to NewItem;
    // FillNewMenu sets that tag to the type's FTypeID.
    if (is(bar::kTvRefresh)) RefreshTree();
    else if (is(bar::kBarFolder)) ToggleTreePane(*tool);
    else if (is(bar::kLvRefresh) || is(bar::kRefresh)) RefreshList();
    else if (is(bar::kTvProperty)) { if (editor_) editor_->ShowNodeProperties(); }
    else if (is(bar::kLvProperty)) { if (editor_) editor_->ShowItemProperties(); }
    else if (is(bar::kLvBig)) lv_.SetView(w::ListViewMode::LargeIcons);
    else if (is(bar::kLvSmall)) lv_.SetView(w::ListViewMode::SmallIcons);
    else if (is(bar::kLvList)) lv_.SetView(w::ListViewMode::List);
    else if (is(bar::kLvDetail)) lv_.SetView(w::ListViewMode::Report);
    else if (NewSlotNumber(name) != 0) { if (editor_) editor_->NewItem(tool->TagValue().ToLong()); }
    else if (is(bar::kLvEdit)) { if (editor_) editor_->EditSelectedItem(); }
    else if (is(bar::kLvDelete)) { if (editor_) editor_->DeleteSelectedItem(); }
    else if (is(bar::kHistory)) {
        // The id is the leading number of the selected tag: "12x" gives 12, and a tag without
        // leading digits gives 0.
        if (model_.SelectedTypeID == types::kScheme) ShowVersionHistory(text::ToInt32(NumericValue(model_.SelectedTag)));
    }
    else if (is(bar::kCheckIn)) CheckInScheme();
    else if (is(bar::kMenuUniteFrame) || is(bar::kUniteFrame)) ShowUniteFrame();
    else if (is(bar::kInit)) StartNavigation();
    else if (is(bar::kPeriod)) SwitchPeriodAndReload();
    else if (is(bar::kClose)) notify_.NotifyMessage(notification::kClose, {});
}

void CommandRouter::RefreshTree() {
    const int32_t id = SelectedNodeId();
    // The root node rebuilds the whole tree. Any other node reloads the current path's subtree
    // first and then that node's children.
    if (id == ids::kRoot) {
        builder_.BuildTree(false);
        return;
    }
    builder_.ReloadSubtree(model_.CurPathKey);
    builder_.ReloadChildNodes(id);
}

void CommandRouter::RefreshList() {
    // The subtree is reloaded before the list is filled for the selected node; with no selection,
    // SelectedNodeId throws after that reload.
    builder_.ReloadSubtree(model_.CurPathKey);
    listPane_.FillList(SelectedNodeId());
}

// The caption of cmdHide is left as it is: the two ways of hiding the tree do not know of
// each other.
void CommandRouter::ToggleTreePane(w::ITool& tool) {
    // The new state is the opposite of the tool's checked state. The caption, the tree, the model
    // flag and the check mark all take that state, and the frame is laid out again last so the
    // change shows.
    const bool show = !tool.Checked();
    leftCaption_.SetVisible(show);
    tv_.SetVisible(show);
    model_.TreePaneVisible = show;
    tool.SetChecked(show);
    frame_.ArrangeControls();
}

void CommandRouter::ThisForm_ToolBarClick(const ToolRef& Tool, bool& /*bUse*/) {
    if (!Tool) return;
    // Help contents is never routed. Help is shown only when no hosted control is loaded, and a
    // failure to show it is ignored.
    if (text::EqualsNoCase(Tool->Name(), bar::kHelpContents)) {
        // A hosted control answers the console's help itself.
        if (!model_.SubAppObject)
            IgnoreStep([&] { foundation::ShowContextHelp(foundation::kKeyF1, foundation::kHelpContents); });
        return;
    }
    HandleToolClick(Tool);
}

// --- Shell commands ------------------------------------------------------------------------------

void CommandRouter::StartNavigation() {
    // EnsureChoice runs before the check, so a choice can still be made there. Without a chosen
    // scheme the command throws.
    selector_.EnsureChoice();
    if (!model_.HasChosenScheme())
        throw runtime::Error(runtime::err::kObjectRequired, "No scheme is chosen", "cboClass");
    const SelectorTag& tag = model_.ChosenScheme();
    // A system administration choice goes to a fixed target; any other choice goes to the
    // scheme-guarded node along with the scheme's id.
    if (tag.IsSysAdmin())
        notify_.NotifyMessage(notification::kGotoFunction, {runtime::Variant(ids::kSysAdminTarget)});
    else
        notify_.NotifyMessage(notification::kGotoFunction,
                              {runtime::Variant(ids::kSchemeGuardedNode), runtime::Variant(tag.schemeId)});
}

void CommandRouter::SwitchPeriodAndReload() {
    // Nothing reloads unless the switch is confirmed. The class selector is then refilled, and the
    // first root is clicked only when the tree holds more than one node.
    if (!period_.SwitchPeriod()) return;
    period_.ChangePeriod();
    selector_.InitCboClass();
    if (tv_.Count() > 1) selection_.NodeClick(tv_.FirstRoot());
}

void CommandRouter::ShowVersionHistory(int32_t id) {
    auto viewer = runtime::CreateObject<contracts::IViewOrg>(contracts::progid::kViewOrg);
    // CrWin is given the system context before the viewer is asked for the version list.
    viewer->CrWin(session::SystemContext());
    viewer->VersionList(id);
}

void CommandRouter::CheckInScheme() {
    // Check-in acts only while a node is selected and the selected type is a scheme.
    if (!tv_.SelectedNode() || model_.SelectedTypeID != types::kScheme) return;
    auto viewer = runtime::CreateObject<contracts::IViewOrg>(contracts::progid::kViewOrg);
    viewer->CrWin(session::SystemContext());
    viewer->CheckIn(NumericValue(model_.SelectedTag));
}

void CommandRouter::ShowUniteFrame() {
    if (!model_.HasChosenScheme()) return;
    auto viewer = runtime::CreateObject<contracts::IViewMain>(contracts::progid::kViewMain);
    // The id comes from the current path's tag for a tree selection and from the selected tag for
    // a list selection. Any other source does nothing, though the viewer has already been created.
    if (model_.SelectionSource == kTreeNodeSelection)
        viewer->ViewUniteFrame(session::SystemContext(), NumericValue(model_.CurPathTag));
    else if (model_.SelectionSource == kListItemSelection)
        viewer->ViewUniteFrame(session::SystemContext(), NumericValue(model_.SelectedTag));
}

// --- Bands -----------------------------------------------------------------------------------------

void CommandRouter::HandleBandOpen(const std::shared_ptr<w::IBand>& band, w::CancelFlag& cancel) {
    if (!band) return;
    std::string name;
    // If the band's name cannot be read, no rule is applied.
    if (!IgnoreStep([&] { name = band->Name(); })) return;
    auto is = [&](const char* bandName) { return text::EqualsNoCase(name, bandName); };
    if (is(bar::kSysCustomize)) {
        // Setting cancel keeps the customize band from opening.
        cancel.value = true;
    } else if (is(bar::kBandMain)) {
        // New, edit and delete are hidden on the main band each time it opens; a missing tool is
        // skipped.
        for (const char* tool : {bar::kLvNew, bar::kLvEdit, bar::kLvDelete})
            IgnoreStep([&] { session::Require(band->Tool(tool), tool).SetVisible(false); });
    } else if (is(bar::kPopLVNew)) {
        FillNewMenu(*band);
    } else if (is(bar::kPopListView)) {
        ApplyListMenuRules(*band);
    }
}

void CommandRouter::ThisForm_MenuBandOpen(const std::shared_ptr<w::IBand>& Band) {
    // The flag is local, so a cancel set by the rules has no effect here.
    w::CancelFlag ignored;
    HandleBandOpen(Band, ignored);
}

void CommandRouter::FillNewMenu(w::IBand& band) {
    std::optional<std::vector<int32_t>> types;
    // If the type lookup raises, types stays empty, and the menu is only cleared.
    IgnoreStep([&] { types = NewTypesForPath(); });
    // The folder entry and its separator never show.
    for (std::size_t i : {std::size_t{0}, std::size_t{1}}) {
        IgnoreStep([&] { band.Tool(i)->SetEnabled(false); });
        IgnoreStep([&] { band.Tool(i)->SetVisible(false); });
    }
    // Every slot is hidden first, so entries left over from an earlier path never stay visible.
    for (int slot = 0; slot < bar::kNewSlotCount; ++slot)
        IgnoreStep([&] { band.Tool(static_cast<std::size_t>(bar::kFirstNewSlotIndex + slot))->SetVisible(false); });
    if (!types) return;

    // Type i fills slot kFirstNewSlotIndex + i. A type missing from the cached list leaves its
    // slot hidden.
    for (std::size_t i = 0; i < types->size(); ++i) {
        IgnoreStep([&] {
            runtime::RecordsetRef list = CachedTypeList();
            if (!list) return;
            // The cached recordset is shared between calls, so it is rewound before each search.
            list->MoveFirst();
            if (!list->Find("FTypeID='" + std::to_string((*types)[i]) + "'")) return;
            std::string caption = LookupText(list->Field("FTypeName").ToString());
            // The one company type is offered under the subsidiary caption instead.
            if (caption == LookupText("公司")) caption = LookupText("子公司");
            auto tool = band.Tool(i + bar::kFirstNewSlotIndex);
            tool->SetCaption(caption);
            tool->SetTagValue(list->Field("FTypeID"));
            tool->SetVisible(true);
        });
    }
}

void CommandRouter::ApplyListMenuRules(w::IBand& band) {
    auto set = [&](std::size_t i, bool visible) { IgnoreStep([&] { band.Tool(i)->SetVisible(visible); }); };
    const int32_t selectedType = model_.SelectedTypeID;

    set(kListNew, true);
    if (selectedType == types::kSchemeMember) {
        // Not set back afterwards: the tooltip stays for the window's life.
        IgnoreStep([&] { band.Tool(kListEdit)->SetToolTip(LookupText("修改合并方法")); });
    }
    set(kListEdit, true);
    set(kListDelete, true);
    // The check-in and unite-frame entries show only for a scheme. In other cases the first
    // separator keeps the visibility it already had.
    if (selectedType == types::kScheme) {
        set(kListSeparator, true);
        set(kListCheckIn, true);
        set(kListUniteFrame, true);
    } else {
        set(kListCheckIn, false);
        set(kListUniteFrame, false);
    }
    set(kListHistory, text::ContainsNoCase(model_.CurPathName, kSchemeFolderPath) && selectedType == types::kScheme);
    set(kListSecondSeparator, true);

    std::size_t count = 0;
    IgnoreStep([&] { count = lv_.Count(); });
    const bool writable = !model_.CurPathReadOnly;
    // Example: a read-only path with items hides new, edit and delete. An empty list hides only
    // new, and edit and delete stay visible as set above.
    if (count > 0) {
        set(kListNew, writable);
        set(kListEdit, writable);
        set(kListDelete, writable);
    } else {
        set(kListNew, writable);
        set(kListSecondSeparator, true);
    }
}

std::optional<std::vector<int32_t>> CommandRouter::NewTypesForPath() const {
    // Level 1 is the root. paths::kSchemes fills levels 1 to 3 and leaves level 4 empty, so it
    // offers the scheme type. One level deeper offers schemes, and anything deeper offers all
    // three scheme-related types.
    const PathLevels path(model_.CurPathName);
    if (path.Is(2, "系统管理")) {
        if (path.Is(3, "汇率体系") && path.IsEmpty(4)) return std::vector<int32_t>{types::kRateSystem};
        if (path.Is(3, "外币折算方案") && path.IsEmpty(4)) return std::vector<int32_t>{types::kTranslationScheme};
        if (path.Is(3, "合并方案")) {
            if (path.IsEmpty(4)) return std::vector<int32_t>{types::kSchemeType};
            if (path.IsEmpty(5)) return std::vector<int32_t>{types::kScheme};
            return std::vector<int32_t>{types::kScheme, types::kSchemeMember, types::kSchemeMemberOther};
        }
    } else if (path.Is(2, "报表模板") && !path.IsEmpty(3) && !path.IsEmpty(4) && !path.IsEmpty(5)) {
        return std::vector<int32_t>{types::kReportTemplate};
    }
    return std::nullopt;
}

runtime::RecordsetRef CommandRouter::CachedTypeList() {
    // The list lives in the model, so every router on the same model shares it.
    if (model_.TypeListCache) return model_.TypeListCache;
    // If the service call fails, the cache stays null and the next call tries again.
    IgnoreStep([&] {
        auto service = runtime::CreateObject<contracts::ITreeViewInfo>(contracts::progid::kTreeViewInfo);
        model_.TypeListCache = service->GetTypeList(session::ContextProps());
    });
    return model_.TypeListCache;
}

// --- Context menus, label editing, sorting ----------------------------------------------------------

void CommandRouter::Popup(const char* bandName) {
    IgnoreStep([&] {
        // Require throws when the bar or the band is missing. IgnoreStep catches that, so the menu
        // simply does not appear.
        auto band = session::Require(bar_, "Bar").Band(bandName);
        session::Require(band, bandName);
        session::FrameworkServices().PopupBand(band);
    });
}

void CommandRouter::TV_MouseDown(int button, int /*shift*/, double x, double y) {
    // The position is kept for any button, as a whole number; a failed conversion leaves the
    // earlier value.
    IgnoreStep([&] { model_.TreeMouseX = text::ToInt32(x); });
    IgnoreStep([&] { model_.TreeMouseY = text::ToInt32(y); });
    // The button value is tested as a bit mask, so a press that includes the right button counts.
    if (button & w::button::kRight) Popup(bar::kPopTreeView);
}

void CommandRouter::LV_MouseDown(int button, int /*shift*/, double /*x*/, double /*y*/) {
    if (button & w::button::kRight) {
        bool listMenu = false;
        IgnoreStep([&] {
            const PathLevels path(model_.CurPathName);
            // The list menu is chosen when level 2 is system management and level 3 is one of
            // kListMenuFolders; any other path gets the default menu.
            if (!path.Is(2, "系统管理")) return;
            for (std::string_view folder : kListMenuFolders)
                if (path.Is(3, folder)) listMenu = true;
        });
        Popup(listMenu ? bar::kPopListView : bar::kPopDefault);
    }
    // Pending events are processed after every press, whatever the button.
    IgnoreStep([&] { frame_.DoEvents(); });
}

void CommandRouter::LV_ColumnClick(int column) {
    // The sort key is set before the order flips. The two steps fail independently, so a failed
    // order change still keeps the new key.
    IgnoreStep([&] { lv_.SetSortKey(column); });
    IgnoreStep([&] {
        lv_.SetSortOrder(lv_.GetSortOrder() == w::SortOrder::Ascending ? w::SortOrder::Descending
                                                                        : w::SortOrder::Ascending);
    });
}

}  // namespace quenta::navigator
