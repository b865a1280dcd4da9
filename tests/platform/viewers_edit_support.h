#pragma once
// The viewers' editing dialogs on the headless toolkit over a fresh demo database (SQLite, and
// PostgreSQL where QUENTA_TEST_PG names a server): a person's answers to the next dialog, a
// dump of the catalogue's tables to compare, and the tree-info service's records by path.
#include <QCoreApplication>
#include <QSqlRecord>

#include <algorithm>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "controls/viewers.h"
#include "framework/scripted_services.h"
#include "quenta/contracts/prog_ids.h"
#include "quenta/contracts/tree_services.h"
#include "runtime/recordset.h"
#include "services_fixture.h"
#include "widgets/model/toolkit.h"
#include "widgets/model/user.h"

namespace viewers_test {

namespace w = quenta::contracts::widgets;
namespace user = widgets::model::user;

// Field stems and values as a person fills them in: "Name" is txtName, chkName, cboName or datName.
using Fields = std::vector<std::pair<std::string, std::string>>;

// What the person saw: the caption, the fields as the dialog opened (stem -> text), and when
// OK did not close the dialog, the message it showed before the person cancelled.
struct Seen {
    bool shown = false;
    std::string caption;
    std::map<std::string, std::string> opened;
    bool refused = false;
    std::string message;
    // a fixed dialog border, "宋体" 9 pt, OK the default button and Cancel the cancel button
    bool looksLikeADialog = false;
};

inline void Retype(w::ITextBox& box, const std::string& text) {
    box.SetFocus();
    box.SetSelection(0, static_cast<int>(box.Text().size()));
    user::Type(box, text.empty() ? std::string("\b") : text);
    user::Leave(box);
}

inline void FillIn(w::IForm& f, const Fields& fields) {
    for (const auto& [stem, value] : fields) {
        if (auto* box = dynamic_cast<w::ITextBox*>(f.Control("txt" + stem))) {
            Retype(*box, value);
        } else if (auto* check = dynamic_cast<w::ICheckBox*>(f.Control("chk" + stem))) {
            if (check->Checked() != (value == "1")) user::Click(*check);
        } else if (auto* combo = dynamic_cast<w::IComboBox*>(f.Control("cbo" + stem))) {
            int index = -1;
            for (int i = 0; i < combo->Count(); ++i)
                if (combo->ItemText(i) == value) index = i;
            ASSERT_GE(index, 0) << "cbo" << stem << " lists no " << value;
            user::Choose(*combo, index);
        } else if (auto* picker = dynamic_cast<w::IDatePicker*>(f.Control("dat" + stem))) {
            auto date = runtime::Date::Parse(value);
            ASSERT_TRUE(date) << value;
            user::PickDate(*picker, *date);
        } else {
            ADD_FAILURE() << f.Name() << " has no field " << stem;
        }
    }
}

// The text each field shows.
inline std::map<std::string, std::string> Opened(w::IForm& f) {
    std::map<std::string, std::string> out;
    for (const char* stem : {"Name", "Number", "BaseCurrencyName", "BaseCurrencyNumber", "Remark"})
        if (auto* box = dynamic_cast<w::ITextBox*>(f.Control(std::string("txt") + stem))) out[stem] = box->Text();
    for (const char* stem : {"Company", "RateSystem"})
        if (auto* combo = dynamic_cast<w::IComboBox*>(f.Control(std::string("cbo") + stem))) out[stem] = combo->Text();
    for (const char* stem : {"Frame", "Parent", "Class"})
        if (auto* label = dynamic_cast<w::ILabel*>(f.Control(std::string("lb") + stem + "Value")))
            out[stem] = label->Caption();
    if (auto* picker = dynamic_cast<w::IDatePicker*>(f.Control("datValidFrom")))
        out["ValidFrom"] = picker->Value().ToDateString();
    return out;
}

// Queues the person's answer to the next dialog of that form: the fields, then OK or Cancel.
// A dialog that stays open after OK has refused: the person reads its message and cancels.
inline std::shared_ptr<Seen> Answer(widgets::model::HeadlessToolkit& toolkit, const char* form, Fields fields,
                                    bool ok) {
    auto seen = std::make_shared<Seen>();
    toolkit.WhenModal(form, [seen, fields, ok](w::IForm& f) {
        seen->shown = true;
        seen->caption = f.Caption();
        seen->opened = Opened(f);
        auto* okButton = dynamic_cast<w::IButton*>(f.Control("cmdOK"));
        auto* cancelButton = dynamic_cast<w::IButton*>(f.Control("cmdCancel"));
        seen->looksLikeADialog = f.GetBorderStyle() == w::BorderStyle::FixedDialog && f.GetFont().name == "宋体" &&
                                 f.GetFont().size == 9 && okButton && okButton->IsDefault() &&
                                 okButton->Caption() == "确定(&O)" && cancelButton && cancelButton->IsCancel() &&
                                 cancelButton->Caption() == "取消(&C)";
        FillIn(f, fields);
        user::Click(dynamic_cast<w::IButton&>(*f.Control(ok ? "cmdOK" : "cmdCancel")));
        if (!f.Visible()) return;
        seen->refused = true;
        seen->message = dynamic_cast<w::ILabel&>(*f.Control("lbMessage")).Caption();
        user::Click(dynamic_cast<w::IButton&>(*f.Control("cmdCancel")));
    });
    return seen;
}

inline const char* const kTables[] = {"scheme_types", "schemes",       "companies", "scheme_companies",
                                      "rate_systems", "currency_schemes", "tree_nodes"};

// Every row of the catalogue's tables, as text.
using Dump = std::map<std::string, std::multiset<std::string>>;

inline Dump DumpTables(services::Database& db) {
    Dump out;
    for (const char* table : kTables) {
        services::sql::Query q(db.impl(), (std::string("SELECT * FROM ") + table).c_str());
        q.Exec();
        const int columns = q.raw().record().count();
        auto& rows = out[table];
        while (q.Next()) {
            std::string row;
            for (int i = 0; i < columns; ++i) row += (i ? "\x1f" : "") + (q.IsNull(i) ? std::string("<null>") : q.Text(i));
            rows.insert(row);
        }
    }
    return out;
}

// "table+added-removed" for each table whose rows differ, in kTables order.
inline std::string Changes(const Dump& before, const Dump& after) {
    std::string out;
    for (const char* table : kTables) {
        const auto& b = before.at(table);
        const auto& a = after.at(table);
        std::vector<std::string> plus, minus;
        std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(plus));
        std::set_difference(b.begin(), b.end(), a.begin(), a.end(), std::back_inserter(minus));
        const std::size_t added = plus.size(), removed = minus.size();
        if (!added && !removed) continue;
        if (!out.empty()) out += " ";
        out += table;
        if (added) out += "+" + std::to_string(added);
        if (removed) out += "-" + std::to_string(removed);
    }
    return out;
}

