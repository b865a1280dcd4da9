#include "recordset_index.h"

#include <algorithm>

#include "recordset_fold.h"
#include "runtime/text.h"

namespace runtime::detail {

namespace {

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
            f(texts_[TextKeyOf(c.text())]);
            double v = 0;
            if (text::ParseNumber(c.text(), v) && v == v) f(nums_[NumberKey(v)]);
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

void EqualityIndex::Build(const std::vector<Cell>& column) {
    // Numbers: the map is sized up front to the number of distinct ones (growing a key
    // field's map to a million keys step by step costs several times the build itself).
    // Texts are filed in hash order: a full path is a key of its own per record, and filed
    // in row order each would wait for a cache miss in a table of a million slots.
    std::vector<double> numbers;
    std::vector<RowMap<uint64_t>::Entry> texts;
    for (size_t r = 0; r < column.size(); ++r) {
        const Cell& c = column[r];
        if (c.IsNumber() && c.num == c.num) numbers.push_back(NumberKey(c.num));
        else if (c.kind == Cell::Kind::Text)
            texts.push_back(RowMap<uint64_t>::MakeEntry(TextKeyOf(c.text()), static_cast<uint32_t>(r)));
    }
    std::sort(numbers.begin(), numbers.end());
    nums_.Reserve(static_cast<size_t>(std::unique(numbers.begin(), numbers.end()) - numbers.begin()));
    numbers = {};
    texts_.Fill(texts);
    texts = {};
    for (size_t r = 0; r < column.size(); ++r) {
        const Cell& c = column[r];
        if (c.kind != Cell::Kind::Text) {
            ForEachKey(c, [&](Rows& rows) { rows.Insert(static_cast<uint32_t>(r)); });
        } else {
            double v = 0;  // a text that reads as a number is found by that number too
            if (text::ParseNumber(c.text(), v) && v == v) nums_[NumberKey(v)].Insert(static_cast<uint32_t>(r));
        }
    }
}

void EqualityIndex::Add(uint32_t row, const Cell& c) {
    ForEachKey(c, [&](Rows& rows) { rows.Insert(row); });
}

void EqualityIndex::Remove(uint32_t row, const Cell& c) {
    ForEachKey(c, [&](Rows& rows) { rows.Erase(row); });
}

void EqualityIndex::ExactLists(const Literal& lit, const Rows*& a, const Rows*& b) const {
    a = nums_.Find(NumberKey(lit.num));
    b = &bools_[lit.b ? 1 : 0];
}

size_t EqualityIndex::Estimate(const Literal& lit) const {
    size_t n = 0;
    ForEachPosting(*this, lit, [&](const Rows& rows) { n += rows.size(); });
    return n;
}

void EqualityIndex::Collect(const Literal& lit, std::vector<uint32_t>& out, const std::vector<uint8_t>& deleted) {
    const size_t start = out.size();
    int lists = 0;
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
    for (char ch : text) {
        const unsigned char c = Fold(static_cast<unsigned char>(ch));
        h = (h ^ c) * 1099511628211ull;
        if (c == '\\') f(h);
    }
}

void PrefixIndex::Build(const std::vector<Cell>& column) {
    parts_ = {};
    nonText_ = 0;
    for (size_t r = 0; r < column.size(); ++r) {
        const Cell& c = column[r];
        if (c.kind == Cell::Kind::Text) ForEachPart(c.text(), [&](uint64_t h) { parts_[h].Insert(static_cast<uint32_t>(r)); });
        else if (!c.IsBlank()) ++nonText_;
    }
}

void PrefixIndex::Add(uint32_t row, const Cell& c) {
    if (c.kind == Cell::Kind::Text) ForEachPart(c.text(), [&](uint64_t h) { parts_[h].Insert(row); });
    else if (!c.IsBlank()) ++nonText_;
}

void PrefixIndex::Remove(uint32_t row, const Cell& c) {
    if (c.kind == Cell::Kind::Text) {
        ForEachPart(c.text(), [&](uint64_t h) {
            if (Rows* rows = parts_.Find(h)) rows->Erase(row);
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
        found = parts_.Find(h);  // the last part is the whole prefix
    });
    return found;
}

size_t PrefixIndex::Estimate(std::string_view p) const {
    const Rows* rows = Find(p);
    return rows ? rows->size() : 0;
}

void PrefixIndex::Collect(std::string_view p, std::vector<uint32_t>& out, const std::vector<uint8_t>& deleted) {
    if (Rows* rows = Find(p)) {
        rows->Purge(deleted);
        out.insert(out.end(), rows->begin(), rows->end());
    }
}

}  // namespace runtime::detail
