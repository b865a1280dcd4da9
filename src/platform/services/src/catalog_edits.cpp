// The catalogue's edits from dialogs: each reads the row under the write lock, refuses when
// another console changed a field the user changed too (or deleted the object), and writes
// only the fields the user changed, keeping the tree records in step.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "edit_check.h"
#include "services/catalog.h"
#include "change_record.h"
#include "tree_store.h"

namespace services {

namespace {

// Source name given with every error raised here, by CheckNoLostUpdate, ThrowDeletedMeanwhile and
// the rate-system check in UpdateCurrencyScheme.
constexpr const char* kSource = "Quenta.Services";

// The name and number stored now for a scheme type or scheme, with the id of its one tree record,
// as ReadNamed reads them inside the write transaction.
struct NamedRow {
    std::string name, number;
    int32_t pathId = 0;
};

// A row with its name, number and tree record id, or none when it is gone.
std::optional<NamedRow> ReadNamed(Database::Impl& d, const char* table, int32_t id) {
    // The table name is spliced into the text, so only the fixed names passed by UpdateSchemeType
    // and UpdateScheme belong here; the id is bound.
    const std::string text = std::string("SELECT fname, fnumber, fpathid FROM ") + table + " WHERE fid = ?";
    sql::Query q(d, text.c_str());
    q.Bind(id).Exec();
    // No row means the object was deleted after the dialog opened; UpdateNamed turns nullopt into
    // ThrowDeletedMeanwhile.
    if (!q.Next()) return std::nullopt;
    return NamedRow{q.Text(0), q.Text(1), q.Int(2)};
}

// The name and number fields of an edit, into the object's one tree record; `name` and `number`
// become what is stored. True for each that changed.
std::pair<bool, bool> WriteNameAndNumber(Database::Impl& d, int32_t pathId, const EditedField& nameField,
                                         const EditedField& numberField, std::string& name, std::string& number) {
    // A field is written only when the dialog changed it and it still differs from what is stored.
    // With original "A", edited "B" and stored already "B", there is no rename and no tree write.
    const bool rename = nameField.Changed() && nameField.edited != name;
    const bool renumber = numberField.Changed() && numberField.edited != number;
    if (rename) {
        // The tree record is written first, then the caller's copy, so `name` ends as the value
        // the row UPDATE must store.
        RenameNode(d, kScopeAll, pathId, nameField.edited);
        name = nameField.edited;
    }
    if (renumber) {
        SetNodeNumber(d, kScopeAll, pathId, numberField.edited);
        number = numberField.edited;
    }
    // UpdateNamed uses the pair to skip the row UPDATE when neither field needs writing.
    return {rename, renumber};
}

// Scheme types and schemes: name and number, in their table and in their one tree record.
void UpdateNamed(Database::Impl& d, const char* table, std::string_view kind, int32_t id, const std::string& oldName,
                 const std::string& oldNumber, const std::string& name, const std::string& number) {
    const std::string object = ObjectText(kind, oldName);
    // The read, the conflict check and both writes share this transaction, so a throw before
    // Commit leaves none of them committed.
    sql::Transaction tx(d);
    auto current = ReadNamed(d, table, id);
    if (!current) ThrowDeletedMeanwhile(object);
    // Each field carries its caption, the value the dialog opened with, the edited value and the
    // value stored now; the captions appear in the conflict message.
    const std::vector<EditedField> fields = {{"名称", oldName, name, current->name},
                                             {"编码", oldNumber, number, current->number}};
    // Throws before any write when any field reports Conflicts().
    CheckNoLostUpdate(object, fields);
    const auto [renamed, renumbered] =
        WriteNameAndNumber(d, current->pathId, fields[0], fields[1], current->name, current->number);
    // WriteNameAndNumber wrote nothing in this case, so the row and its tree record stay as they
    // were.
    if (!renamed && !renumbered) return;
    const std::string text = std::string("UPDATE ") + table + " SET fname = ?, fnumber = ? WHERE fid = ?";
    sql::Query q(d, text.c_str());
    // Both columns come from current, which holds the stored value for a field left alone and the
    // edited value for one that was written.
    q.Bind(current->name).Bind(current->number).Bind(id).Exec();
    tx.Commit();
}

}  // namespace

std::string ObjectText(std::string_view kind, const std::string& name) {
    // The kind followed by the name in corner quotes, e.g. kind K and name A give K“A”. It is the
    // subject of every error message here.
    return std::string(kind) + "“" + name + "”";
}

void CheckNoLostUpdate(const std::string& object, const std::vector<EditedField>& fields) {
    std::string captions;
    // Collects the captions of all conflicting fields, joined with "、", so one error lists every
    // one of them. When none conflicts, nothing is thrown.
    for (const auto& f : fields)
        if (f.Conflicts()) captions += (captions.empty() ? "" : "、") + f.caption;
    if (captions.empty()) return;
    // The same kConcurrentChange code as ThrowDeletedMeanwhile.
    throw runtime::Error(kConcurrentChange,
                         object + "已被其他用户修改（" + captions + "），您的修改没有保存。请取消后重新打开再修改。",
                         kSource);
}

void ThrowDeletedMeanwhile(const std::string& object) {
    throw runtime::Error(kConcurrentChange, object + "已被其他用户删除，您的修改没有保存。", kSource);
}

void Catalog::UpdateSchemeType(const SchemeTypeInfo& original, const SchemeTypeInfo& edited) {
    // Scheme types and schemes both go through UpdateNamed, which writes their table and their one
    // tree record. Only the id, name and number of the infos are used.
    UpdateNamed(db_->impl(), "scheme_types", "合并方案类型", original.id, original.name, original.number, edited.name,
                edited.number);
}

void Catalog::UpdateScheme(const SchemeInfo& original, const SchemeInfo& edited) {
    UpdateNamed(db_->impl(), "schemes", "合并方案", original.id, original.name, original.number, edited.name,
                edited.number);
}

CompanyInfo Catalog::UpdateCompany(const CompanyInfo& original, const CompanyInfo& edited) {
    auto& d = db_->impl();
    // Built from the name the dialog opened with, so the messages name the company as the user saw
    // it.
    const std::string object = ObjectText("公司", original.name);
    sql::Transaction tx(d);
    CompanyInfo stored;
    {
        sql::Query c(d, "SELECT fid, fname, fnumber FROM companies WHERE fid = ?");
        c.Bind(original.id).Exec();
        if (!c.Next()) ThrowDeletedMeanwhile(object);
        // stored starts as the row read now; below, it takes each edited field that is written.
        stored = {c.Int(0), c.Text(1), c.Text(2)};
    }
    const std::vector<EditedField> fields = {{"名称", original.name, edited.name, stored.name},
                                  {"编码", original.number, edited.number, stored.number}};
    CheckNoLostUpdate(object, fields);
    // The same rule as WriteNameAndNumber, written out here because a company has one tree record
    // per scheme that holds it, not one in all.
    const bool rename = fields[0].Changed() && edited.name != stored.name;
    const bool renumber = fields[1].Changed() && edited.number != stored.number;
    if (rename) {
        // The name checks run only for a real rename, and CheckFreeCompanyName is given the
        // company's own id.
        CheckName(edited.name, "公司");
        CheckFreeCompanyName(d, edited.name, stored.id);
        stored.name = edited.name;
    }
    if (renumber) stored.number = edited.number;
    // Nothing differs from the stored row, so stored is returned with no write and no change row.
    if (!rename && !renumber) return stored;
    // Its record in every scheme that holds it shows the name and number, and the tag the number.
    std::vector<std::pair<int32_t, int32_t>> records;  // scheme, tree record
    {
        // Yields one pair per scheme that holds the company, in scheme-id order.
        sql::Query m(d, "SELECT fclassid, fpathid FROM scheme_companies WHERE fcompanyid = ? ORDER BY fclassid");
        m.Bind(stored.id).Exec();
        while (m.Next()) records.emplace_back(m.Int(0), m.Int(1));
    }
    for (const auto& [schemeId, pathId] : records) {
        if (rename) RenameNode(d, kScopeAll, pathId, stored.name);
        if (renumber) {
            SetNodeNumber(d, kScopeAll, pathId, stored.number);
            sql::Query t(d, "UPDATE tree_nodes SET ftag = ? WHERE fscope = 0 AND fpathid = ?");
            // The tag is rebuilt from the scheme id, the company id and the new number, so every
            // renumber must rewrite it.
            t.Bind(CompanyTag(schemeId, stored.id, stored.number)).Bind(pathId).Exec();
        }
    }
    // a free new name brings a company that shared its name before under the index
    sql::Query q(d, "UPDATE companies SET fname = ?, fnumber = ?, fduplicate = CASE WHEN ? = 1 THEN 0 ELSE fduplicate END"
                    " WHERE fid = ?");
    // rename is bound as the CASE test: a rename sets fduplicate to 0, and otherwise fduplicate
    // keeps its value.
    q.Bind(stored.name).Bind(stored.number).Bind(rename).Bind(stored.id);
    // When ExecUnlessTaken reports false for the ux_company_ index, ThrowCompanyTaken throws and
    // the tree writes above stay uncommitted.
    if (!q.ExecUnlessTaken("ux_company_")) ThrowCompanyTaken(stored.name);
    // Records the companies row as changed, keyed by its id.
    RecordChange(d, {ChangeKind::Changed, "companies", stored.id, {}, {}, {}});
    tx.Commit();
    return stored;
}

RateSystem Catalog::UpdateRateSystem(const RateSystem& original, const RateSystem& edited) {
    auto& d = db_->impl();
    const std::string object = ObjectText("汇率体系", original.name);
    sql::Transaction tx(d);
    RateSystem stored;
    int32_t pathId = 0;
    {
        sql::Query q(d, "SELECT fid, fname, fnumber, fbasecurrencyname, fbasecurrencynumber, foperator, fpathid"
                        " FROM rate_systems WHERE fid = ?");
        q.Bind(original.id).Exec();
        if (!q.Next()) ThrowDeletedMeanwhile(object);
        // pathId is read separately; stored takes the first six columns.
        stored = {q.Int(0), q.Text(1), q.Text(2), q.Text(3), q.Text(4), q.Text(5)};
        pathId = q.Int(6);
    }
    const std::vector<EditedField> fields = {
        {"名称", original.name, edited.name, stored.name},
        {"编码", original.number, edited.number, stored.number},
        {"本位币名称", original.baseCurrencyName, edited.baseCurrencyName, stored.baseCurrencyName},
        {"本位币编码", original.baseCurrencyNumber, edited.baseCurrencyNumber, stored.baseCurrencyNumber},
        {"操作员", original.operatorName, edited.operatorName, stored.operatorName}};
    CheckNoLostUpdate(object, fields);
    // Name and number go to the tree record and into stored; the row UPDATE below runs whether or
    // not anything changed.
    WriteNameAndNumber(d, pathId, fields[0], fields[1], stored.name, stored.number);
    // The currency and operator fields take the edited value whenever the dialog changed them,
    // even when it equals the stored value.
    if (fields[2].Changed()) stored.baseCurrencyName = edited.baseCurrencyName;
    if (fields[3].Changed()) stored.baseCurrencyNumber = edited.baseCurrencyNumber;
    if (fields[4].Changed()) stored.operatorName = edited.operatorName;
    sql::Query q(d, "UPDATE rate_systems SET fname = ?, fnumber = ?, fbasecurrencyname = ?, fbasecurrencynumber = ?,"
                    " foperator = ? WHERE fid = ?");
    q.Bind(stored.name).Bind(stored.number).Bind(stored.baseCurrencyName).Bind(stored.baseCurrencyNumber);
    // Runs even when no field changed, and then rewrites the row with the values just read.
    q.Bind(stored.operatorName).Bind(stored.id).Exec();
    // The rate systems' list shows the currency and operator too.
    if (fields[2].Changed() || fields[3].Changed() || fields[4].Changed())
        RecordTreeChangeOf(d, ChangeKind::Changed, pathId);
    tx.Commit();
    return stored;
}

CurrencyScheme Catalog::UpdateCurrencyScheme(const CurrencyScheme& original, const CurrencyScheme& edited) {
    auto& d = db_->impl();
    const std::string object = ObjectText("外币折算方案", original.name);
    sql::Transaction tx(d);
    CurrencyScheme stored;
    int32_t pathId = 0;
    {
        // the remark lives in the tree record
        sql::Query q(d, "SELECT c.fid, c.fname, c.fnumber, t.fremark, c.fratesystemid, c.fpathid FROM currency_schemes c"
                        " LEFT JOIN tree_nodes t ON t.fscope = 0 AND t.fpathid = c.fpathid WHERE c.fid = ?");
        q.Bind(original.id).Exec();
        if (!q.Next()) ThrowDeletedMeanwhile(object);
        // The remark comes from the scope-0 tree record through the LEFT JOIN, and stored holds it
        // together with the row's own columns.
        stored = {q.Int(0), q.Text(1), q.Text(2), q.Text(3), q.Int(4)};
        pathId = q.Int(5);
    }
    const std::vector<EditedField> fields = {
        {"名称", original.name, edited.name, stored.name},
        {"编码", original.number, edited.number, stored.number},
        {"汇率体系", std::to_string(original.rateSystemId), std::to_string(edited.rateSystemId),
         std::to_string(stored.rateSystemId)},
        {"备注", original.remark, edited.remark, stored.remark}};
    CheckNoLostUpdate(object, fields);
    WriteNameAndNumber(d, pathId, fields[0], fields[1], stored.name, stored.number);
    // Only when the dialog changed the id and it differs from the stored one. An id of 0 skips the
    // existence check.
    if (fields[2].Changed() && edited.rateSystemId != stored.rateSystemId) {
        // the chosen rate system may have gone meanwhile
        if (edited.rateSystemId != 0) {
            sql::Query r(d, "SELECT fname FROM rate_systems WHERE fid = ?");
            r.Bind(edited.rateSystemId).Exec();
            // The chosen rate system must still exist inside this transaction before its id is
            // stored.
            if (!r.Next())
                throw runtime::Error(
                    kConcurrentChange,
                    "所选的汇率体系已被其他用户删除，" + object + "的修改没有保存。请重新选择汇率体系。", kSource);
        }
        stored.rateSystemId = edited.rateSystemId;
    }
    if (fields[3].Changed() && edited.remark != stored.remark) {
        // The remark is kept only in the scope-0 tree record, not in currency_schemes.
        sql::Query r(d, "UPDATE tree_nodes SET fremark = ? WHERE fscope = 0 AND fpathid = ?");
        r.Bind(edited.remark).Bind(pathId).Exec();
        stored.remark = edited.remark;
    }
    sql::Query q(d, "UPDATE currency_schemes SET fname = ?, fnumber = ?, fratesystemid = ? WHERE fid = ?");
    q.Bind(stored.name).Bind(stored.number).Bind(stored.rateSystemId).Bind(stored.id).Exec();
    // A change of rate system or remark is recorded against the tree record. Name and number are
    // written through WriteNameAndNumber.
    if (fields[2].Changed() || fields[3].Changed()) RecordTreeChangeOf(d, ChangeKind::Changed, pathId);
    tx.Commit();
    return stored;
}

}  // namespace services
