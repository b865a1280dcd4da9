/*
 * Builds the period dialog's form in code, wires its events to member handlers and shows it
 * modally through RunPeriodDialog. OnLoad fills the scheme-type and cycle lists and the fields
 * from the current period, then takes a snapshot of the current period. Each validation and the
 * date change writes straight into the shared current period and reads back the values it derives.
 * OK stores the choice in the settings, Cancel restores the snapshot, and the admin command swaps
 * in an empty scheme type. Every user-facing step sends its failures to the error report instead
 * of raising.
 */
#include "quenta/period/period_dialog.h"

#include <string>

#include "quenta/foundation/accessible_text.h"
#include "quenta/foundation/context_help.h"
#include "quenta/foundation/language.h"
#include "quenta/foundation/text_lookup.h"
#include "quenta/session/framework_objects.h"
#include "quenta/session/login.h"
#include "quenta/module_state.h"
#include "quenta/period/current_period.h"
#include "runtime/text.h"

namespace quenta::period {

namespace w = contracts::widgets;
namespace text = runtime::text;
using foundation::LookupText;

namespace {

// Designed captions; the shown ones are looked up when the form loads.
constexpr const char* kCaptionForm = "设置报表期间";
constexpr const char* kCaptionFrame = "设定当前报表期间";
constexpr const char* kCaptionAdmin = "系统管理(&M)";
constexpr const char* kCaptionOK = "确定(&O)";
constexpr const char* kCaptionCancel = "取消(&C)";
constexpr const char* kCaptionLabels[5] = {"报表周期：", "报表日期：", "当前年份：", "当前期间：", "合并方案类型："};

// The cycle list is sorted by year, then months, weeks and days, all ascending.
constexpr const char* kCycleSort = "FYear Asc, FMonths Asc, FWeeks Asc, FDays Asc";
constexpr int32_t kHelpContext = 70001;

constexpr int kKeyBackspace = 8;
constexpr int kKeyDot = 46;
// The largest leading value that still accepts more digits: from 1000 up, typing a digit is
// blocked.
constexpr double kLargestBeforeLock = 999;

// The bounds that ClampBox enforces when the year box or the period box is validated.
constexpr int kMinYear = 1900, kMaxYear = 3000;
constexpr int kMinPeriod = 1, kMaxPeriod = 366;

double LeadingNumberOf(const w::ITextBox& box) { return text::LeadingNumber(box.Text()); }

// Clamps the box's text into [lo, hi] the way the dialog does it: the low bound first.
int32_t ClampBox(w::ITextBox& box, int lo, int hi) {
    // With bounds 1900..3000, a box reading 1850 becomes "1900" and one reading 3500 becomes
    // "3000"; the result is read back from the box after both checks.
    if (LeadingNumberOf(box) < lo) box.SetText(std::to_string(lo));
    if (LeadingNumberOf(box) > hi) box.SetText(std::to_string(hi));
    return text::ToInt32(LeadingNumberOf(box));
}

}  // namespace

// Build must run before Wire, because Wire attaches handlers to the controls that Build creates.
std::shared_ptr<frmPeriod> frmPeriod::Create() {
    std::shared_ptr<frmPeriod> dlg(new frmPeriod);
    dlg->Build();
    dlg->Wire();
    return dlg;
}

frmPeriod::~frmPeriod() {
    // The handlers capture this, so clearing the form's events keeps them from running on a
    // destroyed dialog.
    if (form_) form_->Events() = {};
}

// This may be null before start-up; every caller passes it through Require.
contracts::SystemContextRef frmPeriod::CrWin() const { return session::SystemContext(); }

void frmPeriod::Build() {
    auto& toolkit = session::Require(State().toolkit, "Toolkit");
    form_ = toolkit.CreateForm("frmPeriod");
    w::IForm& f = *form_;
    f.SetCaption(kCaptionForm);
    f.SetBorderStyle(w::BorderStyle::FixedDialog);
    f.SetShowInTaskbar(false);
    f.SetFont(w::Font{"宋体", 9, false, false, 134});
    f.Move(0, 0, 4875, 3015);
    f.CenterOnScreen();
    f.SetKeyPreview(true);

    // The labels are indexed to match kCaptionLabels: 0 cycle, 1 date, 2 year, 3 period, 4 scheme
    // type.
    lb_[4] = &f.AddLabel("lb(4)");
    lb_[4]->Move(120, 180, 1260, 180);
    cboFramework_ = &f.AddComboBox("cboFramework");
    cboFramework_->Move(1600, 120, 3120, 300);
    fra_ = &f.AddFrame("fra");
    fra_->Move(120, 570, 4620, 1900);
    lb_[1] = &f.AddLabel("lb(1)", fra_);
    lb_[1]->Move(180, 360, 900, 180);
    datRptDate_ = &f.AddDatePicker("datRptDate", fra_);
    datRptDate_->Move(1620, 300, 2850, 315);
    lb_[0] = &f.AddLabel("lb(0)", fra_);
    lb_[0]->Move(180, 780, 900, 180);
    cboCycle_ = &f.AddComboBox("cboCycle", fra_);
    cboCycle_->Move(1620, 720, 2850, 300);
    lb_[2] = &f.AddLabel("lb(2)", fra_);
    lb_[2]->Move(180, 1170, 900, 180);
    txtYear_ = &f.AddTextBox("txtYear", fra_);
    txtYear_->Move(1620, 1110, 1850, 300);
    lb_[3] = &f.AddLabel("lb(3)", fra_);
    lb_[3]->Move(180, 1570, 900, 180);
    txtPeriod_ = &f.AddTextBox("txtPeriod", fra_);
    txtPeriod_->Move(1620, 1500, 1850, 300);
    cmdAdmin_ = &f.AddButton("cmdAdmin");
    cmdAdmin_->Move(120, 2600, 1600, 315);
    cmdAdmin_->SetVisible(false);
    cmdAdmin_->SetCancel(true);  // Esc chooses it although it is hidden
    cmdOK_ = &f.AddButton("cmdOK");
    cmdOK_->Move(2520, 2600, 1050, 315);
    cmdOK_->SetDefault(true);
    cmdCancel_ = &f.AddButton("cmdCancel");
    cmdCancel_->Move(3660, 2600, 1050, 315);

    fra_->SetCaption(kCaptionFrame);
    cmdAdmin_->SetCaption(kCaptionAdmin);
    cmdOK_->SetCaption(kCaptionOK);
    cmdCancel_->SetCaption(kCaptionCancel);
    // The designed Chinese captions go in here; OnLoad replaces them with looked-up text.
    for (int i = 0; i < 5; ++i) lb_[i]->SetCaption(kCaptionLabels[i]);
}

void frmPeriod::Wire() {
    auto& fe = form_->Events();
    fe.Load = [this] { OnLoad(); };
    fe.Activate = [this] { OnActivate(); };
    fe.KeyDown = [this](int& keyCode, int& shift) { OnKeyDown(keyCode, shift); };
    txtYear_->Events().KeyPress = [this](int& key) { OnNumberKeyPress(*txtYear_, key, true); };
    txtPeriod_->Events().KeyPress = [this](int& key) { OnNumberKeyPress(*txtPeriod_, key, false); };
    // Validations never keep the focus: cancel is left alone.
    txtYear_->Events().Validate = [this](bool&) { OnYearValidate(); };
    txtPeriod_->Events().Validate = [this](bool&) { OnPeriodValidate(); };
    cboCycle_->Events().Validate = [this](bool&) { OnCycleValidate(); };
    datRptDate_->Events().Change = [this] { OnDateChange(); };
    cmdOK_->Events().Click = [this] { OnOK(); };
    cmdCancel_->Events().Click = [this] { OnCancel(); };
    cmdAdmin_->Events().Click = [this] { OnAdmin(); };
}

void frmPeriod::ShowModal() { form_->ShowModal(); }

void frmPeriod::Unload() { form_->Unload(); }

void frmPeriod::OnLoad() {
    w::IForm& f = *form_;
    f.SetKeyPreview(true);
    // Each caption step is wrapped on its own, so one failed lookup leaves only that control with
    // its designed caption.
    runtime::IgnoreStep([&] { foundation::ApplyLanguageFont(f); });
    runtime::IgnoreStep([&] { f.SetCaption(LookupText(kCaptionForm)); });
    runtime::IgnoreStep([&] { cmdAdmin_->SetCaption(LookupText(kCaptionAdmin)); });
    runtime::IgnoreStep([&] { cmdCancel_->SetCaption(LookupText(kCaptionCancel)); });
    runtime::IgnoreStep([&] { cmdOK_->SetCaption(LookupText(kCaptionOK)); });
    runtime::IgnoreStep([&] { fra_->SetCaption(LookupText(kCaptionFrame)); });
    for (int i : {3, 2, 1, 0, 4}) runtime::IgnoreStep([&] { lb_[i]->SetCaption(LookupText(kCaptionLabels[i])); });
    // Each field is read by the name of its label.
    w::IControl* fields[5] = {cboCycle_, datRptDate_, txtYear_, txtPeriod_, cboFramework_};
    // The fields array follows the lb_ index order, so each control is named after the label
    // beside it.
    for (int i = 0; i < 5; ++i) foundation::NameAfterLabel(*fields[i], lb_[i]->Caption());

    // The load runs as one reported block; any failure stops it before snapshot_ is set.
    bool loaded = runtime::ReportAtBoundary(session::ErrorReport(), [&] {
        LoadSchemeTypes();
        LoadCycles();
        contracts::IReportPeriod& cp = CurrentPeriod();
        datRptDate_->SetValue(cp.ReportDate());
        txtYear_->SetText(std::to_string(cp.Year()));
        txtPeriod_->SetText(std::to_string(cp.Period()));

        // The snapshot is taken last, so it exists only when every load step succeeded.
        snapshot_ = Snapshot{cp.CycleID(), cp.ReportDate(), cp.Year(), cp.Period()};
    });
    // A failed load closes the form, and snapshot_ stays empty for OnCancel to detect.
    if (!loaded) runtime::IgnoreStep([&] { f.Unload(); });
}

void frmPeriod::LoadSchemeTypes() {
    auto types = session::Require(CrWin(), "CrWin").SchemeTypes();
    runtime::RecordsetRef list = session::Require(types, "SchemeTypes").List();
    if (list) {
        // MoveFirst is skipped when the list has no records.
        if (list->RecordCount() > 0) list->MoveFirst();
        for (; !list->Eof(); list->MoveNext())
            cboFramework_->AddItem(list->Field("FName").ToString(), list->Field("FID").ToLong());
    }
    // A current ID of 0 or below (for example a new empty scheme type) falls back to the saved
    // FrameworkID setting, or to -1 when none was saved.
    const int32_t current = session::CurrentSchemeType()->ID();
    const runtime::Variant wanted = current <= 0 ? session::ReadSetting(session::kSettingFrameworkID, int32_t{-1})
                                                 : runtime::Variant(current);
    session::FrameworkServices().SelectComboItem(*cboFramework_, wanted, true, true);
}

void frmPeriod::LoadCycles() {
    auto catalog = session::Require(CrWin(), "CrWin").CycleCatalog();
    runtime::RecordsetRef cycles = session::Require(catalog, "CycleCatalog").CycleList();
    // Require raises when the catalog returns no cycle list; the cursor is reset before sorting.
    session::Require(cycles, "CycleList").MoveFirst();
    cycles->SetSort(kCycleSort);
    const int32_t currentCycle = CurrentPeriod().CycleID();
    int chosen = -1;
    for (; !cycles->Eof(); cycles->MoveNext()) {
        const int32_t id = cycles->Field("FCycleID").ToLong();
        const int index = cboCycle_->AddItem(LookupText(cycles->Field("FCycleName").ToString()), id);
        // AddItem's returned index is remembered for the entry matching the current period's
        // cycle; with no match the first entry is selected.
        if (id == currentCycle) chosen = index;
    }
    // An empty list cannot select its first item: that error ends the load.
    cboCycle_->SetListIndex(chosen >= 0 ? chosen : 0);
}

void frmPeriod::OnActivate() {
    if (!State().standaloneMode) return;
    // The standalone start confirms the dialog itself, as if the user chose OK.
    runtime::IgnoreStep([&] {
        // Pending events are pumped three times so the form can finish showing; Alt+O then matches
        // the &O access key of the designed OK caption and so runs OnOK.
        for (int i = 0; i < 3; ++i) session::DoEvents();
        form_->SendKey('O', w::shift::kAlt);
    });
}

void frmPeriod::OnKeyDown(int& keyCode, int& /*shift*/) {
    // Help is offered, never required: a missing help component leaves the key as it was.
    const int32_t key = keyCode;
    // The key is passed as a copy, so the help call cannot change keyCode, and a failure in it is
    // ignored.
    runtime::IgnoreStep([&] { foundation::ShowContextHelp(key, kHelpContext, {}, 0, {}, 0); });
}

void frmPeriod::OnNumberKeyPress(w::ITextBox& box, int& keyAscii, bool selectionLifts) {
    const bool digit = keyAscii >= '0' && keyAscii <= '9';
    // Only digits, backspace and dot get through; setting the key to 0 drops any other key.
    if (!digit && keyAscii != kKeyBackspace && keyAscii != kKeyDot) {
        keyAscii = 0;
        return;
    }
    // Once the box holds 1000 or more, digits are dropped: "2004" plus "5" is refused, unless this
    // is the year box with a selection to be replaced.
    if (LeadingNumberOf(box) > kLargestBeforeLock && keyAscii != kKeyBackspace && keyAscii != kKeyDot) {
        // In the year box a selection will be replaced, so digits stay allowed then.
        if (!selectionLifts || box.SelLength() == 0) keyAscii = 0;
    }
}

void frmPeriod::OnYearValidate() {
    runtime::ReportAtBoundary(session::ErrorReport(), [&] {
        // The clamped year is written into the current period, and the date picker then shows the
        // report date the period derives from it.
        const int32_t year = ClampBox(*txtYear_, kMinYear, kMaxYear);
        contracts::IReportPeriod& cp = CurrentPeriod();
        cp.Year(year);
        datRptDate_->SetValue(cp.ReportDate());
    });
}

void frmPeriod::OnPeriodValidate() {
    runtime::ReportAtBoundary(session::ErrorReport(), [&] {
        const int32_t period = ClampBox(*txtPeriod_, kMinPeriod, kMaxPeriod);
        contracts::IReportPeriod& cp = CurrentPeriod();
        cp.Period(period);
        datRptDate_->SetValue(cp.ReportDate());
    });
}

void frmPeriod::ApplyCycleAndDate() {
    contracts::IReportPeriod& cp = CurrentPeriod();
    // The cycle is set before the date, so the date is read under the newly chosen cycle; the
    // fields then show the date, year and period as the period object normalised them.
    cp.CycleID(cboCycle_->ItemData(cboCycle_->ListIndex()));
    cp.ReportDate(datRptDate_->Value());
    datRptDate_->SetValue(cp.ReportDate());
    txtYear_->SetText(std::to_string(cp.Year()));
    txtPeriod_->SetText(std::to_string(cp.Period()));
}

void frmPeriod::OnCycleValidate() { runtime::ReportAtBoundary(session::ErrorReport(), [&] { ApplyCycleAndDate(); }); }

void frmPeriod::OnDateChange() {
    runtime::ReportAtBoundary(session::ErrorReport(), [&] {
        // With no cycle selected, ListIndex is -1, so the change is ignored rather than reading
        // item data at -1.
        if (cboCycle_->ListIndex() >= 0) ApplyCycleAndDate();
    });
}

void frmPeriod::OnOK() {
    retStatus_ = true;  // first: an error below still confirms the dialog
    runtime::ReportAtBoundary(session::ErrorReport(), [&] {
        // Moving the focus back runs the validation of the field that has it.
        form_->FocusNext(true);
        // Pumping events lets that validation finish before the fields are read.
        session::DoEvents();
        contracts::IReportPeriod& cp = CurrentPeriod();
        cp.CycleID(cboCycle_->ItemData(cboCycle_->ListIndex()));
        cp.ReportDate(datRptDate_->Value());
        // The cycle ID and the report date (as date text) are stored for the next start-up.
        session::WriteSetting(session::kSettingCycleID, cp.CycleID());
        session::WriteSetting(session::kSettingLastDate, cp.ReportDate().ToDateString());
        const int selected = cboFramework_->ListIndex();
        if (selected >= 0) {
            const int32_t id = cboFramework_->ItemData(selected);
            // Entries whose ID is 0 or below leave the current scheme type and the setting
            // untouched.
            if (id > 0) {
                auto types = session::Require(CrWin(), "CrWin").SchemeTypes();
                session::SetCurrentSchemeType(session::Require(types, "SchemeTypes").Item(id));
                session::WriteSetting(session::kSettingFrameworkID, id);
            }
        }
    });
    // The form unloads even after a reported error; a failure while unloading is ignored.
    runtime::IgnoreStep([&] { form_->Unload(); });
}

void frmPeriod::OnCancel() {
    runtime::ReportAtBoundary(session::ErrorReport(), [&] {
        if (!snapshot_) return;  // the load failed and closed the dialog
        // A cycle chosen here stays; the user's report date comes back under it. The date
        // goes first, so year and period follow from it in whatever cycle is now set.
        contracts::IReportPeriod& cp = CurrentPeriod();
        cp.ReportDate(snapshot_->reportDate);
        // Under another cycle the old period number names another span (period 5 of a month
        // is 5 January of a day cycle): the date alone decides year and period then.
        if (cp.CycleID() != snapshot_->cycle) return;
        // The same cycle is still set, so the saved year and period are put back over what the
        // date produced.
        cp.Year(snapshot_->year);
        cp.Period(snapshot_->period);
    });
    // The dialog is hidden, not unloaded; RunPeriodDialog reads RetStatus and then unloads it.
    retStatus_ = false;
    form_->Hide();
}

void frmPeriod::OnAdmin() {
    retStatus_ = true;
    // The caller sees true, with a fresh empty scheme type as the current one.
    runtime::ReportAtBoundary(session::ErrorReport(), [&] { session::SetCurrentSchemeType(session::NewEmptySchemeType()); });
    form_->Hide();
}

bool RunPeriodDialog() {
    // The pointer is declared outside the try block so the handler can unload a dialog that was
    // already created.
    std::shared_ptr<frmPeriod> dialog;
    try {
        dialog = frmPeriod::Create();
        dialog->ShowModal();
        const bool result = dialog->RetStatus();
        dialog->Unload();
        return result;
    } catch (...) {
        // A failure while unloading is ignored so that the original exception is the one rethrown.
        if (dialog) runtime::IgnoreStep([&] { dialog->Unload(); });
        throw;
    }
}

}  // namespace quenta::period
