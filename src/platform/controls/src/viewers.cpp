#include "controls/viewers.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "quenta/contracts/prog_ids.h"
#include "quenta/contracts/viewers.h"
#include "quenta/contracts/widgets/toolkit.h"
#include "runtime/component_registry.h"
#include "runtime/error.h"
#include "services/catalog.h"

namespace platform::controls {

namespace c = quenta::contracts;
namespace w = quenta::contracts::widgets;
namespace progid = quenta::contracts::progid;

namespace {

constexpr int32_t kNotOffered = static_cast<int32_t>(0x80004001);  // E_NOTIMPL

[[noreturn]] void NotOffered(const char* viewer, const char* member) {
    throw runtime::Error(kNotOffered, std::string("演示环境的") + viewer + "不提供 " + member + "。",
                         std::string(viewer) + "." + member);
}

// What both viewers share: the catalogue, and a list dialog through the toolkit.
class ViewerBase {
public:
    ViewerBase(std::shared_ptr<w::IToolkit> toolkit, services::DatabaseRef db, std::shared_ptr<ViewerLog> log)
        : toolkit_(std::move(toolkit)), db_(std::move(db)), log_(std::move(log)) {}

protected:
    struct Column {
        const char* caption;
        double width;
    };

    // Shows a modal dialog: a heading, a list of rows and a close button.
    void ShowList(const std::string& member, const char* formName, const std::string& caption,
                  const std::string& heading, const std::vector<Column>& columns,
                  const std::vector<std::vector<std::string>>& rows) {
        ViewerShow shown{member, formName, caption, {}};
        for (const auto& row : rows) {
            std::string line;
            for (const auto& cell : row) line += (line.empty() ? "" : " | ") + cell;
            shown.rows.push_back(line);
        }
        if (log_) log_->shown.push_back(shown);
        if (!toolkit_) return;

        std::shared_ptr<w::IForm> form = toolkit_->CreateForm(formName);
        w::IForm& f = *form;
        f.SetCaption(caption);
        f.SetBorderStyle(w::BorderStyle::FixedDialog);
        f.SetShowInTaskbar(false);
        f.SetFont(w::Font{"宋体", 9, false, false, 134});
        double width = 240;
        for (const auto& col : columns) width += col.width;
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
            list.AddColumn("C" + std::to_string(i), columns[i].caption, columns[i].width);
        for (std::size_t r = 0; r < rows.size(); ++r) {
            const auto& row = rows[r];
            w::ListItem item = list.Add("R" + std::to_string(r), row.empty() ? "" : row[0]);
            for (std::size_t i = 1; i < row.size(); ++i) item.SetSubItem(static_cast<int>(i), row[i]);
        }
        w::IButton& close = f.AddButton("cmdCancel");
        close.Move(width - 1440, 4020, 1080, 315);
        close.SetCaption("关闭(&C)");
        close.SetCancel(true);
        close.SetDefault(true);
        close.Events().Click = [&f] { f.Hide(); };
        f.ShowModal();
        f.Unload();
    }

    static std::string Date(const runtime::Date& d) { return d.ToDateString(); }

    // The scheme a tag names (the tag of a scheme's record is its id), or none.
    std::optional<services::SchemeInfo> Scheme(double tag) const {
        const int32_t id = static_cast<int32_t>(std::lround(tag));
        for (const auto& s : Catalog().ListSchemes())
            if (s.id == id) return s;
        return std::nullopt;
    }

    services::Catalog Catalog() const {
        if (!db_) throw runtime::Error(kNotOffered, "没有连接数据库。", "VIVADIduvOve");
        return services::Catalog(db_);
    }

    std::shared_ptr<w::IToolkit> toolkit_;
    services::DatabaseRef db_;
    std::shared_ptr<ViewerLog> log_;
    c::SystemContextRef crWin_;
};

std::string TagText(double tag) {
    const double whole = std::round(tag);
    return whole == tag ? std::to_string(static_cast<long long>(whole)) : std::to_string(tag);
}

class ViewOrg : public c::IViewOrg, public ViewerBase {
public:
    using ViewerBase::ViewerBase;

    c::SystemContextRef CrWin() const override { return crWin_; }
    void CrWin(c::SystemContextRef crWin) override { crWin_ = std::move(crWin); }

    void VersionList(int32_t& id) override {
        std::vector<std::vector<std::string>> rows;
        std::string heading;
        if (auto s = Scheme(id)) {
            heading = "合并方案 " + s->number + " " + s->name + " 的版本：";
            // The catalogue keeps the scheme's current version only.
            rows.push_back({"1", s->name, Date(s->validFrom), s->validTo ? Date(*s->validTo) : std::string("（无）"),
                            "当前版本"});
        } else {
            heading = "没有编号为 " + std::to_string(id) + " 的合并方案。";
        }
        ShowList("VersionList", kVersionListForm, "合并方案版本历史", heading,
                 {{"版本", 720}, {"名称", 2400}, {"生效日期", 1300}, {"失效日期", 1300}, {"状态", 1100}}, rows);
    }

    bool CheckIn(double tag) override {
        std::vector<std::vector<std::string>> rows;
        std::string heading;
        if (auto s = Scheme(tag)) {
            heading = "签入合并方案 " + s->number + " " + s->name + " 的当前配置（演示数据库不保存签入的版本）：";
            rows = CompanyRows(s->id);
        } else {
            heading = "没有编号为 " + TagText(tag) + " 的合并方案，没有可签入的配置。";
        }
        ShowList("CheckIn", kCheckInForm, "签入合并方案", heading, {{"公司编码", 1300}, {"公司名称", 2800}, {"类别", 1300}},
                 rows);
        return false;  // nothing was stored
    }

