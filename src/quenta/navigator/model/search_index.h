#pragma once
// What the navigator's find field searches: one folded text per record of the tree list (its
// shown name, the stored name when that differs, its number and its remark), kept in one block
// in FPathID order, with what it takes to tell whether a record can be shown at all. The query
// is matched as a plain substring of that block; it never becomes a filter expression, so
// quotes, wildcards and brackets in it are just characters.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/recordset.h"

namespace quenta::navigator {

// The text as the search compares it: ASCII letters in lower case, the full-width forms of
// ASCII (U+FF01 to U+FF5E) as their ASCII characters and the ideographic space as a blank, so
// that "Ａ", "ａ" and "A" match each other and "１" matches "1". Everything else, Chinese
// included, stays as it is; a byte that does not start a well-formed character is kept.
std::string FoldForSearch(std::string_view text);

class SearchIndex {
public:
    SearchIndex() = default;

    // Reads every record of the tree list through a cursor of its own; the list's shared cursor,
    // filter and sort are left alone. Names and remarks are taken as the tree shows them.
    // `recycled`, an index no longer wanted, lends its memory: memory already mapped is filled
    // faster than fresh memory.
    static SearchIndex Build(const runtime::Recordset& treeList, SearchIndex recycled);
    static SearchIndex Build(const runtime::Recordset& treeList);

    // For a change that deletes the records a set of filters selects and appends new ones (a
    // reload of branches): Select takes, before the change, what the filters select; Patch, after
    // it, puts the records they select then in place of those. Patch refuses (false, the index
    // left as it was) unless the list then holds exactly the records kept plus those read, so
    // that anything else changed meanwhile shows as a count that does not add up.
    struct Selection {
        std::vector<std::string> filters;
        std::vector<int32_t> ids;  // FPathIDs selected, ascending
        std::size_t records = 0;
    };
    static Selection Select(const runtime::Recordset& treeList, std::vector<std::string> filters);
    bool Patch(const runtime::Recordset& treeList, const Selection& before);

    std::size_t Size() const { return ids_.size(); }
    // Heap bytes the index holds.
    std::size_t MemoryBytes() const;

    // Positions (FPathID order) of the records whose texts contain the query, up to `limit`, that
    // `accept` takes; `accept` sees a position. A query without a non-blank character finds
    // nothing.
    template <class Accept>
    std::vector<std::size_t> Find(std::string_view query, std::size_t limit, Accept&& accept) const;
    std::vector<std::size_t> Find(std::string_view query, std::size_t limit) const {
        return Find(query, limit, [](std::size_t) { return true; });
    }

    int32_t PathId(std::size_t pos) const { return ids_[pos]; }
    std::optional<std::size_t> PositionOf(int32_t pathId) const;

    // Whether the record can be a node of the tree: the root, or a record that is no detail
    // below a node, of a show type that makes it a node, not hidden by the period's cycle, and
    // when it is a reference, with its target in the list. Lenient where the builds differ:
    // below the root and the scheme part every non-detail record counts.
    bool CanBeNode(std::size_t pos, bool cycleBoundShown) const;
    // Whether the record is listed in its parent's list: a listed show type below a node whose
    // function is the list (or the rate-system folder, which lists from elsewhere).
    bool CanBeListItem(std::size_t pos, bool cycleBoundShown) const;
    bool IsDetail(std::size_t pos) const { return (flags_[pos] & kDetail) != 0; }
    // FPathIDs of the record's ancestors, from the root down; empty when the chain breaks.
    std::vector<int32_t> Ancestors(std::size_t pos) const;

private:
    // The texts' block. Grown with realloc, which moves a large block's pages instead of copying
    // its bytes, so no room has to be guessed up front; cut to size at the end.
    class TextBlock {
    public:
        TextBlock() = default;
        TextBlock(TextBlock&& o) noexcept
            : data_(std::exchange(o.data_, nullptr)), size_(std::exchange(o.size_, 0)), room_(std::exchange(o.room_, 0)) {}
        TextBlock& operator=(TextBlock&& o) noexcept;
        TextBlock(const TextBlock&) = delete;
        TextBlock& operator=(const TextBlock&) = delete;
        ~TextBlock();

        std::string_view View() const { return {data_, size_}; }
        char* Data() { return data_; }
        std::size_t Size() const { return size_; }
        std::size_t Room() const { return room_; }
        // Where `n` more bytes go; End then says where they ended.
        char* Extend(std::size_t n) {
            if (room_ - size_ < n) Grow(n);
            return data_ + size_;
        }
        void End(const char* end) { size_ = static_cast<std::size_t>(end - data_); }
        void Resize(std::size_t size) { size_ = size; }  // no more than there is
        void Reserve(std::size_t room);                    // exactly that much, when more
        void Fit();

    private:
        void Grow(std::size_t n);
        char* data_ = nullptr;
        std::size_t size_ = 0, room_ = 0;
    };
    struct Reader;

    enum Flag : uint8_t {
        kDetail = 1,
        kListedShowType = 2,  // FShowType 1 or 2
        kCycleBound = 4,
        kReference = 8,
        kShowsList = 16,      // FLookView 1
        kTargetMissing = 32,  // a reference whose target is not in the list
    };
    bool NodeAt(std::size_t pos, bool cycleBoundShown, int depth) const;
    std::size_t RecordOfOffset(std::size_t offset) const;

    // Appends record k of `from`, texts and all but its target.
    void CopyRecord(const SearchIndex& from, std::size_t k);
    void MarkMissingTargets();

    TextBlock text_;                // each record's texts, '\0' after each
    std::vector<uint32_t> starts_;  // where each record's texts begin, in text_
    std::vector<int32_t> ids_;      // FPathID, ascending
    std::vector<int32_t> parents_;  // FParentID
    std::vector<uint8_t> flags_;
    std::vector<std::pair<uint32_t, int32_t>> targets_;  // of the references: position, target
};

// Searching is a scan of the one block; a hit is mapped to its record, and the scan goes on
// after that record's texts, so each record is reported once.
std::size_t FindInBlock(std::string_view block, std::string_view needle, std::size_t from);

template <class Accept>
std::vector<std::size_t> SearchIndex::Find(std::string_view query, std::size_t limit, Accept&& accept) const {
    std::vector<std::size_t> found;
    const std::string needle = FoldForSearch(query);
    // No field holds a '\0': a query with one finds nothing rather than a match across fields.
    if (needle.find_first_not_of(" \t") == std::string::npos || needle.find('\0') != std::string::npos ||
        limit == 0)
        return found;
    const std::string_view block = text_.View();
    for (std::size_t from = 0; from < block.size() && found.size() < limit;) {
        const std::size_t hit = FindInBlock(block, needle, from);
        if (hit == std::string_view::npos) break;
        const std::size_t pos = RecordOfOffset(hit);
        if (accept(pos)) found.push_back(pos);
        from = pos + 1 < starts_.size() ? starts_[pos + 1] : block.size();
    }
    return found;
}

}  // namespace quenta::navigator