inline const std::string kSchemes = "Z/5合并报表\\系统管理\\合并方案";
inline const std::string kRates = "Z/5合并报表\\系统管理\\汇率体系";
inline const std::string kCurrencySchemes = "Z/5合并报表\\系统管理\\外币折算方案";

// The system-management tree list as the tree-info service gives it.
inline runtime::RecordsetRef SysTree() {
    auto dict = runtime::ParamDictionary::Create();
    dict->Item("ShowType", "SYSADMIN");
    dict->Item("FClassID", -1);
    return runtime::CreateObject<quenta::contracts::ITreeViewInfo>(quenta::contracts::progid::kTreeViewInfo)
        ->GetTreeList(services_test::ServicesTest::kAdmin, dict);
}

// The record of that full path in the tree list, or null.
inline runtime::RecordsetRef ByPath(const std::string& path) {
    auto rs = SysTree()->Clone();
    rs->SetFilter("FFullPath=" + runtime::FilterLiteral(path));
    return rs->Eof() ? nullptr : rs;
}

class ViewersEditTest : public services_test::ServicesTest {
protected:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "viewers_edit_test";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
        ServicesTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        platform::framework::RegisterScriptedFramework(framework);
        platform::controls::RegisterViewers(toolkit, db_, log);
    }
    void TearDown() override {
        platform::controls::UnregisterViewers();
        ServicesTest::TearDown();
    }

    std::shared_ptr<Seen> Answer(const char* form, Fields fields, bool ok = true) {
        return viewers_test::Answer(*toolkit, form, std::move(fields), ok);
    }
    Dump Tables() { return DumpTables(*db_); }

    std::shared_ptr<widgets::model::HeadlessToolkit> toolkit = widgets::model::CreateHeadlessToolkit();
    std::shared_ptr<platform::framework::ScriptedFrameworkServices> framework =
        std::make_shared<platform::framework::ScriptedFrameworkServices>();
    std::shared_ptr<platform::controls::ViewerLog> log = std::make_shared<platform::controls::ViewerLog>();
};

}  // namespace viewers_test
