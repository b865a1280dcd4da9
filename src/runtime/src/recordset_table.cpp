#include "recordset_table.h"

#include <algorithm>
#include <numeric>

#include "recordset_fold.h"
#include "runtime/error.h"
#include "runtime/text.h"

namespace runtime::detail {

RecordTable::RecordTable(std::vector<std::string> names)
    : columns(std::move(names)), cols(columns.size()), equality_(columns.size()), prefix_(columns.size()) {
    for (size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].empty()) throw Error(err::kBadArgument, "Record set: empty field name at position " + std::to_string(i + 1));
        for (size_t j = 0; j < i; ++j)
            if (text::EqualsNoCase(columns[i], columns[j]))
                throw Error(err::kBadArgument, "Record set: duplicate field name '" + columns[i] + "'");
    }
}

int RecordTable::ColumnIndex(std::string_view name) const {
    for (size_t c = 0; c < columns.size(); ++c)
        if (FoldEquals(columns[c], name)) return static_cast<int>(c);
    return -1;
}

const std::vector<int>& RecordTable::ColumnsOf(const std::vector<std::string>& names) {
    if (names != lastNames_) {
        std::vector<int> found;
        found.reserve(names.size());
        for (const auto& n : names) found.push_back(ColumnIndex(n));
        lastNames_ = names;
        lastColumns_ = std::move(found);
    }
    return lastColumns_;
}

uint32_t RecordTable::Append() {
    SettleDeferred();
    for (auto& col : cols) col.emplace_back();
    deleted.push_back(0);
    ++live;
    return static_cast<uint32_t>(rows++);
}

Cell RecordTable::Adopt(const Cell& c, const RecordTable& from) {
    if (c.kind == Cell::Kind::Text) return TextCell(c.text(), texts);
    if (c.kind == Cell::Kind::Other) return Store(from.others[static_cast<size_t>(c.num)]);
    return c;
}

uint32_t RecordTable::AppendRow(const Cell* cells) {
    SettleDeferred();
    const auto row = static_cast<uint32_t>(rows);
    for (size_t c = 0; c < cols.size(); ++c) {
        cols[c].push_back(cells[c]);
        if (equality_[c]) equality_[c]->Add(row, cells[c]);
        if (prefix_[c]) prefix_[c]->Add(row, cells[c]);
    }
    deleted.push_back(0);
    ++live;
    return static_cast<uint32_t>(rows++);
}

void RecordTable::Set(uint32_t row, int column, Cell value) {
    SettleDeferred();
    const size_t c = static_cast<size_t>(column);
    const Cell old = cols[c][row];
    if (equality_[c]) equality_[c]->Remove(row, old);
    if (prefix_[c]) prefix_[c]->Remove(row, old);
    cols[c].Set(row, value);
    if (equality_[c]) equality_[c]->Add(row, value);
    if (prefix_[c]) prefix_[c]->Add(row, value);
}

void RecordTable::Remove(uint32_t row) {
    if (deleted[row]) return;
    SettleDeferred();
    deleted[row] = 1;
    --live;
    ++deletions;
}

std::shared_ptr<const FilterExpr> RecordTable::CompileFilter(std::string_view text, const char* what) {
    // The navigator sets the same few expressions over and over; keep the recent ones.
    for (const auto& [key, expr] : filters_)
        if (expr && key.size() == text.size() && key == text) return expr;
    std::shared_ptr<const FilterExpr> e;
    std::string shape;
    std::vector<std::pair<uint32_t, uint32_t>> runs;  // offset, length
    std::vector<double> values;
    const bool parametric = ShapeOf(text, shape, runs, values);
    if (parametric) {
        for (const Shape& s : shapes_) {
            // equal keys hold equally many integers; the count check only guards against a key slip
            if (!s.expr || s.key != shape || s.nodes.size() != values.size()) continue;
            auto copy = std::make_shared<FilterExpr>(*s.expr);
            for (size_t i = 0; i < s.nodes.size(); ++i) {
                Literal& lit = copy->nodes[static_cast<size_t>(s.nodes[i])].lit;
                lit.num = values[i];
                lit.b = values[i] != 0;
            }
            e = std::move(copy);
            break;
        }
    }
    if (!e) {
        e = std::make_shared<const FilterExpr>(ParseFilter(text, columns, what));
        if (parametric) RememberShape(std::move(shape), e, runs);
    }
    filters_[nextFilter_] = {std::string(text), e};
    nextFilter_ = (nextFilter_ + 1) % filters_.size();
    return e;
}

