/*
 * Implements the headless records. Every call a record receives is appended to its journal through
 * Log, which then calls Changed so a view can repaint. Show calls store their frame, window
 * context and a readable copy of the context dictionary. A function's number and name are derived
 * from the progId and the ErrInfo entry of the latest Show. Outgoing notifications go through the
 * navigator handle and come back as error text rather than exceptions. The show result and the
 * QueryUnload cancel value come from the fields showResult and cancelOnQueryUnload.
 */
#include "controls/stand_in.h"

#include "console/console_text.h"
#include "control_text.h"
#include "function_info.h"

#include "quenta/contracts/consolidation.h"
#include "quenta/contracts/prog_ids.h"
#include "runtime/text.h"
#include "widgets/toolbar/toolbar.h"

namespace platform::controls {

namespace progid = quenta::contracts::progid;

namespace {

// A value as a person reads it: what an object stands for rather than that it is one. The
// cycle names of the demo are translated; any other stays as stored.
std::string ValueText(const runtime::Variant& v) {
    // Booleans become yes/no text and other non-objects use their own ToString. A null object gets
    // a placeholder text. A report period is formatted from its cycle, report date, year and
    // period, with a fixed text if reading it raises runtime::Error. Scheme types and schemes show
    // their name, and any other object a generic text.
    if (v.GetType() == runtime::Variant::Type::Boolean) return ControlTextUtf8(v.ToBool() ? "是" : "否");
    if (!v.IsObject()) return v.ToString();
    const runtime::ObjectRef object = v.ToObject();
    if (!object) return ControlTextUtf8("（无）");
    if (auto period = std::dynamic_pointer_cast<c::IReportPeriod>(object)) {
        try {
            return ControlFormat("%1，报表日期 %2（%3 年第 %4 期）",
                                 {ControlTextUtf8(period->CycleName().c_str()), period->ReportDate().ToDateString(),
                                  std::to_string(period->Year()), std::to_string(period->Period())});
        } catch (const runtime::Error&) {
            return ControlTextUtf8("报表期间（不可读）");
        }
    }
    if (auto type = std::dynamic_pointer_cast<c::ISchemeType>(object)) return type->Name();
    if (auto scheme = std::dynamic_pointer_cast<c::IScheme>(object)) return scheme->Name();
    return ControlTextUtf8("（对象）");
}

}  // namespace

// Changed runs after the entry is stored, so a view that repaints sees it.
void Record::Log(std::string entry) {
    journal_.push_back(std::move(entry));
    Changed();
}

// A null context pointer, as in the frame-only Show overloads, leaves hasContext false. A pointer
// to an empty reference sets hasContext but adds no entries. The returned reference is valid only
// until the next AddShow.
ShowCall& Record::AddShow(const c::ChildFrameRef& frame, const c::SystemContextRef& crWin,
                          const runtime::ParamDictionaryRef* context) {
    ShowCall call;
    call.frame = frame;
    call.crWin = crWin;
    if (context) {
        call.hasContext = true;
        call.context = *context;
        if (*context)
            for (const auto& key : (*context)->Keys()) call.entries.emplace_back(key, ValueText((*context)->Item(key)));
    }
    shows_.push_back(std::move(call));
    return shows_.back();
}

void Record::AddMessage(const std::string& message) { messages_.push_back(message); }

// Re-derived on each call from the latest Show, so the same control can stand for a different
// function after a new Show.
int32_t Record::FunctionNumber() const { return DescribeFunction(progId_, LastErrInfo()).number; }

std::string Record::FunctionName() const {
    const char* name = DescribeFunction(progId_, LastErrInfo()).name;
    // An unknown function shows the raw progId.
    return name ? ControlTextUtf8(name) : progId_;
}

// The key is matched case-insensitively among the readable entries. The value returned is
// ValueText's output, not the raw Variant.
std::string Record::LastErrInfo() const {
    if (shows_.empty()) return {};
    for (const auto& [key, value] : shows_.back().entries)
        if (runtime::text::EqualsNoCase(key, "ErrInfo")) return value;
    return {};
}

FunctionControl::FunctionControl(std::string progId) : Record(std::move(progId)) {}

bool FunctionControl::IsReportView() const { return runtime::text::EqualsNoCase(ProgId(), progid::kReportView); }

namespace {

// Runs a call through the navigator handle; a missing handle or a raised error comes back as text.
template <class Call>
std::string ThroughNavigator(const std::shared_ptr<c::INavigatorHandle>& navigator, Call call) {
    // An empty return means success. Only runtime::Error is turned into text; other exceptions
    // pass through to the caller.
    if (!navigator) return "no navigator hosts this control";
    try {
        call(*navigator);
    } catch (const runtime::Error& e) {
        return e.Description();
    }
    return {};
}

}  // namespace

std::string FunctionControl::Send(const std::string& message, const std::vector<std::string>& values) {
    // Builds a journal entry such as "send(RefreshTreeNode All)" and passes each value as a string
    // Variant.
    std::string entry = "send(" + message;
    runtime::VariantArray params;
    for (const auto& v : values) {
        entry += " " + v;
        params.emplace_back(v);
    }
    Log(entry + ")");
    // Keep the handle: the message may close the window and so release this control.
    const auto navigator = navigator_;
    return ThroughNavigator(navigator, [&](c::INavigatorHandle& n) { n.NotifyMessage(message, params); });
}

std::string FunctionControl::AskReportView(const std::string& reportName) {
    // Logged before the call, so the journal shows the attempt even when it fails.
    Log("send(LoadDefineRpt " + reportName + ")");
    const auto navigator = navigator_;
    return ThroughNavigator(navigator, [&](c::INavigatorHandle& n) {
        n.LoadDefineRpt(std::string(progid::kReportView), reportName, true, 0, reportName, {}, false);
    });
}

bool FunctionControl::Show(const c::ChildFrameRef& frame, const c::SystemContextRef& crWin,
                           runtime::ParamDictionaryRef& context) {
    // The call is recorded and placed before Log runs, so the repaint triggered by Log already
    // sees this Show's context.
    AddShow(frame, crWin, &context);
    Place(frame);
    Log("Show(context)");
    return showResult;
}

bool FunctionControl::Show(const c::ChildFrameRef& frame) {
    // Only the report-view control records a frame-only Show; every other progId defers to the
    // interface's own handling.
    if (!IsReportView()) return IFunctionControl::Show(frame);
    AddShow(frame, nullptr, nullptr);
    Place(frame);
    Log("Show(frame)");
    return showResult;
}

bool FunctionControl::Show(const c::ChildFrameRef& frame, bool bRefresh) {
    if (!IsReportView()) return IFunctionControl::Show(frame, bRefresh);
    AddShow(frame, nullptr, nullptr);
    Place(frame);
    Log(bRefresh ? "Show(frame, true)" : "Show(frame, false)");
    return showResult;
}

void FunctionControl::NotifyMessage(const std::string& message) {
    AddMessage(message);
    Log("NotifyMessage(" + message + ")");
}

void FunctionControl::NotifyMessage(const std::string& message, int16_t& Cancel, int16_t& UnloadMode) {
    AddMessage(message);
    // Cancel is overwritten only for QueryUnload. For other messages the caller's value is kept,
    // and the log shows the value that goes back.
    if (runtime::text::EqualsNoCase(message, "QueryUnload")) Cancel = cancelOnQueryUnload;
    Log("NotifyMessage(" + message + ", " + std::to_string(Cancel) + ", " + std::to_string(UnloadMode) + ")");
}

std::shared_ptr<c::widgets::IToolbar> FunctionControl::MenuBar() {
    // The toolbar is built once and reused, but every request is logged.
    if (!bar_) {
        // What the console frame shows while this control is current: the navigator's close
        // command, which reaches the navigator through the frame.
        bar_ = widgets::toolbar::CreateToolbar();
        auto band = bar_->AddBand("bandControl", c::widgets::BandKind::Toolbar);
        // In the console's language, as the sibling component would show it.
        const std::string close = platform::console::ConsoleTextUtf8("关闭");
        band->AddTool("mnuclose", close)->SetToolTip(close);
    }
    Log("MenuBar");
    return bar_;
}

void FunctionControl::m_SubSysID(int32_t id) { Log("m_SubSysID(" + std::to_string(id) + ")"); }
void FunctionControl::m_SubSysName(const std::string& name) { Log("m_SubSysName(" + name + ")"); }
void FunctionControl::ShowMode(int16_t mode) { Log("ShowMode(" + std::to_string(mode) + ")"); }
void FunctionControl::m_RptName(const std::string& name) { Log("m_RptName(" + name + ")"); }

bool ConsoleControl::Show(const c::ChildFrameRef& oParentWindow) {
    // crWin_ holds whatever m_crWin last set, so a Show before m_crWin records a null window
    // context.
    AddShow(oParentWindow, crWin_, nullptr);
    Place(oParentWindow);
    Log("Show(frame)");
    return showResult;
}

void ConsoleControl::m_crWin(c::SystemContextRef crWin) {
    crWin_ = std::move(crWin);
    Log("m_crWin");
}

}  // namespace platform::controls
