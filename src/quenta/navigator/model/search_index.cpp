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
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (static_cast<unsigned char>(c) < 0x80) {
            out.push_back(runtime::text::LowerAscii(c));
            ++i;
            continue;
        }
        uint32_t cp = 0;
        const std::size_t n = CharLength(text, i, cp);
        if (n == 0) {
            out.push_back(c);
            ++i;
        } else if (cp >= 0xFF01 && cp <= 0xFF5E) {
            out.push_back(runtime::text::LowerAscii(static_cast<char>(cp - 0xFEE0)));
            i += n;
        } else if (cp == 0x3000) {
            out.push_back(' ');
            i += n;
        } else {
            out.append(text.substr(i, n));
            i += n;
        }
    }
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

SearchIndex SearchIndex::Build(const runtime::Recordset& treeList) {
    runtime::RecordsetRef rs = treeList.Clone();
    auto column = [&](const char* name) { return rs->FieldIndex(name); };
    const int cId = column("FPathID"), cParent = column("FParentID"), cName = column("FName"),
              cNumber = column("FNumber"), cRemark = column("FRemark"), cDetail = column("FDetail"),
              cShowType = column("FShowType"), cTag = column("FTag"), cLookView = column("FLookView");
    auto text = [&](int c) { return c < 0 ? std::string() : rs->Field(c).ToString(); };
    auto number = [&](int c) { return c < 0 ? int32_t(0) : rs->Field(c).ToLong(); };

    struct Pending {
        int32_t id, parent, target;
        uint8_t flags;
        uint32_t start, length;
    };
    std::vector<Pending> pending;
    std::string block;
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
        Pending p{};
        p.id = number(cId);
        p.parent = number(cParent);
        const std::string name = text(cName), remark = text(cRemark), tag = text(cTag);
        const int32_t showType = number(cShowType);
        if (cDetail >= 0 && rs->Field(cDetail).ToBool()) p.flags |= kDetail;
        if (showType == 1 || showType == 2) p.flags |= kListedShowType;
        if (IsCycleBound(p.id)) p.flags |= kCycleBound;
        if (number(cLookView) == 1) p.flags |= kShowsList;
        if (IsReferenceTag(tag)) {
            p.flags |= kReference;
            p.target = ReferencePathId(tag).value_or(0);
        }
        p.start = static_cast<uint32_t>(block.size());
        // As the tree and the list show them; the stored Chinese name too, so that a system
        // folder is found by it in every language.
        const bool lookedUp = NameIsLookedUp(p.id, name);
        const std::string shown = lookedUp ? foundation::LookupText(name) : name;
        AppendFolded(block, shown);
        block.push_back('\0');
        if (shown != name) {
            AppendFolded(block, name);
            block.push_back('\0');
        }
        AppendFolded(block, text(cNumber));
        block.push_back('\0');
        AppendFolded(block, lookedUp && !remark.empty() ? foundation::LookupText(remark) : remark);
        block.push_back('\0');
        p.length = static_cast<uint32_t>(block.size() - p.start);
        pending.push_back(p);
    }

    std::vector<uint32_t> order(pending.size());
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(),
                     [&](uint32_t a, uint32_t b) { return pending[a].id < pending[b].id; });

    SearchIndex index;
    index.text_.reserve(block.size());
    index.starts_.reserve(order.size());
    index.ids_.reserve(order.size());
    index.parents_.reserve(order.size());
    index.flags_.reserve(order.size());
    for (uint32_t k : order) {
        const Pending& p = pending[k];
        index.starts_.push_back(static_cast<uint32_t>(index.text_.size()));
        index.text_.append(block, p.start, p.length);
        index.ids_.push_back(p.id);
        index.parents_.push_back(p.parent);
        index.flags_.push_back(p.flags);
    }
    for (uint32_t k = 0; k < order.size(); ++k) {
        const Pending& p = pending[order[k]];
        if ((p.flags & kReference) && !index.PositionOf(p.target)) index.flags_[k] |= kTargetMissing;
    }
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