namespace {
bool IsWordChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$' ||
           c == '.' || c == '+' || c == '-' || static_cast<unsigned char>(c) >= 0x80;
}
}  // namespace

// Takes the plain integers (digits standing alone, outside quotes, brackets and dates) out of
// a filter text. False when there is none or the text is too odd to bother.
// Each integer leaves a kSlot byte; a kSlot or kEscape byte of the text itself is written after a
// kEscape, so that two texts share a shape only when they differ in their integers alone.
bool RecordTable::ShapeOf(std::string_view text, std::string& shape, std::vector<std::pair<uint32_t, uint32_t>>& runs,
                          std::vector<double>& values) {
    constexpr char kSlot = '\x01', kEscape = '\x02';
    const auto put = [&shape](std::string_view part) {
        for (char ch : part) {
            if (ch == kSlot || ch == kEscape) shape.push_back(kEscape);
            shape.push_back(ch);
        }
    };
    shape.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == '\'' || c == '[' || c == '#') {
            const char close = c == '[' ? ']' : c;
            size_t j = text.find(close, i + 1);
            while (c == '\'' && j != std::string_view::npos && j + 1 < text.size() && text[j + 1] == '\'')
                j = text.find(close, j + 2);
            if (j == std::string_view::npos) return false;  // let the parser report it
            put(text.substr(i, j + 1 - i));
            i = j + 1;
            continue;
        }
        if (c >= '0' && c <= '9' && (i == 0 || !IsWordChar(text[i - 1]))) {
            size_t j = i;
            double v = 0;
            while (j < text.size() && text[j] >= '0' && text[j] <= '9' && j - i < 9) v = v * 10 + (text[j++] - '0');
            if (j == text.size() || !IsWordChar(text[j])) {
                shape.push_back(kSlot);
                runs.emplace_back(static_cast<uint32_t>(i), static_cast<uint32_t>(j - i));
                values.push_back(v);
                i = j;
                continue;
            }
            put(text.substr(i, j - i));
            i = j;
            continue;
        }
        put(text.substr(i, 1));
        ++i;
    }
    return !runs.empty();
}

void RecordTable::RememberShape(std::string shape, const std::shared_ptr<const FilterExpr>& e,
                                const std::vector<std::pair<uint32_t, uint32_t>>& runs) {
    // number constants by where they stand, so that a text with thousands of them stays linear
    std::vector<std::pair<uint64_t, int>> at;
    for (size_t i = 0; i < e->nodes.size(); ++i) {
        const Node& n = e->nodes[i];
        if (n.kind == Node::Kind::Compare && n.lit.kind == Literal::Kind::Number && n.litLen > 0)
            at.emplace_back(uint64_t{n.litPos} << 32 | n.litLen, static_cast<int>(i));
    }
    std::sort(at.begin(), at.end());
    Shape s;
    for (const auto& [pos, len] : runs) {
        const uint64_t key = uint64_t{pos} << 32 | len;
        const auto it = std::lower_bound(at.begin(), at.end(), std::make_pair(key, -1));
        if (it == at.end() || it->first != key) return;  // an integer the parser did not read as a constant: no shape
        s.nodes.push_back(it->second);
    }
    s.key = std::move(shape);
    s.expr = e;
    shapes_[nextShape_] = std::move(s);
    nextShape_ = (nextShape_ + 1) % shapes_.size();
}

std::shared_ptr<const SortSpec> RecordTable::CompileSort(std::string_view text) {
    const std::string key(text);
    auto it = sorts_.find(key);
    if (it != sorts_.end()) return it->second;
    auto s = std::make_shared<const SortSpec>(ParseSort(text, columns));
    if (sorts_.size() >= 64) sorts_.clear();
    sorts_.emplace(key, s);
    return s;
}

std::shared_ptr<RowIds> RecordTable::AllRows() {
    if (all_ && all_->size() == rows) return all_;
    if (all_ && all_.use_count() == 1) {
        // No view holds the list: it grows in place.
        for (size_t r = all_->size(); r < rows; ++r) all_->push_back(static_cast<uint32_t>(r));
    } else {
        // A view keeps the list it was given (records added later join it on their own).
        auto ids = std::make_shared<RowIds>(rows);
        std::iota(ids->begin(), ids->end(), 0u);
        all_ = std::move(ids);
    }
    return all_;
}

