#include "quenta/navigator/model/search_index.h"

#include <algorithm>
#include <cstring>
#include <numeric>

#include "quenta/foundation/text_lookup.h"
#include "quenta/navigator/model/node_model.h"
#include "quenta/navigator/model/tree_filters.h"
#include "runtime/text.h"

namespace quenta::navigator {

namespace {

// Length of the well-formed UTF-8 character at s[i], 0 when none starts there.
std::size_t CharLength(std::string_view s, std::size_t i, uint32_t& cp) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b = byte(i);
    std::size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || i + n > s.size()) return 0;
    cp = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
    for (std::size_t k = 1; k < n; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    return n;
}

void AppendFolded(std::string& out, std::string_view text) {
    // Folding never lengthens a text: room for it as it is, written in place, then cut.
    const std::size_t at = out.size();
    out.resize(at + text.size());
    char* to = out.data() + at;
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (static_cast<unsigned char>(c) < 0x80) {
            *to++ = runtime::text::LowerAscii(c);
            ++i;
            continue;
        }
        uint32_t cp = 0;
        const std::size_t n = CharLength(text, i, cp);
        if (n == 0) {
            *to++ = c;
            ++i;
        } else if (cp >= 0xFF01 && cp <= 0xFF5E) {
            *to++ = runtime::text::LowerAscii(static_cast<char>(cp - 0xFEE0));
            i += n;
        } else if (cp == 0x3000) {
            *to++ = ' ';
            i += n;
        } else {
            std::memcpy(to, text.data() + i, n);
            to += n;
            i += n;
        }
    }
    out.resize(static_cast<std::size_t>(to - out.data()));
}

}  // namespace

std::string FoldForSearch(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    AppendFolded(out, text);
    return out;
}

std::size_t FindInBlock(std::string_view block, std::string_view needle, std::size_t from) {
    if (needle.empty() || from >= block.size()) return std::string_view::npos;
#ifdef __GLIBC__
    const void* hit = memmem(block.data() + from, block.size() - from, needle.data(), needle.size());
    return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - block.data()) : std::string_view::npos;
#else
    return block.find(needle, from);
#endif
}

namespace {
constexpr std::size_t kSampleRecords = 1024;
}  // namespace

SearchIndex SearchIndex::Build(const runtime::Recordset& treeList) {
    // A cursor of its own shows every record in load order, whatever the list's view is.
    runtime::RecordsetRef rs = treeList.Clone();
    enum Field : std::size_t { kId, kParent, kName, kNumber, kRemark, kDetail, kShowType, kTag, kLookView };
    const std::vector<int> fields = {rs->FieldIndex("FPathID"), rs->FieldIndex("FParentID"), rs->FieldIndex("FName"),
                                     rs->FieldIndex("FNumber"), rs->FieldIndex("FRemark"), rs->FieldIndex("FDetail"),
                                     rs->FieldIndex("FShowType"), rs->FieldIndex("FTag"), rs->FieldIndex("FLookView")};

    SearchIndex index;
    std::vector<int32_t> targets;  // of references, by record
    std::string& block = index.text_;
    std::string scratch;
    // A text as the tree shows it; texts are read in place unless they are not texts.
    const auto textOf = [&](const runtime::Recordset::RecordReader& r, std::size_t i) -> std::string_view {
        if (r.IsText(i)) return r.Text(i);
        scratch = r.String(i);
        return scratch;
    };
    const auto records = static_cast<std::size_t>(rs->RecordCount());
    index.starts_.reserve(records);
    index.ids_.reserve(records);
    index.parents_.reserve(records);
    index.flags_.reserve(records);
    targets.reserve(records);
    bool ordered = true;
    std::size_t seen = 0;
    rs->ReadRecords(fields, [&](const runtime::Recordset::RecordReader& r) {
        // Room for the texts of all records, judged from the first ones: grown by doubling, a
        // block of a million records' texts was allocated and copied over and over.
        if (++seen == kSampleRecords && records > seen)
            block.reserve(block.size() / seen * records / 2 * 3);
        const int32_t id = r.Long(kId);
        uint8_t flags = 0;
        int32_t target = 0;
        const int32_t showType = r.Long(kShowType);
        if (r.Boolean(kDetail)) flags |= kDetail;
        if (showType == 1 || showType == 2) flags |= kListedShowType;
        if (IsCycleBound(id)) flags |= kCycleBound;
        if (r.Long(kLookView) == 1) flags |= kShowsList;
        const std::string_view tag = textOf(r, kTag);
        if (IsReferenceTag(tag)) {
            flags |= kReference;
            target = ReferencePathId(tag).value_or(0);
        }
        if (!index.ids_.empty() && id < index.ids_.back()) ordered = false;
        index.starts_.push_back(static_cast<uint32_t>(block.size()));
        index.ids_.push_back(id);
        index.parents_.push_back(r.Long(kParent));
        index.flags_.push_back(flags);
        targets.push_back(target);
        // As the tree and the list show them; the stored Chinese name too, so that a system
        // folder is found by it in every language.
        const std::string name(textOf(r, kName));
        const bool lookedUp = NameIsLookedUp(id, name);
        if (lookedUp) {
            const std::string shown = foundation::LookupText(name);
            AppendFolded(block, shown);
            block.push_back('\0');
            if (shown != name) {
                AppendFolded(block, name);
                block.push_back('\0');
            }
        } else {
            AppendFolded(block, name);
            block.push_back('\0');
        }
        AppendFolded(block, textOf(r, kNumber));
        block.push_back('\0');
        const std::string_view remark = textOf(r, kRemark);
        AppendFolded(block, lookedUp && !remark.empty() ? std::string_view(foundation::LookupText(std::string(remark)))
                                                        : remark);
        block.push_back('\0');
    });

    if (block.capacity() > block.size() / 4 * 5) block.shrink_to_fit();
    if (!ordered) {
        // Put in FPathID order, ties in load order.
        std::vector<uint32_t> order(index.ids_.size());
        std::iota(order.begin(), order.end(), 0u);
        std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return index.ids_[a] < index.ids_[b]; });
        SearchIndex sorted;
        sorted.text_.reserve(block.size());
        for (uint32_t k : order) {
            const std::size_t end = k + 1 < index.starts_.size() ? index.starts_[k + 1] : block.size();
            sorted.starts_.push_back(static_cast<uint32_t>(sorted.text_.size()));
            sorted.text_.append(block, index.starts_[k], end - index.starts_[k]);
            sorted.ids_.push_back(index.ids_[k]);
            sorted.parents_.push_back(index.parents_[k]);
            sorted.flags_.push_back(index.flags_[k]);
        }
        std::vector<int32_t> sortedTargets;
        sortedTargets.reserve(order.size());
        for (uint32_t k : order) sortedTargets.push_back(targets[k]);
        index = std::move(sorted);
        targets = std::move(sortedTargets);
    }
    for (std::size_t k = 0; k < targets.size(); ++k)
        if ((index.flags_[k] & kReference) && !index.PositionOf(targets[k])) index.flags_[k] |= kTargetMissing;
    return index;
}

