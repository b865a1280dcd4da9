#pragma once
// The navigator window frmCRSub: scheme selector, tree, list and the pane that hosts a
// function control, embedded in the console's child window (or top-level when standalone).
//
// The window owns its controls, its geometry and frame events, the navigator model and the
// parts that do the work; its public members named as other components know them forward to
// those parts. Nodes and list items carry nothing but their keys.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "quenta/contracts/consolidation.h"
#include "quenta/contracts/widgets/toolkit.h"
#include "quenta/navigator/model/navigator_model.h"
#include "quenta/navigator/parts/command_router.h"
#include "quenta/navigator/parts/function_pane.h"
#include "quenta/navigator/parts/keyboard_help.h"
#include "quenta/navigator/parts/list_pane.h"
#include "quenta/navigator/parts/node_search.h"
#include "quenta/navigator/parts/notifications.h"
#include "quenta/navigator/parts/object_editor.h"
#include "quenta/navigator/parts/other_changes.h"
#include "quenta/navigator/parts/property_dialog.h"
#include "quenta/navigator/parts/reopen_place.h"
#include "quenta/navigator/parts/ports.h"
#include "quenta/navigator/parts/scheme_mover.h"
#include "quenta/navigator/parts/scheme_selector.h"
#include "quenta/navigator/parts/selection.h"
#include "quenta/navigator/parts/stale_objects.h"
#include "quenta/navigator/parts/status_note.h"
#include "quenta/navigator/parts/tree_loader.h"
#include "runtime/variant.h"

namespace quenta::navigator {

namespace w = contracts::widgets;

// Design geometry of the window and its controls, twips.
namespace design {
inline constexpr w::Rect kWindow{60, 345, 10140, 7425};
inline constexpr w::Rect kPicTitle{0, 0, 1935, 330};
inline constexpr w::Rect kLb{60, 90, 0, 0};  // sized to its text
inline constexpr w::Rect kCboClass{2040, 0, 4515, 360};
inline constexpr w::Rect kCmdRefresh{7440, 8, 1200, 315};
inline constexpr w::Rect kCmdHide{8760, 8, 1200, 315};
inline constexpr w::Rect kPicLeftTitle{30, 420, 2715, 285};
inline constexpr w::Rect kSslbLeftCaption{60, 0, 0, 0};
inline constexpr w::Rect kPicRightTitle{4680, 420, 2385, 285};
inline constexpr w::Rect kSslbRightCaption{30, 0, 0, 0};
inline constexpr w::Rect kTV{0, 885, 2775, 6615};
inline constexpr w::Rect kLV{3900, 900, 6195, 6465};
inline constexpr w::Rect kSplitter{3000, 750, 45, 6495};  // sbImg and sbPic
inline constexpr double kSplitterMargin = navigator::kSplitterMargin;
inline constexpr double kSplitterKeyStep = 120;  // an arrow key moves the splitter this far
}  // namespace design

// The window's designed controls, created before anything else of the window.
struct NavigatorControls {
    explicit NavigatorControls(w::IToolkit& toolkit);

    std::shared_ptr<w::IForm> form;
    std::shared_ptr<w::IToolbar> bar;
    w::ITreeView* tv = nullptr;
    w::IListView* lv = nullptr;
    w::IImageCombo* cboClass = nullptr;
    w::IButton *cmdRefresh = nullptr, *cmdHide = nullptr;
    w::IPictureBox *picTitle = nullptr, *picLeftTitle = nullptr, *picRightTitle = nullptr;
    w::ILabel *lb = nullptr, *sslbLeftCaption = nullptr, *sslbRightCaption = nullptr;
    w::IPictureBox *sbImg = nullptr, *sbPic = nullptr;
    w::ITimer* timTest = nullptr;
    w::ITimer* timNote = nullptr;  // ends the status bar's note
};

class FrmCRSub : public std::enable_shared_from_this<FrmCRSub>, private IFrame, private contracts::IChildFrameEvents {
public:
    // Creates the window and its designed controls; nothing is loaded yet.
    static std::shared_ptr<FrmCRSub> Create(std::shared_ptr<w::IToolkit> toolkit);
    ~FrmCRSub() override;
    FrmCRSub(const FrmCRSub&) = delete;
    FrmCRSub& operator=(const FrmCRSub&) = delete;

private:
    std::shared_ptr<w::IToolkit> toolkit_;
    NavigatorModel model_;

public:
    // --- Public fields, as hosted controls and the console entry know them -------------------
    std::string& SubAppObjectName = model_.SubAppObjectName;
    HostedControlRef& SubAppObject = model_.SubAppObject;
    std::string& SystemName = model_.SystemName;
    int32_t& CurPathKey = model_.CurPathKey;
    std::string& CurPathName = model_.CurPathName;
    int32_t& CurPathTypeID = model_.CurPathTypeID;
    std::string& CurPathTypeName = model_.CurPathTypeName;
    bool& CurPathReadOnly = model_.CurPathReadOnly;
    std::string& CurPathTag = model_.CurPathTag;
    int32_t& SelectedKey = model_.SelectedKey;
    int32_t& SelectedTypeID = model_.SelectedTypeID;
    std::string& SelectedTypeName = model_.SelectedTypeName;
    bool& SelectedReadOnly = model_.SelectedReadOnly;
    bool& SelectedDetail = model_.SelectedDetail;
    std::string& SelectedTag = model_.SelectedTag;
    int32_t& ClipBoardReport = model_.ClipBoardReport;
    w::WindowHandle& m_lParentHWND = model_.m_lParentHWND;
    contracts::ChildFrameRef& ThisForm = model_.ThisForm;

