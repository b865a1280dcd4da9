// The main viewer: a scheme's consolidation structure, exchange-rate systems and currency
// translation schemes. The edit modes take the detail dictionary of the rate or scheme service.
#include <map>

#include "control_text.h"
#include "quenta/contracts/viewers.h"
#include "runtime/error.h"
#include "runtime/param_dictionary.h"
#include "viewer_base.h"

namespace platform::controls {

namespace {

namespace c = quenta::contracts;

// The caption of combo item 0, whose data 0 means the scheme has no rate system.
constexpr const char* kNoRateSystem = "（无）";

// The record id a detail dictionary describes ("FID").
int32_t DetailId(const runtime::Variant& detail, const char* member, const char* what) {
    // Fails with a ViewerError unless detail holds a ParamDictionary with an FID entry. FID is
    // read as a double and passed on to IdOf.
    auto dict = detail.As<runtime::ParamDictionary>();
    if (!dict || !dict->Exists("FID"))
        throw ViewerError(member, ControlFormat("没有给出要修改的%1（FID）。", {ControlTextUtf8(what)}));
    return IdOf(dict->Item("FID").ToDouble(), what);
}

class ViewMain : public c::IViewMain, public ViewerBase {
public:
    using ViewerBase::ViewerBase;

    c::SystemContextRef CrWin() const override { return crWin_; }
    void CrWin(c::SystemContextRef crWin) override { crWin_ = std::move(crWin); }

    // The scheme with its sub-schemes, each followed by its companies; depth shown by indent.
    void ViewUniteFrame(c::SystemContextRef crWin, double tag) override {
        // The window context is replaced even when the scheme is not found.
        crWin_ = std::move(crWin);
        std::vector<std::vector<std::string>> rows;
        std::string heading;
        // An unknown tag gives a heading saying so and an empty row list.
        if (auto s = Scheme(tag)) {
            heading = ControlFormat("合并方案 %1 %2 的合并结构：", {s->number, s->name});
            const services::Catalog catalog = Catalog();
            const auto schemes = catalog.ListSchemes();
            const auto members = catalog.ListSchemeCompanies();
            std::map<int32_t, services::CompanyInfo> companies;
            // Companies are indexed by id. Walk skips members whose company is not in this map.
            for (auto& co : catalog.ListCompanies()) companies[co.id] = co;
            Walk(*s, 0, schemes, members, companies, rows);
        } else {
            heading = ControlFormat("没有编号为 %1 的合并方案。", {TagText(tag)});
        }
        // Three columns: name, number and kind, with their widths.
        ShowList("ViewUniteFrame", kUniteFrameForm, "合并结构", heading, {{"名称", 3600}, {"编码", 1300}, {"类别", 1300}},
                 rows);
    }

    bool EditRate(c::SystemContextRef crWin, int16_t mode) override {
        // This empty Variant is not a dictionary. Mode 1 therefore fails in DetailId, and mode 0
        // writes nothing back.
        runtime::Variant none;
        return EditRate(std::move(crWin), mode, none);
    }

    bool EditRate(c::SystemContextRef crWin, int16_t mode, runtime::Variant& detail) override {
        crWin_ = std::move(crWin);
        services::RateSystem old;
        // Mode 0 creates a rate system and mode 1 edits the one named by FID. Any other mode
        // throws before a dialog is opened.
        if (mode == 1) {
            old = Existing(Catalog().ListRateSystems(), DetailId(detail, "ViewMain.EditRate", "汇率体系"), ControlTextUtf8("汇率体系"),
                           "VIVADIduvOve.ViewMain.EditRate");
        } else if (mode != 0) {
            throw ViewerError("ViewMain.EditRate", ControlFormat("不支持的编辑方式 %1。", {std::to_string(mode)}));
        }
        auto dialog = NewDialog(kRateSystemForm, mode == 0 ? "新增汇率体系" : "修改汇率体系");
        // Without a dialog, nothing is stored and false is returned.
        if (!dialog) return false;
        auto& name = dialog->AddText("Name", "名称：", old.name);
        auto& number = dialog->AddText("Number", "编码：", old.number);
        auto& currency = dialog->AddText("BaseCurrencyName", "本位币名称：", old.baseCurrencyName);
        auto& currencyNumber = dialog->AddText("BaseCurrencyNumber", "本位币编码：", old.baseCurrencyNumber);
        bool changed = false;
        const bool stored = Edit("EditRate", *dialog, [&] {
            // The typed name is checked before anything else, so a failing check stores nothing.
            CheckTypedName(name.Text());
            // Copying old keeps the id and any field the dialog doesn't show.
            services::RateSystem r = old;
            r.name = name.Text();
            r.number = number.Text();
            r.baseCurrencyName = currency.Text();
            r.baseCurrencyNumber = currencyNumber.Text();
            changed = mode == 0 || r.name != old.name || r.number != old.number ||
                      r.baseCurrencyName != old.baseCurrencyName || r.baseCurrencyNumber != old.baseCurrencyNumber;
            // An edit that changes nothing returns here without opening the catalog, so the method
            // returns false.
            if (!changed) return;
            auto catalog = Catalog();
            catalog.InTransaction([&] {
                // an edit stores only what the user changed, over what another console stored
                if (mode == 0) r.id = catalog.CreateRateSystem(r);
                else r = catalog.UpdateRateSystem(old, r);
            });
            // The stored values, including a new id, are written back only when detail is a
            // dictionary.
            if (auto dict = detail.As<runtime::ParamDictionary>()) {
                dict->Item("FID", r.id);
                dict->Item("FName", r.name);
                dict->Item("FNumber", r.number);
                dict->Item("FBaseCurrencyName", r.baseCurrencyName);
                dict->Item("FBaseCurrencyNumber", r.baseCurrencyNumber);
            }
        });
        // True only when Edit reports the store and something actually differed.
        return stored && changed;
    }

