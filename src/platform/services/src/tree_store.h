#pragma once
// Tree records in the database: reading them, and the writes that keep FFullPath (and its
// lower-cased twin fpathkey, which path-prefix ranges run on) consistent.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "db_impl.h"
#include "services/catalog.h"

namespace services {

struct TreeRow {
    int32_t pathId = 0, parentId = 0;
    std::string name, number;
    int32_t type = 0;
    std::string date;  // "yyyy-mm-dd hh:mm:ss"
    bool readOnly = false, visible = true, detail = false;
    std::string remark, icon, tag;
    int32_t lookView = 1;
    std::string fullPath;
    bool deleted = false;
    int32_t showType = 1, index = 0, scope = 0;
};

// Column order that ReadTreeRow expects.
inline constexpr const char* kTreeColumns =
    "fpathid, fparentid, fname, fnumber, ftype, fdate, freadonly, fvisible, fdetail, fremark, ficonname, "
    "ftag, flookview, ffullpath, fdeleted, fshowtype, findex, fscope";
TreeRow ReadTreeRow(const sql::Query& q);

// Lower-cased path (ASCII letters only, as filters compare) and the first text past every
// text that starts with a prefix.
std::string PathKey(std::string_view path);
std::string PrefixEnd(std::string prefix);

// Refuses empty names, names with the path separator and names with a NameFault.
void CheckName(const std::string& name, std::string_view what);

[[noreturn]] void ThrowNotFound(std::string what);

// The record of an id in one scope, or in any scope a record of `scope` may hang below.
std::optional<TreeRow> FindNode(Database::Impl& d, int32_t pathId, int32_t scope);
std::optional<TreeRow> FindParent(Database::Impl& d, int32_t pathId, int32_t childScope);
// The record of an id, preferring the shared scopes.
std::optional<TreeRow> FindAnyScope(Database::Impl& d, int32_t pathId);

// Inserts records with prepared statements reused across calls; caller holds the transaction.
class TreeWriter {
public:
    explicit TreeWriter(Database::Impl& d);
    int32_t Insert(const ObjectSpec& object);
    // After the batch's last insert, in its transaction: the ids taken and not used go back.
    void Finish();

private:
    Database::Impl& d_;
    sql::Query insert_;
    int32_t nextId_ = 0, idsEnd_ = 0;  // the ids taken for this batch and not used yet
    int32_t taken_ = 0;
    std::map<std::pair<int32_t, int32_t>, std::string> paths_;  // (scope, id) -> path, this batch
    // (parent id, scope) -> name keys a record of that scope may not take there, this batch:
    // read once per parent, so a batch does not read a parent's children again at every child.
    std::map<std::pair<int32_t, int32_t>, std::set<std::string>> siblingKeys_;
};

void RenameNode(Database::Impl& d, int32_t scope, int32_t pathId, const std::string& name);
void MoveNode(Database::Impl& d, int32_t scope, int32_t pathId, int32_t newParentId);
void RemoveNode(Database::Impl& d, int32_t scope, int32_t pathId);
// The tag of a company's record in a scheme; it carries the company's number.
// Company names are told apart as sibling names are: a name another company (not `self`) holds
// is refused with the dialogs' message. Checked inside the write; a unique index backs it.
[[noreturn]] void ThrowCompanyTaken(const std::string& name);
void CheckFreeCompanyName(Database::Impl& d, const std::string& name, int32_t self);
std::string CompanyTag(int32_t schemeId, int32_t companyId, const std::string& number);

void SetNodeNumber(Database::Impl& d, int32_t scope, int32_t pathId, const std::string& number);

}  // namespace services
