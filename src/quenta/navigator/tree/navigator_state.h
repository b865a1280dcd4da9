#pragma once
// The navigator window's state record: the public fields that hosted controls and the other
// navigator parts read and write, the private state behind them, node keys, selector tags,
// shown names, image keys and the object ids the navigator treats specially.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "quenta/contracts/child_frame.h"
#include "quenta/contracts/function_control.h"
#include "quenta/contracts/widgets/list_view.h"
#include "quenta/contracts/widgets/tree_view.h"
#include "runtime/recordset.h"

namespace quenta::navigator {

// --- Object ids with a fixed role ------------------------------------------------------------
namespace ids {
inline constexpr int32_t kRoot = 1;
inline constexpr int32_t kSystemManagement = 5;   // also the number of the selector key "KS.5"
inline constexpr int32_t kSchemePart = 10;        // children replaced when a scheme is chosen
inline constexpr int32_t kSchemeGuardedFolder = 30;  // collapsed without the scheme right
inline constexpr int32_t kSchemeGuardedNode = 45;    // navigation target in scheme mode
inline constexpr int32_t kRateSystems = 115;      // listed from the rate service
inline constexpr int32_t kTemplateSelected = 120;  // selected after a template refresh
inline constexpr int32_t kTemplates = 180;        // reloaded by a template refresh
inline constexpr int32_t kSysAdminTarget = 240;   // navigation target in system management
inline constexpr int32_t kSelfTestFirst = 1300;
inline constexpr int32_t kSelfTestSecond = 1400;
inline constexpr int32_t kSystemObjectLimit = 10000;  // below: names go through the text lookup
}  // namespace ids

// Object type ids with a fixed role.
namespace types {
inline constexpr int32_t kNameOnlyCaption = 27;  // the content caption leaves the remark out
inline constexpr int32_t kScheme = 10002;        // shows `uniteFrame` of `bandLV`
}  // namespace types

// Shown only while the current period's cycle is kCycleBoundCycle.
bool IsCycleBound(int32_t pathId);
inline constexpr int32_t kCycleBoundCycle = 2;
// Need the right on the chosen scheme.
inline bool IsSchemeGuarded(int32_t pathId) {
    return pathId == ids::kSchemeGuardedFolder || pathId == ids::kSchemeGuardedNode;
}

// The exchange-rate table whose name is translated whatever its id.
inline constexpr std::string_view kTranslatedRateTable = "中国人民银行外汇牌价";
// A path below this text lies in system management.
inline constexpr std::string_view kSysAdminPathPart = "\\系统管理\\";
inline constexpr std::string_view kReferenceMark = "ByRef PathID:";

// --- Keys ------------------------------------------------------------------------------------
// "K." + id for nodes, list items and scheme entries; "KS." + 5 for system management.
std::string NodeKey(int32_t id);
inline constexpr std::string_view kSysAdminKey = "KS.5";

// The id after the "." of a node or item key. A key without "." raises a subscript error; a
// second piece that is not a number raises a type mismatch.
int32_t GetKeyID(std::string_view key);
int32_t GetKeyID(const contracts::widgets::TreeNode& node);
int32_t GetKeyID(const contracts::widgets::ListItem& item);

// The target FPathID of a reference tag ("ByRef PathID:1234"): the text after the first ":"
// up to the next ":" or the end. Empty when the tag is no reference.
bool IsReferenceTag(std::string_view tag);
std::string ReferenceTarget(std::string_view tag);

// --- Selector tags ---------------------------------------------------------------------------
inline constexpr std::string_view kClassKind = "CLASS";
inline constexpr std::string_view kSysAdminKind = "SYSADMIN";
inline constexpr std::string_view kSysAdminTag = "SYSADMIN|-1|-1|-1";

struct SelectorTag {
    std::string kind;          // field 0, as text
    int32_t schemeTypeId = 0;  // field 1
    int32_t schemeId = 0;      // field 2
    int32_t version = 0;       // field 3
    bool IsClass() const;
    bool IsSysAdmin() const;
};
// Fields 1 to 3 read by their leading number; a missing or non-numeric field reads as 0.
SelectorTag ParseSelectorTag(std::string_view tag);
// "CLASS|" + type id + "|" + scheme id + "|" + version, each as its text.
std::string MakeClassTag(std::string_view schemeTypeId, std::string_view schemeId, std::string_view version);

// --- Shown names and images ------------------------------------------------------------------
// Whether a record's name and remark are shown through the text lookup.
bool NameIsLookedUp(int32_t pathId, std::string_view name);
// `DisplayName` of the record set's current record (FPathID, FName).
std::string DisplayName(const runtime::Recordset& treeList);
// The remark shown for the current record, by the same rule.
std::string DisplayRemark(const runtime::Recordset& treeList);

std::string ImageKey(std::string_view iconName);          // "K" + FIconName
std::string SelectedImageKey(std::string_view iconName);  // "S" + FIconName
inline constexpr std::string_view kSchemeImage = "KHBFA";
inline constexpr std::string_view kSysAdminImage = "KXTWJJ";

// --- The state record ------------------------------------------------------------------------
// The form's child control that carries a hosted function control.
inline constexpr std::string_view kHostedControlName = "Control";

// A function control hosted in the content pane: the control's own object. Its container on
// the form is the control named kHostedControlName (FrmCRSub::HostedContainer()).
struct HostedControl {
    std::shared_ptr<contracts::IFunctionControl> Object;
};
using HostedControlRef = std::shared_ptr<HostedControl>;

// Public fields of the window; names as the hosted controls know them.
struct NavigatorState {
    std::string SubAppObjectName;
    HostedControlRef SubAppObject;  // null when no function is hosted
    std::string SystemName;
    int32_t CurPathKey = 0;
    std::string CurPathName;
    int32_t CurPathTypeID = 0;
    std::string CurPathTypeName;
    bool CurPathReadOnly = false;
    std::string CurPathTag;
    int32_t SelectedKey = 0;
    int32_t SelectedTypeID = 0;
    std::string SelectedTypeName;
    bool SelectedReadOnly = false;
    bool SelectedDetail = false;
    std::string SelectedTag;
    int32_t ClipBoardReport = 0;
    contracts::widgets::WindowHandle m_lParentHWND = 0;  // wide enough for any toolkit's handles
    contracts::ChildFrameRef ThisForm;
};

// Which selection the list and toolbar commands act on.
enum SelectionSourceKind : int16_t { kNoSelection = 0, kTreeNodeSelection = 1, kListItemSelection = 2 };

// State of the window that hosted controls do not see; the navigator's own parts share it.
struct NavigatorInternals {
    int32_t CurLookView = 0;        // function id shown in the right pane
    bool ClassRight = false;        // the last answer of HasClassRight
    int16_t SelectionSource = kNoSelection;
    bool FirstShowPending = false;  // a hosted control still waits for "FirstShow"
    std::string LastInfo;           // last non-empty extra text given to LoadSubControl

    // Frame and layout.
    bool TreePaneVisible = false;
    bool SplitterDragging = false;
    int32_t ContentLeft = 0, ContentTop = 0, ContentWidth = 0, ContentHeight = 0;

    // Help topic that F1 opens, set by the list fills.
    int32_t HelpContextID = 0;
    // Last mouse press in the tree, whole twips.
    int32_t TreeMouseX = 0, TreeMouseY = 0;
    // Object types from the tree-info service, kept for the window's life once read.
    runtime::RecordsetRef TypeListCache;

    // The schemes of the current scheme type (dropped by each selector fill), and the tree
    // records of the chosen entry (dropped by each build).
    runtime::RecordsetRef ClassList;
    runtime::RecordsetRef TreeList;
};

}  // namespace quenta::navigator
