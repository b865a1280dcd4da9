// Hosting a report view (or any control named by its ProgID) on a hosted control's request.
#include <optional>

#include "quenta/contracts/prog_ids.h"
#include "quenta/contracts/report_view.h"
#include "quenta/foundation/wait_cursor.h"
#include "quenta/session/framework_objects.h"
#include "quenta/navigator/parts/common.h"
#include "quenta/navigator/parts/function_pane.h"
#include "runtime/text.h"

namespace quenta::navigator {

namespace {

// The control's creation is retried: a control that is still shutting down may hold the name.
constexpr int kCreateAttempts = 6;

// Unload failures are swallowed, so closing after an error cannot raise a second one.
void CloseWindow(contracts::widgets::IForm& form) {
    runtime::IgnoreStep([&] { form.Unload(); });
}

}  // namespace

bool FunctionPane::LoadDefineRpt(const std::string& ObjectName, const std::string& Caption, bool bRefresh,
                   int32_t SubSysID, const std::string& RptName, const std::string& SubSysName, bool NoReport) {
    // The wait cursor lasts for the whole call, because it is restored when this local goes out of
    // scope.
    foundation::WaitCursor wait;
    // The caption falls back to the previously hosted object name, so it must be read before
    // SubAppObjectName is overwritten.
    const std::string caption = Caption.empty() ? model_.SubAppObjectName : Caption;
    model_.SubAppObjectName = ObjectName;
    try {
        std::optional<runtime::Error> lastError;
        HostedControlRef hosted;
        // Creation stops at the first success. After six failures the error of the last attempt is
        // thrown to the outer handler.
        for (int attempt = 0; attempt < kCreateAttempts && !hosted; ++attempt) {
            try {
                hosted = CreateHostedControl(ObjectName);
            } catch (...) {
                lastError = runtime::CurrentExceptionAsError();
            }
        }
        if (!hosted) throw *lastError;
        model_.SubAppObject = hosted;
        contracts::IFunctionControl& control = session::Require(hosted->Object, ObjectName);

        // Only the report view ProgID gets the sub-system, the report name and a show mode chosen
        // by NoReport. Other controls are shown as created.
        if (runtime::text::EqualsNoCase(ObjectName, contracts::progid::kReportView)) {
            auto* view = dynamic_cast<contracts::IReportView*>(&control);
            if (!view)
                throw runtime::Error(contracts::kNotSupported, "Object doesn't support this property or method",
                                     ObjectName);
            view->m_SubSysID(SubSysID);
            view->m_SubSysName(SubSysName);
            view->ShowMode(NoReport ? 3 : 2);
            view->m_RptName(RptName);
        }

        // The pending flag is set before Show, so anything the control triggers while showing
        // already sees it.
        model_.FirstShowPending = true;
        session::Require(model_.ThisForm, "ThisForm").SetWindowCaption(caption);
        // bRefresh selects between Show's overloads; without it, the second argument false is
        // passed.
        const bool shown = bRefresh ? control.Show(model_.ThisForm) : control.Show(model_.ThisForm, false);
        if (shown) return true;
        CloseWindow(form_);
        return false;
    } catch (...) {
        ReportError(runtime::CurrentExceptionAsError());
        CloseWindow(form_);
        return false;
    }
}

}  // namespace quenta::navigator
