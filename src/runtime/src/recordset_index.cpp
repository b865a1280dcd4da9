#include "recordset_index.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "recordset_fold.h"
#include "runtime/text.h"

namespace runtime::detail {

namespace {

double NumberKey(double v) { return v == 0 ? 0.0 : v; }  // -0 and 0 are one key

// Whether a text may read as a number: ParseNumber needs a digit, sign, point or blank first.
bool MayBeNumber(std::string_view t) {
    if (t.empty()) return false;
    const char c = t[0];
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == ' ' || c == '\t' || c == '\r' ||
           c == '\n';
}

}  // namespace

// With `create`, every key gets its list; without, only keys already filed are kept up to date
// (a lazy index: a key not filed yet is filed by a scan when asked for).
template <class F>
void EqualityIndex::ForEachKey(const Cell& c, bool create, F&& f) {
    const auto visit = [&](auto& map, const auto& key) {
        if (create) f(map[key]);
        else if (Rows* rows = map.Find(key)) f(*rows);
    };
    switch (c.kind) {
        case Cell::Kind::Bool:
            if (create || boolsFiled_) f(bools_[c.num != 0 ? 1 : 0]);
            break;
        case Cell::Kind::Int16:
        case Cell::Kind::Int32:
        case Cell::Kind::Double:
            if (c.num == c.num) visit(nums_, NumberKey(c.num));
            break;
        case Cell::Kind::Date: visit(dates_, c.num); break;
        case Cell::Kind::Text: {
            visit(texts_, TextKeyOf(c.text()));
            double v = 0;
            if (text::ParseNumber(c.text(), v) && v == v) visit(nums_, NumberKey(v));
            break;
        }
        default: break;
    }
}

uint64_t EqualityIndex::TextKeyOf(std::string_view text) {
    folded_.resize(text.size());
    std::transform(text.begin(), text.end(), folded_.begin(),
                   [](char ch) { return static_cast<char>(Fold(static_cast<unsigned char>(ch))); });
    return TextKey(folded_);
}

template <class Self, class F>
void EqualityIndex::ForEachPosting(Self& self, const Literal& lit, F&& f) {
    auto visit = [&](auto& map, const auto& key) {
        if (auto* rows = map.Find(key)) f(*rows);
    };
    if (lit.kind == Literal::Kind::Text) visit(self.texts_, TextKey(lit.lower));
    if (lit.isNum) visit(self.nums_, NumberKey(lit.num));
    if (lit.hasBool) f(self.bools_[lit.b ? 1 : 0]);
    if (lit.hasDate) visit(self.dates_, lit.date);
}

void EqualityIndex::Build() {
    if (BuildDense()) {
        mode_ = Mode::Dense;
        return;
    }
    bool texts = false;
    column_.Scan([&](size_t, const Cell& c) { return !(texts = c.kind == Cell::Kind::Text); });
    if (texts) {
        mode_ = Mode::Lazy;  // keys are filed when asked for
        return;
    }
    BuildFull();
    mode_ = Mode::Full;
}

bool EqualityIndex::BuildDense() {
    // Whole numbers, blanks and booleans only, the numbers spanning not much more than the rows.
    // The values are read once into a compact array, which the counting then reads twice.
    const size_t n = column_.size();
    constexpr int32_t kNone = INT32_MIN;  // a blank or a boolean
    std::vector<int32_t> values(n);
    int32_t lo = INT32_MAX, hi = INT32_MIN;
    bool anyBool = false;
    const bool whole = column_.Scan([&](size_t r, const Cell& c) {
        if (c.kind == Cell::Kind::Bool || c.IsBlank()) {
            anyBool |= c.kind == Cell::Kind::Bool;
            values[r] = kNone;
            return true;
        }
        if (!c.IsNumber() || !(c.num > -2147483648.0 && c.num < 2147483648.0) || c.num != std::trunc(c.num)) return false;
        const auto v = static_cast<int32_t>(c.num);
        values[r] = v;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        return true;
    });
    if (!whole) return false;
    const size_t span = lo <= hi ? static_cast<size_t>(int64_t{hi} - lo + 1) : 0;
    if (span > 4 * n + 1024) return false;
    baseMin_ = lo;
    baseStart_.assign(span + 1, 0);
    for (int32_t v : values)
        if (v != kNone) ++baseStart_[static_cast<size_t>(int64_t{v} - lo) + 1];
    for (size_t i = 1; i <= span; ++i) baseStart_[i] += baseStart_[i - 1];
    baseRows_.resize(baseStart_[span]);
    std::vector<uint32_t> next(baseStart_.begin(), baseStart_.begin() + static_cast<std::ptrdiff_t>(span));
    for (size_t r = 0; r < n; ++r)
        if (values[r] != kNone) baseRows_[next[static_cast<size_t>(int64_t{values[r]} - lo)]++] = static_cast<uint32_t>(r);
    if (anyBool) {
        column_.Scan([&](size_t r, const Cell& c) {
            if (c.kind == Cell::Kind::Bool) bools_[c.num != 0 ? 1 : 0].Insert(static_cast<uint32_t>(r));
            return true;
        });
    }
    baseCount_ = static_cast<uint32_t>(n);
    return true;
}

bool EqualityIndex::DenseSpan(double key, const uint32_t*& first, const uint32_t*& last) const {
    if (mode_ != Mode::Dense || baseStart_.empty() || key != std::trunc(key)) return false;
    const double at = key - static_cast<double>(baseMin_);
    if (!(at >= 0) || at >= static_cast<double>(baseStart_.size() - 1)) return false;
    const auto i = static_cast<size_t>(at);
    first = baseRows_.data() + baseStart_[i];
    last = baseRows_.data() + baseStart_[i + 1];
    return first != last;
}

void EqualityIndex::BuildFull() {
    // Numbers: the map is sized up front to the number of distinct ones (growing a key
    // field's map to a million keys step by step costs several times the build itself).
    // Texts are filed in hash order: a full path is a key of its own per record, and filed
    // in row order each would wait for a cache miss in a table of a million slots.
    nums_ = {};
    dates_ = {};
    texts_ = {};
    bools_[0] = {};
    bools_[1] = {};
    std::vector<double> numbers;
    std::vector<RowMap<uint64_t>::Entry> texts;
    column_.Scan([&](size_t r, const Cell& c) {
        if (c.IsNumber() && c.num == c.num) numbers.push_back(NumberKey(c.num));
        else if (c.kind == Cell::Kind::Text)
            texts.push_back(RowMap<uint64_t>::MakeEntry(TextKeyOf(c.text()), static_cast<uint32_t>(r)));
        return true;
    });
    std::sort(numbers.begin(), numbers.end());
    nums_.Reserve(static_cast<size_t>(std::unique(numbers.begin(), numbers.end()) - numbers.begin()));
    numbers = {};
    texts_.Fill(texts);
    texts = {};
    column_.Scan([&](size_t r, const Cell& c) {
        if (c.kind != Cell::Kind::Text) {
            ForEachKey(c, true, [&](Rows& rows) { rows.Insert(static_cast<uint32_t>(r)); });
        } else {
            double v = 0;  // a text that reads as a number is found by that number too
            if (text::ParseNumber(c.text(), v) && v == v) nums_[NumberKey(v)].Insert(static_cast<uint32_t>(r));
        }
        return true;
    });
}

void EqualityIndex::EnsureKeys(const Literal& lit) {
    if (mode_ != Mode::Lazy) return;
    const uint64_t textKey = lit.kind == Literal::Kind::Text ? TextKey(lit.lower) : 0;
    const bool needText = lit.kind == Literal::Kind::Text && !texts_.Find(textKey);
    const bool needNum = lit.isNum && !nums_.Find(NumberKey(lit.num));
    const bool needBool = lit.hasBool && !boolsFiled_;
    const bool needDate = lit.hasDate && !dates_.Find(lit.date);
    if (!needText && !needNum && !needBool && !needDate) return;
    if (++scans_ > kLazyScans) {
        BuildFull();
        boolsFiled_ = true;
        mode_ = Mode::Full;
        return;
    }
    // Collected apart first: creating a key may move the others' lists.
    std::vector<uint32_t> text, num, date, bools[2];
    const double numKey = NumberKey(lit.num);
    column_.Scan([&](size_t r, const Cell& c) {
        const auto row = static_cast<uint32_t>(r);
        switch (c.kind) {
            case Cell::Kind::Bool:
                if (needBool) bools[c.num != 0 ? 1 : 0].push_back(row);
                break;
            case Cell::Kind::Int16:
            case Cell::Kind::Int32:
            case Cell::Kind::Double:
                if (needNum && NumberKey(c.num) == numKey) num.push_back(row);
                break;
            case Cell::Kind::Date:
                if (needDate && c.num == lit.date) date.push_back(row);
                break;
            case Cell::Kind::Text: {
                // Filed as a whole index files it: by the hash, so rows sharing it come along.
                if (needText && c.size == lit.lower.size() && TextKeyOf(c.text()) == textKey) text.push_back(row);
                double v = 0;
                if (needNum && MayBeNumber(c.text()) && text::ParseNumber(c.text(), v) && v == v && NumberKey(v) == numKey)
                    num.push_back(row);
                break;
            }
            default: break;
        }
        return true;
    });
    const auto file = [](Rows& list, const std::vector<uint32_t>& rows) {
        for (uint32_t r : rows) list.Insert(r);
    };
    if (needText) file(texts_[textKey], text);
    if (needNum) file(nums_[numKey], num);
    if (needDate) file(dates_[lit.date], date);
    if (needBool) {
        file(bools_[0], bools[0]);
        file(bools_[1], bools[1]);
        boolsFiled_ = true;
    }
}

void EqualityIndex::Add(uint32_t row, const Cell& c) {
    ForEachKey(c, mode_ != Mode::Lazy, [&](Rows& rows) { rows.Insert(row); });
}

void EqualityIndex::Remove(uint32_t row, const Cell& c) {
    if (row < baseCount_ && !Moved(row)) {
        // A counted row leaves its group: its later values are filed in the maps.
        if (moved_.empty()) moved_.assign(baseCount_, 0);
        moved_[row] = 1;
        if (c.IsNumber()) return;
    }
    ForEachKey(c, false, [&](Rows& rows) { rows.Erase(row); });
}

bool EqualityIndex::ContainsExact(const Literal& lit, uint32_t row) const {
    const uint32_t *first = nullptr, *last = nullptr;
    if (DenseSpan(NumberKey(lit.num), first, last) && !Moved(row) && std::binary_search(first, last, row)) return true;
    const Rows* nums = nums_.Find(NumberKey(lit.num));
    return (nums && nums->Contains(row)) || bools_[lit.b ? 1 : 0].Contains(row);
}

size_t EqualityIndex::Estimate(const Literal& lit) {
    EnsureKeys(lit);
    size_t n = 0;
    const uint32_t *first = nullptr, *last = nullptr;
    if (lit.isNum && DenseSpan(NumberKey(lit.num), first, last)) n += static_cast<size_t>(last - first);
    ForEachPosting(*this, lit, [&](const Rows& rows) { n += rows.size(); });
    return n;
}

void EqualityIndex::Collect(const Literal& lit, std::vector<uint32_t>& out, const std::vector<uint8_t>& deleted) {
    EnsureKeys(lit);
    const size_t start = out.size();
    int lists = 0;
    const uint32_t *first = nullptr, *last = nullptr;
    if (lit.isNum && DenseSpan(NumberKey(lit.num), first, last)) {
        ++lists;
        for (const uint32_t* p = first; p != last; ++p)
            if (!deleted[*p] && !Moved(*p)) out.push_back(*p);
    }
    ForEachPosting(*this, lit, [&](Rows& rows) {
        rows.Purge(deleted);
        if (rows.empty()) return;
        ++lists;
        out.insert(out.end(), rows.begin(), rows.end());
    });
    if (lists > 1) {
        std::sort(out.begin() + static_cast<std::ptrdiff_t>(start), out.end());
        out.erase(std::unique(out.begin() + static_cast<std::ptrdiff_t>(start), out.end()), out.end());
    }
}

// ---- PrefixIndex ----

template <class F>
void PrefixIndex::ForEachPart(std::string_view text, F&& f) {
    uint64_t h = 1469598103934665603ull;  // FNV-1a over the folded bytes
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = Fold(static_cast<unsigned char>(text[i]));
        h = (h ^ c) * 1099511628211ull;
        if (c == '\\') f(h, i + 1);
    }
}

