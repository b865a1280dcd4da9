#pragma once
// The handle a hosted function control gets of its navigator window. It holds the window
// weakly: a control kept alive past the window (or one that closes it) gets a clear error
// instead of reaching a window that is gone.
#include <memory>

#include "quenta/contracts/navigator_handle.h"

namespace quenta::navigator {

class FrmCRSub;

class NavigatorHandle : public contracts::INavigatorHandle {
public:
    explicit NavigatorHandle(std::weak_ptr<FrmCRSub> window) : window_(std::move(window)) {}

    bool Open() const override;
    contracts::NavigatorFields Fields() const override;
    bool LoadSubControl(const std::string& ObjectName, const std::string& sInfo) override;
    void UnloadSubControl() override;
    void NotifyMessage(const std::string& strMsg, const runtime::VariantArray& Params) override;
    bool LoadDefineRpt(const std::string& ObjectName, const std::string& Caption, bool bRefresh, int32_t SubSysID,
                       const std::string& RptName, const std::string& SubSysName, bool NoReport) override;
    void RefreshNode(const runtime::VariantArray& NodeList) override;
    void SetToolBar(const std::shared_ptr<contracts::widgets::IToolbar>& tb) override;
    void ClearToolBar(const runtime::ObjectRef& x) override;
    void InitCboClass() override;
    void InitLVHeader(int32_t lType) override;
    contracts::SystemContextRef CrWin() const override;
    std::shared_ptr<contracts::IReportPeriod> CurCycle() const override;
    void ThisForm_ToolBarClick(const std::shared_ptr<contracts::widgets::ITool>& Tool, bool& bUse) override;
    void ThisForm_MenuBandOpen(const std::shared_ptr<contracts::widgets::IBand>& Band) override;

private:
    // The window while it is loaded; raises otherwise.
    std::shared_ptr<FrmCRSub> Window() const;

    std::weak_ptr<FrmCRSub> window_;
};

}  // namespace quenta::navigator
