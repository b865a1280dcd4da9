/*
 * Hosts the control named by ObjectName for LoadDefineRpt. Creation is retried up to six times,
 * and the last failure is kept. A report-view ProgID also gets its subsystem, report name and show
 * mode before Show. Any failure, or a Show that returns false, unloads the whole window.
 */
#include "quenta/navigator/shell/report_view.h"

#include <optional>

#include "quenta/contracts/prog_ids.h"
#include "quenta/contracts/report_view.h"
#include "quenta/foundation/wait_cursor.h"
#include "quenta/session/framework_objects.h"
#include "quenta/navigator/shell/frm_crsub.h"
#include "quenta/navigator/tree/hosting.h"
#include "runtime/text.h"

namespace quenta::navigator {

namespace {

// The control's creation is retried: a control that is still shutting down may hold the name.
constexpr int kCreateAttempts = 6;

void CloseWindow(FrmCRSub& frm) {
    runtime::IgnoreStep([&] { frm.Form().Unload(); });
}

}  // namespace

bool LoadDefineRpt(FrmCRSub& frm, const std::string& ObjectName, const std::string& Caption, bool bRefresh,
                   int32_t SubSysID, const std::string& RptName, const std::string& SubSysName, bool NoReport) {
    foundation::WaitCursor wait;
    // The caption is chosen before SubAppObjectName is overwritten, so an empty Caption yields the
    // previous control's name.
    const std::string caption = Caption.empty() ? frm.SubAppObjectName : Caption;
    frm.SubAppObjectName = ObjectName;
    try {
        std::optional<runtime::Error> lastError;
        HostedControlRef hosted;
        // The loop stops at the first success. After six failures, the last recorded error is
        // thrown and ends in the outer handler.
        for (int attempt = 0; attempt < kCreateAttempts && !hosted; ++attempt) {
            try {
                hosted = CreateHostedControl(frm, ObjectName);
            } catch (...) {
                lastError = runtime::CurrentExceptionAsError();
            }
        }
        if (!hosted) throw *lastError;
        frm.SubAppObject = hosted;
        contracts::IFunctionControl& control = session::Require(hosted->Object, ObjectName);

        if (runtime::text::EqualsNoCase(ObjectName, contracts::progid::kReportView)) {
            auto* view = dynamic_cast<contracts::IReportView*>(&control);
            if (!view)
                throw runtime::Error(contracts::kNotSupported, "Object doesn't support this property or method",
                                     ObjectName);
            view->m_SubSysID(SubSysID);
            view->m_SubSysName(SubSysName);
            // NoReport gives show mode 3; otherwise the mode is 2.
            view->ShowMode(NoReport ? 3 : 2);
            view->m_RptName(RptName);
        }

        // The next activation sends FirstShow to this control.
        frm.Inner().FirstShowPending = true;
        session::Require(frm.ThisForm, "ThisForm").SetWindowCaption(caption);
        const bool shown = bRefresh ? control.Show(frm.ThisForm) : control.Show(frm.ThisForm, false);
        if (shown) return true;
        CloseWindow(frm);
        return false;
    } catch (...) {
        FrmCRSub::ReportError(runtime::CurrentExceptionAsError());
        CloseWindow(frm);
        return false;
    }
}

}  // namespace quenta::navigator
