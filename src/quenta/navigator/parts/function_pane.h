#pragma once
// The content pane: opening a node's function through the dispatch table (the list of its
// children, or the function control of its row after that row's rights checks, the no-right
// control when they fail), hosting a function control in place of the list, the messages the
// navigator sends to it, and the report view a hosted control asks for.
//
// Hosting lets pending events run, so anything may happen meanwhile, another hosting
// included; the pane re-reads the model after each pass.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "quenta/contracts/navigator_handle.h"
#include "quenta/contracts/widgets/form.h"
#include "quenta/contracts/widgets/list_view.h"
#include "quenta/contracts/widgets/tree_view.h"
#include "quenta/navigator/model/navigator_model.h"
#include "quenta/navigator/parts/ports.h"
#include "runtime/param_dictionary.h"

namespace quenta::navigator {

// Message names the hosted control understands.
namespace message {
inline constexpr const char* kFirstShow = "FirstShow";
inline constexpr const char* kActivate = "Activate";
inline constexpr const char* kDeactivate = "Deactivate";
inline constexpr const char* kQueryUnload = "QueryUnload";
inline constexpr const char* kKeyDown = "KeyDown";
// Another user changed data at or below the control's node; the control may ignore it.
inline constexpr const char* kDataChanged = "DataChanged";
}  // namespace message

class FunctionPane : public IFunctionPane {
public:
    FunctionPane(NavigatorModel& model, contracts::widgets::IForm& form, contracts::widgets::ITreeView& tree,
                 contracts::widgets::IListView& list, IFrame& frame, ISchemeChoice& selector, IListPane& listPane);

    // Opens the function of the tree list's current record. Opening the function already shown
    // re-shows it with the new context instead of hosting it again. Failures while re-showing
    // reach the caller; failures while switching functions end in the no-right control.
    void OpenFunction() override;

    // Hosts the control of ObjectName with the extra text sInfo and hands it the context. True
    // on success and for an empty ObjectName (which only hides the list); false when hosting
    // failed, after the error was reported, or when the window was closed while it started.
    bool LoadSubControl(const std::string& ObjectName, const std::string& sInfo) override;

    // Tells the hosted control "QueryUnload", removes it and shows the list again. Without a
    // hosted control it only clears SubAppObject.
    void UnloadSubControl() override;

    void NotifyHosted(std::string_view message) override;
    // "QueryUnload" with the close request's flags; the control may set Cancel. Failures are
    // ignored; nothing happens without a hosted control.
    void QueryUnloadHosted(int16_t& Cancel, int16_t& UnloadMode);

    // Hides (true) or shows (false) the list.
    void SetListHidden(bool hide);

    // The dictionary a function control's Show receives: the current node, the chosen entry's
    // scheme type, scheme and version, "SetToolBar", the current period, and "ErrInfo" when
    // errInfo is not empty.
    runtime::ParamDictionaryRef BuildContextDictionary(const std::string& errInfo);

    // Every control hosted from now on receives this handle before its first Show.
    void SetNavigatorHandle(std::shared_ptr<contracts::INavigatorHandle> handle) { handle_ = std::move(handle); }

    // The form's control that carries the hosted function control; null when none.
    contracts::widgets::IControl* HostedContainer() const;
    // Makes the hosted control's container visible; nothing without one.
    void ShowHostedContainer();

    // Hosts ObjectName (a report view or any control), captions the console frame Caption (the
    // previous control's ProgID when empty) and shows it; the report view also gets SubSysID,
    // SubSysName, RptName and a show mode of 3 with NoReport, else 2. bRefresh true calls Show
    // with the frame alone, false with the frame and false. True when the control was created
    // and its Show returned true; otherwise the window is closed (after reporting the error).
    // Unlike LoadSubControl it keeps a control already hosted (so creation then fails) and
    // retries the creation.
    bool LoadDefineRpt(const std::string& ObjectName, const std::string& Caption, bool bRefresh, int32_t SubSysID,
                       const std::string& RptName, const std::string& SubSysName, bool NoReport);

private:
    // Creates the control of progId and its container, named "Control", on the window; the
    // container comes hidden. Raises when the progId cannot be created or a control still
    // holds the name. Does not touch the model.
    HostedControlRef CreateHostedControl(const std::string& progId);
    // Whether the given control is still the one hosted (a pass of events may have changed it).
    bool StillHosted(const HostedControlRef& hosted) const;
    int32_t SelectedNodeId() const;
    void SetCaptionFromPath();
    void ReShow();
    void SwitchTo(int32_t lookView);

    NavigatorModel& model_;
    contracts::widgets::IForm& form_;
    contracts::widgets::ITreeView& tv_;
    contracts::widgets::IListView& lv_;
    IFrame& frame_;
    ISchemeChoice& selector_;
    IListPane& listPane_;
    std::shared_ptr<contracts::INavigatorHandle> handle_;
};

}  // namespace quenta::navigator
