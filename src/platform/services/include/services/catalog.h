#pragma once
// Writes to the consolidation data that keep the tree records in step: every object created,
// renamed, moved or deleted here updates its tree record and the full paths below it. The
// viewers and the seed use it; the read services only read. Each call is one transaction.
// Names may not contain "\" (the path separator) nor be empty, and siblings may not share a
// name (compared by NameKey).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/date.h"
#include "services/database.h"

namespace services {

// Tree scopes: which tree lists a record belongs to.
constexpr int32_t kScopeAll = 0;       // every tree (system management included)
constexpr int32_t kScopeSchemes = -1;  // the tree of every scheme
// a positive scope is the id of the one scheme whose tree holds the record

struct ObjectSpec {
    int32_t pathId = 0;  // 0: the next free id (10001 and up)
    int32_t parentId = 0;
    int32_t scope = kScopeAll;
    std::string name;
    std::string number;
    int32_t type = 0;
    std::string icon;
    int32_t lookView = 1;
    bool detail = false;
    bool readOnly = false;
    bool visible = true;
    bool deleted = false;
    std::string remark;
    std::string tag;
    int32_t showType = 1;
    int32_t index = -1;  // -1: after the last sibling
    std::optional<runtime::Date> date;  // default: now
};

struct RateSystem {
    int32_t id = 0;
    std::string name, number, baseCurrencyName, baseCurrencyNumber, operatorName;
};

struct CurrencyScheme {
    int32_t id = 0;
    std::string name, number, remark;
    int32_t rateSystemId = 0;
};

// Rows of the listings below; ids are the database's own.
struct SchemeTypeInfo {
    int32_t id = 0;
    std::string name, number;
};

struct SchemeInfo {
    int32_t id = 0, typeId = 0, parentId = 0;  // parentId 0: first level of its type
    std::string name, number;
    runtime::Date validFrom;
    std::optional<runtime::Date> validTo;
};

struct CompanyInfo {
    int32_t id = 0;
    std::string name, number;
};

struct SchemeCompanyInfo {
    int32_t schemeId = 0, companyId = 0;
    int kind = 1;
    bool holding = false;
};

// A name as siblings are told apart: without the blanks around it (ASCII blanks, no-break and
// ideographic spaces), which the tree does not show, and with ASCII letters folded. Names are
// still stored as typed.
std::string NameKey(std::string_view name);

// What keeps a name from being shown as typed: a control character (C0, DEL, C1, line
// breaks), a character that reverses the text after it, bytes that are no UTF-8, or nothing
// but blanks and invisible characters. Names free of these are stored exactly as typed.
struct NameFault {
    enum class Kind { None, Control, Direction, Encoding, Invisible };
    Kind kind = Kind::None;
    char32_t character = 0;  // the first offending one, for Control and Direction
};
NameFault FindNameFault(std::string_view name);
// "U+202E": how a message names a character that does not show.
std::string CodePointText(char32_t c);

// Fixed folders the catalogue files its objects under.
constexpr int32_t kRateFolder = 115;
constexpr int32_t kCurrencySchemeFolder = 170;
constexpr int32_t kSchemeFolder = 140;

class Catalog {
public:
    explicit Catalog(std::shared_ptr<Database> db);

    // Runs `work` in one transaction (the calls below nest in it): everything it wrote is undone
    // when it raises.
    void InTransaction(const std::function<void()>& work);

    // Tree objects in general; the scope of an object is given at creation.
    int32_t AddObject(const ObjectSpec& object);
    void AddObjects(std::vector<ObjectSpec>& specs);  // fills in the ids
    void RenameObject(int32_t pathId, const std::string& name, int32_t scope = kScopeAll);
    void MoveObject(int32_t pathId, int32_t newParentId, int32_t scope = kScopeAll);
    void DeleteObject(int32_t pathId, int32_t scope = kScopeAll);  // with everything below it

    // Scheme types, schemes (a hierarchy inside their type) and their companies.
    int32_t CreateSchemeType(const std::string& name, const std::string& number);
    void RenameSchemeType(int32_t id, const std::string& name);
    void RenumberSchemeType(int32_t id, const std::string& number);
    void DeleteSchemeType(int32_t id);  // refused while it has schemes
    int32_t CreateScheme(int32_t typeId, int32_t parentSchemeId, const std::string& name,
                         const std::string& number, runtime::Date validFrom,
                         std::optional<runtime::Date> validTo = std::nullopt);
    void RenameScheme(int32_t id, const std::string& name);
    void RenumberScheme(int32_t id, const std::string& number);
    // 0 makes it a first-level scheme of its type; never across types nor below itself.
    void MoveScheme(int32_t id, int32_t newParentSchemeId);
    void DeleteScheme(int32_t id);  // refused while it has sub-schemes
    int32_t CreateCompany(const std::string& name, const std::string& number);
    // Name and number of a company, in every scheme that holds it (their records and tags).
    void UpdateCompany(const CompanyInfo& company);
    // kind 1: company (10003), kind 2: company of the second kind (10004)
    void AddCompanyToScheme(int32_t schemeId, int32_t companyId, int kind, bool holding);
    void RemoveCompanyFromScheme(int32_t schemeId, int32_t companyId);

    // Exchange-rate systems and currency translation schemes.
    int32_t CreateRateSystem(const RateSystem& r);
    void UpdateRateSystem(const RateSystem& r);
    bool DeleteRateSystem(int32_t id);  // false when there is none; refused while in use
    int32_t CreateCurrencyScheme(const CurrencyScheme& c);
    void UpdateCurrencyScheme(const CurrencyScheme& c);
    bool DeleteCurrencyScheme(int32_t id);

    // Listings, ordered by id (memberships by scheme, then company). They only read.
    std::vector<SchemeTypeInfo> ListSchemeTypes() const;
    std::vector<SchemeInfo> ListSchemes() const;
    std::vector<CompanyInfo> ListCompanies() const;
    std::vector<SchemeCompanyInfo> ListSchemeCompanies() const;
    std::vector<RateSystem> ListRateSystems() const;
    std::vector<CurrencyScheme> ListCurrencySchemes() const;

private:
    std::shared_ptr<Database> db_;
};

}  // namespace services
