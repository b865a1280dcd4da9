#include "quenta/navigator/model/search_index.h"

#include <algorithm>
#include <cstring>
#include <cstdlib>
#include <new>
#include <numeric>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "quenta/foundation/text_lookup.h"
#include "quenta/navigator/model/node_model.h"
#include "quenta/navigator/model/tree_filters.h"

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

inline char Lower(unsigned char b) { return static_cast<char>(unsigned{b} - 'A' < 26u ? b + ('a' - 'A') : b); }

// Folds what starts at text[i] (one byte, or a character led by E3 or EF) into `to`; returns how
// many bytes of `text` it took.
inline std::size_t FoldOne(std::string_view text, std::size_t i, char*& to) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b == 0xE3 || b == 0xEF) {
        uint32_t cp = 0;
        const std::size_t n = CharLength(text, i, cp);
        if (n != 0 && cp >= 0xFF01 && cp <= 0xFF5E) {
            *to++ = Lower(static_cast<unsigned char>(cp - 0xFEE0));
            return n;
        }
        if (n != 0 && cp == 0x3000) {
            *to++ = ' ';
            return n;
        }
        if (n != 0) {
            std::memcpy(to, text.data() + i, n);
            to += n;
            return n;
        }
    }
    // Any other byte folds alone: a continuation byte is never E3, EF or ASCII, so the bytes of
    // another character copied one by one copy it whole.
    *to++ = Lower(b);
    return 1;
}

// Room Fold needs at `to`: the text's length and this much more (it may write whole blocks).
constexpr std::size_t kFoldSlack = 16;

#ifdef __SSE2__
// Lowers the capitals among sixteen bytes into `out`; false when one of them leads a character
// that folds (E3 or EF), which the byte-by-byte way handles.
inline bool LowerBlock(__m128i v, __m128i& out) {
    const __m128i e3 = _mm_set1_epi8(static_cast<char>(0xE3)), ef = _mm_set1_epi8(static_cast<char>(0xEF));
    if (_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, e3), _mm_cmpeq_epi8(v, ef))) != 0) return false;
    // 'A'..'Z' moved to the lowest signed bytes: one compare finds them.
    const __m128i upper = _mm_cmplt_epi8(_mm_add_epi8(v, _mm_set1_epi8(static_cast<char>(0x80 - 'A'))),
                                         _mm_set1_epi8(static_cast<char>(0x80 + 26)));
    out = _mm_or_si128(v, _mm_and_si128(upper, _mm_set1_epi8(0x20)));
    return true;
}

template <class T>
inline T LoadPart(const char* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
#endif

// Writes the folded text at `to` and returns its end. Folding never lengthens a text.
char* Fold(std::string_view text, char* to) {
    const char* s = text.data();
    const std::size_t n = text.size();
    std::size_t i = 0;
#ifdef __SSE2__
    // Sixteen bytes at a time: capitals lowered, everything else copied, while no byte leads a
    // character that folds.
    __m128i out;
    while (n - i >= 16) {
        if (LowerBlock(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i)), out)) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to), out);
            to += 16;
            i += 16;
        } else {
            for (const std::size_t end = i + 16; i < end;) i += FoldOne(text, i, to);
        }
    }
    // The rest, never read past: its first and its last eight (or four) bytes, overlapping.
    const std::size_t rest = n - i;
    if (rest >= 8) {
        const __m128i v = _mm_set_epi64x(LoadPart<int64_t>(s + n - 8), LoadPart<int64_t>(s + i));
        if (LowerBlock(v, out)) {
            _mm_storel_epi64(reinterpret_cast<__m128i*>(to), out);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(to + rest - 8), _mm_unpackhi_epi64(out, out));
            return to + rest;
        }
    } else if (rest >= 4) {
        const __m128i v = _mm_set_epi32(0, 0, LoadPart<int32_t>(s + n - 4), LoadPart<int32_t>(s + i));
        if (LowerBlock(v, out)) {
            const int32_t first = _mm_cvtsi128_si32(out), last = _mm_cvtsi128_si32(_mm_srli_si128(out, 4));
            std::memcpy(to, &first, 4);
            std::memcpy(to + rest - 4, &last, 4);
            return to + rest;
        }
    }
