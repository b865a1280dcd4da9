#include "recordset_index.h"

#include <algorithm>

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
    for (size_t r = 0; r < column.size(); ++r)
        ForEachKey(column[r], [&](Rows& rows) { rows.push_back(static_cast<uint32_t>(r)); });
}

void EqualityIndex::Add(uint32_t row, const Cell& c) {
    ForEachKey(c, [&](Rows& rows) { InsertSorted(rows, row); });
}

void EqualityIndex::Remove(uint32_t row, const Cell& c) {
    ForEachKey(c, [&](Rows& rows) { EraseSorted(rows, row); });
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

namespace {

struct TextOrder {
    const std::vector<Cell>& column;
    bool operator()(uint32_t a, uint32_t b) const {
        const int r = text::CompareNoCase(column[a].text, column[b].text);
        return r != 0 ? r < 0 : a < b;
    }
};

}  // namespace

void PrefixIndex::Build(const std::vector<Cell>& column) {
    sorted_.clear();
    pending_.clear();
    nonText_ = 0;
    for (size_t r = 0; r < column.size(); ++r) {
        const Cell& c = column[r];
        if (c.kind == Cell::Kind::Text) sorted_.push_back(static_cast<uint32_t>(r));
        else if (!c.IsBlank()) ++nonText_;
    }
    std::sort(sorted_.begin(), sorted_.end(), TextOrder{column});
}

void PrefixIndex::Add(uint32_t row, const Cell& c) {
    if (c.kind == Cell::Kind::Text) pending_.push_back(row);
    else if (!c.IsBlank()) ++nonText_;
}

void PrefixIndex::Remove(uint32_t row, const Cell& c, const std::vector<Cell>& column) {
    if (c.kind != Cell::Kind::Text) {
        if (!c.IsBlank()) --nonText_;
        return;
    }
    // `column[row]` still holds `c` here, so the sorted position can be found by value.
    auto it = std::lower_bound(sorted_.begin(), sorted_.end(), row, TextOrder{column});
    if (it != sorted_.end() && *it == row) {
        sorted_.erase(it);
        return;
    }
    auto p = std::find(pending_.begin(), pending_.end(), row);
    if (p != pending_.end()) pending_.erase(p);
}

void PrefixIndex::MergePending(const std::vector<Cell>& column) {
    if (pending_.size() <= 64 + sorted_.size() / 64) return;
    const TextOrder order{column};
    std::sort(pending_.begin(), pending_.end(), order);
    const size_t mid = sorted_.size();
    sorted_.insert(sorted_.end(), pending_.begin(), pending_.end());
    std::inplace_merge(sorted_.begin(), sorted_.begin() + static_cast<std::ptrdiff_t>(mid), sorted_.end(), order);
    pending_.clear();
}

std::pair<size_t, size_t> PrefixIndex::Range(std::string_view p, const std::vector<Cell>& column) const {
    auto lo = std::partition_point(sorted_.begin(), sorted_.end(),
                                   [&](uint32_t r) { return text::CompareNoCase(column[r].text, p) < 0; });
    auto hi = std::partition_point(lo, sorted_.end(), [&](uint32_t r) {
        const std::string& t = column[r].text;
        return text::CompareNoCase(std::string_view(t).substr(0, p.size()), p) <= 0;
    });
    return {static_cast<size_t>(lo - sorted_.begin()), static_cast<size_t>(hi - sorted_.begin())};
}

size_t PrefixIndex::Estimate(std::string_view p, const std::vector<Cell>& column) {
    MergePending(column);
    const auto [lo, hi] = Range(p, column);
    return hi - lo + pending_.size();
}

void PrefixIndex::Collect(std::string_view p, const std::vector<Cell>& column, std::vector<uint32_t>& out) {
    MergePending(column);
    const size_t start = out.size();
    const auto [lo, hi] = Range(p, column);
    out.insert(out.end(), sorted_.begin() + static_cast<std::ptrdiff_t>(lo),
               sorted_.begin() + static_cast<std::ptrdiff_t>(hi));
    for (uint32_t r : pending_)
        if (text::StartsWithNoCase(column[r].text, p)) out.push_back(r);
    std::sort(out.begin() + static_cast<std::ptrdiff_t>(start), out.end());
}

}  // namespace runtime::detail
