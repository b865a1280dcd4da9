#pragma once
// Hosting a report view (or any control named by its ProgID) on a hosted control's request.
//
// The window forwards its public LoadDefineRpt here. Unlike the ordinary hosting it keeps a
// control already hosted (so creation then fails), retries the creation, and closes the whole
// window when the control cannot be shown.
#include <cstdint>
#include <string>

namespace quenta::navigator {

class FrmCRSub;

// Hosts ObjectName, captions the console frame Caption (the previous control's ProgID when
// empty) and shows it; the report view also gets SubSysID, SubSysName, RptName and a show
// mode of 3 with NoReport, else 2. bRefresh true calls Show with the frame alone, false with
// the frame and false. True when the control was created and its Show returned true;
// otherwise the window is closed (after reporting the error, if there was one).
bool LoadDefineRpt(FrmCRSub& frm, const std::string& ObjectName, const std::string& Caption, bool bRefresh,
                   int32_t SubSysID, const std::string& RptName, const std::string& SubSysName, bool NoReport);

}  // namespace quenta::navigator
