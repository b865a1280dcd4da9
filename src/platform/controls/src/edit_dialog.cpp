/*
 * Builds modal editing dialogs on a toolkit form. Each Add call lays a captioned control into the
 * next row and records how to read that row's current value. Run then adds the message line and
 * the OK and Cancel buttons below the rows, sizes and centres the form and shows it. OK calls the
 * store step; if the step raises, Refuse puts the error in the message line and the framework's
 * message box, and the dialog stays open. CheckTypedName is run on a typed name before a store
 * step writes it.
 */
#include "edit_dialog.h"

#include <string_view>

#include "control_text.h"
#include "quenta/contracts/framework.h"
#include "quenta/contracts/prog_ids.h"
#include "runtime/component_registry.h"
#include "runtime/error.h"
#include "services/catalog.h"

namespace platform::controls {

namespace {

// Layout: the field column starts at 240 + 1440 = 1680, and the form is 1680 + 3600 + 240 + 120 =
// 5640 wide.
constexpr double kMargin = 240;
constexpr double kCaptionWidth = 1440;
constexpr double kFieldLeft = kMargin + kCaptionWidth;
constexpr double kFieldWidth = 3600;
constexpr double kRowHeight = 300;
constexpr double kRowStep = 420;
constexpr double kButtonWidth = 1080;
constexpr double kButtonHeight = 375;
constexpr double kFormWidth = kFieldLeft + kFieldWidth + kMargin + 120;

// Blanks a person cannot tell apart from nothing: ASCII ones, the no-break and the
// ideographic space.
bool OnlyBlanks(std::string_view s) {
    // The index advances by the width of whichever blank matched; an empty string counts as only
    // blanks and is therefore refused.
    for (std::size_t i = 0; i < s.size();) {
        const char c = s[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            ++i;
        } else if (s.substr(i, 2) == "\xC2\xA0") {
            i += 2;
        } else if (s.substr(i, 3) == "\xE3\x80\x80") {
            i += 3;
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

// The checks run in order: blanks, then the separator, then the services' fault scan. The first
// failure raises, and a name that passes all of them is accepted unchanged.
void CheckTypedName(const std::string& name) {
    if (OnlyBlanks(name))
        throw runtime::Error(runtime::err::kInvalidCall, ControlTextUtf8("请输入名称：名称不能为空，也不能只有空格。"), "VIVADIduvOve");
    if (name.find('\\') != std::string::npos)
        throw runtime::Error(runtime::err::kInvalidCall, ControlTextUtf8("名称不能含有路径分隔符“\\”，请改用其他字符。"),
                             "VIVADIduvOve");
    const services::NameFault fault = services::FindNameFault(name);
    std::string why;
    switch (fault.kind) {
    case services::NameFault::Kind::None: return;
    case services::NameFault::Kind::Control:
        // The offending character is spelled out with services::CodePointText so the user can find
        // it.
        why = ControlFormat("名称不能含有控制字符（%1），请删除它。", {services::CodePointText(fault.character)});
        break;
    case services::NameFault::Kind::Direction:
        why = ControlFormat("名称不能含有改变文字方向的字符（%1），请删除它。", {services::CodePointText(fault.character)});
        break;
    case services::NameFault::Kind::Encoding: why = ControlTextUtf8("名称含有无效的字符编码，请重新输入。"); break;
    case services::NameFault::Kind::Invisible: why = ControlTextUtf8("请输入名称：名称不能只有空格或不可见的字符。"); break;
    }
    throw runtime::Error(runtime::err::kInvalidCall, why, "VIVADIduvOve");
}

EditDialog::EditDialog(w::IToolkit& toolkit, const char* formName, std::string caption)
    : form_(toolkit.CreateForm(formName)) {
    w::IForm& f = *form_;
    f.SetCaption(caption);
    f.SetBorderStyle(w::BorderStyle::FixedDialog);
    f.SetShowInTaskbar(false);
    f.SetFont(w::Font{"宋体", 9, false, false, 134});
}

EditDialog::~EditDialog() {
    // Covers a dialog whose Run was never reached or was left by an exception; after Run has
    // unloaded the form, this check skips it.
    if (form_ && form_->Loaded()) form_->Unload();
}

namespace {

// Row 0 starts at 240 and each row is 420 lower, so row 2 starts at 1080; 300-high controls leave
// a 120 gap between rows.
double RowTop(std::size_t row) { return kMargin + static_cast<double>(row) * kRowStep; }

// Screen readers read a field by its row's caption, without the closing colon.
void NameAfterCaption(w::IControl& field, const std::string& caption) {
    std::string name = caption;
    // Strips a trailing full-width colon, then a trailing ASCII colon, so "Name:" becomes "Name".
    for (const std::string colon : {"\uff1a", ":"})
        if (name.size() >= colon.size() && name.compare(name.size() - colon.size(), colon.size(), colon) == 0)
            name.erase(name.size() - colon.size());
    field.SetAccessibleText(name, "");
}

void CaptionLabel(w::IForm& f, const std::string& stem, const std::string& caption, std::size_t row) {
    w::ILabel& label = f.AddLabel("lb" + stem);
    label.Move(kMargin, RowTop(row) + 45, kCaptionWidth - 60, kRowHeight);
    label.SetCaption(caption);
}

}  // namespace

w::ITextBox& EditDialog::AddText(const std::string& stem, const std::string& baseCaption, const std::string& value) {
    const std::string caption = ControlTextUtf8(baseCaption.c_str());
    CaptionLabel(*form_, stem, caption, rows_.size());
    w::ITextBox& box = form_->AddTextBox("txt" + stem);
    box.Move(kFieldLeft, RowTop(rows_.size()), kFieldWidth, kRowHeight);
    box.SetText(value);
    NameAfterCaption(box, caption);
    // The getter refers to the box itself, so Rows reads the text at the moment it is called, not
    // the initial value.
    rows_.push_back({caption, [&box] { return box.Text(); }});
    return box;
}

w::ICheckBox& EditDialog::AddCheck(const std::string& stem, const std::string& baseCaption, bool value) {
    const std::string caption = ControlTextUtf8(baseCaption.c_str());
    w::ICheckBox& box = form_->AddCheckBox("chk" + stem);
    box.Move(kFieldLeft, RowTop(rows_.size()), kFieldWidth, kRowHeight);
    box.SetCaption(caption);
    box.SetValue(value ? w::CheckState::Checked : w::CheckState::Unchecked);
    // A check box carries its own caption, so it gets no label; its row reads as the translated
    // yes or no word.
    rows_.push_back({caption, [&box] { return ControlTextUtf8(box.Checked() ? "是" : "否"); }});
    return box;
}

w::IComboBox& EditDialog::AddCombo(const std::string& stem, const std::string& baseCaption) {
    const std::string caption = ControlTextUtf8(baseCaption.c_str());
    CaptionLabel(*form_, stem, caption, rows_.size());
    w::IComboBox& combo = form_->AddComboBox("cbo" + stem);
    combo.Move(kFieldLeft, RowTop(rows_.size()), kFieldWidth, kRowHeight);
    NameAfterCaption(combo, caption);
    rows_.push_back({caption, [&combo] { return combo.Text(); }});
    return combo;
}

w::IDatePicker& EditDialog::AddDate(const std::string& stem, const std::string& baseCaption, const runtime::Date& value) {
    const std::string caption = ControlTextUtf8(baseCaption.c_str());
    CaptionLabel(*form_, stem, caption, rows_.size());
    w::IDatePicker& picker = form_->AddDatePicker("dat" + stem);
    picker.Move(kFieldLeft, RowTop(rows_.size()), 1800, kRowHeight);
    picker.SetValue(value);
    NameAfterCaption(picker, caption);
    rows_.push_back({caption, [&picker] { return picker.Value().ToDateString(); }});
    return picker;
}

void EditDialog::AddInfo(const std::string& stem, const std::string& baseCaption, const std::string& value) {
    const std::string caption = ControlTextUtf8(baseCaption.c_str());
    CaptionLabel(*form_, stem, caption, rows_.size());
    w::ILabel& shown = form_->AddLabel("lb" + stem + "Value");
    shown.Move(kFieldLeft, RowTop(rows_.size()) + 45, kFieldWidth, kRowHeight);
    shown.SetCaption(value);
    NameAfterCaption(shown, caption);
    // The value is captured by copy, so the row reports exactly what was passed in.
    rows_.push_back({caption, [value] { return value; }});
}

// Caption and value are joined with no separator; the caption's own colon divides them.
std::vector<std::string> EditDialog::Rows() const {
    std::vector<std::string> out;
    for (const auto& row : rows_) out.push_back(row.caption + row.value());
    return out;
}

void EditDialog::Refuse(const std::string& message) {
    // The message line exists only after Run has added it; the dynamic_cast also skips a control
    // of another kind with that name.
    if (auto* label = dynamic_cast<w::ILabel*>(form_->Control("lbMessage"))) label->SetCaption(message);
    std::shared_ptr<quenta::contracts::IFrameworkServices> framework;
    try {
        framework = runtime::CreateObject<quenta::contracts::IFrameworkServices>(
            quenta::contracts::progid::kFrameworkServices);
    } catch (...) {
        return;  // the line in the dialog says it
    }
    if (framework) framework->ShowMessage(message);
}

// The store step is kept in a member because the OK handler runs later, inside ShowModal; stored_
// is reset so an earlier run's result is not reported.
bool EditDialog::Run(std::function<void()> store) {
    store_ = std::move(store);
    stored_ = false;
    w::IForm& f = *form_;
    // With three rows, the message line is at 1500, the buttons at 1500 + 600 + 120 = 2220, and
    // the form height is 2220 + 375 + 240 + 480 = 3315.
    const double messageTop = RowTop(rows_.size());
    w::ILabel& message = f.AddLabel("lbMessage");
    message.Move(kMargin, messageTop, kFormWidth - 2 * kMargin - 120, 2 * kRowHeight);
    message.SetWordWrap(true);
    const double buttonTop = messageTop + 2 * kRowHeight + 120;
    w::IButton& ok = f.AddButton("cmdOK");
    // OK's left edge is 5640 - 2400 - 240 + 120 = 3120; Cancel's is 5640 - 1080 - 240 - 120 =
    // 4200.
    ok.Move(kFormWidth - 2 * (kButtonWidth + 120) - kMargin + 120, buttonTop, kButtonWidth, kButtonHeight);
    ok.SetCaption(ControlTextUtf8("确定(&O)"));
    ok.SetDefault(true);
    w::IButton& cancel = f.AddButton("cmdCancel");
    cancel.Move(kFormWidth - kButtonWidth - kMargin - 120, buttonTop, kButtonWidth, kButtonHeight);
    cancel.SetCaption(ControlTextUtf8("取消(&C)"));
    cancel.SetCancel(true);
    // the form's height counts its title bar and borders
    f.Move(0, 0, kFormWidth, buttonTop + kButtonHeight + kMargin + 480);
    f.CenterOnScreen();

    ok.Events().Click = [this] {
        // stored_ is set only when the store step returns normally; on any exception the form
        // stays shown so the user can correct the fields and press OK again.
        try {
            store_();
        } catch (...) {
            Refuse(runtime::CurrentExceptionAsError().Description());
            return;
        }
        stored_ = true;
        form_->Hide();
    };
    cancel.Events().Click = [this] { form_->Hide(); };
    f.ShowModal();
    // Unloading here leaves nothing for the destructor to unload.
    f.Unload();
    return stored_;
}

}  // namespace platform::controls
