// The organisation viewer: scheme types, schemes and the companies of a scheme. Every dialog
// writes through the catalogue in one transaction when the user confirms it.
#include <functional>
#include <map>

#include "control_text.h"
#include "quenta/contracts/viewers.h"
#include "runtime/error.h"
#include "runtime/text.h"
#include "viewer_base.h"

namespace platform::controls {

namespace {

namespace c = quenta::contracts;

// The combo's first entry, carried with item data 0; the add-company dialog reads 0 as "create a
// new company" rather than "pick a listed one".
constexpr const char* kNewCompany = "（新公司）";

// The number after the first ":" of a field of a company tag ("FCompanyID:5").
double TagFieldNumber(const std::string& field) {
    // Without a colon the whole field goes to LeadingNumber; with one, only the text after the
    // first colon does, so "FCompanyID:5" hands over "5" and a bare "5" does too.
    const auto colon = field.find(':');
    return runtime::text::LeadingNumber(colon == std::string::npos ? std::string_view(field)
                                                                   : std::string_view(field).substr(colon + 1));
}

// Each public member either shows a read-only list through ShowList or fills an EditDialog whose
// store callback Edit runs on OK. The delete members write straight through the catalogue without
// a dialog.
class ViewOrg : public c::IViewOrg, public ViewerBase {
public:
    using ViewerBase::ViewerBase;

    // crWin_ is only held and handed back here; nothing else in this class reads it.
    c::SystemContextRef CrWin() const override { return crWin_; }
    void CrWin(c::SystemContextRef crWin) override { crWin_ = std::move(crWin); }

    // Shows at most one row. A found scheme gives a single row numbered 1 and marked as the
    // current version; an unknown id gives an empty list under a heading that names the id.
    void VersionList(int32_t& id) override {
        std::vector<std::vector<std::string>> rows;
        std::string heading;
        if (auto s = Scheme(id)) {
            heading = ControlFormat("合并方案 %1 %2 的版本：", {s->number, s->name});
            // The catalogue keeps the scheme's current version only.
            rows.push_back({"1", s->name, s->validFrom.ToDateString(),
                            s->validTo ? s->validTo->ToDateString() : ControlTextUtf8("（无）"), ControlTextUtf8("当前版本")});
        } else {
            heading = ControlFormat("没有编号为 %1 的合并方案。", {std::to_string(id)});
        }
        ShowList("VersionList", kVersionListForm, "合并方案版本历史", heading,
                 {{"版本", 720}, {"名称", 2400}, {"生效日期", 1300}, {"失效日期", 1300}, {"状态", 1100}}, rows);
    }

    // The list only displays the scheme's companies and no catalogue write is made, so the result
    // is false whether or not the scheme exists.
    bool CheckIn(double tag) override {
        std::vector<std::vector<std::string>> rows;
        std::string heading;
        if (auto s = Scheme(tag)) {
            heading = ControlFormat("签入合并方案 %1 %2 的当前配置（演示数据库不保存签入的版本）：", {s->number, s->name});
            rows = CompanyRows(s->id);
        } else {
            // TagText prints a whole tag without a fraction, e.g. 7.0 shows as "7".
            heading = ControlFormat("没有编号为 %1 的合并方案，没有可签入的配置。", {TagText(tag)});
        }
        ShowList("CheckIn", kCheckInForm, "签入合并方案", heading, {{"公司编码", 1300}, {"公司名称", 2800}, {"类别", 1300}},
                 rows);
        return false;  // nothing was stored
    }

    // Returns false when NewDialog gives null (no toolkit); otherwise whatever Edit reports.
    bool CreateFrame() override {
        auto dialog = NewDialog(kSchemeTypeForm, "新增合并方案类型");
        if (!dialog) return false;
        auto& name = dialog->AddText("Name", "名称：", "");
        auto& number = dialog->AddText("Number", "编码：", "");
        return Edit("CreateFrame", *dialog, [&] {
            CheckTypedName(name.Text());
            auto catalog = Catalog();
            // The name and number are read when the user confirms, so the stored values are what
            // the dialog holds at OK.
            catalog.InTransaction([&] { catalog.CreateSchemeType(name.Text(), number.Text()); });
        });
    }