#endif
    while (i < n) i += FoldOne(text, i, to);
    return to;
}

}  // namespace

std::string FoldForSearch(std::string_view text) {
    std::string out(text.size() + kFoldSlack, '\0');
    out.resize(static_cast<std::size_t>(Fold(text, out.data()) - out.data()));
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

// --- The text block ------------------------------------------------------------------------------

SearchIndex::TextBlock& SearchIndex::TextBlock::operator=(TextBlock&& o) noexcept {
    if (this != &o) {
        std::free(data_);
        data_ = std::exchange(o.data_, nullptr);
        size_ = std::exchange(o.size_, 0);
        room_ = std::exchange(o.room_, 0);
    }
    return *this;
}

SearchIndex::TextBlock::~TextBlock() { std::free(data_); }

void SearchIndex::TextBlock::Grow(std::size_t n) { Reserve(std::max({room_ * 2, size_ + n, std::size_t{4096}})); }

void SearchIndex::TextBlock::Reserve(std::size_t room) {
    if (room <= room_) return;
    void* grown = std::realloc(data_, room);
    if (!grown) throw std::bad_alloc();
    data_ = static_cast<char*>(grown);
    room_ = room;
}

void SearchIndex::TextBlock::Fit() {
    if (size_ == room_ || size_ == 0) return;
    // Shrinking in place: realloc keeps the bytes where they are.
    if (void* fitted = std::realloc(data_, size_)) {
        data_ = static_cast<char*>(fitted);
        room_ = size_;
    }
}

// --- Reading records -----------------------------------------------------------------------------

// Reads records of the tree list into an index, appending them in the order read.
struct SearchIndex::Reader {
    enum Field : std::size_t { kId, kParent, kName, kNumber, kRemark, kDetail, kShowType, kTag, kLookView };
    std::vector<int> fields;
    SearchIndex& index;
    std::string scratch, nameScratch;
    bool ordered = true;

    Reader(const runtime::Recordset& rs, SearchIndex& into)
        : fields{rs.FieldIndex("FPathID"),   rs.FieldIndex("FParentID"), rs.FieldIndex("FName"),
                 rs.FieldIndex("FNumber"),   rs.FieldIndex("FRemark"),   rs.FieldIndex("FDetail"),
                 rs.FieldIndex("FShowType"), rs.FieldIndex("FTag"),      rs.FieldIndex("FLookView")},
          index(into) {}

    void Reserve(std::size_t records) {
        index.starts_.reserve(index.starts_.size() + records);
        index.ids_.reserve(index.ids_.size() + records);
        index.parents_.reserve(index.parents_.size() + records);
        index.flags_.reserve(index.flags_.size() + records);
    }

    // A text as the tree shows it; texts are read in place, other values made into `made`.
    static std::string_view TextOf(const runtime::Recordset::RecordReader& r, std::size_t i, std::string& made) {
        const std::string_view text = r.Text(i);
        if (!text.empty() || r.IsText(i)) return text;
        made = r.String(i);
        return made;
    }

    void Append(std::string_view text) {
        char* to = index.text_.Extend(text.size() + 1 + kFoldSlack);
        to = Fold(text, to);
        *to++ = '\0';
        index.text_.End(to);
    }

    void operator()(const runtime::Recordset::RecordReader& r) {
        const int32_t id = r.Long(kId);
        uint8_t flags = 0;
        const int32_t showType = r.Long(kShowType);
        if (r.Boolean(kDetail)) flags |= kDetail;
        if (showType == 1 || showType == 2) flags |= kListedShowType;
        if (IsCycleBound(id)) flags |= kCycleBound;
        if (r.Long(kLookView) == 1) flags |= kShowsList;
        const std::string_view tag = TextOf(r, kTag, scratch);
        const auto pos = static_cast<uint32_t>(index.ids_.size());
        if (tag.size() >= kReferenceMark.size() && IsReferenceTag(tag)) {
            flags |= kReference;
            index.targets_.emplace_back(pos, ReferencePathId(tag).value_or(0));
        }
        if (!index.ids_.empty() && id < index.ids_.back()) ordered = false;
        index.starts_.push_back(static_cast<uint32_t>(index.text_.Size()));
        index.ids_.push_back(id);
        index.parents_.push_back(r.Long(kParent));
        index.flags_.push_back(flags);
        // As the tree and the list show them; the stored Chinese name too, so that a system
        // folder is found by it in every language.
        const std::string_view name = TextOf(r, kName, nameScratch);
        const bool lookedUp = NameIsLookedUp(id, name);
        if (lookedUp) {
            const std::string shown = foundation::LookupText(name);
            Append(shown);
            if (shown != name) Append(name);
        } else {
            Append(name);
        }
        Append(TextOf(r, kNumber, scratch));
        const std::string_view remark = TextOf(r, kRemark, scratch);
        if (lookedUp && !remark.empty())
            Append(foundation::LookupText(remark));
        else
            Append(remark);
    }

    // Puts what was read in FPathID order, ties in the order read.
    void Order() {
        if (ordered) return;
        SearchIndex& from = index;
        std::vector<uint32_t> order(from.ids_.size());
        std::iota(order.begin(), order.end(), 0u);
        std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return from.ids_[a] < from.ids_[b]; });
        SearchIndex sorted;
        sorted.text_.Extend(from.text_.Size());
        sorted.starts_.reserve(order.size());
        sorted.ids_.reserve(order.size());
        sorted.parents_.reserve(order.size());
        sorted.flags_.reserve(order.size());
        std::vector<uint32_t> newPos(order.size());
        for (uint32_t k : order) {
            newPos[k] = static_cast<uint32_t>(sorted.ids_.size());
            sorted.CopyRecord(from, k);
        }
        for (auto [pos, target] : from.targets_) sorted.targets_.emplace_back(newPos[pos], target);
        std::sort(sorted.targets_.begin(), sorted.targets_.end());
        index = std::move(sorted);
        ordered = true;
    }
};