void RecordTable::Show(RecordView& v, std::shared_ptr<RowIds> ids) {
    v.liveCount = ids == all_ ? live : ids->size();
    v.rows = std::move(ids);
    v.positionOf.clear();
    v.seenRows = rows;
    v.countedAt = deletions;
    size_t p = 0;
    while (p < v.rows->size() && deleted[(*v.rows)[p]]) ++p;
    v.pos = static_cast<int64_t>(p);
}

void RecordTable::Defer(RecordView& v) {
    if (v.pending) return;
    v.pending = true;
    v.positionOf.clear();
    deferred_.push_back(&v);
}

void RecordTable::Forget(RecordView& v) {
    if (!v.pending) return;
    v.pending = false;
    deferred_.erase(std::find(deferred_.begin(), deferred_.end(), &v));
}

void RecordTable::Settle(RecordView& v) {
    if (!v.pending) return;
    std::shared_ptr<RowIds> ids;
    if (!v.filter && !v.sort) {
        ids = AllRows();
    } else {
        ids = std::make_shared<RowIds>(Select(v.filter.get()));
        if (v.sort) SortRows(*v.sort, *ids);
    }
    Forget(v);
    Show(v, std::move(ids));
}

EqualityIndex& RecordTable::Equality(int column) {
    auto& idx = equality_[static_cast<size_t>(column)];
    if (!idx) {
        idx = std::make_unique<EqualityIndex>(cols[static_cast<size_t>(column)]);
        idx->Build();
    }
    return *idx;
}

PrefixIndex* RecordTable::Prefix(int column) {
    auto& idx = prefix_[static_cast<size_t>(column)];
    if (!idx) {
        idx = std::make_unique<PrefixIndex>(cols[static_cast<size_t>(column)]);
    }
    return idx->Usable() ? idx.get() : nullptr;
}

bool RecordTable::HasIndex(const Node& n) const {
    const auto c = static_cast<size_t>(n.column);
    return n.kind != Node::Kind::Compare || (n.op == Op::Eq ? equality_[c] != nullptr : prefix_[c] != nullptr);
}

bool RecordTable::Estimate(const FilterExpr& e, int node, size_t& estimate) {
    if (node == e.root) chosen_.assign(e.nodes.size(), -1);
    const Node& n = e.nodes[static_cast<size_t>(node)];
    switch (n.kind) {
        case Node::Kind::Compare:
            if (n.op == Op::Eq && EqualityIndex::Serves(n.lit)) {
                estimate = Equality(n.column).Estimate(n.lit);
                return true;
            }
            if (n.op == Op::Like && PrefixIndex::Serves(n.like.Prefix())) {
                if (PrefixIndex* p = Prefix(n.column)) {
                    estimate = p->Estimate(n.like.Prefix());
                    return true;
                }
            }
            return false;
        case Node::Kind::And: {
            // The most selective term that an index answers. Once a term narrows the rows to a
            // few, a term whose index does not exist yet is checked on those rows instead: making
            // its index would cost a pass over the whole column.
            bool any = false;
            for (int k : n.kids) {
                size_t s = 0;
                if (any && estimate <= kFewRows && !HasIndex(e.nodes[static_cast<size_t>(k)])) continue;
                if (Estimate(e, k, s) && (!any || s < estimate)) {
                    estimate = s;
                    any = true;
                    chosen_[static_cast<size_t>(node)] = k;
                }
            }
            return any;
        }
        case Node::Kind::Or: {
            size_t total = 0;
            for (int k : n.kids) {
                size_t s = 0;
                if (!Estimate(e, k, s)) return false;
                total += s;
            }
            estimate = total;
            return true;
        }
        case Node::Kind::Not: return false;
    }
    return false;
}

void RecordTable::Collect(const FilterExpr& e, int node, RowIds& out) {
    const Node& n = e.nodes[static_cast<size_t>(node)];
    switch (n.kind) {
        case Node::Kind::Compare:
            if (n.op == Op::Eq) Equality(n.column).Collect(n.lit, out, deleted);
            else Prefix(n.column)->Collect(n.like.Prefix(), out, deleted);
            return;
        case Node::Kind::And: Collect(e, chosen_[static_cast<size_t>(node)], out); return;
        case Node::Kind::Or: {
            const size_t start = out.size();
            for (int k : n.kids) Collect(e, k, out);
            if (n.kids.size() > 1) {
                auto first = out.begin() + static_cast<std::ptrdiff_t>(start);
                std::sort(first, out.end());
                out.erase(std::unique(first, out.end()), out.end());
            }
            return;
        }
        case Node::Kind::Not: return;
    }
}