    // The type and the parent are checked before any dialog is built, so a bad id or a parent of
    // another type raises even without a toolkit. A missing or zero parentId leaves parent at 0, a
    // top-level scheme.
    bool CreateClass(int32_t frameworkId, std::optional<int32_t> parentId) override {
        const services::SchemeTypeInfo type = NeedSchemeType(frameworkId);
        int32_t parent = 0;
        std::string parentText = ControlTextUtf8("（无，一级方案）");
        if (parentId && *parentId != 0) {
            const services::SchemeInfo p = NeedScheme(*parentId);
            // A parent must belong to the same scheme type as the new scheme.
            if (p.typeId != type.id)
                throw ViewerError("ViewOrg.CreateClass", ControlFormat("上级方案“%1”不属于合并方案类型“%2”。", {p.name, type.name}));
            parent = p.id;
            parentText = p.name;
        }
        auto dialog = NewDialog(kSchemeForm, "新增合并方案");
        if (!dialog) return false;
        dialog->AddInfo("Frame", "方案类型：", type.name);
        dialog->AddInfo("Parent", "上级方案：", parentText);
        auto& name = dialog->AddText("Name", "名称：", "");
        auto& number = dialog->AddText("Number", "编码：", "");
        auto& validFrom = dialog->AddDate("ValidFrom", "生效日期：", runtime::Date::Today());
        return Edit("CreateClass", *dialog, [&] {
            CheckTypedName(name.Text());
            auto catalog = Catalog();
            catalog.InTransaction(
                [&] { catalog.CreateScheme(type.id, parent, name.Text(), number.Text(), validFrom.Value()); });
        });
    }