void SearchIndex::CopyRecord(const SearchIndex& from, std::size_t k) {
    const std::string_view block = from.text_.View();
    const std::size_t begin = from.starts_[k];
    const std::size_t end = k + 1 < from.starts_.size() ? from.starts_[k + 1] : block.size();
    starts_.push_back(static_cast<uint32_t>(text_.Size()));
    char* to = text_.Extend(end - begin);
    std::memcpy(to, block.data() + begin, end - begin);
    text_.End(to + (end - begin));
    ids_.push_back(from.ids_[k]);
    parents_.push_back(from.parents_[k]);
    flags_.push_back(from.flags_[k]);
}

void SearchIndex::MarkMissingTargets() {
    for (auto [pos, target] : targets_) {
        if (PositionOf(target))
            flags_[pos] &= static_cast<uint8_t>(~kTargetMissing);
        else
            flags_[pos] |= kTargetMissing;
    }
}

SearchIndex SearchIndex::Build(const runtime::Recordset& treeList, SearchIndex recycled) {
    // A cursor of its own shows every record in load order, whatever the list's view is.
    runtime::RecordsetRef rs = treeList.Clone();
    SearchIndex index = std::move(recycled);
    index.text_.Resize(0);
    index.starts_.clear();
    index.ids_.clear();
    index.parents_.clear();
    index.flags_.clear();
    index.targets_.clear();
    Reader reader(*rs, index);
    const auto records = static_cast<std::size_t>(rs->RecordCount());
    reader.Reserve(records);
    rs->ReadRecords(reader.fields, reader);
    reader.Order();
    index.text_.Fit();
    // Room lent by a larger list is given back.
    const auto fit = [](auto& v) {
        if (v.capacity() > v.size() + v.size() / 4) v.shrink_to_fit();
    };
    fit(index.starts_);
    fit(index.ids_);
    fit(index.parents_);
    fit(index.flags_);
    index.MarkMissingTargets();
    return index;
}