PrefixIndex::PrefixIndex(const CellColumn& column) : column_(column) {
    column_.Scan([&](size_t, const Cell& c) {
        if (c.kind != Cell::Kind::Text && !c.IsBlank()) ++nonText_;
        return true;
    });
}

void PrefixIndex::BuildFull() {
    parts_ = {};
    column_.Scan([&](size_t r, const Cell& c) {
        if (c.kind == Cell::Kind::Text)
            ForEachPart(c.text(), [&](uint64_t h, size_t) { parts_[h].Insert(static_cast<uint32_t>(r)); });
        return true;
    });
    full_ = true;
}

void PrefixIndex::Add(uint32_t row, const Cell& c) {
    if (c.kind == Cell::Kind::Text) {
        ForEachPart(c.text(), [&](uint64_t h, size_t) {
            if (full_) parts_[h].Insert(row);
            else if (Rows* rows = parts_.Find(h)) rows->Insert(row);
        });
    } else if (!c.IsBlank()) {
        ++nonText_;
    }
}

void PrefixIndex::Remove(uint32_t row, const Cell& c) {
    if (c.kind == Cell::Kind::Text) {
        ForEachPart(c.text(), [&](uint64_t h, size_t) {
            if (Rows* rows = parts_.Find(h)) rows->Erase(row);
        });
    } else if (!c.IsBlank()) {
        --nonText_;
    }
}