    // frameworkId is in-out: 0 accepts the scheme's type, any other value must equal it. It is set
    // to the scheme's type before the dialog check, so the caller sees it even when false is
    // returned. kind is 2 only when kindArg is exactly 2; none or any other value gives 1.
    bool AddCompanyToClass(double schemeId, int32_t& frameworkId, std::optional<int16_t> kindArg) override {
        const services::SchemeInfo scheme = NeedScheme(schemeId);
        if (frameworkId != 0 && frameworkId != scheme.typeId)
            throw ViewerError("ViewOrg.AddCompanyToClass", ControlFormat("合并方案“%1”不属于合并方案类型 %2。",
                                                                         {scheme.name, std::to_string(frameworkId)}));
        frameworkId = scheme.typeId;
        const int kind = kindArg && *kindArg == 2 ? 2 : 1;
        auto dialog = NewDialog(kCompanyForm, kind == 2 ? "增加合营公司" : "增加公司");
        if (!dialog) return false;

        // One snapshot read before the dialog opens: companies already in this scheme at this read
        // are left out of the combo, so it offers only companies outside the scheme.
        const services::Catalog catalog = Catalog();
        // Used as a set of the scheme's company ids; only the keys matter.
        std::map<int32_t, bool> inScheme;
        for (const auto& m : catalog.ListSchemeCompanies())
            if (m.schemeId == scheme.id) inScheme[m.companyId] = true;
        std::vector<services::CompanyInfo> others;
        for (const auto& co : catalog.ListCompanies())
            if (!inScheme.count(co.id)) others.push_back(co);

        dialog->AddInfo("Class", "合并方案：", scheme.name);
        auto& existing = dialog->AddCombo("Company", "已有公司：");
        existing.AddItem(ControlTextUtf8(kNewCompany), 0);
        for (const auto& co : others) existing.AddItem(co.name, co.id);
        // Index 0 is selected, so the dialog opens in new-company mode with name and number empty
        // and editable.
        existing.SetListIndex(0);
        auto& name = dialog->AddText("Name", "新公司名称：", "");
        auto& number = dialog->AddText("Number", "新公司编码：", "");
        auto& holding = dialog->AddCheck("Holding", "控股公司", false);
        // An existing company brings its own name and number.
        existing.Events().Click = [&] {
            // Index 0 maps to id 0, which matches nothing in `others`, so both fields are cleared
            // and unlocked; any other index fills and locks them from the snapshot, not from a
            // fresh catalogue read.
            const int32_t id = existing.ListIndex() > 0 ? existing.ItemData(existing.ListIndex()) : 0;
            const services::CompanyInfo* chosen = nullptr;
            for (const auto& co : others)
                if (co.id == id) chosen = &co;
            name.SetText(chosen ? chosen->name : std::string());
            number.SetText(chosen ? chosen->number : std::string());
            name.SetLocked(chosen != nullptr);
            number.SetLocked(chosen != nullptr);
        };

        return Edit("AddCompanyToClass", *dialog, [&] {
            // Read again at OK rather than taken from the click handler, so the stored choice is
            // the index the combo shows when the user confirms.
            const int32_t chosen = existing.ListIndex() > 0 ? existing.ItemData(existing.ListIndex()) : 0;
            // Only a new company gets the name check and the clash check; SameName ignores
            // surrounding blanks and ASCII case, so " ACME " clashes with an existing "acme".
            if (chosen == 0) {
                CheckTypedName(name.Text());
                for (const auto& co : catalog.ListCompanies())
                    if (SameName(co.name, name.Text()))
                        throw ViewerError("ViewOrg.AddCompanyToClass",
                                          ControlFormat("已有名为“%1”的公司，请在“已有公司”中选择它。", {co.name}));
            }
            auto writer = Catalog();
            writer.InTransaction([&] {
                // inside the transaction, so that no other console sets one in between
                if (holding.Checked())
                    if (auto held = HoldingCompany(scheme.id))
                        throw ViewerError("ViewOrg.AddCompanyToClass",
                                      ControlFormat("合并方案“%1”已有控股公司“%2”，一个合并方案只能有一个控股公司。",
                                                    {scheme.name, held->name}));
                // A picked company is reused by id; with 0 a company is created from the typed
                // name and number and its new id is used for the membership.
                const int32_t company = chosen != 0 ? chosen : writer.CreateCompany(name.Text(), number.Text());
                writer.AddCompanyToScheme(scheme.id, company, kind, holding.Checked());
            });
        });
    }

    bool UpdateFrame(double frameworkId) override {
        const services::SchemeTypeInfo type = NeedSchemeType(frameworkId);
        auto dialog = NewDialog(kSchemeTypeForm, "修改合并方案类型");
        if (!dialog) return false;
        return EditNameAndNumber("UpdateFrame", *dialog, type.name, type.number,
                                 [&](services::Catalog& c, const std::string& name, const std::string& number) {
                                     // The type's id stays as read; only name and number come from
                                     // the dialog.
                                     c.UpdateSchemeType(type, {type.id, name, number});
                                 });
    }

    bool UpdateClass(double schemeId) override {
        const services::SchemeInfo scheme = NeedScheme(schemeId);
        auto dialog = NewDialog(kSchemeForm, "修改合并方案");
        if (!dialog) return false;
        // typeName stays empty when the scheme's type is not among the listed types, so the info
        // row shows blank.
        std::string typeName;
        for (const auto& t : Catalog().ListSchemeTypes())
            if (t.id == scheme.typeId) typeName = t.name;
        dialog->AddInfo("Frame", "方案类型：", typeName);
        return EditNameAndNumber("UpdateClass", *dialog, scheme.name, scheme.number,
                                 [&](services::Catalog& c, const std::string& name, const std::string& number) {
                                     // A copy of the scheme as read, so every field other than
                                     // name and number goes back unchanged.
                                     services::SchemeInfo edited = scheme;
                                     edited.name = name;
                                     edited.number = number;
                                     c.UpdateScheme(scheme, edited);
                                 });
    }

