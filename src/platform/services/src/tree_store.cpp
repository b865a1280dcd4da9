/*
 * Stores tree records in tree_nodes, where one fpathid can have a record in several scopes: the
 * shared scopes 0 and -1, and positive scopes that belong to one scheme. Each record carries
 * ffullpath and a lower-cased fpathkey, so a subtree is one key range. Every write first checks
 * that the path and the sibling name (ignoring case and blanks) are free, then writes, and lets
 * the ux_tree_ unique index refuse what a concurrent writer slipped past. It then records the
 * change. Rename and move rewrite every descendant's path through that key range, and remove
 * deletes it. TreeWriter batches inserts, caching parent paths and sibling name keys and reserving
 * ids in growing blocks that Finish gives back.
 */
#include "tree_store.h"

#include <algorithm>

#include "change_record.h"
#include "runtime/date.h"
#include "runtime/text.h"

namespace services {

namespace {

// The floor handed to sql::NextId for new object ids.
constexpr int32_t kFirstObjectId = 10001;

// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx). For example, a two-character
// Chinese name of 6 bytes counts 2. It gives the character position that RewriteBelow passes to
// SQL substr.
size_t CharCount(std::string_view s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// Example: "A\B\C" gives "A\B", and a top-level "A" gives an empty parent.
std::string ParentPath(const std::string& path) {
    const size_t cut = path.rfind('\\');
    return cut == std::string::npos ? std::string() : path.substr(0, cut);
}

// A top-level path is the bare name, with no leading separator.
std::string Join(const std::string& parentPath, const std::string& name) {
    return parentPath.empty() ? name : parentPath + "\\" + name;
}

[[noreturn]] void ThrowTaken(const std::string& name) {
    throw runtime::Error(runtime::err::kInvalidCall,
                         "同一位置已有名为“" + name + "”的对象（名称不区分大小写，也不计首尾的空格）。", "Quenta.Services");
}

// Whether another record that shares a tree with `scope` has this path already.
void CheckFreePath(Database::Impl& d, int32_t scope, const std::string& path) {
    const std::string key = PathKey(path);
    bool taken;
    // A scheme-scope record clashes only with shared records and records of its own scope. A
    // shared record (scope <= 0) shows in every tree, so it clashes with records of any scope.
    if (scope > 0) {
        sql::Query q(d, "SELECT 1 FROM tree_nodes WHERE fscope IN (0, -1, ?) AND fpathkey = ?");
        q.Bind(scope).Bind(key).Exec();
        taken = q.Next();
    } else {
        sql::Query q(d, "SELECT 1 FROM tree_nodes WHERE fpathkey = ?");
        q.Bind(key).Exec();
        taken = q.Next();
    }
    // The message names only the last segment, the name the user typed.
    if (taken) ThrowTaken(path.substr(path.rfind('\\') + 1));
}

// The children of a parent that share a tree with a record of `scope`, but `self`. Sibling
// names differ by blanks only where the path check above cannot see it.
struct Sibling {
    std::string name;
    std::string key;
};

// Insert passes no self; rename and move pass the node's id. The SQL scope test mirrors
// CheckFreePath: a shared scope sees children of every scope.
std::vector<Sibling> SiblingsFor(Database::Impl& d, int32_t scope, int32_t parentId, int32_t self = 0) {
    sql::Query q(d, "SELECT fname, fscope, fpathid FROM tree_nodes WHERE fparentid = ?"
                    " AND (fscope IN (0, -1, ?) OR ? <= 0)");
    q.Bind(parentId).Bind(scope).Bind(scope).Exec();
    std::vector<Sibling> out;
    while (q.Next()) {
        // The caller's record is skipped only in its own scope; a record of the same id in another
        // scope still counts as a sibling.
        if (q.Int(2) == self && q.Int(1) == scope) continue;
        std::string name = q.Text(0);
        std::string key = NameKey(name);
        out.push_back({std::move(name), std::move(key)});
    }
    return out;
}

void CheckFreeSiblingName(Database::Impl& d, int32_t scope, int32_t parentId, const std::string& name, int32_t self) {
    const std::string key = NameKey(name);
    // The message quotes the sibling's stored spelling, not the new name.
    for (const auto& sibling : SiblingsFor(d, scope, parentId, self))
        if (sibling.key == key) ThrowTaken(sibling.name);
}

// Whether a check made for a record of `checkScope` sees a record of `recordScope`.
bool Sees(int32_t checkScope, int32_t recordScope) {
    // Example: Sees(0, 7) and Sees(5, kScopeAll) are true, and Sees(5, 7) is false.
    return checkScope <= 0 || recordScope == kScopeAll || recordScope == kScopeSchemes || recordScope == checkScope;
}

// Rewrites the paths below oldPath; records of a scheme's own scope move only with an
// object of that scope, everything moves with a shared object.
void RewriteBelow(Database::Impl& d, int32_t scope, const std::string& oldPath, const std::string& newPath) {
    // The appended separator keeps the range to descendants: for "A\B", "a\b\c" falls in it and
    // "a\bc" does not.
    const std::string oldKey = PathKey(oldPath) + "\\";
    // SQL substr is 1-based. For oldPath "A\B" (3 characters) cut is 4, so "A\B\C" keeps "\C" and
    // becomes newPath + "\C". fpathkey uses the same cut because PathKey keeps the length.
    const int32_t cut = static_cast<int32_t>(CharCount(oldPath)) + 1;
    sql::Query q(d,
                 "UPDATE tree_nodes SET ffullpath = ? || substr(ffullpath, ?), fpathkey = ? || substr(fpathkey, ?)"
                 " WHERE fpathkey >= ? AND fpathkey < ? AND (fscope = ? OR ? <= 0)");
    q.Bind(newPath).Bind(cut).Bind(PathKey(newPath)).Bind(cut).Bind(oldKey).Bind(PrefixEnd(oldKey));
    // A scheme scope rewrites only its own records; a shared scope (<= 0) rewrites records of
    // every scope.
    q.Bind(scope).Bind(scope).Exec();
}

}  // namespace

// Only ASCII letters are lowered, so non-ASCII case variants get different keys. The key has the
// path's length.
std::string PathKey(std::string_view path) { return runtime::text::ToLowerAscii(path); }

// Raises the last byte, so every text starting with the prefix sorts below the result. Trailing
// 0xFF bytes are dropped and the carry moves left. Example: "ab\" gives "ab]", and "ab\xFF" gives
// "ac".
std::string PrefixEnd(std::string prefix) {
    while (!prefix.empty()) {
        unsigned char last = static_cast<unsigned char>(prefix.back());
        if (last < 0xFF) {
            prefix.back() = static_cast<char>(last + 1);
            return prefix;
        }
        prefix.pop_back();
    }
    return prefix;  // no upper bound: callers never ask for an empty prefix
}

std::string NameKey(std::string_view name) {
    // The ASCII blanks are runtime::text::Trim's; these wide ones look the same in the tree.
    static constexpr std::string_view wideBlanks[] = {"\xC2\xA0", "\xE3\x80\x80"};
    std::string trimmed = runtime::text::Trim(name);
    // Each pass strips a wide blank from one end and re-trims ASCII blanks, and it repeats until
    // neither end changes. So blanks mixed in any order all go before ASCII letters are lowered.
    for (bool again = true; again;) {
        again = false;
        for (std::string_view b : wideBlanks) {
            if (trimmed.starts_with(b)) trimmed.erase(0, b.size());
            else if (trimmed.ends_with(b)) trimmed.erase(trimmed.size() - b.size());
            else continue;
            trimmed = runtime::text::Trim(trimmed);
            again = true;
        }
    }
    return runtime::text::ToLowerAscii(trimmed);
}

// The checks run in order: blank-only, separator, then FindNameFault. Only the first fault found
// is reported, and Kind::None returns.
void CheckName(const std::string& name, std::string_view what) {
    if (runtime::text::Trim(name).empty())
        throw runtime::Error(runtime::err::kInvalidCall, std::string(what) + "名称不能为空。", "Quenta.Services");
    if (name.find('\\') != std::string::npos)
        throw runtime::Error(runtime::err::kInvalidCall,
                             std::string(what) + "名称“" + name + "”含有路径分隔符“\\”，请改用其他字符。",
                             "Quenta.Services");
    const NameFault fault = FindNameFault(name);
    std::string why;
    switch (fault.kind) {
    case NameFault::Kind::None: return;
    case NameFault::Kind::Control: why = "含有控制字符（" + CodePointText(fault.character) + "），请删除它。"; break;
    case NameFault::Kind::Direction:
        why = "含有改变文字方向的字符（" + CodePointText(fault.character) + "），请删除它。";
        break;
    case NameFault::Kind::Encoding: why = "含有无效的字符编码。"; break;
    case NameFault::Kind::Invisible: why = "不能只有空格或不可见的字符。"; break;
    }
    throw runtime::Error(runtime::err::kInvalidCall, std::string(what) + "名称" + why, "Quenta.Services");
}

void ThrowNotFound(std::string what) {
    throw runtime::Error(runtime::err::kItemNotFound, what + "不存在。", "Quenta.Services");
}

// Indexes follow kTreeColumns; the SELECT must list them in that order.
TreeRow ReadTreeRow(const sql::Query& q) {
    TreeRow r;
    r.pathId = q.Int(0);
    r.parentId = q.Int(1);
    r.name = q.Text(2);
    r.number = q.Text(3);
    r.type = q.Int(4);
    r.date = q.Text(5);
    r.readOnly = q.Bool(6);
    r.visible = q.Bool(7);
    r.detail = q.Bool(8);
    r.remark = q.Text(9);
    r.icon = q.Text(10);
    r.tag = q.Text(11);
    r.lookView = q.Int(12);
    r.fullPath = q.Text(13);
    r.deleted = q.Bool(14);
    r.showType = q.Int(15);
    r.index = q.Int(16);
    r.scope = q.Int(17);
    return r;
}

// Matches the exact scope only, with no fallback to the shared scopes.
std::optional<TreeRow> FindNode(Database::Impl& d, int32_t pathId, int32_t scope) {
    sql::Query q(d, (std::string("SELECT ") + kTreeColumns + " FROM tree_nodes WHERE fscope = ? AND fpathid = ?").c_str());
    q.Bind(scope).Bind(pathId).Exec();
    if (!q.Next()) return std::nullopt;
    return ReadTreeRow(q);
}

std::optional<TreeRow> FindParent(Database::Impl& d, int32_t pathId, int32_t childScope) {
    // childScope 5 gives IN (0, 5, -1). childScope 0 gives only 0, and a negative one gives 0 and
    // -1. The descending order prefers the scheme's own record, then 0, then -1.
    const int32_t a = childScope > 0 ? childScope : 0;
    const int32_t b = childScope != 0 ? -1 : 0;
    sql::Query q(d, (std::string("SELECT ") + kTreeColumns +
                     " FROM tree_nodes WHERE fpathid = ? AND fscope IN (0, ?, ?) ORDER BY fscope DESC")
                        .c_str());
    q.Bind(pathId).Bind(a).Bind(b).Exec();
    if (!q.Next()) return std::nullopt;
    return ReadTreeRow(q);
}

// Among several scheme records of the id, the lowest scope wins.
std::optional<TreeRow> FindAnyScope(Database::Impl& d, int32_t pathId) {
    // 0 first, then -1, then the schemes' own records
    sql::Query q(d, (std::string("SELECT ") + kTreeColumns +
                     " FROM tree_nodes WHERE fpathid = ?"
                     " ORDER BY CASE WHEN fscope = 0 THEN 0 WHEN fscope < 0 THEN 1 ELSE 2 END, fscope")
                        .c_str());
    q.Bind(pathId).Exec();
    if (!q.Next()) return std::nullopt;
    return ReadTreeRow(q);
}

// The INSERT is prepared once and rebound for each object of the batch.
TreeWriter::TreeWriter(Database::Impl& d)
    : d_(d),
      insert_(d, "INSERT INTO tree_nodes (fscope, fpathid, fparentid, fname, fnumber, ftype, fdate, freadonly,"
                 " fvisible, fdetail, fremark, ficonname, ftag, flookview, ffullpath, fpathkey, fdeleted, fshowtype,"
                 " findex) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)") {}

int32_t TreeWriter::Insert(const ObjectSpec& s) {
    CheckName(s.name, "对象");
    std::string parentPath;
    if (s.parentId != 0) {
        // The cache lookup follows FindParent's fallback: own scope, then kScopeSchemes for a
        // scheme record, then kScopeAll. So a parent inserted earlier in the batch needs no query.
        auto cached = paths_.find({s.scope, s.parentId});
        if (cached == paths_.end() && s.scope > 0) cached = paths_.find({kScopeSchemes, s.parentId});
        if (cached == paths_.end() && s.scope != 0) cached = paths_.find({kScopeAll, s.parentId});
        if (cached != paths_.end()) {
            parentPath = cached->second;
        } else {
            auto parent = FindParent(d_, s.parentId, s.scope);
            if (!parent) ThrowNotFound("上级对象 " + std::to_string(s.parentId));
            parentPath = parent->fullPath;
        }
    }
    const std::string path = Join(parentPath, s.name);
    CheckFreePath(d_, s.scope, path);
    const std::string key = NameKey(s.name);
    // Sibling keys are read once per (parent, scope). A hit re-queries only to name the existing
    // sibling in the message.
    auto known = siblingKeys_.find({s.parentId, s.scope});
    if (known == siblingKeys_.end()) {
        std::set<std::string> keys;
        for (auto& sibling : SiblingsFor(d_, s.scope, s.parentId)) keys.insert(std::move(sibling.key));
        known = siblingKeys_.emplace(std::make_pair(s.parentId, s.scope), std::move(keys)).first;
    }
    if (known->second.count(key)) CheckFreeSiblingName(d_, s.scope, s.parentId, s.name, 0);  // names the sibling

    int32_t id = s.pathId;
    if (id == 0) {
        if (nextId_ == idsEnd_) {
            // Ids are taken in blocks that grow with the batch: one object takes one id, and a
            // bulk insert moves the mark now and then only.
            const int32_t block = std::min<int32_t>(1024, std::max<int32_t>(1, 2 * taken_));
            nextId_ = sql::NextId(d_, "tree_nodes", "fpathid", kFirstObjectId, block);
            idsEnd_ = nextId_ + block;
            taken_ += block;
        }
        id = nextId_++;
    } else if (FindNode(d_, id, s.scope)) {
        throw runtime::Error(runtime::err::kInvalidCall, "对象编号 " + std::to_string(id) + " 已被占用。",
                             "Quenta.Services");
    }
    int32_t index = s.index;
    if (index < 0) {
        sql::Query q(d_, "SELECT MAX(findex) FROM tree_nodes WHERE fparentid = ? AND fscope = ?");
        q.Bind(s.parentId).Bind(s.scope).Exec();
        // Without an index the record goes last among the same parent's records of its scope, or
        // gets 1 when there are none.
        index = q.Next() && !q.IsNull(0) ? q.Int(0) + 1 : 1;
    }
    const runtime::Date date = s.date ? *s.date : runtime::Date::Now();
    const QVariant values[] = {s.scope, id, s.parentId, sql::Q(s.name), sql::Q(s.number), s.type,
                               sql::Q(date.ToDateTimeString()), int(s.readOnly), int(s.visible), int(s.detail),
                               sql::Q(s.remark), sql::Q(s.icon), sql::Q(s.tag), s.lookView, sql::Q(path),
                               sql::Q(PathKey(path)), int(s.deleted), s.showType, index};
    // The values are bound by position, in the INSERT's column order.
    for (int i = 0; i < static_cast<int>(std::size(values)); ++i) insert_.At(i, values[i]);
    // the unique index refuses what another writer slipped past the check above
    if (!insert_.ExecUnlessTaken("ux_tree_")) ThrowTaken(s.name);
    // Children inserted later in the batch find this path without a query.
    paths_[{s.scope, id}] = path;
    RecordTreeChange(d_, ChangeKind::Created, id, s.type, s.tag, path);
    // Only this parent's entries, one per scope read so far.
    for (auto it = siblingKeys_.lower_bound({s.parentId, INT32_MIN}); it != siblingKeys_.end() && it->first.first == s.parentId;
         ++it)
        if (Sees(it->first.second, s.scope)) it->second.insert(key);
    return id;
}

void TreeWriter::Finish() {
    // Returns the reserved range [nextId_, idsEnd_). The reset makes the next Insert reserve
    // afresh, and taken_ keeps the block size growing.
    if (nextId_ < idsEnd_) sql::GiveBackIds(d_, "tree_nodes", "fpathid", nextId_, idsEnd_);
    nextId_ = idsEnd_ = 0;
}

void RenameNode(Database::Impl& d, int32_t scope, int32_t pathId, const std::string& name) {
    // The name is checked before the transaction opens, since that check needs no data.
    CheckName(name, "对象");
    sql::Transaction tx(d);  // first: the checks hold until the write
    auto node = FindNode(d, pathId, scope);
    if (!node) ThrowNotFound("对象 " + std::to_string(pathId));
    const std::string newPath = Join(ParentPath(node->fullPath), name);
    // A change of case alone keeps the key, and the path check would otherwise find the node
    // itself.
    if (PathKey(newPath) != PathKey(node->fullPath)) CheckFreePath(d, scope, newPath);
    CheckFreeSiblingName(d, scope, node->parentId, name, pathId);
    // Descendants are rewritten before the node. The node's own key has no trailing separator, so
    // the range never touches it.
    RewriteBelow(d, scope, node->fullPath, newPath);
    // The name was found free, so a record left with a duplicate name comes under the index.
    sql::Query q(d, "UPDATE tree_nodes SET fname = ?, ffullpath = ?, fpathkey = ?, fduplicate = 0"
                    " WHERE fscope = ? AND fpathid = ?");
    q.Bind(name).Bind(newPath).Bind(PathKey(newPath)).Bind(scope).Bind(pathId);
    if (!q.ExecUnlessTaken("ux_tree_")) ThrowTaken(name);
    RecordTreeChange(d, ChangeKind::Changed, pathId, node->type, node->tag, newPath);
    tx.Commit();
}

void MoveNode(Database::Impl& d, int32_t scope, int32_t pathId, int32_t newParentId) {
    sql::Transaction tx(d);  // first: the checks hold until the write
    auto node = FindNode(d, pathId, scope);
    if (!node) ThrowNotFound("对象 " + std::to_string(pathId));
    auto parent = FindParent(d, newParentId, scope);
    if (!parent) ThrowNotFound("目标对象 " + std::to_string(newParentId));
    const std::string ownKey = PathKey(node->fullPath);
    const std::string parentKey = PathKey(parent->fullPath);
    // Refuses a target that is the node itself or lies below it, judged by key prefix.
    if (parentKey == ownKey || parentKey.rfind(ownKey + "\\", 0) == 0)
        throw runtime::Error(runtime::err::kInvalidCall, "不能把对象移到它自己或它的下级之下。", "Quenta.Services");
    // Moving to the same parent returns without writing; the transaction is left uncommitted.
    if (node->parentId == newParentId) return;
    const std::string newPath = Join(parent->fullPath, node->name);
    CheckFreePath(d, scope, newPath);
    CheckFreeSiblingName(d, scope, newParentId, node->name, pathId);
    int32_t index = 1;
    {
        sql::Query q(d, "SELECT MAX(findex) FROM tree_nodes WHERE fparentid = ? AND fscope = ?");
        q.Bind(newParentId).Bind(scope).Exec();
        if (q.Next() && !q.IsNull(0)) index = q.Int(0) + 1;
    }
    RewriteBelow(d, scope, node->fullPath, newPath);
    sql::Query q(d, "UPDATE tree_nodes SET fparentid = ?, findex = ?, ffullpath = ?, fpathkey = ?, fduplicate = 0"
                    " WHERE fscope = ? AND fpathid = ?");
    q.Bind(newParentId).Bind(index).Bind(newPath).Bind(PathKey(newPath)).Bind(scope).Bind(pathId);
    if (!q.ExecUnlessTaken("ux_tree_")) ThrowTaken(node->name);
    // The old parent path is recorded as well, so the branch the node left can be refreshed.
    RecordTreeChange(d, ChangeKind::Moved, pathId, node->type, node->tag, newPath, ParentPath(node->fullPath));
    tx.Commit();
}

void RemoveNode(Database::Impl& d, int32_t scope, int32_t pathId) {
    sql::Transaction tx(d);  // first: the record read is the one deleted
    auto node = FindNode(d, pathId, scope);
    if (!node) ThrowNotFound("对象 " + std::to_string(pathId));
    const std::string below = PathKey(node->fullPath) + "\\";
    // Descendants go by key range: only the node's own scope for a scheme scope, every scope for a
    // shared one.
    sql::Query q(d, "DELETE FROM tree_nodes WHERE fpathkey >= ? AND fpathkey < ? AND (fscope = ? OR ? <= 0)");
    q.Bind(below).Bind(PrefixEnd(below)).Bind(scope).Bind(scope).Exec();
    sql::Query self(d, "DELETE FROM tree_nodes WHERE fscope = ? AND fpathid = ?");
    // The node itself is deleted only in its own scope; its records in other scopes stay.
    self.Bind(scope).Bind(pathId).Exec();
    // What went with it is gone from the branch that showed it.
    RecordTreeChange(d, ChangeKind::Deleted, pathId, node->type, node->tag, node->fullPath);
    tx.Commit();
}

void SetNodeNumber(Database::Impl& d, int32_t scope, int32_t pathId, const std::string& number) {
    // This runs with no transaction and no existence check. A change is recorded only when the
    // record is found after the update.
    sql::Query q(d, "UPDATE tree_nodes SET fnumber = ? WHERE fscope = ? AND fpathid = ?");
    q.Bind(number).Bind(scope).Bind(pathId).Exec();
    if (auto node = FindNode(d, pathId, scope))
        RecordTreeChange(d, ChangeKind::Changed, pathId, node->type, node->tag, node->fullPath);
}

}  // namespace services
