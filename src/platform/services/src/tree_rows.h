#pragma once
// Tree records as record sets: the fields every tree list and detail carries.
#include <map>
#include <string>
#include <vector>

#include "db_impl.h"
#include "runtime/param_dictionary.h"
#include "runtime/recordset.h"
#include "tree_store.h"

namespace services {

const std::vector<std::string>& TreeFieldNames();
std::map<int32_t, std::string> TypeNames(Database::Impl& d);

// Which tree records a list holds: scopes (nullopt: all) and an optional fpathkey range.
struct TreeSelection {
    std::vector<int32_t> scopes;  // empty: every scope
    std::string keyFrom, keyTo;   // empty: no range
};
// The records of a selection, ordered by FPathID and FNumber; filter, when not empty, is
// applied by the record-set engine.
runtime::RecordsetRef LoadTreeList(Database::Impl& d, const TreeSelection& sel, const std::string& filter);

runtime::ParamDictionaryRef DetailOf(const TreeRow& row, const std::map<int32_t, std::string>& types);

}  // namespace services