PrefixIndex::Rows* PrefixIndex::Ensure(std::string_view p) {
    const size_t cut = p.rfind('\\');
    if (cut == std::string_view::npos) return nullptr;
    // The prefix's parts, from the first; the deepest one filed already narrows the scan.
    struct Level {
        uint64_t hash;
        size_t length;
    };
    std::vector<Level> levels;
    ForEachPart(p.substr(0, cut + 1), [&](uint64_t h, size_t length) { levels.push_back({h, length}); });
    if (Rows* done = parts_.Find(levels.back().hash)) return done;
    if (full_) return nullptr;  // no row lies below it
    if (scanned_ >= kScansBeforeFull * column_.size()) {
        BuildFull();
        return parts_.Find(levels.back().hash);
    }
    size_t known = 0;  // levels filed
    std::vector<uint32_t> source;
    bool all = true;
    for (size_t i = levels.size() - 1; i-- > 0;) {
        if (const Rows* rows = parts_.Find(levels[i].hash)) {
            known = i + 1;
            source.assign(rows->begin(), rows->end());
            all = false;
            break;
        }
    }
    // A row is below a level when its text starts with the prefix up to that level's length,
    // compared without case; the lists then hold what filing by hash would, collisions aside,
    // which the caller's check would drop anyway.
    const std::string_view path = p.substr(0, cut + 1);
    std::vector<std::vector<uint32_t>> found(levels.size() - known);
    const auto scan = [&](uint32_t row, const Cell& c) {
        if (c.kind != Cell::Kind::Text) return true;
        const size_t limit = std::min<size_t>(c.size, path.size());
        size_t same = 0;
        while (same < limit && Fold(static_cast<unsigned char>(c.chars[same])) == static_cast<unsigned char>(path[same]))
            ++same;
        for (size_t k = known; k < levels.size() && levels[k].length <= same; ++k) found[k - known].push_back(row);
        return true;
    };
    if (all) {
        column_.Scan([&](size_t r, const Cell& c) { return scan(static_cast<uint32_t>(r), c); });
    } else {
        // The rows below a path lie scattered: fetch cells and their texts a few rows ahead,
        // so that their cache misses overlap.
        constexpr size_t kAhead = 8;
        for (size_t i = 0; i < source.size(); ++i) {
            if (i + 2 * kAhead < source.size()) column_.Prefetch(source[i + 2 * kAhead]);
            if (i + kAhead < source.size()) {
                const Cell ahead = column_[source[i + kAhead]];
                if (ahead.kind == Cell::Kind::Text) __builtin_prefetch(ahead.chars);
            }
            scan(source[i], column_[source[i]]);
        }
    }
    scanned_ += all ? column_.size() : source.size();
    for (size_t i = known; i < levels.size(); ++i) {
        Rows& rows = parts_[levels[i].hash];
        for (uint32_t r : found[i - known]) rows.Insert(r);
    }
    return parts_.Find(levels.back().hash);
}

size_t PrefixIndex::Estimate(std::string_view p) {
    const Rows* rows = Ensure(p);
    return rows ? rows->size() : 0;
}

void PrefixIndex::Collect(std::string_view p, std::vector<uint32_t>& out, const std::vector<uint8_t>& deleted) {
    if (Rows* rows = Ensure(p)) {
        rows->Purge(deleted);
        out.insert(out.end(), rows->begin(), rows->end());
    }
}

}  // namespace runtime::detail
