#pragma once
// Builds tree lists (the tree-info service's records) for navigator tests: give each record
// its id, parent and name, change what the case needs; FFullPath follows from the parents.
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/date.h"
#include "runtime/recordset.h"
#include "runtime/variant.h"

namespace quenta::testing {

struct TreeRecord {
    int32_t FPathID = 0;
    int32_t FParentID = 0;
    std::string FName;
    int32_t FNumber = 0;  // the id when left 0
    int32_t FType = 0;
    runtime::Date FDate{2024, 1, 2, 3, 4, 5};
    bool FReadOnly = false;
    bool FVisible = true;
    bool FDetail = false;
    std::string FRemark;
    std::string FIconName = "BBWJJ";  // "KBBWJJ" and "SBBWJJ" are both images
    std::string FTypeName;
    std::string FTag;
    int32_t FLookView = 1;
    bool FDeleted = false;
    int32_t FShowType = 1;
    int32_t FIndex = 0;
};

inline const std::vector<std::string>& TreeListColumns() {
    static const std::vector<std::string> columns = {
        "FPathID", "FParentID", "FName",     "FNumber",   "FType",    "FDate",
        "FReadOnly", "FVisible", "FDetail",  "FRemark",   "FIconName", "FTypeName",
        "FTag",     "FLookView", "FFullPath", "FDeleted", "FShowType", "FIndex"};
    return columns;
}

class TreeListBuilder {
public:
    // Adds a record and returns it for changes; records keep the order they were added in.
    TreeRecord& Add(int32_t id, int32_t parent, std::string name) {
        TreeRecord r;
        r.FPathID = id;
        r.FParentID = parent;
        r.FName = std::move(name);
        records_.push_back(std::move(r));
        return records_.back();
    }
    TreeRecord& Get(int32_t id) {
        for (auto& r : records_)
            if (r.FPathID == id) return r;
        throw std::out_of_range("no record " + std::to_string(id));
    }
    const std::vector<TreeRecord>& Records() const { return records_; }

    // FFullPath of a record: the names of its ancestors and its own, joined by "\".
    std::string FullPath(int32_t id) const {
        std::map<int32_t, const TreeRecord*> byId;
        for (const auto& r : records_) byId[r.FPathID] = &r;
        std::string path;
        for (auto it = byId.find(id); it != byId.end(); it = byId.find(it->second->FParentID)) {
            path = path.empty() ? it->second->FName : it->second->FName + "\\" + path;
            if (it->second->FParentID == 0) break;
        }
        return path;
    }

    // All records as a tree list, or those that keep accepts.
    runtime::RecordsetRef Build() const { return Build([](const TreeRecord&) { return true; }); }
    template <class Pred>
    runtime::RecordsetRef Build(Pred keep) const {
        std::map<int32_t, const TreeRecord*> byId;
        for (const auto& r : records_) byId[r.FPathID] = &r;
        std::map<int32_t, std::string> paths;
        std::vector<std::vector<runtime::Variant>> rows;
        rows.reserve(records_.size());
        for (const auto& r : records_) {
            if (!keep(r)) continue;
            rows.push_back({r.FPathID, r.FParentID, r.FName, r.FNumber ? r.FNumber : r.FPathID, r.FType, r.FDate,
                            r.FReadOnly, r.FVisible, r.FDetail, r.FRemark, r.FIconName, r.FTypeName, r.FTag,
                            r.FLookView, PathOf(r.FPathID, byId, paths), r.FDeleted, r.FShowType, r.FIndex});
        }
        return runtime::Recordset::FromRows(TreeListColumns(), std::move(rows));
    }

private:
    static const std::string& PathOf(int32_t id, const std::map<int32_t, const TreeRecord*>& byId,
                                     std::map<int32_t, std::string>& paths) {
        if (auto it = paths.find(id); it != paths.end()) return it->second;
        const TreeRecord* r = byId.at(id);
        std::string path = r->FName;
        if (r->FParentID != 0 && byId.count(r->FParentID))
            path = PathOf(r->FParentID, byId, paths) + "\\" + path;
        return paths[id] = std::move(path);
    }
    std::vector<TreeRecord> records_;
};

// A small navigator tree: the root, system management with its folders, and the scheme part.
//   1 Z/5合并报表
//     5 系统管理: 115 汇率体系, 170 外币折算方案, 180 报表模板 (120, 121), 240 合并方案
//     10 合并报表: 30, 45, 50 (folders)
inline TreeListBuilder StandardTree() {
    TreeListBuilder b;
    b.Add(1, 0, "Z/5合并报表").FIconName = "Z5HBBB";
    b.Add(5, 1, "系统管理").FIndex = 1;
    b.Add(10, 1, "合并报表").FIndex = 2;
    b.Add(115, 5, "汇率体系").FIndex = 1;
    b.Add(170, 5, "外币折算方案").FIndex = 2;
    b.Add(180, 5, "报表模板").FIndex = 3;
    b.Add(240, 5, "合并方案").FIndex = 4;
    b.Add(120, 180, "合并报表模板").FIndex = 1;
    b.Add(121, 180, "个别报表模板").FIndex = 2;
    b.Add(30, 10, "报表").FIndex = 1;
    b.Add(45, 10, "报表数据").FIndex = 2;
    b.Add(50, 10, "抵销").FIndex = 3;
    return b;
}

}  // namespace quenta::testing
