#pragma once
// The report view control (progid::kReportView), hosted on a function control's request.
#include <cstdint>
#include <string>

#include "quenta/contracts/function_control.h"

namespace quenta::contracts {

class IReportView : public IFunctionControl {
public:
    virtual void m_SubSysID(int32_t id) = 0;
    virtual void m_SubSysName(const std::string& name) = 0;
    // 3 without a report, 2 with one.
    virtual void ShowMode(int16_t mode) = 0;
    virtual void m_RptName(const std::string& name) = 0;
};

}  // namespace quenta::contracts
