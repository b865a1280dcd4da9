#pragma once
// Indexes of one field of a record table. Both give a superset of the matching rows
// (sorted by row id); the caller checks each candidate against the whole filter, so
// rows that only share a key may stay in them. A deleted row stays in its lists until a
// Collect reads them and drops it: a branch reloaded again and again must not leave a
// growing tail of dead candidates, and dropping each at once would cost the long lists
// (a flag shared by every record) their whole length per deletion.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "recordset_expr.h"
#include "recordset_rows.h"

namespace runtime::detail {

// Value to rows, for "Field = constant". A value is filed under each key a constant could
// equal it by: a text under a hash of its lower-case form and, when it reads as one, its
// number. Hashing spares a string per record, which made indexing a path field of a million
// records slow; texts that share a hash are told apart by the caller's check.
class EqualityIndex {
public:
    void Build(const std::vector<Cell>& column);
    void Add(uint32_t row, const Cell& c);
    void Remove(uint32_t row, const Cell& c);

    static bool Serves(const Literal& lit) {
        return lit.kind == Literal::Kind::Number || lit.kind == Literal::Kind::Text;
    }
    size_t Estimate(const Literal& lit) const;
    // Appends the candidate rows, ascending and without repeats, none of them deleted.
    void Collect(const Literal& lit, std::vector<uint32_t>& out, const std::vector<uint8_t>& deleted);
    // For a Number constant the lists are exact: a row is in one of them exactly when its
    // value equals the constant. Either pointer may be null.
    void ExactLists(const Literal& lit, const RowList*& a, const RowList*& b) const;

private:
    using Rows = RowList;
    template <class F>
    void ForEachKey(const Cell& c, F&& f);
    template <class Self, class F>
    static void ForEachPosting(Self& self, const Literal& lit, F&& f);

    static uint64_t TextKey(std::string_view lower) { return std::hash<std::string_view>()(lower); }
    uint64_t TextKeyOf(std::string_view text);  // of the text folded to lower case

    RowMap<double> nums_, dates_;
    RowMap<uint64_t> texts_;
    std::string folded_;  // scratch for the lower-case form of a text being filed
    Rows bools_[2];
};

// Paths of a text field, for "Field Like 'path\%'": every row is filed under each of its
// leading parts that ends with a backslash (compared without case), so the rows below a
// path are one lookup away. Parts are keyed by a hash; candidates are checked by the caller.
class PrefixIndex {
public:
    void Build(const std::vector<Cell>& column);
    void Add(uint32_t row, const Cell& c);
    void Remove(uint32_t row, const Cell& c);

    // False while the field holds values that are neither text nor empty.
    bool Usable() const { return nonText_ == 0; }
    // Whether a pattern starting with `lowerPrefix` can be served: it holds a backslash.
    static bool Serves(std::string_view lowerPrefix) { return lowerPrefix.find('\\') != std::string_view::npos; }
    size_t Estimate(std::string_view lowerPrefix) const;
    // Appends the rows below the prefix's last backslash, ascending, none of them deleted.
    void Collect(std::string_view lowerPrefix, std::vector<uint32_t>& out, const std::vector<uint8_t>& deleted);

private:
    using Rows = RowList;
    template <class F>
    static void ForEachPart(std::string_view text, F&& f);
    const Rows* Find(std::string_view lowerPrefix) const;
    Rows* Find(std::string_view lowerPrefix) {
        return const_cast<Rows*>(static_cast<const PrefixIndex*>(this)->Find(lowerPrefix));
    }

    RowMap<uint64_t> parts_;
    size_t nonText_ = 0;
};

}  // namespace runtime::detail