    // --- Context -------------------------------------------------------------------------
    contracts::SystemContextRef CrWin() const;
    std::shared_ptr<contracts::IReportPeriod> CurCycle() const;

    // --- Controls ------------------------------------------------------------------------
    w::IForm& Form() const { return *controls_.form; }
    w::IToolkit& Toolkit() const { return *toolkit_; }
    w::ITreeView& TV() const { return *controls_.tv; }
    w::IListView& LV() const { return *controls_.lv; }
    w::IImageCombo& CboClass() const { return *controls_.cboClass; }
    w::IButton& CmdRefresh() const { return *controls_.cmdRefresh; }
    w::IButton& CmdHide() const { return *controls_.cmdHide; }
    w::IPictureBox& PicTitle() const { return *controls_.picTitle; }
    w::IPictureBox& PicLeftTitle() const { return *controls_.picLeftTitle; }
    w::IPictureBox& PicRightTitle() const { return *controls_.picRightTitle; }
    w::ILabel& Lb() const { return *controls_.lb; }
    w::ILabel& SslbLeftCaption() const { return *controls_.sslbLeftCaption; }
    w::ILabel& SslbRightCaption() const { return *controls_.sslbRightCaption; }
    w::IPictureBox& SbImg() const { return *controls_.sbImg; }
    w::IPictureBox& SbPic() const { return *controls_.sbPic; }
    w::ITimer& TimTest() const { return *controls_.timTest; }
    w::ITimer& TimNote() const { return *controls_.timNote; }
    const std::shared_ptr<w::IToolbar>& Bar() const { return controls_.bar; }
    // The form's control that carries the hosted function control; null when none.
    w::IControl* HostedContainer() const { return pane_.HostedContainer(); }

    // --- The model and the parts ---------------------------------------------------------------
    NavigatorModel& Model() { return model_; }
    const NavigatorModel& Model() const { return model_; }
    SchemeSelector& Selector() { return selector_; }
    TreeLoader& Loader() { return loader_; }
    ListPane& List() { return list_; }
    NodeSelection& Selection() { return selection_; }
    FunctionPane& Pane() { return pane_; }
    Notifications& Notifier() { return notifications_; }
    CommandRouter& Commands() { return commands_; }
    KeyboardHelp& Keys() { return keys_; }
    ObjectEditor& Editor() { return editor_; }
    SchemeMover& Mover() { return mover_; }
    ReopenPlace& Reopen() { return reopen_; }
    NodeSearch& Finder() { return finder_; }
    OtherChanges& OtherUsers() { return otherChanges_; }

    // --- Window events and frame -----------------------------------------------------------
    void Form_Load();
    void Form_Activate();
    void Form_Deactivate();
    void Form_QueryUnload(int& cancel, int unloadMode);
    void Form_Unload(int& cancel);
    void Form_Resize();
    void ArrangeControls() override;
    // Moves and sizes the control only when one of the four values differs; ignores failures.
    static void MoveIfChanged(w::IControl* control, float left, float top, float width, float height);
    void SbImg_MouseDown(int button, int shift, double x, double y);
    void SbImg_MouseMove(int button, int shift, double x, double y);
    void SbImg_MouseUp(int button, int shift, double x, double y);
    // Left and right arrows move the splitter while its handle has the focus; true when the
    // key was taken.
    bool SplitterKey(int keyCode, int shift);
    void CmdHide_Click();
    void CmdRefresh_Click();
    void TimTest_Timer();

    // Whether the tree pane is shown; the layout leaves it out while hidden.
    bool TreePaneVisible() const { return model_.TreePaneVisible; }
    void SetTreePaneVisible(bool visible) { model_.TreePaneVisible = visible; }
    bool SplitterDragging() const { return splitterDragging_; }
    // Where the list and a hosted control sit, as the last layout placed them (whole twips).
    w::Rect ContentArea() const;

