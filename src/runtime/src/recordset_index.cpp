#include "recordset_index.h"

#include <algorithm>

#include "recordset_fold.h"
#include "runtime/text.h"

namespace runtime::detail {

namespace {

void InsertSorted(std::vector<uint32_t>& rows, uint32_t row) {
    if (rows.empty() || rows.back() < row) {
        rows.push_back(row);
        return;
    }
    auto it = std::lower_bound(rows.begin(), rows.end(), row);
    if (it == rows.end() || *it != row) rows.insert(it, row);
}

void EraseSorted(std::vector<uint32_t>& rows, uint32_t row) {
    auto it = std::lower_bound(rows.begin(), rows.end(), row);
    if (it != rows.end() && *it == row) rows.erase(it);
}

double NumberKey(double v) { return v == 0 ? 0.0 : v; }  // -0 and 0 are one key

}  // namespace

template <class F>
void EqualityIndex::ForEachKey(const Cell& c, F&& f) {
    switch (c.kind) {
        case Cell::Kind::Bool: f(bools_[c.num != 0 ? 1 : 0]); break;
        case Cell::Kind::Int16:
        case Cell::Kind::Int32:
        case Cell::Kind::Double:
            if (c.num == c.num) f(nums_[NumberKey(c.num)]);
            break;
        case Cell::Kind::Date: f(dates_[c.num]); break;
        case Cell::Kind::Text: {
            f(texts_[text::ToLowerAscii(c.text)]);
            double v = 0;
            if (text::ParseNumber(c.text, v) && v == v) f(nums_[NumberKey(v)]);
            break;
        }
        default: break;
    }
}

template <class F>
void EqualityIndex::ForEachPosting(const Literal& lit, F&& f) const {
    auto visit = [&](const auto& map, const auto& key) {
        auto it = map.find(key);
        if (it != map.end()) f(it->second);
    };
    if (lit.kind == Literal::Kind::Text) visit(texts_, lit.lower);
    if (lit.isNum) visit(nums_, NumberKey(lit.num));
    if (lit.hasBool) f(bools_[lit.b ? 1 : 0]);
    if (lit.hasDate) visit(dates_, lit.date);
}

void EqualityIndex::Build(const std::vector<Cell>& column) {
    nums_.reserve(column.size() / 2 + 16);
    for (size_t r = 0; r < column.size(); ++r)
        ForEachKey(column[r], [&](Rows& rows) { rows.push_back(static_cast<uint32_t>(r)); });
}

void EqualityIndex::Add(uint32_t row, const Cell& c) {
    ForEachKey(c, [&](Rows& rows) { InsertSorted(rows, row); });
}

void EqualityIndex::Remove(uint32_t row, const Cell& c) {
    ForEachKey(c, [&](Rows& rows) { EraseSorted(rows, row); });
}

void EqualityIndex::ExactLists(const Literal& lit, const Rows*& a, const Rows*& b) const {
    auto it = nums_.find(NumberKey(lit.num));
    a = it == nums_.end() ? nullptr : &it->second;
    b = &bools_[lit.b ? 1 : 0];
}

size_t EqualityIndex::Estimate(const Literal& lit) const {
    size_t n = 0;
    ForEachPosting(lit, [&](const Rows& rows) { n += rows.size(); });
    return n;
}

void EqualityIndex::Collect(const Literal& lit, std::vector<uint32_t>& out) const {
    const size_t start = out.size();
    int lists = 0;
    ForEachPosting(lit, [&](const Rows& rows) {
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
    for (char ch : text) {
        const unsigned char c = Fold(static_cast<unsigned char>(ch));
        h = (h ^ c) * 1099511628211ull;
        if (c == '\\') f(h);
    }
}

void PrefixIndex::Build(const std::vector<Cell>& column) {
    parts_.clear();
    nonText_ = 0;
    parts_.reserve(column.size() / 4 + 16);
    for (size_t r = 0; r < column.size(); ++r) {
        const Cell& c = column[r];
        if (c.kind == Cell::Kind::Text) ForEachPart(c.text, [&](uint64_t h) { parts_[h].push_back(static_cast<uint32_t>(r)); });
        else if (!c.IsBlank()) ++nonText_;
    }
}

void PrefixIndex::Add(uint32_t row, const Cell& c) {
    if (c.kind == Cell::Kind::Text) ForEachPart(c.text, [&](uint64_t h) { InsertSorted(parts_[h], row); });
    else if (!c.IsBlank()) ++nonText_;
}

void PrefixIndex::Remove(uint32_t row, const Cell& c) {
    if (c.kind == Cell::Kind::Text) {
        ForEachPart(c.text, [&](uint64_t h) {
            auto it = parts_.find(h);
            if (it != parts_.end()) EraseSorted(it->second, row);
        });
    } else if (!c.IsBlank()) {
        --nonText_;
    }
}

const PrefixIndex::Rows* PrefixIndex::Find(std::string_view p) const {
    const size_t cut = p.rfind('\\');
    if (cut == std::string_view::npos) return nullptr;
    const Rows* found = nullptr;
    ForEachPart(p.substr(0, cut + 1), [&](uint64_t h) {
        auto it = parts_.find(h);
        found = it == parts_.end() ? nullptr : &it->second;  // the last part is the whole prefix
    });
    return found;
}

size_t PrefixIndex::Estimate(std::string_view p) const {
    const Rows* rows = Find(p);
    return rows ? rows->size() : 0;
}

void PrefixIndex::Collect(std::string_view p, std::vector<uint32_t>& out) const {
    if (const Rows* rows = Find(p)) out.insert(out.end(), rows->begin(), rows->end());
}

}  // namespace runtime::detail