SearchIndex SearchIndex::Build(const runtime::Recordset& treeList) { return Build(treeList, SearchIndex()); }

// --- Patching ------------------------------------------------------------------------------------

SearchIndex::Selection SearchIndex::Select(const runtime::Recordset& treeList, std::vector<std::string> filters) {
    Selection s;
    s.filters = std::move(filters);
    runtime::RecordsetRef rs = treeList.Clone();
    const std::vector<int> fields = {rs->FieldIndex("FPathID")};
    for (const std::string& filter : s.filters) {
        rs->SetFilter(filter);
        rs->ReadRecords(fields, [&](const runtime::Recordset::RecordReader& r) { s.ids.push_back(r.Long(0)); });
    }
    s.records = s.ids.size();
    std::sort(s.ids.begin(), s.ids.end());
    return s;
}

bool SearchIndex::Patch(const runtime::Recordset& treeList, const Selection& before) {
    // The records the filters select now, in FPathID order.
    runtime::RecordsetRef rs = treeList.Clone();
    const auto total = static_cast<std::size_t>(rs->RecordCount());
    SearchIndex fresh;
    Reader reader(*rs, fresh);
    for (const std::string& filter : before.filters) {
        rs->SetFilter(filter);
        rs->ReadRecords(reader.fields, reader);
    }
    reader.Order();

    // Those selected before go, found by their FPathIDs: a record outside the filters that
    // shares one with them would go too, and the count tells.
    const std::size_t n = ids_.size(), added = fresh.Size();
    std::vector<std::pair<std::size_t, std::size_t>> gone;  // [from, to), ascending
    std::size_t removed = 0;
    for (std::size_t u = 0; u < before.ids.size();) {
        const int32_t id = before.ids[u];
        while (u < before.ids.size() && before.ids[u] == id) ++u;
        const auto [lo, hi] = std::equal_range(ids_.begin(), ids_.end(), id);
        const auto a = static_cast<std::size_t>(lo - ids_.begin()), b = static_cast<std::size_t>(hi - ids_.begin());
        if (a == b) continue;
        if (!gone.empty() && gone.back().second == a)
            gone.back().second = b;
        else
            gone.emplace_back(a, b);
        removed += b - a;
    }
    if (removed != before.records || n - removed + added != total) return false;

    // Where everything goes: the kept records in runs, each moved as one, and the new records
    // between them; a new record after the kept ones with the same FPathID (it was added after
    // them). Nothing before the first change moves, nor a run whose place stays.
    struct Run {
        std::size_t from, to, dest, textFrom, textTo, textDest;
    };
    std::vector<Run> runs;
    std::vector<std::size_t> freshDest(added), freshTextDest(added);
    std::vector<std::pair<uint32_t, int32_t>> targets;
    const std::string_view freshText = fresh.text_.View();
    const auto textStart = [&](std::size_t k) { return k < n ? starts_[k] : text_.Size(); };
    std::size_t dest = 0, textDest = 0, f = 0;
    auto ref = targets_.begin();
    auto freshRef = fresh.targets_.begin();
    const auto place = [&] {
        const std::size_t end = f + 1 < added ? fresh.starts_[f + 1] : freshText.size();
        if (freshRef != fresh.targets_.end() && freshRef->first == f)
            targets.emplace_back(static_cast<uint32_t>(dest), (freshRef++)->second);
        freshDest[f] = dest++;
        freshTextDest[f] = textDest;
        textDest += end - fresh.starts_[f];
        ++f;
    };
    for (std::size_t k = 0, g = 0; k < n || f < added;) {
        if (g < gone.size() && gone[g].first == k) {
            k = gone[g++].second;
            continue;
        }
        const std::size_t e = g < gone.size() ? gone[g].first : n;
        if (k == e) {
            while (f < added) place();
            break;
        }
        while (f < added && fresh.ids_[f] < ids_[k]) place();
        const std::size_t m =
            f < added ? static_cast<std::size_t>(std::upper_bound(ids_.begin() + static_cast<std::ptrdiff_t>(k),
                                                                  ids_.begin() + static_cast<std::ptrdiff_t>(e),
                                                                  fresh.ids_[f]) - ids_.begin())
                      : e;
        const Run run{k, m, dest, textStart(k), textStart(m), textDest};
        for (; ref != targets_.end() && ref->first < m; ++ref)
            if (ref->first >= k) targets.emplace_back(static_cast<uint32_t>(ref->first - k + dest), ref->second);
        runs.push_back(run);
        dest += m - k;
        textDest += run.textTo - run.textFrom;
        k = m;
    }

    // Moved in place: runs going left in order, runs going right in reverse order, so that none
    // overwrites one not moved yet. The arrays and the text are moved apart (a run may go left
    // in one and right in the other).
    if (total > n) {
        const auto grow = [total](auto& v) {
            if (v.capacity() < total) v.reserve(total);  // to the size needed, not doubled
            v.resize(total);
        };
        grow(starts_);
        grow(ids_);
        grow(parents_);
        grow(flags_);
    }
    if (textDest > text_.Size()) text_.Reserve(textDest);
    char* block = text_.Data();
    const auto moveRecords = [&](const Run& r) {
        const std::size_t count = r.to - r.from;
        std::memmove(&starts_[r.dest], &starts_[r.from], count * sizeof(starts_[0]));
        std::memmove(&ids_[r.dest], &ids_[r.from], count * sizeof(ids_[0]));
        std::memmove(&parents_[r.dest], &parents_[r.from], count * sizeof(parents_[0]));
        std::memmove(&flags_[r.dest], &flags_[r.from], count * sizeof(flags_[0]));
    };
    const auto moveText = [&](const Run& r) {
        std::memmove(block + r.textDest, block + r.textFrom, r.textTo - r.textFrom);
    };
    for (const Run& r : runs)
        if (r.dest < r.from) moveRecords(r);
    for (auto r = runs.rbegin(); r != runs.rend(); ++r)
        if (r->dest > r->from) moveRecords(*r);
    for (const Run& r : runs)
        if (r.textDest < r.textFrom) moveText(r);
    for (auto r = runs.rbegin(); r != runs.rend(); ++r)
        if (r->textDest > r->textFrom) moveText(*r);
    for (const Run& r : runs)
        if (r.textDest != r.textFrom)
            for (std::size_t k = r.dest; k < r.dest + (r.to - r.from); ++k)
                starts_[k] = static_cast<uint32_t>(starts_[k] - r.textFrom + r.textDest);
    for (std::size_t j = 0; j < added; ++j) {
        const std::size_t begin = fresh.starts_[j], end = j + 1 < added ? fresh.starts_[j + 1] : freshText.size();
        std::memcpy(block + freshTextDest[j], freshText.data() + begin, end - begin);
        const std::size_t at = freshDest[j];
        starts_[at] = static_cast<uint32_t>(freshTextDest[j]);
        ids_[at] = fresh.ids_[j];
        parents_[at] = fresh.parents_[j];
        flags_[at] = fresh.flags_[j];
    }
    starts_.resize(total);
    ids_.resize(total);
    parents_.resize(total);
    flags_.resize(total);
    text_.Resize(textDest);
    text_.Fit();
    targets_ = std::move(targets);
    MarkMissingTargets();
    return true;
}

std::size_t SearchIndex::MemoryBytes() const {
    return text_.Room() + targets_.capacity() * sizeof(targets_[0]) + starts_.capacity() * sizeof(uint32_t) + ids_.capacity() * sizeof(int32_t) +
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
