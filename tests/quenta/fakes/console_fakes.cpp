/*
 * Implements the console main object's control lookup and ShowForm, and the status bar's panel
 * access. ShowForm records each call and wraps the control chosen by ControlFor in a new
 * container. When reportToListener is set and a listener is given, it passes the container and
 * childFrame to AttachObject, then calls AfterShow, and stores both results in the recorded call.
 * Panels are made on first access and reused after.
 */
#include "console_fakes.h"

#include "quenta/contracts/prog_ids.h"
#include "runtime/error.h"
#include "runtime/text.h"

namespace quenta::fakes {

runtime::ObjectRef FakeConsoleMain::ControlFor(const std::string& progId) {
    if (runtime::text::EqualsNoCase(progId, c::progid::kChildControl)) return childControl;
    // Controls are keyed by lower-case class, so "A.B" and "a.b" share one control, which the
    // first lookup creates.
    auto& control = controls[runtime::text::ToLowerAscii(progId)];
    if (!control) control = std::make_shared<FakeConsoleControl>();
    return control;
}

runtime::ObjectRef FakeConsoleMain::ShowForm(std::string& title, std::string& sCtrlProgID, std::string& sFormID,
                                             bool& bGlobal, std::string& sTitle, bool& bRefresh,
                                             std::shared_ptr<c::ILoadCtrlListener>& oEvnt) {
    calls.push_back({title, sCtrlProgID, sFormID, bGlobal, sTitle, bRefresh, oEvnt});
    auto container = std::make_shared<FakeControlContainer>(ControlFor(sCtrlProgID));
    containers.push_back(container);
    if (reportToListener && oEvnt) {
        // Results go through an index rather than a held reference, so a listener that grows calls
        // cannot leave the write pointing at freed storage.
        const std::size_t at = calls.size() - 1;
        const bool attached = oEvnt->AttachObject(container, childFrame);
        calls[at].attached = attached;
        calls[at].afterShown = oEvnt->AfterShow();
    }
    return container;
}

std::shared_ptr<c::IStatusPanel> FakeStatusBar::Panels(int32_t index) {
    // Only indices 1 to 6 pass; 0 or 7 raise error 35600 before any panel is made, while Panel
    // itself checks no range.
    if (index < 1 || index > 6) throw runtime::Error(35600, "Index out of bounds", "StatusBar");
    return Panel(index);
}

std::shared_ptr<FakeStatusPanel> FakeStatusBar::Panel(int32_t index) {
    auto& p = panels[index];
    if (!p) p = std::make_shared<FakeStatusPanel>();
    return p;
}

}  // namespace quenta::fakes
