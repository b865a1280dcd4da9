#pragma once
// The period dialog: the user chooses the consolidation scheme type and the current report
// period (cycle, date, year, period). It edits the current period while the user types, keeps
// a snapshot for Cancel, and on OK stores the choice for the next start-up.
#include <cstdint>
#include <memory>
#include <optional>

#include "quenta/contracts/consolidation.h"
#include "quenta/contracts/widgets/form.h"
#include "runtime/date.h"

namespace quenta::period {

class frmPeriod : public std::enable_shared_from_this<frmPeriod> {
public:
    // Builds the designed form through the module state's toolkit (not loaded yet).
    static std::shared_ptr<frmPeriod> Create();
    ~frmPeriod();

    // True after OK or the system-management command; false until one of them runs.
    bool RetStatus() const { return retStatus_; }
    // The system context.
    contracts::SystemContextRef CrWin() const;

    void ShowModal();
    void Unload();
    contracts::widgets::IForm& Form() { return *form_; }

private:
    frmPeriod() = default;
    void Build();
    void Wire();

    void OnLoad();
    void LoadSchemeTypes();
    void LoadCycles();
    void OnActivate();
    void OnKeyDown(int& keyCode, int& shift);
    void OnNumberKeyPress(contracts::widgets::ITextBox& box, int& keyAscii, bool selectionLifts);
    void OnYearValidate();
    void OnPeriodValidate();
    void OnCycleValidate();
    void OnDateChange();
    void ApplyCycleAndDate();
    void OnOK();
    void OnCancel();
    void OnAdmin();

    std::shared_ptr<contracts::widgets::IForm> form_;
    contracts::widgets::IComboBox* cboFramework_ = nullptr;
    contracts::widgets::IComboBox* cboCycle_ = nullptr;
    contracts::widgets::IDatePicker* datRptDate_ = nullptr;
    contracts::widgets::ITextBox* txtYear_ = nullptr;
    contracts::widgets::ITextBox* txtPeriod_ = nullptr;
    contracts::widgets::IButton* cmdAdmin_ = nullptr;
    contracts::widgets::IButton* cmdOK_ = nullptr;
    contracts::widgets::IButton* cmdCancel_ = nullptr;
    contracts::widgets::IFrame* fra_ = nullptr;
    contracts::widgets::ILabel* lb_[5] = {};

    bool retStatus_ = false;
    // What Cancel puts back: the values the current period had at load. Plain values, as a
    // period object of its own would read them under its own cycle (monthly when none is set).
    // The cycle is kept only to tell whether the period number still names the same span.
    struct Snapshot {
        int32_t cycle = 0;
        runtime::Date reportDate;
        int32_t year = 0;
        int32_t period = 0;
    };
    std::optional<Snapshot> snapshot_;
};

// Shows the dialog modally and unloads it; true when the user confirmed. A failure unloads
// the dialog and reaches the caller.
bool RunPeriodDialog();

}  // namespace quenta::period