bool RecordTable::MatchesUsingLists(const FilterExpr& e, int node, uint32_t row) const {
    const Node& n = e.nodes[static_cast<size_t>(node)];
    switch (n.kind) {
        case Node::Kind::Compare: {
            if (const EqualityIndex* idx = lists_[static_cast<size_t>(node)]) return idx->ContainsExact(n.lit, row);
            return Evaluate(e, node, cols, row) == Truth::True;
        }
        case Node::Kind::And:
            for (int k : n.kids)
                if (!MatchesUsingLists(e, k, row)) return false;
            return true;
        case Node::Kind::Or:
            for (int k : n.kids)
                if (MatchesUsingLists(e, k, row)) return true;
            return false;
        case Node::Kind::Not: break;
    }
    return Evaluate(e, node, cols, row) == Truth::True;
}

RowIds RecordTable::Select(const FilterExpr* filter) {
    RowIds result;
    if (!filter) {
        result.reserve(live);
        for (size_t r = 0; r < rows; ++r)
            if (!deleted[r]) result.push_back(static_cast<uint32_t>(r));
        return result;
    }
    size_t estimate = 0;
    if (Estimate(*filter, filter->root, estimate)) {
        RowIds candidates;
        candidates.reserve(estimate);
        Collect(*filter, filter->root, candidates);
        result.reserve(candidates.size());
        // Equalities with a number whose index exists and holds every key are checked in the
        // index, which stays in cache from query to query, rather than in the rows' scattered cells.
        bool useLists = false;
        std::vector<int> cellColumns;
        if (!filter->hasNot) {
            lists_.assign(filter->nodes.size(), nullptr);
            for (size_t i = 0; i < filter->nodes.size(); ++i) {
                const Node& n = filter->nodes[i];
                if (n.kind != Node::Kind::Compare) continue;
                const auto& idx = equality_[static_cast<size_t>(n.column)];
                if (n.op == Op::Eq && n.lit.kind == Literal::Kind::Number && idx && idx->AnswersExactly()) {
                    lists_[i] = idx.get();
                    useLists = true;
                } else if (std::find(cellColumns.begin(), cellColumns.end(), n.column) == cellColumns.end()) {
                    cellColumns.push_back(n.column);
                }
            }
        }
        const std::vector<int>& fetch = useLists ? cellColumns : filter->columns;
        // Candidates are scattered over the columns: fetch a few rows ahead so that their
        // cache misses overlap instead of following one another.
        constexpr size_t kAhead = 8;
        const auto prefetch = [&](uint32_t r) {
            for (int c : fetch) cols[static_cast<size_t>(c)].Prefetch(r);
        };
        for (size_t i = 0; i < candidates.size() && i < kAhead; ++i) prefetch(candidates[i]);
        for (size_t i = 0; i < candidates.size(); ++i) {
            if (i + kAhead < candidates.size()) prefetch(candidates[i + kAhead]);
            const uint32_t r = candidates[i];
            if (deleted[r]) continue;
            if (useLists ? MatchesUsingLists(*filter, filter->root, r) : Matches(*filter, cols, r)) result.push_back(r);
        }
        return result;
    }
    for (size_t r = 0; r < rows; ++r)
        if (!deleted[r] && Matches(*filter, cols, static_cast<uint32_t>(r))) result.push_back(static_cast<uint32_t>(r));
    return result;
}

namespace {

// A sort key read once per row: blanks first, then numbers, dates, texts, anything else.
struct KeyValue {
    double num = 0;
    const char* text = nullptr;  // texts only
    uint32_t size = 0;
    uint8_t rank = 0;
};

KeyValue KeyOf(const Cell& c) {
    switch (c.kind) {
        case Cell::Kind::Empty:
        case Cell::Kind::Null: return {};
        case Cell::Kind::Bool:
        case Cell::Kind::Int16:
        case Cell::Kind::Int32:
        case Cell::Kind::Double: return {c.num, nullptr, 0, 1};
        case Cell::Kind::Date: return {c.num, nullptr, 0, 2};
        case Cell::Kind::Text: return {0, c.chars, c.size, 3};
        case Cell::Kind::Other: return {c.num, nullptr, 0, 4};
    }
    return {};
}

int CompareKeys(const KeyValue& a, const KeyValue& b) {
    if (a.rank != b.rank) return a.rank < b.rank ? -1 : 1;
    if (a.text) return FoldCompare(std::string_view(a.text, a.size), std::string_view(b.text, b.size));
    return a.num < b.num ? -1 : (b.num < a.num ? 1 : 0);
}

}  // namespace