    bool UpdateCompany(const std::string& companyTag, int32_t& selectedKey, int16_t kind) override {
        (void)selectedKey;  // the company keeps its tree record, so the key stays
        // The tag's fields are split on '|': the first names the scheme, the second the company,
        // each read by TagFieldNumber; e.g. "3|FCompanyID:5" gives scheme 3 and company 5. kind
        // only chooses the caption.
        const auto fields = runtime::text::Split(companyTag, '|');
        if (fields.size() < 2 || runtime::text::Trim(fields[1]).empty())
            throw ViewerError("ViewOrg.UpdateCompany",
                              ControlFormat("公司标记“%1”缺少第二段（公司编号），无法确定要修改的公司。", {companyTag}));
        // IdOf rejects anything that is not a whole number from 1 to the int32 maximum, before the
        // catalogue is read.
        const int32_t companyId = IdOf(TagFieldNumber(fields[1]), "公司");
        const services::Catalog catalog = Catalog();
        const services::CompanyInfo company =
            Existing(catalog.ListCompanies(), companyId, ControlTextUtf8("公司"), "VIVADIduvOve.ViewOrg.UpdateCompany");

        auto dialog = NewDialog(kCompanyForm, kind == 2 ? "修改合营公司" : "修改公司");
        if (!dialog) return false;
        // The scheme row is added only when the first field names a listed scheme; otherwise the
        // dialog simply has no scheme row.
        if (auto s = Scheme(TagFieldNumber(fields[0]))) dialog->AddInfo("Class", "合并方案：", s->name);
        auto& name = dialog->AddText("Name", "名称：", company.name);
        auto& number = dialog->AddText("Number", "编码：", company.number);
        bool changed = false;
        const bool stored = Edit("UpdateCompany", *dialog, [&] {
            CheckTypedName(name.Text());
            // changed feeds the return value: confirming with the original name and number writes
            // nothing and the method returns false.
            changed = name.Text() != company.name || number.Text() != company.number;
            if (!changed) return;
            // The clash check runs only for a new name and skips the company itself, so changing
            // only the case of its own name, e.g. "acme" to "ACME", passes.
            if (name.Text() != company.name)
                for (const auto& co : catalog.ListCompanies())
                    if (co.id != company.id && SameName(co.name, name.Text()))
                        throw ViewerError("ViewOrg.UpdateCompany", ControlFormat("已有名为“%1”的公司。", {co.name}));
            auto writer = Catalog();
            // only what the user changed, over what another console may have stored meanwhile
            writer.InTransaction([&] { writer.UpdateCompany(company, {company.id, name.Text(), number.Text()}); });
        });
        return stored && changed;
    }

    // No dialogs: the navigator has asked the user already.
    bool DeleteFrame(double frameworkId) override {
        // NeedSchemeType raises for an id that is not listed, so a missing type is reported
        // instead of passing silently; when nothing raises the result is true.
        Catalog().DeleteSchemeType(NeedSchemeType(frameworkId).id);
        return true;
    }

    bool DeleteClass(double schemeId) override {
        Catalog().DeleteScheme(NeedScheme(schemeId).id);
        return true;
    }

    bool RemoveCompanyFromClass(double schemeId, double companyId) override {
        // The scheme must exist; the company id is only range-checked by IdOf before it goes to
        // the catalogue.
        Catalog().RemoveCompanyFromScheme(NeedScheme(schemeId).id, IdOf(companyId, "公司"));
        return true;
    }

