/*
 * Moves the consolidation structure between a database and a GroupFile. Export goes through
 * Snapshot, which reads the catalogue, swaps each id reference for the referenced object's number
 * and sorts every list by number. Plan and Import both run an Applier over the file. It seeds a
 * Known index of the database, then visits scheme types, schemes (parents first), companies,
 * memberships, rate systems and currency schemes. It matches each object by number, skips what
 * exists and creates the rest. Every visited object adds one PlanEntry, so a plan made against an
 * unchanged database lists the same entries as the import.
 */
#include "wizards/group_exchange.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "errors.h"
#include "services/catalog.h"

namespace platform::wizards {

namespace {

using SchemeKey = std::pair<std::string, std::string>;  // type number, scheme number

// The database's objects by number; the first one wins where numbers repeat.
struct Known {
    // Number to database id; in plan mode these maps also take the negative ids of objects the run
    // would create, so later steps resolve them like real ones.
    std::map<std::string, int32_t> types, companies, rates;
    std::map<SchemeKey, int32_t> schemes;
    std::set<std::string> currencies;
    std::set<std::pair<int32_t, int32_t>> members;  // scheme id, company id
    std::set<int32_t> holding;                      // schemes with a holding company

    // Schemes are keyed by their type's number rather than its id, because the file refers to
    // types by number.
    explicit Known(const services::Catalog& c) {
        std::map<int32_t, std::string> typeNumber;
        for (const auto& t : c.ListSchemeTypes()) {
            types.emplace(t.number, t.id);
            typeNumber[t.id] = t.number;
        }
        for (const auto& s : c.ListSchemes()) schemes.emplace(SchemeKey{typeNumber[s.typeId], s.number}, s.id);
        for (const auto& co : c.ListCompanies()) companies.emplace(co.number, co.id);
        for (const auto& m : c.ListSchemeCompanies()) {
            members.emplace(m.schemeId, m.companyId);
            if (m.holding) holding.insert(m.schemeId);
        }
        for (const auto& r : c.ListRateSystems()) rates.emplace(r.number, r.id);
        for (const auto& cs : c.ListCurrencySchemes()) currencies.insert(cs.number);
    }
};

// Walks the file in the order objects can be created. Without a catalogue it only plans,
// standing in negative ids for the objects it would create.
class Applier {
public:
    // With a null writer nothing is created and Fake ids fill known_; in Import the reader and the
    // writer are the same catalogue.
    Applier(const services::Catalog& reader, services::Catalog* writer) : known_(reader), writer_(writer) {}

    // The order follows the references: schemes need their types, memberships need both schemes
    // and companies, and currency schemes need rate systems. Any unresolved reference raises
    // Refuse and abandons the run with no plan returned.
    ImportPlan Run(const GroupFile& f) {
        for (const auto& t : f.schemeTypes) {
            const bool present = known_.types.count(t.number) > 0;
            Note(GroupPart::SchemeType, "合并方案类型 " + t.number + " " + t.name, present);
            if (!present) known_.types[t.number] = writer_ ? writer_->CreateSchemeType(t.name, t.number) : Fake();
        }
        Schemes(f.schemes);
        for (const auto& c : f.companies) {
            const bool present = known_.companies.count(c.number) > 0;
            Note(GroupPart::Company, "公司 " + c.number + " " + c.name, present);
            if (!present) known_.companies[c.number] = writer_ ? writer_->CreateCompany(c.name, c.number) : Fake();
        }
        // Memberships run only after all companies are known, since a scheme may list a company
        // that appears later in the file.
        for (const auto& s : f.schemes)
            for (const auto& m : s.companies) Member(s, m);
        for (const auto& r : f.rateSystems) {
            const bool present = known_.rates.count(r.number) > 0;
            Note(GroupPart::RateSystem, "汇率体系 " + r.number + " " + r.name, present);
            if (!present)
                known_.rates[r.number] =
                    writer_ ? writer_->CreateRateSystem({0, r.name, r.number, r.baseCurrencyName, r.baseCurrencyNumber,
                                                         r.operatorName})
                            : Fake();
        }
        for (const auto& c : f.currencySchemes) {
            // Zero stands for no rate system.
            int32_t rate = 0;
            if (!c.rateSystem.empty()) {
                // known_.rates already holds the rate systems created or planned above, so a
                // currency scheme may refer to one from the same file. The lookup comes before the
                // presence check, so an unknown rate system refuses even a currency scheme that
                // already exists.
                auto it = known_.rates.find(c.rateSystem);
                if (it == known_.rates.end())
                    Refuse("外币折算方案“" + c.number + "”的汇率体系“" + c.rateSystem + "”在文件和数据库中都不存在。");
                rate = it->second;
            }
            const bool present = known_.currencies.count(c.number) > 0;
            Note(GroupPart::CurrencyScheme, "外币折算方案 " + c.number + " " + c.name, present);
            if (!present) {
                if (writer_) writer_->CreateCurrencyScheme({0, c.name, c.number, c.remark, rate});
                known_.currencies.insert(c.number);
            }
        }
        return std::move(plan_);
    }

private:
    // Parents first: a scheme waits until the scheme above it is known.
    void Schemes(const std::vector<GroupFile::Scheme>& schemes) {
        std::vector<const GroupFile::Scheme*> waiting;
        for (const auto& s : schemes) waiting.push_back(&s);
        while (!waiting.empty()) {
            // Each round, stable_partition moves the schemes that can be handled now to the back,
            // in file order: those already present, those at the first level, or those with a
            // known parent. Example: with the file [B with parent A, A], round one handles A and
            // round two handles B.
            const auto ready = std::stable_partition(waiting.begin(), waiting.end(), [&](const GroupFile::Scheme* s) {
                return !known_.schemes.count({s->type, s->number}) && !s->parent.empty() &&
                       !known_.schemes.count({s->type, s->parent});
            });
            // A round with nothing ready means every waiting scheme's parent is in neither the
            // database nor the part of the file handled so far; the first of them is named.
            if (ready == waiting.end()) {
                const GroupFile::Scheme& s = *waiting.front();
                Refuse("合并方案“" + s.number + "”的上级方案“" + s.parent + "”在文件和数据库中都不存在。");
            }
            // Ready schemes are handled before the erase, so the next round finds their ids in
            // known_.
            for (auto it = ready; it != waiting.end(); ++it) Scheme(**it);
            waiting.erase(ready, waiting.end());
        }
    }

