// The tree-info and tree-update services.
#include <algorithm>
#include <functional>
#include <map>

#include "change_record.h"
#include "edit_check.h"
#include "factories.h"
#include "path_filter.h"
#include "quenta/contracts/tree_services.h"
#include "rights.h"
#include "runtime/text.h"
#include "tree_rows.h"
#include "tree_store.h"

namespace services {

namespace {

namespace c = quenta::contracts;
using runtime::Variant;

// Compilation stops if the contract's concurrent-change number and the services' own number
// differ, so a caller that tests the contract's code sees the one this module throws.
static_assert(c::kConcurrentChange == kConcurrentChange, "one number for a concurrent change");

class TreeViewInfo : public c::ITreeViewInfo {
public:
    explicit TreeViewInfo(DatabaseRef db) : db_(std::move(db)) {}

    // Levels come from every scheme's parent, whatever its dates, while only schemes valid at
    // reportDate are listed. A scheme counts as valid when fbegindate <= day and fenddate is null
    // or >= day. With no valid scheme the caller gets nullptr, not an empty set.
    runtime::RecordsetRef GetClassList(const std::string&, runtime::Date reportDate) override {
        auto& d = db_->impl();
        // levels come from the whole hierarchy, also through schemes not valid at the date
        std::map<int32_t, int32_t> parentOf;
        {
            sql::Query q(d, "SELECT fid, fparentid FROM schemes");
            q.Exec();
            while (q.Next()) parentOf[q.Int(0)] = q.Int(1);
        }
        struct Row {
            int32_t id, typeId, parentId, version;
            std::string name, typeName;
        };
        std::vector<Row> valid;
        const std::string day = reportDate.ToDateString();
        sql::Query q(d, "SELECT s.fid, s.ftypeid, s.fparentid, s.fvernumber, s.fname, t.fname FROM schemes s"
                        " JOIN scheme_types t ON t.fid = s.ftypeid"
                        " WHERE s.fbegindate <= ? AND (s.fenddate IS NULL OR s.fenddate >= ?)"
                        " ORDER BY s.ftypeid, s.fnumber, s.fid");
        q.Bind(day).Bind(day).Exec();
        while (q.Next()) valid.push_back({q.Int(0), q.Int(1), q.Int(2), q.Int(3), q.Text(4), q.Text(5)});
        if (valid.empty()) return nullptr;

        auto level = [&parentOf](int32_t id) {
            int32_t n = 1;
            // parentOf[] inserts 0 for an id it never read, so an unknown parent ends the walk as
            // a root would. The cap of 64 stops a cycle in fparentid from looping. Example: 7 -> 3
            // -> 0 gives level 2.
            for (int32_t p = parentOf[id]; p != 0 && n < 64; p = parentOf[p]) ++n;
            return n;
        };
        // parents before their children, so that indentation reads as a hierarchy
        std::map<int32_t, std::vector<const Row*>> children;
        std::vector<const Row*> roots;
        std::map<int32_t, bool> isValid;
        for (const auto& r : valid) isValid[r.id] = true;
        // Only a parent that is itself valid at the date takes children, so a scheme whose parent
        // is out of date is listed as a root. Its level still counts that parent. Children keep
        // the query's ORDER BY order, and the pointers into valid stay good because nothing is
        // pushed after this.
        for (const auto& r : valid) (isValid.count(r.parentId) ? children[r.parentId] : roots).push_back(&r);
        std::vector<std::vector<Variant>> rows;
        // std::function lets the lambda call itself. Each row is followed at once by its whole
        // subtree, depth first.
        std::function<void(const Row*)> add = [&](const Row* r) {
            rows.push_back({r->id, r->name, r->typeId, r->typeName, level(r->id), r->version});
            for (const Row* child : children[r->id]) add(child);
        };
        for (const Row* r : roots) add(r);
        return runtime::Recordset::FromRows(
            {"FClassID", "FClassName", "FRptFrameworkID", "FFrameworkName", "FLevel", "FVerNumber"}, std::move(rows));
    }

    bool GetClassRight(const std::string& props, int32_t& schemeId) override {
        return HasClassRight(db_->impl(), props, schemeId);
    }

    // Without params the list holds every record of kScopeAll. ShowType "CLASS" with a positive
    // FClassID adds kScopeSchemes and that scheme's own scope. A LIKE prefix on FFullPath in the
    // filter narrows the read to an fpathkey range, and the full filter is still applied to what
    // is read.
    runtime::RecordsetRef GetTreeList(const std::string&, runtime::ParamDictionaryRef& params) override {
        auto& d = db_->impl();
        TreeSelection sel;
        sel.scopes = {kScopeAll};
        std::string filter;
        if (params) {
            const bool scheme = runtime::text::EqualsNoCase(params->Item("ShowType").ToString(), "CLASS");
            const int32_t id =
                runtime::text::ToInt32(runtime::text::LeadingNumber(params->Item("FClassID").ToString()));
            if (scheme && id > 0) sel.scopes = {kScopeAll, kScopeSchemes, id};
            filter = runtime::text::Trim(params->Item("Filter").ToString());
        }
        if (!filter.empty()) {
            if (auto prefix = LikePrefix(filter, "FFullPath")) {
                sel.keyFrom = *prefix;
                sel.keyTo = PrefixEnd(*prefix);
            }
        }
        auto list = LoadTreeList(d, sel, filter);
        // An empty list is returned as nullptr, as GetClassList does.
        return list->RecordCount() == 0 ? nullptr : list;
    }

    runtime::RecordsetRef GetTypeList(const std::string&) override {
        std::vector<std::vector<Variant>> rows;
        for (const auto& [id, name] : TypeNames(db_->impl())) rows.push_back({id, name});
        return runtime::Recordset::FromRows({"FTypeID", "FTypeName"}, std::move(rows));
    }

