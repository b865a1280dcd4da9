/*
 * Builds and runs the properties dialog for one tree record. Create lays out the fixed form in
 * twips and wires its handlers. The form's Load event then swaps every caption for its text lookup
 * and names the value controls after their labels. A caller fills the dialog with ShowRecord, sets
 * SetEditable, runs ShowModal, and after it returns reads RetStatus and, on OK, Values before
 * calling Unload. The "hidden" box stores the inverse of FVisible, so ShowRecord and Values each
 * negate it and a value passes through unchanged.
 */
#include "quenta/navigator/parts/property_dialog.h"

#include <vector>

#include "quenta/foundation/accessible_text.h"
#include "quenta/foundation/context_help.h"
#include "quenta/foundation/language.h"
#include "quenta/foundation/text_lookup.h"
#include "runtime/error.h"
#include "runtime/text.h"

namespace quenta::navigator {

namespace w = contracts::widgets;
using foundation::LookupText;
using runtime::IgnoreStep;

namespace {

constexpr const char* kCaptionForm = "属性";
// Label captions by index; the wide gaps are two ideographic spaces.
constexpr const char* kLabelCaptions[4] = {"创建时间：", "备　　注：", "类　　型：", "位　　置："};
constexpr const char* kCaptionReadOnly = "只读";
constexpr const char* kCaptionVisible = "隐藏";
constexpr const char* kCaptionDeleted = "禁用";
constexpr const char* kCaptionRight = "权限(&P)";
constexpr const char* kCaptionOK = "确定(&O)";
constexpr const char* kCaptionCancel = "取消(&C)";

// A fixed dialog's frame around the designed client area of 5175 x 4485 twips.
constexpr double kFormWidth = 5175 + 90;
constexpr double kFormHeight = 4485 + 405;

// Maps a stored flag to a check box state: true ticks the box, false clears it.
w::CheckState Tick(bool on) { return on ? w::CheckState::Checked : w::CheckState::Unchecked; }

}  // namespace

std::string TranslateWords(std::string_view text) {
    // Text with no blank is looked up as a whole. Otherwise each non-empty piece is replaced
    // without case in the running result, one after the other. For "A B", A's lookup goes in first
    // and B's second.
    if (text.find(' ') == std::string_view::npos) return LookupText(text);
    std::string out(text);
    for (const std::string& word : runtime::text::Split(text, ' ')) {
        if (word.empty()) continue;  // two blanks in a row leave an empty piece: nothing to replace
        out = runtime::text::ReplaceNoCase(out, word, LookupText(word));
    }
    return out;
}

std::shared_ptr<FrmProperty> FrmProperty::Create(w::IToolkit& toolkit) {
    // The constructor is private, so the object is made with new inside the class rather than with
    // std::make_shared.
    std::shared_ptr<FrmProperty> dialog(new FrmProperty());
    dialog->Build(toolkit);
    return dialog;
}

FrmProperty::~FrmProperty() {
    // Clearing the form's events keeps handlers that capture this from firing after the dialog is
    // gone.
    if (form_) form_->Events() = {};
}

void FrmProperty::Build(w::IToolkit& toolkit) {
    form_ = toolkit.CreateForm("frmProperty");
    w::IForm& f = *form_;
    f.SetCaption(kCaptionForm);
    f.SetBorderStyle(w::BorderStyle::FixedDialog);
    f.SetShowInTaskbar(false);
    f.SetFont(w::Font{"宋体", 9, false, false, 134});
    f.Move(0, 0, kFormWidth, kFormHeight);
    f.CenterOnScreen();
    f.SetKeyPreview(true);

    auto label = [&](const char* name, double left, double top, double width, double height) -> w::ILabel& {
        w::ILabel& l = f.AddLabel(name);
        l.Move(left, top, width, height);
        return l;
    };
    // Each lb_[i] later takes kLabelCaptions[i], so the index decides which caption a label shows.
    // The value labels sit to the right of their captions on the same rows.
    lb_[2] = &label("lb(2)", 180, 180, 1000, 180);
    lb_[2]->SetAutoSize(true);
    lbType_ = &label("lbType", 1305, 180, 1000, 180);
    lbType_->SetAutoSize(true);
    lb_[3] = &label("lb(3)", 180, 510, 1000, 180);
    lb_[3]->SetAutoSize(true);
    lbPath_ = &label("lbPath", 1300, 510, 3900, 660);
    lbPath_->SetWordWrap(true);
    lb_[0] = &label("lb(0)", 180, 1320, 1000, 180);
    lb_[0]->SetAutoSize(true);
    ldCreateDate_ = &label("ldCreateDate", 1300, 1320, 3900, 180);

    // Etched separators: a grey line with a light one below it.
    auto separator = [&](const char* name, double y) {
        w::IPictureBox& grey = f.AddPictureBox(std::string(name) + "(0)");
        grey.SetBorder(false);
        grey.SetFillColor(0x808080);
        grey.Move(180, y, 4860, 15);
        w::IPictureBox& light = f.AddPictureBox(std::string(name) + "(1)");
        light.SetBorder(false);
        light.SetFillColor(0xFFFFFF);
        light.Move(180, y + 30, 4860, 15);
    };
    separator("linTop", 1620);

    lb_[1] = &label("lb(1)", 180, 1800, 1000, 180);
    lb_[1]->SetAutoSize(true);
    // The remark is the only editable field; SetEditable locks it, and Values trims it before it
    // is written.
    txtRemark_ = &f.AddTextBox("txtRemark", nullptr, true);
    txtRemark_->Move(180, 2100, 4875, 1125);
    txtRemark_->SetMaxLength(kRemarkMaxLength);

    auto check = [&](const char* name, double left) -> w::ICheckBox& {
        w::ICheckBox& c = f.AddCheckBox(name);
        c.Move(left, 3480, 855, 210);
        return c;
    };
    chkReadOnly_ = &check("chkReadOnly", 180);
    chkVisible_ = &check("chkVisible", 1200);
    chkDeleted_ = &check("chkDeleted", 2205);

    cmdRight_ = &f.AddButton("cmdRight");
    cmdRight_->Move(4020, 3405, 1005, 315);
    separator("linBottom", 3870);
    cmdOK_ = &f.AddButton("cmdOK");
    cmdOK_->Move(2820, 4050, 1080, 315);
    cmdCancel_ = &f.AddButton("cmdCancel");
    cmdCancel_->Move(3990, 4050, 1080, 315);
    cmdCancel_->SetCancel(true);

    // These are the untranslated captions; OnLoad replaces each with its lookup once the form
    // loads.
    for (int i = 0; i < 4; ++i) lb_[i]->SetCaption(kLabelCaptions[i]);
    chkReadOnly_->SetCaption(kCaptionReadOnly);
    chkVisible_->SetCaption(kCaptionVisible);
    chkDeleted_->SetCaption(kCaptionDeleted);
    cmdRight_->SetCaption(kCaptionRight);
    cmdOK_->SetCaption(kCaptionOK);
    cmdCancel_->SetCaption(kCaptionCancel);

    // The dialog lives as long as its form: handlers may hold it plainly.
    f.Events().Load = [this] { OnLoad(); };
    // Any key goes to the context help with this dialog's topic; a failure to show help is
    // swallowed, so key handling never raises.
    f.Events().KeyDown = [](int& keyCode, int&) {
        const int32_t key = keyCode;
        IgnoreStep([&] { foundation::ShowContextHelp(key, kPropertyHelpTopic); });
    };
    cmdOK_->Events().Click = [this] {
        // Hiding, not unloading, ends ShowModal and leaves the controls readable, so the caller
        // can still call Values before Unload.
        RetStatus = true;
        form_->Hide();
    };
    cmdCancel_->Events().Click = [this] {
        RetStatus = false;
        form_->Hide();
    };
}

void FrmProperty::OnLoad() {
    // Each caption is set in its own IgnoreStep, so a failed lookup or font change leaves the
    // other captions still applied.
    IgnoreStep([&] { foundation::ApplyLanguageFont(*form_); });
    IgnoreStep([&] { form_->SetCaption(LookupText(kCaptionForm)); });
    IgnoreStep([&] { chkDeleted_->SetCaption(LookupText(kCaptionDeleted)); });
    IgnoreStep([&] { cmdRight_->SetCaption(LookupText(kCaptionRight)); });
    IgnoreStep([&] { chkVisible_->SetCaption(LookupText(kCaptionVisible)); });
    IgnoreStep([&] { chkReadOnly_->SetCaption(LookupText(kCaptionReadOnly)); });
    IgnoreStep([&] { cmdCancel_->SetCaption(LookupText(kCaptionCancel)); });
    IgnoreStep([&] { cmdOK_->SetCaption(LookupText(kCaptionOK)); });
    for (int i : {2, 3, 1, 0}) IgnoreStep([&] { lb_[i]->SetCaption(LookupText(kLabelCaptions[i])); });
    // The values are read by the names of their labels.
    foundation::NameAfterLabel(*lbType_, lb_[2]->Caption());
    foundation::NameAfterLabel(*lbPath_, lb_[3]->Caption());
    foundation::NameAfterLabel(*ldCreateDate_, lb_[0]->Caption());
    foundation::NameAfterLabel(*txtRemark_, lb_[1]->Caption());
}

void FrmProperty::SetEditable(bool editable) {
    // Locking keeps the remark readable and selectable while refusing edits; the flag boxes are
    // disabled instead.
    txtRemark_->SetLocked(!editable);
    chkReadOnly_->SetEnabled(editable);
    chkVisible_->SetEnabled(editable);
    chkDeleted_->SetEnabled(editable);
}

void FrmProperty::ShowRecord(const runtime::Recordset& record) {
    lbPath_->SetCaption(TranslateWords(record.Field("FFullPath").ToString()));
    lbType_->SetCaption(LookupText(record.Field("FTypeName").ToString()));
    const runtime::Variant date = record.Field("FDate");
    // An empty or null FDate shows a blank caption instead of converting a missing value to a
    // date.
    ldCreateDate_->SetCaption(date.IsEmpty() || date.IsNull() ? std::string() : date.ToDate().ToDateString());
    const std::string remark = record.Field("FRemark").ToString();
    // Only records whose FPathID is below 10000 show the looked-up remark; any other remark is
    // shown as stored.
    txtRemark_->SetText(record.Field("FPathID").ToLong() < 10000 ? LookupText(remark) : remark);
    chkReadOnly_->SetValue(Tick(record.Field("FReadOnly").ToBool()));
    // The box is captioned "hidden": ticked for an object that is not visible, as the list's
    // H flag shows it. The stored field keeps its meaning.
    chkVisible_->SetValue(Tick(!record.Field("FVisible").ToBool()));
    chkDeleted_->SetValue(Tick(record.Field("FDeleted").ToBool()));
}

runtime::ParamDictionaryRef FrmProperty::Values() const {
    auto values = runtime::ParamDictionary::Create();
    values->Item("FRemark", runtime::text::Trim(txtRemark_->Text()));
    values->Item("FReadOnly", chkReadOnly_->Checked());
    values->Item("FDeleted", chkDeleted_->Checked());
    // Negated back, so an unticked "hidden" box writes FVisible true.
    values->Item("FVisible", !chkVisible_->Checked());
    return values;
}

void FrmProperty::ShowModal() { form_->ShowModal(); }

void FrmProperty::Unload() { form_->Unload(); }

}  // namespace quenta::navigator