std::size_t SearchIndex::MemoryBytes() const {
    return text_.capacity() + starts_.capacity() * sizeof(uint32_t) + ids_.capacity() * sizeof(int32_t) +
           parents_.capacity() * sizeof(int32_t) + flags_.capacity();
}

std::optional<std::size_t> SearchIndex::PositionOf(int32_t pathId) const {
    auto it = std::lower_bound(ids_.begin(), ids_.end(), pathId);
    if (it == ids_.end() || *it != pathId) return std::nullopt;
    return static_cast<std::size_t>(it - ids_.begin());
}

std::size_t SearchIndex::RecordOfOffset(std::size_t offset) const {
    auto it = std::upper_bound(starts_.begin(), starts_.end(), static_cast<uint32_t>(offset));
    return static_cast<std::size_t>(it - starts_.begin()) - 1;
}

namespace {
// Deeper than any real tree; stops a chain of parents that loops.
constexpr int kMaxDepth = 256;
}  // namespace

bool SearchIndex::NodeAt(std::size_t pos, bool cycleBoundShown, int depth) const {
    if (depth > kMaxDepth) return false;
    const uint8_t f = flags_[pos];
    if (f & (kDetail | kTargetMissing)) return false;
    const int32_t parent = parents_[pos];
    if (parent == 0) return ids_[pos] == ids::kRoot;
    if (!(f & kListedShowType) && parent != ids::kRoot && parent != ids::kSchemePart) return false;
    if ((f & kCycleBound) && !cycleBoundShown) return false;
    const auto p = PositionOf(parent);
    return p && NodeAt(*p, cycleBoundShown, depth + 1);
}

bool SearchIndex::CanBeNode(std::size_t pos, bool cycleBoundShown) const { return NodeAt(pos, cycleBoundShown, 0); }

bool SearchIndex::CanBeListItem(std::size_t pos, bool cycleBoundShown) const {
    const uint8_t f = flags_[pos];
    if (!(f & kListedShowType) || (f & kTargetMissing)) return false;
    const auto p = PositionOf(parents_[pos]);
    if (!p) return false;
    if (!(flags_[*p] & kShowsList) && ids_[*p] != ids::kRateSystems) return false;
    return NodeAt(*p, cycleBoundShown, 0);
}

std::vector<int32_t> SearchIndex::Ancestors(std::size_t pos) const {
    std::vector<int32_t> chain;
    for (int depth = 0; parents_[pos] != 0; ++depth) {
        const auto p = PositionOf(parents_[pos]);
        if (!p || depth > kMaxDepth) return {};
        pos = *p;
        chain.push_back(ids_[pos]);
    }
    std::reverse(chain.begin(), chain.end());
    return chain;
}

}  // namespace quenta::navigator
