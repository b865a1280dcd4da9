#pragma once
// Stand-ins for the sibling components' controls: the function controls of the navigator's
// dispatch table, the no-right control, the report view, report maintenance and combined
// query. Each records what its host hands it, in order, and shows it when it has a view.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "quenta/contracts/console_controls.h"
#include "quenta/contracts/report_view.h"

namespace platform::controls {

namespace c = quenta::contracts;

// One Show call, with the context dictionary's entries as they were then.
struct ShowCall {
    c::ChildFrameRef frame;
    c::SystemContextRef crWin;
    runtime::ParamDictionaryRef context;                      // the live dictionary
    std::vector<std::pair<std::string, std::string>> entries;  // key, value as a person reads it
    bool hasContext = false;
};

// What every stand-in keeps.
class Record {
public:
    explicit Record(std::string progId) : progId_(std::move(progId)) {}
    virtual ~Record() = default;

    const std::string& ProgId() const { return progId_; }
    // The function this control stands in for: its number in the navigator's dispatch table
    // (0 for the controls outside it) and its name in the console's language.
    int32_t FunctionNumber() const;
    std::string FunctionName() const;
    const std::vector<ShowCall>& Shows() const { return shows_; }
    const std::vector<std::string>& Messages() const { return messages_; }
    // Every call in order: "Show(context)", "Show(frame)", "Show(frame, false)",
    // "NotifyMessage(FirstShow)", "MenuBar", "m_crWin", "m_RptName(x)", ...
    const std::vector<std::string>& Journal() const { return journal_; }
    // Set by a test: the answer to "QueryUnload" with flags, and Show's result.
    int16_t cancelOnQueryUnload = 0;
    bool showResult = true;

protected:
    void Log(std::string entry);
    ShowCall& AddShow(const c::ChildFrameRef& frame, const c::SystemContextRef& crWin,
                      const runtime::ParamDictionaryRef* context);
    void AddMessage(const std::string& message);
    // A view follows the record here.
    virtual void Changed() {}

private:
    std::string LastErrInfo() const;

    std::string progId_;
    std::vector<ShowCall> shows_;
    std::vector<std::string> messages_, journal_;
};

// Hosted in the navigator's pane: the dispatch table's controls, the no-right control, the
// report view (the only one that offers the shorter Show forms).
class FunctionControl : public c::IReportView, public Record {
public:
    explicit FunctionControl(std::string progId);

    bool Show(const c::ChildFrameRef& frame, const c::SystemContextRef& crWin,
              runtime::ParamDictionaryRef& context) override;
    bool Show(const c::ChildFrameRef& frame) override;
    bool Show(const c::ChildFrameRef& frame, bool bRefresh) override;
    void NotifyMessage(const std::string& message) override;
    void NotifyMessage(const std::string& message, int16_t& Cancel, int16_t& UnloadMode) override;
    std::shared_ptr<c::widgets::IToolbar> MenuBar() override;

    void m_SubSysID(int32_t id) override;
    void m_SubSysName(const std::string& name) override;
    void ShowMode(int16_t mode) override;
    void m_RptName(const std::string& name) override;

    bool IsReportView() const;

    void AttachNavigator(const std::shared_ptr<c::INavigatorHandle>& navigator) override { navigator_ = navigator; }
    // The navigator that hosts this control; null before it was hosted.
    const std::shared_ptr<c::INavigatorHandle>& Navigator() const { return navigator_; }
    // What a person trying the stand-in does: sends a notification to the navigator (values are
    // texts), or asks it for the report view. Returns the error the navigator raised, "" when
    // none; the call goes into the journal as "send(GotoFunction 45)".
    std::string Send(const std::string& message, const std::vector<std::string>& values);
    std::string AskReportView(const std::string& reportName);

protected:
    // A view places itself where the frame shows the control.
    virtual void Place(const c::ChildFrameRef& frame) { (void)frame; }

private:
    std::shared_ptr<c::widgets::IToolbar> bar_;
    std::shared_ptr<c::INavigatorHandle> navigator_;
};

// Loaded by the console into a child window of its own: report maintenance (which takes the
// system context) and combined query.
class ConsoleControl : public c::IReportMaintainControl, public Record {
public:
    explicit ConsoleControl(std::string progId) : Record(std::move(progId)) {}

    bool Show(const c::ChildFrameRef& oParentWindow) override;
    void m_crWin(c::SystemContextRef crWin) override;
    const c::SystemContextRef& CrWin() const { return crWin_; }

protected:
    virtual void Place(const c::ChildFrameRef& frame) { (void)frame; }

private:
    c::SystemContextRef crWin_;
};

}  // namespace platform::controls