    bool CreateFrame() override { NotOffered("ViewOrg", "CreateFrame"); }
    bool CreateClass(int32_t, std::optional<int32_t>) override { NotOffered("ViewOrg", "CreateClass"); }
    bool AddCompanyToClass(double, int32_t&, std::optional<int16_t>) override {
        NotOffered("ViewOrg", "AddCompanyToClass");
    }
    bool UpdateFrame(double) override { NotOffered("ViewOrg", "UpdateFrame"); }
    bool UpdateClass(double) override { NotOffered("ViewOrg", "UpdateClass"); }
    bool UpdateCompany(const std::string&, int32_t&, int16_t) override { NotOffered("ViewOrg", "UpdateCompany"); }
    bool DeleteFrame(double) override { NotOffered("ViewOrg", "DeleteFrame"); }
    bool DeleteClass(double) override { NotOffered("ViewOrg", "DeleteClass"); }
    bool RemoveCompanyFromClass(double, double) override { NotOffered("ViewOrg", "RemoveCompanyFromClass"); }
    bool MoveClass(runtime::ParamDictionaryRef&) override { NotOffered("ViewOrg", "MoveClass"); }

private:
    std::vector<std::vector<std::string>> CompanyRows(int32_t schemeId) const {
        const services::Catalog catalog = Catalog();
        std::map<int32_t, services::CompanyInfo> companies;
        for (auto& co : catalog.ListCompanies()) companies[co.id] = co;
        std::vector<std::vector<std::string>> rows;
        for (const auto& m : catalog.ListSchemeCompanies()) {
            if (m.schemeId != schemeId) continue;
            const auto& co = companies[m.companyId];
            rows.push_back({co.number, co.name, m.holding ? "母公司" : (m.kind == 2 ? "第二类公司" : "子公司")});
        }
        return rows;
    }
};

class ViewMain : public c::IViewMain, public ViewerBase {
public:
    using ViewerBase::ViewerBase;

    c::SystemContextRef CrWin() const override { return crWin_; }
    void CrWin(c::SystemContextRef crWin) override { crWin_ = std::move(crWin); }

    // The scheme with its sub-schemes, each followed by its companies; depth shown by indent.
    void ViewUniteFrame(c::SystemContextRef crWin, double tag) override {
        crWin_ = std::move(crWin);
        std::vector<std::vector<std::string>> rows;
        std::string heading;
        if (auto s = Scheme(tag)) {
            heading = "合并方案 " + s->number + " " + s->name + " 的合并结构：";
            const services::Catalog catalog = Catalog();
            const auto schemes = catalog.ListSchemes();
            const auto members = catalog.ListSchemeCompanies();
            std::map<int32_t, services::CompanyInfo> companies;
            for (auto& co : catalog.ListCompanies()) companies[co.id] = co;
            Walk(*s, 0, schemes, members, companies, rows);
        } else {
            heading = "没有编号为 " + TagText(tag) + " 的合并方案。";
        }
        ShowList("ViewUniteFrame", kUniteFrameForm, "合并结构", heading, {{"名称", 3600}, {"编码", 1300}, {"类别", 1300}},
                 rows);
    }

    bool EditRate(c::SystemContextRef, int16_t) override { NotOffered("ViewMain", "EditRate"); }
    bool EditRate(c::SystemContextRef, int16_t, runtime::Variant&) override { NotOffered("ViewMain", "EditRate"); }
    bool EditCurrencySchema(int16_t, runtime::Variant&) override { NotOffered("ViewMain", "EditCurrencySchema"); }

private:
    static void Walk(const services::SchemeInfo& scheme, int depth, const std::vector<services::SchemeInfo>& schemes,
                     const std::vector<services::SchemeCompanyInfo>& members,
                     const std::map<int32_t, services::CompanyInfo>& companies,
                     std::vector<std::vector<std::string>>& rows) {
        const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
        rows.push_back({indent + scheme.name, scheme.number, "合并方案"});
        for (const auto& m : members) {
            if (m.schemeId != scheme.id) continue;
            auto it = companies.find(m.companyId);
            if (it == companies.end()) continue;
            rows.push_back({indent + "  " + it->second.name, it->second.number,
                            m.holding ? "母公司" : (m.kind == 2 ? "第二类公司" : "子公司")});
        }
        if (depth > 16) return;  // a cycle in the data must not recurse for ever
        for (const auto& sub : schemes)
            if (sub.parentId == scheme.id && sub.id != scheme.id) Walk(sub, depth + 1, schemes, members, companies, rows);
    }
};

}  // namespace

void RegisterViewers(std::shared_ptr<w::IToolkit> toolkit, services::DatabaseRef database,
                     std::shared_ptr<ViewerLog> log) {
    auto& registry = runtime::ComponentRegistry::Instance();
    registry.Register(progid::kViewOrg, [toolkit, database, log]() -> runtime::ObjectRef {
        return std::static_pointer_cast<c::IViewOrg>(std::make_shared<ViewOrg>(toolkit, database, log));
    });
    registry.Register(progid::kViewMain, [toolkit, database, log]() -> runtime::ObjectRef {
        return std::static_pointer_cast<c::IViewMain>(std::make_shared<ViewMain>(toolkit, database, log));
    });
}

void UnregisterViewers() {
    auto& registry = runtime::ComponentRegistry::Instance();
    registry.Unregister(progid::kViewOrg);
    registry.Unregister(progid::kViewMain);
}

}  // namespace platform::controls