void RecordTable::SortRows(const SortSpec& sort, RowIds& ids) const {
    const size_t n = ids.size(), k = sort.keys.size();
    if (n < 2 || k == 0) return;
    // Lists often come in the order asked for (a tree list is read in it): a stable sort would
    // leave them as they are, and checking costs a pass instead of a sort.
    const auto compare = [&](uint32_t a, uint32_t b) {
        for (const SortKey& key : sort.keys) {
            const auto& col = cols[static_cast<size_t>(key.column)];
            const int r = CompareKeys(KeyOf(col[a]), KeyOf(col[b]));
            if (r != 0) return key.desc ? -r : r;
        }
        return 0;
    };
    // Each row's first key is read once; only ties compare the other keys.
    size_t inOrder = 1;
    {
        const auto& col = cols[static_cast<size_t>(sort.keys[0].column)];
        const bool desc = sort.keys[0].desc;
        KeyValue prev = KeyOf(col[ids[0]]);
        for (; inOrder < n; ++inOrder) {
            const KeyValue cur = KeyOf(col[ids[inOrder]]);
            const int r = CompareKeys(prev, cur);
            if (desc ? r < 0 : r > 0) break;
            if (r == 0 && k > 1 && compare(ids[inOrder - 1], ids[inOrder]) > 0) break;
            prev = cur;
        }
    }
    if (inOrder == n) return;
    if ((n - inOrder) * 16 < n) {
        // A few records added at the end of a list in order (a branch reloaded): they are sorted
        // apart and each put after the last record of the rest not greater than it, which is
        // where a stable sort of the whole would put it.
        RowIds tail(ids.begin() + static_cast<std::ptrdiff_t>(inOrder), ids.end());
        SortRows(sort, tail);
        RowIds merged;
        merged.reserve(n);
        auto from = ids.begin();
        const auto head = ids.begin() + static_cast<std::ptrdiff_t>(inOrder);
        for (uint32_t t : tail) {
            const auto at = std::upper_bound(from, head, t, [&](uint32_t a, uint32_t b) { return compare(a, b) < 0; });
            merged.insert(merged.end(), from, at);
            merged.push_back(t);
            from = at;
        }
        merged.insert(merged.end(), from, head);
        ids.swap(merged);
        return;
    }
    // The first key travels with its row: it settles most comparisons, which then read one
    // array in order instead of jumping through an index into another.
    struct Item {
        KeyValue key;
        uint32_t at;
    };
    const auto& first = cols[static_cast<size_t>(sort.keys[0].column)];
    std::vector<Item> items(n);
    for (size_t i = 0; i < n; ++i) items[i] = {KeyOf(first[ids[i]]), static_cast<uint32_t>(i)};
    std::vector<KeyValue> rest(n * (k - 1));
    for (size_t j = 1; j < k; ++j) {
        const auto& col = cols[static_cast<size_t>(sort.keys[j].column)];
        for (size_t i = 0; i < n; ++i) rest[i * (k - 1) + j - 1] = KeyOf(col[ids[i]]);
    }
    const bool firstDesc = sort.keys[0].desc;
    std::stable_sort(items.begin(), items.end(), [&](const Item& a, const Item& b) {
        int r = CompareKeys(a.key, b.key);
        if (r != 0) return firstDesc ? r > 0 : r < 0;
        for (size_t j = 1; j < k; ++j) {
            r = CompareKeys(rest[a.at * (k - 1) + j - 1], rest[b.at * (k - 1) + j - 1]);
            if (r != 0) return sort.keys[j].desc ? r > 0 : r < 0;
        }
        return false;
    });
    RowIds sorted(n);
    for (size_t i = 0; i < n; ++i) sorted[i] = ids[items[i].at];
    ids.swap(sorted);
}

}  // namespace runtime::detail