    // --- Public members other components call, by the names they know ------------------------
    void InitCboClass() { selector_.InitCboClass(); }
    // Entries are FFullPath texts or FPathID numbers.
    void RefreshNode(const runtime::VariantArray& NodeList) { treeWatch_.RefreshNode(NodeList); }
    bool LoadSubControl(const std::string& ObjectName, const std::string& sInfo) {
        return pane_.LoadSubControl(ObjectName, sInfo);
    }
    void UnloadSubControl() { pane_.UnloadSubControl(); }
    void SetToolBar(const std::shared_ptr<w::IToolbar>& tb) { selection_.SetToolBar(tb); }
    void ClearToolBar(const runtime::ObjectRef& x) { selection_.ClearToolBar(x); }
    void NotifyMessage(const std::string& strMsg, const runtime::VariantArray& Params) {
        notifications_.NotifyMessage(strMsg, Params);
    }
    void GotoPath(int32_t pathId, int32_t schemeId) { notifications_.GotoPath(pathId, schemeId); }
    void InitLVHeader(int32_t lType) { list_.InitLVHeader(lType); }
    // A round of other users' changes, as the console hands it over.
    void OtherUsersChanged(const std::vector<contracts::ObjectChange>& changes, bool missedSome) {
        otherChanges_.OtherUsersChanged(changes, missedSome);
    }
    bool LoadDefineRpt(const std::string& ObjectName, const std::string& Caption, bool bRefresh, int32_t SubSysID,
                       const std::string& RptName, const std::string& SubSysName, bool NoReport) {
        return pane_.LoadDefineRpt(ObjectName, Caption, bRefresh, SubSysID, RptName, SubSysName, NoReport);
    }

    // --- Commands, keys and help --------------------------------------------------------------
    void HandleToolClick(const std::shared_ptr<w::ITool>& tool) { commands_.HandleToolClick(tool); }
    void ThisForm_ToolBarClick(const std::shared_ptr<w::ITool>& Tool, bool& bUse) {
        commands_.ThisForm_ToolBarClick(Tool, bUse);
    }
    void HandleBandOpen(const std::shared_ptr<w::IBand>& band, w::CancelFlag& cancel) {
        commands_.HandleBandOpen(band, cancel);
    }
    void ThisForm_MenuBandOpen(const std::shared_ptr<w::IBand>& Band) { commands_.ThisForm_MenuBandOpen(Band); }
    std::optional<std::vector<int32_t>> NewTypesForPath() const { return commands_.NewTypesForPath(); }
    runtime::RecordsetRef CachedTypeList() { return commands_.CachedTypeList(); }
    void SwitchPeriodAndReload() { commands_.SwitchPeriodAndReload(); }
    void ShowVersionHistory(int32_t id) { commands_.ShowVersionHistory(id); }
    void CheckInScheme() { commands_.CheckInScheme(); }
    void ShowUniteFrame() { commands_.ShowUniteFrame(); }
    void Form_KeyDown(int& KeyCode, int& Shift) { keys_.Form_KeyDown(KeyCode, Shift); }
    void ShowNodeHelp() { keys_.ShowNodeHelp(); }

    // --- Maintenance ------------------------------------------------------------------------------
    void NewItem(int32_t typeId) { editor_.NewItem(typeId); }
    bool CreateItem(int32_t typeId) { return editor_.CreateItem(typeId); }
    void EditSelectedItem() { editor_.EditSelectedItem(); }
    bool EditItem() { return editor_.EditItem(); }
    static bool IsHoldingCompany(const std::string& tag) { return ObjectEditor::IsHoldingCompany(tag); }
    void DeleteSelectedItem() { editor_.DeleteSelectedItem(); }
    bool DeleteItem() { return editor_.DeleteItem(); }
    void ShowNodeProperties() { editor_.ShowNodeProperties(); }
    void ShowItemProperties() { editor_.ShowItemProperties(); }
    static std::string TranslateWords(std::string_view text) { return navigator::TranslateWords(text); }
    void MoveScheme(const std::string& data, double x, double y) { mover_.MoveScheme(data, x, y); }

private:
    explicit FrmCRSub(std::shared_ptr<w::IToolkit> toolkit);
    void WireEvents();
    // The names and descriptions screen readers read, in the user's language.
    void DescribeControls();
    void LoadSequence();
    void DoEvents() override;
    // The console frame's events.
    void ToolBarClick(const std::shared_ptr<w::ITool>& Tool, bool& bUse) override {
        OtherChanges::Busy busy(otherChanges_);
        ThisForm_ToolBarClick(Tool, bUse);
    }
    void MenuBandOpen(const std::shared_ptr<w::IBand>& Band) override {
        OtherChanges::Busy busy(otherChanges_);
        ThisForm_MenuBandOpen(Band);
    }

    NavigatorControls controls_;
    // The parts refer to each other; none calls another while being constructed. The parts
    // that change the tree reach the loader through treeWatch_, which keeps the search in step.
    SchemeSelector selector_;
    TreeLoader loader_;
    ListPane list_;
    NodeSelection selection_;
    FunctionPane pane_;
    Notifications notifications_;
    PeriodDialogSwitch periodSwitch_;
    CommandRouter commands_;
    KeyboardHelp keys_;
    // The list and the commands reach the editor by pointer; it is made after them.
    ObjectEditor editor_;
    SchemeMover mover_;
    NodeSearch finder_;
    TreeChangeWatch treeWatch_;
    ReopenPlace reopen_;
    // Clicks on nodes and items whose objects another console deleted.
    StaleObjects stale_;
    StatusNote statusNote_;
    // Other consoles' changes; they wait while any of the window's events runs.
    OtherChanges otherChanges_;

    // Frame state.
    bool splitterDragging_ = false;
    int32_t contentLeft_ = 0, contentTop_ = 0, contentWidth_ = 0, contentHeight_ = 0;
};

}  // namespace quenta::navigator
