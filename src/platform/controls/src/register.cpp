/*
 * Registers a factory with the process-wide component registry for each function-control progId
 * and each console-control progId. Each factory creates a record through a maker, which gives
 * either a plain headless record or one with a Qt panel. It notes the record in an optional
 * ControlLog and returns it cast to the interface its caller expects. ControlLog::Latest finds the
 * newest logged record for a progId, and UnregisterControls removes every id of both lists.
 */
#include "controls/register.h"

#include "controls/stand_in.h"
#include "qt_controls.h"
#include "quenta/contracts/prog_ids.h"
#include "runtime/component_registry.h"
#include "runtime/text.h"

namespace platform::controls {

namespace progid = quenta::contracts::progid;

namespace {

// Each id here is served as a FunctionControl and returned as IReportView.
constexpr std::string_view kHosted[] = {
    progid::kReportList, progid::kLdgItem, progid::kLdgCompany, progid::kLdgCurrencyEx, progid::kLdgInvestChange,
    progid::kLdgTemplate, progid::kLdgElimList, progid::kLdgOutAuditRelation, progid::kLdgItemDiffRelation,
    progid::kLdgElimInterest, progid::kNavWork, progid::kNavInit, progid::kLdgSearchElim, progid::kLdgHisCurrency,
    progid::kLdgSchema, progid::kVQGClassArea, progid::kCurrencyConvert, progid::kLdgElimCheckage,
    progid::kLdgElimExchange, progid::kLdgAdjTemplate, progid::kLdgItemData, progid::kLdgAdjList,
    progid::kLdgElimItemData, progid::kCheckRelation, progid::kLdgRight, progid::kLdgElimItemDataInvest,
    progid::kLdgCheck, progid::kSystemPara, progid::kLdgTask, progid::kLdgRptMemo, progid::kHolden,
    progid::kQuickRpt, progid::kLdgAssignRelation, progid::kLdgRateEntry, progid::kLdgRptRecalculate,
    progid::kLdgItemDataDy, progid::kLdgDiffRelAssignCom, progid::kLdgDiffRelAssignSchm, progid::kLdgRptMonitor,
    progid::kLdgDataType, progid::kLdgCarryItem, progid::kLdgRelationSchema, progid::kLdgSumElim,
    progid::kLdgEquStake, progid::kLdgElimAdjEntry, progid::kLdgEliminationRela,
    progid::kNoRight, progid::kReportView, progid::kVoucherEdit, progid::kVoucherEditAlt,
};

// These ids are served as a ConsoleControl and returned as IReportMaintainControl.
constexpr std::string_view kConsole[] = {progid::kReportMaintain, progid::kCombinedRpt};

// The log holds a strong reference to every record it notes, so logged records live as long as the
// log. The optional callback runs after the record is appended.
void Note(ControlLog& log, const std::shared_ptr<Record>& control) {
    log.created.push_back(control);
    if (log.onCreated) log.onCreated(control);
}

// Make must provide hosted(std::string) and console(std::string). Each stored lambda keeps its own
// copy of the maker and of the log pointer. A null log skips the noting step.
template <class Make>
void RegisterAll(const std::shared_ptr<ControlLog>& log, Make make) {
    auto& registry = runtime::ComponentRegistry::Instance();
    for (std::string_view id : kHosted)
        registry.Register(id, [log, make, id]() -> runtime::ObjectRef {
            std::shared_ptr<FunctionControl> control = make.hosted(std::string(id));
            if (log) Note(*log, control);
            return std::static_pointer_cast<c::IReportView>(control);
        });
    for (std::string_view id : kConsole)
        registry.Register(id, [log, make, id]() -> runtime::ObjectRef {
            std::shared_ptr<ConsoleControl> control = make.console(std::string(id));
            if (log) Note(*log, control);
            return std::static_pointer_cast<c::IReportMaintainControl>(control);
        });
}

struct HeadlessMaker {
    std::shared_ptr<FunctionControl> hosted(std::string id) const { return std::make_shared<FunctionControl>(id); }
    std::shared_ptr<ConsoleControl> console(std::string id) const { return std::make_shared<ConsoleControl>(id); }
};

struct QtMaker {
    std::shared_ptr<widgets::model::HeadlessToolkit> toolkit;
    std::shared_ptr<FunctionControl> hosted(std::string id) const { return MakeQtFunctionControl(id, toolkit); }
    std::shared_ptr<ConsoleControl> console(std::string id) const { return MakeQtConsoleControl(id); }
};

}  // namespace

// Searches from the newest record backwards and compares progIds case-insensitively. Of two
// records with the same id, the later one is returned; null comes back when none matches.
std::shared_ptr<Record> ControlLog::Latest(std::string_view progId) const {
    for (auto it = created.rbegin(); it != created.rend(); ++it)
        if (runtime::text::EqualsNoCase((*it)->ProgId(), progId)) return *it;
    return nullptr;
}

std::span<const std::string_view> HostedControlIds() { return kHosted; }
std::span<const std::string_view> ConsoleControlIds() { return kConsole; }

// The records made this way have no panel; Place is never given a widget.
void RegisterControls(std::shared_ptr<ControlLog> log) { RegisterAll(log, HeadlessMaker{}); }

void RegisterQtControls(std::shared_ptr<widgets::model::HeadlessToolkit> toolkit, std::shared_ptr<ControlLog> log) {
    // Every Qt function control created here shares this toolkit for finding its pane host.
    RegisterAll(log, QtMaker{std::move(toolkit)});
}

void UnregisterControls() {
    auto& registry = runtime::ComponentRegistry::Instance();
    for (std::string_view id : kHosted) registry.Unregister(id);
    for (std::string_view id : kConsole) registry.Unregister(id);
}

}  // namespace platform::controls
