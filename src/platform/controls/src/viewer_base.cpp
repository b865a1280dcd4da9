/*
 * Shared helpers for the viewers: id checks, error building and name comparison, plus the
 * ViewerBase members that show lists, run edit dialogs and look up schemes and scheme types. A
 * list or dialog is put in the log, when there is one, before the toolkit is touched, so a list
 * shown without a toolkit is still recorded. Every lookup opens a new catalogue on the database,
 * reads the whole list and searches it by id.
 */
#include "viewer_base.h"

#include <algorithm>
#include <cmath>

#include "control_text.h"
#include "runtime/error.h"
#include "runtime/text.h"

namespace platform::controls {

namespace {
constexpr int32_t kNoDatabase = static_cast<int32_t>(0x80004005u);
}

// Every viewer error carries the invalid-call code; its source is the fixed prefix joined to
// member, e.g. "ViewOrg.MoveClass".
runtime::Error ViewerError(const std::string& member, const std::string& description) {
    return runtime::Error(runtime::err::kInvalidCall, description, "VIVADIduvOve." + member);
}

int32_t IdOf(double id, const char* what) {
    // Written as a negated range test so that NaN is turned away too, since every comparison with
    // NaN is false; the upper bound is the int32 maximum, so the cast cannot overflow. E.g. 3.0
    // gives 3, while 0, -1, 2.5 and 3e9 all raise.
    if (!(id >= 1 && id <= 2147483647.0) || std::floor(id) != id)
        throw runtime::Error(runtime::err::kInvalidCall,
                             ControlFormat("无效的%1编号：%2。", {ControlTextUtf8(what), runtime::text::FormatNumber(id)}),
                             "VIVADIduvOve");
    return static_cast<int32_t>(id);
}

std::string MissingText(const std::string& what, int32_t id) {
    return ControlFormat("%1 %2 不存在。", {what, std::to_string(id)});
}

std::string TagText(double tag) {
    // 7.0 rounds to itself and prints "7"; 7.25 does not and goes through std::to_string(double),
    // giving "7.250000".
    const double whole = std::round(tag);
    return whole == tag ? std::to_string(static_cast<long long>(whole)) : std::to_string(tag);
}

// NameKey decides what counts as the same name; both sides go through it.
bool SameName(const std::string& a, const std::string& b) { return services::NameKey(a) == services::NameKey(b); }

void ViewerBase::ShowList(const std::string& member, const char* formName, const std::string& caption,
                          const std::string& heading, const std::vector<Column>& columns,
                          const std::vector<std::vector<std::string>>& rows) {
    const std::string shownCaption = ControlTextUtf8(caption.c_str());
    ViewerShow shown{member, formName, shownCaption, {}};
    // The log gets each row as one line of cells joined by " | ", e.g. {"01","A","子公司"} becomes
    // "01 | A | 子公司".
    for (const auto& row : rows) {
        std::string line;
        for (const auto& cell : row) line += (line.empty() ? "" : " | ") + cell;
        shown.rows.push_back(line);
    }
    if (log_) log_->shown.push_back(shown);
    if (!toolkit_) return;

    std::shared_ptr<w::IForm> form = toolkit_->CreateForm(formName);
    w::IForm& f = *form;
    f.SetCaption(shownCaption);
    f.SetBorderStyle(w::BorderStyle::FixedDialog);
    f.SetShowInTaskbar(false);
    f.SetFont(w::Font{"宋体", 9, false, false, 134});
    double width = 240;
    for (const auto& col : columns) width += col.width;
    // Width is 240 plus the column widths plus 120, never under 4800; e.g. columns 1300, 2800 and
    // 1300 give 5760. The label, list and close button are all placed from this width.
    width = std::max(width + 120, 4800.0);
    f.Move(0, 0, width, 4800);
    f.CenterOnScreen();
    w::ILabel& label = f.AddLabel("lbHeading");
    label.Move(120, 120, width - 360, 420);
    label.SetWordWrap(true);
    label.SetCaption(heading);
    w::IListView& list = f.AddListView("lvRows");
    list.Move(120, 600, width - 360, 3300);
    list.SetView(w::ListViewMode::Report);
    list.SetFullRowSelect(true);
    for (std::size_t i = 0; i < columns.size(); ++i)
        list.AddColumn("C" + std::to_string(i), ControlTextUtf8(columns[i].caption), columns[i].width);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const auto& row = rows[r];
        w::ListItem item = list.Add("R" + std::to_string(r), row.empty() ? "" : row[0]);
        for (std::size_t i = 1; i < row.size(); ++i) item.SetSubItem(static_cast<int>(i), row[i]);
    }
    w::IButton& close = f.AddButton("cmdCancel");
    close.Move(width - 1440, 4020, 1080, 315);
    close.SetCaption(ControlTextUtf8("关闭(&C)"));
    close.SetCancel(true);
    close.SetDefault(true);
    // The handler only hides the form, which ends ShowModal; Unload then releases it. Capturing f
    // by reference holds because the handler only runs during ShowModal, inside this call.
    close.Events().Click = [&f] { f.Hide(); };
    f.ShowModal();
    f.Unload();
}

std::unique_ptr<EditDialog> ViewerBase::NewDialog(const char* formName, const char* caption) {
    // Null without a toolkit; every caller then returns false without showing anything.
    if (!toolkit_) return nullptr;
    return std::make_unique<EditDialog>(*toolkit_, formName, ControlTextUtf8(caption));
}

bool ViewerBase::Edit(const std::string& member, EditDialog& dialog, std::function<void()> store) {
    // The log takes the dialog's rows before it runs, so it records the values the dialog opened
    // with, not the user's edits.
    if (log_) log_->shown.push_back({member, dialog.FormName(), dialog.Caption(), dialog.Rows()});
    return dialog.Run(std::move(store));
}

std::optional<services::SchemeInfo> ViewerBase::Scheme(double tag) const {
    // Rounds to the nearest id, so 3.4 finds scheme 3; NeedScheme instead rejects any fraction
    // through IdOf.
    const int32_t id = static_cast<int32_t>(std::lround(tag));
    for (const auto& s : Catalog().ListSchemes())
        if (s.id == id) return s;
    return std::nullopt;
}

services::SchemeInfo ViewerBase::NeedScheme(double id) const {
    return Existing(Catalog().ListSchemes(), IdOf(id, "合并方案"), ControlTextUtf8("合并方案"), "VIVADIduvOve");
}

services::SchemeTypeInfo ViewerBase::NeedSchemeType(double id) const {
    return Existing(Catalog().ListSchemeTypes(), IdOf(id, "合并方案类型"), ControlTextUtf8("合并方案类型"), "VIVADIduvOve");
}

services::Catalog ViewerBase::Catalog() const {
    // A new Catalog on every call; without a database every lookup and write raises this error
    // before any data is read.
    if (!db_) throw runtime::Error(kNoDatabase, ControlTextUtf8("没有连接数据库。"), "VIVADIduvOve");
    return services::Catalog(db_);
}

std::string KindText(const services::SchemeCompanyInfo& membership) {
    // Holding wins over kind: a holding membership of kind 2 still shows the parent-company text.
    return ControlTextUtf8(membership.holding ? "母公司" : (membership.kind == 2 ? "第二类公司" : "子公司"));
}

}  // namespace platform::controls
