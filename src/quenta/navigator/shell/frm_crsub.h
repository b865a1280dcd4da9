#pragma once
// The navigator window frmCRSub: scheme selector, tree, list and the pane that hosts a
// function control, embedded in the console's child window (or top-level when standalone).
//
// The window drives widget ports only and keeps its own state (NavigatorState, the public
// fields, and NavigatorInternals); nodes and list items carry nothing but their keys.
// Builds, expansion and hosting let pending events run between their steps, so every handler
// here may be entered again from inside another; loops work on snapshots and stop when the
// tree they were building was replaced meanwhile.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "quenta/contracts/consolidation.h"
#include "quenta/contracts/widgets/toolkit.h"
#include "quenta/navigator/tree/navigator_state.h"
#include "runtime/error.h"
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
inline constexpr double kSplitterMargin = 1680;  // the splitter keeps this far from both edges
}  // namespace design

class FrmCRSub : public NavigatorState, public std::enable_shared_from_this<FrmCRSub> {
public:
    // Creates the window and its designed controls; nothing is loaded yet.
    static std::shared_ptr<FrmCRSub> Create(std::shared_ptr<w::IToolkit> toolkit);
    ~FrmCRSub();
    FrmCRSub(const FrmCRSub&) = delete;
    FrmCRSub& operator=(const FrmCRSub&) = delete;

    // --- Context -------------------------------------------------------------------------
    contracts::SystemContextRef CrWin() const;
    std::shared_ptr<contracts::IReportPeriod> CurCycle() const;

    // --- Controls ------------------------------------------------------------------------
    w::IForm& Form() const { return *form_; }
    w::IToolkit& Toolkit() const { return *toolkit_; }
    w::ITreeView& TV() const { return *tv_; }
    w::IListView& LV() const { return *lv_; }
    w::IImageCombo& CboClass() const { return *cboClass_; }
    w::IButton& CmdRefresh() const { return *cmdRefresh_; }
    w::IButton& CmdHide() const { return *cmdHide_; }
    w::IPictureBox& PicTitle() const { return *picTitle_; }
    w::IPictureBox& PicLeftTitle() const { return *picLeftTitle_; }
    w::IPictureBox& PicRightTitle() const { return *picRightTitle_; }
    w::ILabel& Lb() const { return *lb_; }
    w::ILabel& SslbLeftCaption() const { return *sslbLeftCaption_; }
    w::ILabel& SslbRightCaption() const { return *sslbRightCaption_; }
    w::IPictureBox& SbImg() const { return *sbImg_; }
    w::IPictureBox& SbPic() const { return *sbPic_; }
    w::ITimer& TimTest() const { return *timTest_; }
    const std::shared_ptr<w::IToolbar>& Bar() const { return bar_; }
    // The form's control that carries the hosted function control; null when none.
    w::IControl* HostedContainer() const;
    // State the navigator's own parts share.
    NavigatorInternals& Inner() { return inner_; }
    const NavigatorInternals& Inner() const { return inner_; }

    // --- Window events and frame -----------------------------------------------------------
    void Form_Load();
    void Form_Activate();
    void Form_Deactivate();
    void Form_QueryUnload(int& cancel, int unloadMode);
    void Form_Unload(int& cancel);
    void Form_Resize();
    void ArrangeControls();
    // Moves and sizes the control only when one of the four values differs; ignores failures.
    static void MoveIfChanged(w::IControl* control, float left, float top, float width, float height);
    void SbImg_MouseDown(int button, int shift, double x, double y);
    void SbImg_MouseMove(int button, int shift, double x, double y);
    void SbImg_MouseUp(int button, int shift, double x, double y);
    void CmdHide_Click();
    void CmdRefresh_Click();

    // --- Scheme selector -------------------------------------------------------------------
    void InitCboClass();
    runtime::RecordsetRef LoadClassList();
    bool HasClassRight();
    // The user chose an entry (or navigation chose one).
    void CboClass_Click();
    // Chooses the last entry when none is chosen and there are entries.
    void EnsureSelectorChoice();
    // The tag of the chosen entry; empty when none is chosen.
    std::string ChosenSelectorTag() const;

