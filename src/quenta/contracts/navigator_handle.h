#pragma once
// What a hosted function control may ask of the navigator window that hosts it: the members
// the navigator publishes for its hosted controls and a read-only copy of its public fields.
// Nothing else of the window is reachable through it.
#include <cstdint>
#include <memory>
#include <string>

#include "quenta/contracts/consolidation.h"
#include "quenta/contracts/widgets/toolbar.h"
#include "runtime/variant.h"

namespace quenta::contracts {

// The navigator's public fields (those that are plain values) at the moment they were read.
struct NavigatorFields {
    std::string SubAppObjectName;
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
};

// Once the window is closed every member but Open raises runtime::Error (kObjectRequired)
// saying so.
class INavigatorHandle {
public:
    virtual ~INavigatorHandle() = default;

    // False once the navigator window was closed.
    virtual bool Open() const = 0;
    virtual NavigatorFields Fields() const = 0;

    virtual bool LoadSubControl(const std::string& ObjectName, const std::string& sInfo) = 0;
    virtual void UnloadSubControl() = 0;
    // "GotoFunction", "Close", "SetToolbar", "RefreshTreeNode" with their values.
    virtual void NotifyMessage(const std::string& strMsg, const runtime::VariantArray& Params) = 0;
    virtual bool LoadDefineRpt(const std::string& ObjectName, const std::string& Caption, bool bRefresh,
                               int32_t SubSysID, const std::string& RptName, const std::string& SubSysName,
                               bool NoReport) = 0;
    // Entries are full path texts or path id numbers.
    virtual void RefreshNode(const runtime::VariantArray& NodeList) = 0;

    // The toolbar the console frame shows: tb refreshed and attached (nothing for none), or
    // the navigator's own again (nothing when x is none).
    virtual void SetToolBar(const std::shared_ptr<widgets::IToolbar>& tb) = 0;
    virtual void ClearToolBar(const runtime::ObjectRef& x) = 0;
    // Refills the scheme selector for the current period and rebuilds the tree.
    virtual void InitCboClass() = 0;
    // The list's columns: 0 the general ones, 1 the rate systems'.
    virtual void InitLVHeader(int32_t lType) = 0;
    // The system context and the current report period.
    virtual SystemContextRef CrWin() const = 0;
    virtual std::shared_ptr<IReportPeriod> CurCycle() const = 0;
    // A console tool clicked, and a console menu opening, routed as the console frame routes them.
    virtual void ThisForm_ToolBarClick(const std::shared_ptr<widgets::ITool>& Tool, bool& bUse) = 0;
    virtual void ThisForm_MenuBandOpen(const std::shared_ptr<widgets::IBand>& Band) = 0;
};

}  // namespace quenta::contracts