    // FClassID is required. An FNewParentID that is missing, empty, null or 0 moves the scheme to
    // the top level (parent 0).
    bool MoveClass(runtime::ParamDictionaryRef& params) override {
        if (!params || !params->Exists("FClassID"))
            throw ViewerError("ViewOrg.MoveClass", ControlTextUtf8("没有给出要移动的合并方案（FClassID）。"));
        const services::SchemeInfo scheme = NeedScheme(params->Item("FClassID").ToDouble());
        int32_t parent = 0;
        const runtime::Variant target = params->Item("FNewParentID");
        if (!target.IsEmpty() && !target.IsNull() && target.ToDouble() != 0) {
            const services::SchemeInfo p = NeedScheme(target.ToDouble());
            if (p.typeId != scheme.typeId) throw ViewerError("ViewOrg.MoveClass", ControlTextUtf8("方案不允许跨方案类型移动。"));
            // A scheme may not be made its own parent.
            if (p.id == scheme.id) throw ViewerError("ViewOrg.MoveClass", ControlTextUtf8("不能把方案移到它自己之下。"));
            parent = p.id;
        }
        // Moving to the current parent writes nothing and returns false, e.g. moving a top-level
        // scheme to 0.
        if (parent == scheme.parentId) return false;  // already there: nothing to store
        auto catalog = Catalog();
        catalog.InTransaction([&] { catalog.MoveScheme(scheme.id, parent); });
        return true;
    }

private:
    using Write = std::function<void(services::Catalog&, const std::string& name, const std::string& number)>;

    // Adds the name and number rows to `dialog`; on OK, a changed name or number is stored
    // through `write`, which gets both and stores only what differs from what was shown.
    // True when something was stored.
    bool EditNameAndNumber(const char* member, EditDialog& dialog, const std::string& oldName,
                           const std::string& oldNumber, const Write& write) {
        auto& name = dialog.AddText("Name", "名称：", oldName);
        auto& number = dialog.AddText("Number", "编码：", oldNumber);
        bool changed = false;
        const bool stored = Edit(member, dialog, [&] {
            CheckTypedName(name.Text());
            changed = name.Text() != oldName || number.Text() != oldNumber;
            if (!changed) return;
            auto catalog = Catalog();
            catalog.InTransaction([&] { write(catalog, name.Text(), number.Text()); });
        });
        return stored && changed;
    }

    // Returns the company of the first holding membership in the scheme; a holding membership
    // whose company is not listed is passed over and the scan goes on.
    std::optional<services::CompanyInfo> HoldingCompany(int32_t schemeId) const {
        const services::Catalog catalog = Catalog();
        for (const auto& m : catalog.ListSchemeCompanies())
            if (m.schemeId == schemeId && m.holding)
                for (const auto& co : catalog.ListCompanies())
                    if (co.id == m.companyId) return co;
        return std::nullopt;
    }

    // Rows follow the order of the memberships; the map turns each membership's company id into
    // its number and name, and KindText gives the third column.
    std::vector<std::vector<std::string>> CompanyRows(int32_t schemeId) const {
        const services::Catalog catalog = Catalog();
        std::map<int32_t, services::CompanyInfo> companies;
        for (auto& co : catalog.ListCompanies()) companies[co.id] = co;
        std::vector<std::vector<std::string>> rows;
        for (const auto& m : catalog.ListSchemeCompanies()) {
            if (m.schemeId != schemeId) continue;
            // operator[] yields a default CompanyInfo for an id that is not among the listed
            // companies, so such a membership still gets a row.
            const auto& co = companies[m.companyId];
            rows.push_back({co.number, co.name, KindText(m)});
        }
        return rows;
    }
};

}  // namespace

// The viewer is handed out through its IViewOrg base, converted to the generic object reference.
runtime::ObjectRef MakeViewOrg(std::shared_ptr<w::IToolkit> toolkit, services::DatabaseRef db,
                               std::shared_ptr<ViewerLog> log) {
    return std::static_pointer_cast<c::IViewOrg>(std::make_shared<ViewOrg>(std::move(toolkit), std::move(db),
                                                                           std::move(log)));
}

}  // namespace platform::controls