    // A criterion of the form FPathID = n reads that record, preferring the shared scopes, and
    // builds its detail with type names. Any other criterion runs as a filter over all scopes, and
    // the first record's fields are copied one by one into a new dictionary.
    runtime::ParamDictionaryRef GetDetail(const std::string&, const std::string& criterion) override {
        auto& d = db_->impl();
        const auto types = TypeNames(d);
        if (auto id = EqualsInteger(criterion, "FPathID")) {
            auto row = FindAnyScope(d, *id);
            return row ? DetailOf(*row, types) : nullptr;
        }
        auto list = LoadTreeList(d, TreeSelection{}, criterion);
        if (list->RecordCount() == 0) return nullptr;
        list->MoveFirst();
        auto out = runtime::ParamDictionary::Create();
        for (int i = 0; i < list->FieldCount(); ++i) out->Item(list->FieldName(i), list->Field(i));
        return out;
    }

private:
    DatabaseRef db_;
};

class TreeViewUpdate : public c::ITreeViewUpdate {
public:
    explicit TreeViewUpdate(DatabaseRef db) : db_(std::move(db)) {}

    // With "Old.<key>" entries (what the dialog showed), only the entries that differ from them
    // are written, and a property another console changed meanwhile refuses the whole write.
    // Without them every entry is written, as callers other than the dialog expect.
    Variant Update(const std::string&, int32_t pathId, runtime::ParamDictionaryRef& values) override {
        auto& d = db_->impl();
        // Checked under the write lock: another console may delete the object up to the moment
        // this one writes, and a write that reached no record must not pass for stored.
        sql::Transaction tx(d);
        // The record is read inside the transaction, so the checks below hold until the writes.
        const auto row = FindAnyScope(d, pathId);
        // When the dialog sent Old.FName, the object existed when it was shown, so its absence now
        // is reported as deleted meanwhile, under the name the user saw.
        if (!row) {
            if (values && values->Exists("Old.FName"))
                ThrowDeletedMeanwhile(ObjectText("", values->Item("Old.FName").ToString()));
            ThrowNotFound("对象 " + std::to_string(pathId));
        }
        // Null values write nothing but still report success; the transaction is left uncommitted.
        if (!values) return true;
        struct Property {
            const char* key;
            const char* caption;  // as the dialog labels it
            const char* update;
            std::string current;
        };
        auto flag = [](bool on) { return std::string(on ? "1" : "0"); };
        // Flags are kept as "1"/"0" strings, so the stored, shown and edited values compare as
        // text in EditedField.
        const Property properties[] = {
            {"FRemark", "备注", "UPDATE tree_nodes SET fremark = ? WHERE fpathid = ?", row->remark},
            {"FReadOnly", "只读", "UPDATE tree_nodes SET freadonly = ? WHERE fpathid = ?", flag(row->readOnly)},
            {"FDeleted", "禁用", "UPDATE tree_nodes SET fdeleted = ? WHERE fpathid = ?", flag(row->deleted)},
            {"FVisible", "隐藏", "UPDATE tree_nodes SET fvisible = ? WHERE fpathid = ?", flag(row->visible)}};
        // FRemark is taken as text and every other key as a boolean flag, for both the edited
        // entry and its Old. twin.
        auto valueOf = [&](const Property& p, const std::string& key) {
            const Variant v = values->Item(key);
            return std::string(p.key) == "FRemark" ? v.ToString() : flag(v.ToBool());
        };
        std::vector<EditedField> fields;
        std::vector<std::pair<const Property*, std::string>> writes;
        for (const auto& p : properties) {
            if (!values->Exists(p.key)) continue;
            const std::string edited = valueOf(p, p.key);
            const std::string old = "Old." + std::string(p.key);
            if (values->Exists(old)) {
                // The entry holds the caption, what the dialog showed, what the user entered and
                // what is stored now. An entry whose Changed() is false is not written.
                fields.push_back({p.caption, valueOf(p, old), edited, p.current});
                if (!fields.back().Changed()) continue;  // the user left it: another's change stays
            }
            writes.emplace_back(&p, edited);
        }
        const std::string shown = values->Exists("Old.FName") ? values->Item("Old.FName").ToString() : row->name;
        // This runs over all compared fields before any write, so a refused update leaves every
        // property as it was.
        CheckNoLostUpdate(ObjectText("", shown), fields);
        // a fixed object stands in several trees; its properties are one
        for (const auto& [p, value] : writes) {
            // The UPDATE has no fscope condition, so it changes the object's record in every scope
            // at once.
            sql::Query q(d, p->update);
            const bool text = std::string(p->key) == "FRemark";
            q.Bind(text ? QVariant(sql::Q(value)) : QVariant(value == "1" ? 1 : 0)).Bind(pathId).Exec();
            // Zero affected rows means the record vanished between the read and this write. The
            // throw leaves the transaction uncommitted.
            if (q.raw().numRowsAffected() == 0) ThrowNotFound("对象 " + std::to_string(pathId));
        }
        // A change is recorded only when something was written. It uses the path of the record
        // FindAnyScope preferred.
        if (!writes.empty())
            RecordTreeChange(d, ChangeKind::Changed, row->pathId, row->type, row->tag, row->fullPath);
        tx.Commit();
        return true;
    }

private:
    DatabaseRef db_;
};

}  // namespace

// Each factory wraps the shared DatabaseRef in a new service object.
runtime::ObjectRef MakeTreeViewInfo(const DatabaseRef& db) { return std::make_shared<TreeViewInfo>(db); }
runtime::ObjectRef MakeTreeViewUpdate(const DatabaseRef& db) { return std::make_shared<TreeViewUpdate>(db); }

}  // namespace services