    bool EditCurrencySchema(int16_t mode, runtime::Variant& detail) override {
        services::CurrencyScheme old;
        if (mode == 1) {
            old = Existing(Catalog().ListCurrencySchemes(),
                           DetailId(detail, "ViewMain.EditCurrencySchema", "外币折算方案"), ControlTextUtf8("外币折算方案"),
                           "VIVADIduvOve.ViewMain.EditCurrencySchema");
        } else if (mode != 0) {
            throw ViewerError("ViewMain.EditCurrencySchema", ControlFormat("不支持的编辑方式 %1。", {std::to_string(mode)}));
        }
        auto dialog = NewDialog(kCurrencySchemeForm, mode == 0 ? "新增外币折算方案" : "修改外币折算方案");
        if (!dialog) return false;
        auto& name = dialog->AddText("Name", "名称：", old.name);
        auto& number = dialog->AddText("Number", "编码：", old.number);
        // Item 0 is "none", with data 0, and is selected by default. Each rate system is added
        // with its id as item data. The scheme's current rate system is selected when it is
        // listed.
        auto& rates = dialog->AddCombo("RateSystem", "汇率体系：");
        rates.AddItem(ControlTextUtf8(kNoRateSystem), 0);
        rates.SetListIndex(0);
        for (const auto& r : Catalog().ListRateSystems()) {
            const int index = rates.AddItem(r.name, r.id);
            if (r.id == old.rateSystemId) rates.SetListIndex(index);
        }
        auto& remark = dialog->AddText("Remark", "备注：", old.remark);
        bool changed = false;
        const bool stored = Edit("EditCurrencySchema", *dialog, [&] {
            CheckTypedName(name.Text());
            services::CurrencyScheme s = old;
            s.name = name.Text();
            s.number = number.Text();
            // Index 0, or no selection (-1), stores 0.
            s.rateSystemId = rates.ListIndex() > 0 ? rates.ItemData(rates.ListIndex()) : 0;
            s.remark = remark.Text();
            changed = mode == 0 || s.name != old.name || s.number != old.number || s.rateSystemId != old.rateSystemId ||
                      s.remark != old.remark;
            if (!changed) return;
            auto catalog = Catalog();
            catalog.InTransaction([&] {
                if (mode == 0) s.id = catalog.CreateCurrencyScheme(s);
                else s = catalog.UpdateCurrencyScheme(old, s);
            });
            if (auto dict = detail.As<runtime::ParamDictionary>()) {
                dict->Item("FID", s.id);
                dict->Item("FName", s.name);
                dict->Item("FNumber", s.number);
                dict->Item("FRateSystemID", s.rateSystemId);
                dict->Item("FRemark", s.remark);
            }
        });
        return stored && changed;
    }

private:
    // Adds one row per scheme, indented two spaces per depth, followed by its member companies
    // indented two more. Example: at depth 2 the scheme row gets 4 spaces and its companies 6.
    static void Walk(const services::SchemeInfo& scheme, int depth, const std::vector<services::SchemeInfo>& schemes,
                     const std::vector<services::SchemeCompanyInfo>& members,
                     const std::map<int32_t, services::CompanyInfo>& companies,
                     std::vector<std::vector<std::string>>& rows) {
        const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
        rows.push_back({indent + scheme.name, scheme.number, ControlTextUtf8("合并方案")});
        for (const auto& m : members) {
            if (m.schemeId != scheme.id) continue;
            auto it = companies.find(m.companyId);
            if (it == companies.end()) continue;
            rows.push_back({indent + "  " + it->second.name, it->second.number, KindText(m)});
        }
        if (depth > 16) return;  // a cycle in the data must not recurse for ever
        // A scheme listed as its own parent is skipped here. Longer cycles are cut by the depth
        // cap: schemes down to depth 17 still get rows, but their sub-schemes are not visited.
        for (const auto& sub : schemes)
            if (sub.parentId == scheme.id && sub.id != scheme.id) Walk(sub, depth + 1, schemes, members, companies, rows);
    }
};

}  // namespace

runtime::ObjectRef MakeViewMain(std::shared_ptr<w::IToolkit> toolkit, services::DatabaseRef db,
                                std::shared_ptr<ViewerLog> log) {
    // The returned object is typed as IViewMain.
    return std::static_pointer_cast<c::IViewMain>(std::make_shared<ViewMain>(std::move(toolkit), std::move(db),
                                                                             std::move(log)));
}

}  // namespace platform::controls