    void Scheme(const GroupFile::Scheme& s) {
        const SchemeKey key{s.type, s.number};
        const bool present = known_.schemes.count(key) > 0;
        Note(GroupPart::Scheme, "合并方案 " + s.number + " " + s.name, present);
        // A present scheme keeps its database state; its type and parent in the file are not
        // checked.
        if (present) return;
        auto type = known_.types.find(s.type);
        if (type == known_.types.end())
            Refuse("合并方案“" + s.number + "”的方案类型“" + s.type + "”在文件和数据库中都不存在。");
        // at cannot fail here, because Schemes passes only first-level schemes or those whose
        // parent key is known. The parent is sought under the child's own type.
        const int32_t parent = s.parent.empty() ? 0 : known_.schemes.at({s.type, s.parent});
        known_.schemes[key] =
            writer_ ? writer_->CreateScheme(type->second, parent, s.name, s.number, s.validFrom, s.validTo) : Fake();
    }

    void Member(const GroupFile::Scheme& s, const GroupFile::Member& m) {
        // Every scheme of the file is in known_.schemes once Schemes has run, so at finds it.
        const int32_t scheme = known_.schemes.at({s.type, s.number});
        auto company = known_.companies.find(m.company);
        if (company == known_.companies.end())
            Refuse("合并方案“" + s.number + "”中的公司“" + m.company + "”在文件和数据库中都不存在。");
        const bool present = known_.members.count({scheme, company->second}) > 0;
        // Adding never takes the holding flag from a company the scheme already has.
        const bool holding = m.holding && !known_.holding.count(scheme);
        // Example: the scheme already has holding company A and the file adds B as holding. B is
        // then added as non-holding and the entry carries the note. Two holding members of one
        // scheme in the file behave the same way, and only the first keeps the flag.
        Note(GroupPart::SchemeCompany, "方案公司 " + s.number + " / " + m.company, present,
             !present && m.holding && !holding ? "该方案已有控股公司，按非控股加入" : "");
        if (present) return;
        if (writer_) writer_->AddCompanyToScheme(scheme, company->second, m.kind, holding);
        known_.members.emplace(scheme, company->second);
        // Marking the scheme makes any later holding member of it in this run fall back to
        // non-holding.
        if (holding) known_.holding.insert(scheme);
    }

    void Note(GroupPart part, std::string label, bool present, std::string note = {}) {
        plan_.entries.push_back({part, std::move(label), present, std::move(note)});
    }

    // Gives -1, then -2 and so on, one distinct id per planned object.
    int32_t Fake() { return --fake_; }