    // --- Tree ------------------------------------------------------------------------------
    runtime::RecordsetRef TreeRecords();
    void BuildTree(bool schemePartOnly);
    void TV_Expand(w::TreeNode node);
    void RemoveChildNodes(int32_t pathId);
    void ReloadChildNodes(int32_t pathId);
    void ReloadSubtree(int32_t pathId);
    // Entries are FFullPath texts or FPathID numbers.
    void RefreshNode(const runtime::VariantArray& NodeList);

    // --- Selection and toolbar hand-over ------------------------------------------------------
    void SelectNode(w::TreeNode node, bool open);
    void TV_NodeClick(w::TreeNode node);
    void ShowSchemeTool(int32_t typeId);
    void SetToolBar(const std::shared_ptr<w::IToolbar>& tb);
    void ClearToolBar(const runtime::ObjectRef& x);
    // Clears the Selected… fields; SelectedReadOnly takes the given value.
    void ClearListSelection(bool selectedReadOnly);

    // --- List ------------------------------------------------------------------------------
    void InitLVHeader(int32_t lType);
    void FillList(int32_t pathId);
    void FillChildList(int32_t parentId);
    void FillRateSystemList();
    void LV_ItemClick(w::ListItem item);
    void LV_DblClick();
    // The edit command of the maintenance work; does nothing until that lands.
    void EditSelectedItem();

    // --- Function pane, hosted controls and their requests ----------------------------------
    void OpenFunction();
    bool LoadSubControl(const std::string& ObjectName, const std::string& sInfo);
    void UnloadSubControl();
    void SetListHidden(bool hide);
    void NotifyMessage(const std::string& strMsg, const runtime::VariantArray& Params);
    void GotoPath(int32_t pathId, int32_t schemeId);
    bool LoadDefineRpt(const std::string& ObjectName, const std::string& Caption, bool bRefresh, int32_t SubSysID,
                       const std::string& RptName, const std::string& SubSysName, bool NoReport);
    void TimTest_Timer();

    // --- Shared helpers for the navigator's parts ------------------------------------------
    // Lets pending window events run.
    void DoEvents();
    // The standard error report of the framework services; never raises.
    static void ReportError(const runtime::Error& error);
    // `LookupText`, then `ShowMessage` of the framework services; never raises.
    static void ShowMessage(std::string_view chineseKey);
    // Bumped whenever the tree is cleared for a build: loops compare it after passing events.
    uint64_t TreeGeneration() const { return treeGeneration_; }

private:
    explicit FrmCRSub(std::shared_ptr<w::IToolkit> toolkit);
    void CreateControls();
    void WireEvents();
    void LoadSequence();
    void SetCaptionsFromRecord(const runtime::Recordset& rs);
    void SetBandMainObjectTools(bool visible);
    void BuildFull();
    void BuildSchemePart();
    void CollapseGuardedFolder();
    int32_t CurrentCycleId() const;  // 0 when the period cannot be read

    std::shared_ptr<w::IToolkit> toolkit_;
    std::shared_ptr<w::IForm> form_;
    std::shared_ptr<w::IToolbar> bar_;
    w::ITreeView* tv_ = nullptr;
    w::IListView* lv_ = nullptr;
    w::IImageCombo* cboClass_ = nullptr;
    w::IButton *cmdRefresh_ = nullptr, *cmdHide_ = nullptr;
    w::IPictureBox *picTitle_ = nullptr, *picLeftTitle_ = nullptr, *picRightTitle_ = nullptr;
    w::ILabel *lb_ = nullptr, *sslbLeftCaption_ = nullptr, *sslbRightCaption_ = nullptr;
    w::IPictureBox *sbImg_ = nullptr, *sbPic_ = nullptr;
    w::ITimer* timTest_ = nullptr;
    NavigatorInternals inner_;
    uint64_t treeGeneration_ = 0;
    bool building_ = false;
    std::optional<bool> pendingBuild_;  // a build asked for while one ran: scheme part only?
};

}  // namespace quenta::navigator