    Known known_;
    services::Catalog* writer_;
    ImportPlan plan_;
    int32_t fake_ = 0;
};

template <class T, class Key>
void SortBy(std::vector<T>& items, Key key) {
    // Stable, so items with equal keys keep the order they were read in.
    std::stable_sort(items.begin(), items.end(), [&](const T& a, const T& b) { return key(a) < key(b); });
}

}  // namespace

// Entries not marked present count as added and Skipped is the rest; for example, 5 entries with 2
// present give 3 added and 2 skipped.
std::size_t ImportPlan::Added() const {
    const auto added = std::count_if(entries.begin(), entries.end(), [](const PlanEntry& e) { return !e.present; });
    return static_cast<std::size_t>(added);
}

std::size_t ImportPlan::Skipped() const { return entries.size() - Added(); }

std::string ImportPlan::Summary() const {
    return "新增 " + std::to_string(Added()) + " 项，跳过 " + std::to_string(Skipped()) + " 项（已存在）";
}

GroupExchange::GroupExchange(services::DatabaseRef db) : db_(std::move(db)) {}

GroupFile GroupExchange::Snapshot() const {
    const services::Catalog c(db_);
    // These id-to-number maps turn each stored reference into the number the file uses.
    std::map<int32_t, std::string> typeNumber, companyNumber, rateNumber;
    GroupFile f;
    for (const auto& t : c.ListSchemeTypes()) {
        typeNumber[t.id] = t.number;
        f.schemeTypes.push_back({t.number, t.name});
    }
    for (const auto& co : c.ListCompanies()) {
        companyNumber[co.id] = co.number;
        f.companies.push_back({co.number, co.name});
    }
    for (const auto& r : c.ListRateSystems()) {
        rateNumber[r.id] = r.number;
        f.rateSystems.push_back({r.number, r.name, r.baseCurrencyName, r.baseCurrencyNumber, r.operatorName});
    }
    // A rate system id of zero is written as an empty number, which the import reads as none.
    for (const auto& cs : c.ListCurrencySchemes())
        f.currencySchemes.push_back(
            {cs.number, cs.name, cs.remark, cs.rateSystemId ? rateNumber[cs.rateSystemId] : ""});

    const auto schemes = c.ListSchemes();
    std::map<int32_t, std::string> schemeNumber;
    for (const auto& s : schemes) schemeNumber[s.id] = s.number;
    // Memberships are grouped by scheme id and moved into their scheme; a scheme without any gets
    // an empty list.
    std::map<int32_t, std::vector<GroupFile::Member>> members;
    for (const auto& m : c.ListSchemeCompanies())
        members[m.schemeId].push_back({companyNumber[m.companyId], m.kind, m.holding});
    for (const auto& s : schemes) {
        GroupFile::Scheme out{typeNumber[s.typeId], s.parentId ? schemeNumber[s.parentId] : "", s.number, s.name,
                              s.validFrom, s.validTo, std::move(members[s.id])};
        // Members are sorted by company number like the lists below, so equal structures give
        // equal files.
        SortBy(out.companies, [](const GroupFile::Member& m) { return m.company; });
        f.schemes.push_back(std::move(out));
    }

    // By number, so that two databases holding the same structure give the same file.
    SortBy(f.schemeTypes, [](const GroupFile::SchemeType& t) { return t.number; });
    // Schemes sort by type number first, then by scheme number within each type.
    SortBy(f.schemes, [](const GroupFile::Scheme& s) { return SchemeKey{s.type, s.number}; });
    SortBy(f.companies, [](const GroupFile::Company& co) { return co.number; });
    SortBy(f.rateSystems, [](const GroupFile::RateSystem& r) { return r.number; });
    SortBy(f.currencySchemes, [](const GroupFile::CurrencyScheme& cs) { return cs.number; });
    return f;
}

GroupFile GroupExchange::Export(const std::string& path) const {
    GroupFile f = Snapshot();
    WriteGroupFile(f, path);
    return f;
}

// Reads only: the Applier gets no writer, so objects it would create get Fake ids and nothing
// changes.
ImportPlan GroupExchange::Plan(const GroupFile& file) const {
    const services::Catalog reader(db_);
    return Applier(reader, nullptr).Run(file);
}

ImportPlan GroupExchange::Import(const GroupFile& file) {
    services::Catalog catalog(db_);
    ImportPlan plan;
    // The Applier's reading of the catalogue and all its writes run inside the same InTransaction
    // call. A Refuse partway leaves through that exception, and plan is not assigned.
    catalog.InTransaction([&] { plan = Applier(catalog, &catalog).Run(file); });
    return plan;
}

// Counts come from the file's lists; memberships are summed over all schemes.
std::string DescribeContents(const GroupFile& f) {
    std::size_t members = 0;
    for (const auto& s : f.schemes) members += s.companies.size();
    return "合并方案类型 " + std::to_string(f.schemeTypes.size()) + " 个，合并方案 " + std::to_string(f.schemes.size()) +
           " 个，公司 " + std::to_string(f.companies.size()) + " 家，方案公司 " + std::to_string(members) +
           " 项，汇率体系 " + std::to_string(f.rateSystems.size()) + " 个，外币折算方案 " +
           std::to_string(f.currencySchemes.size()) + " 个";
}

}  // namespace platform::wizards
