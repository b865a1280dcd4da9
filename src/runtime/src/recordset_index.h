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
//
// How much is made up front depends on the column, so that the first filter on a long list
// costs about a scan of it rather than filing every record in a hash table:
// - a column of whole numbers in a compact range (ids, parent ids, flags) is counted into one
//   array of rows grouped by value; records added or changed later go to the maps;
// - a column holding texts files only the keys asked for, one scan each, and is filed whole
//   once enough different keys were asked for that scans would cost more;
// - any other column is filed whole at once.
class EqualityIndex {
public:
    explicit EqualityIndex(const CellColumn& column) : column_(column) {}
    void Build();
    void Add(uint32_t row, const Cell& c);
    void Remove(uint32_t row, const Cell& c);

    static bool Serves(const Literal& lit) {
        return lit.kind == Literal::Kind::Number || lit.kind == Literal::Kind::Text;
    }
    size_t Estimate(const Literal& lit);
    // Appends the candidate rows, ascending and without repeats, none of them deleted.
    void Collect(const Literal& lit, std::vector<uint32_t>& out, const std::vector<uint8_t>& deleted);
    // Whether ContainsExact answers for a Number constant: then a row holds a value equal to the
    // constant exactly when ContainsExact says so (deleted rows aside).
    bool AnswersExactly() const { return mode_ != Mode::Lazy; }
    bool ContainsExact(const Literal& lit, uint32_t row) const;

private:
    enum class Mode : uint8_t { Full, Dense, Lazy };
    // Different keys a lazy index scans for before it files the whole column.
    static constexpr int kLazyScans = 8;
    using Rows = RowList;
    template <class F>
    void ForEachKey(const Cell& c, bool create, F&& f);
    template <class Self, class F>
    static void ForEachPosting(Self& self, const Literal& lit, F&& f);

    static uint64_t TextKey(std::string_view lower) { return std::hash<std::string_view>()(lower); }
    uint64_t TextKeyOf(std::string_view text);  // of the text folded to lower case

    void BuildFull();
    bool BuildDense();
    void EnsureKeys(const Literal& lit);
    // Rows of the counted array holding the number, when it is in its range.
    bool DenseSpan(double key, const uint32_t*& first, const uint32_t*& last) const;
    bool Moved(uint32_t row) const { return row < moved_.size() && moved_[row]; }

    const CellColumn& column_;
    Mode mode_ = Mode::Full;
    RowMap<double> nums_, dates_;
    RowMap<uint64_t> texts_;
    std::string folded_;  // scratch for the lower-case form of a text being filed
    Rows bools_[2];
    // Dense: rows [0, baseRows_) holding numbers, grouped by value from base_ on, in row order.
    int64_t baseMin_ = 0;
    std::vector<uint32_t> baseStart_, baseRows_;
    uint32_t baseCount_ = 0;
    std::vector<uint8_t> moved_;  // base rows changed since: their value is in the maps
    // Lazy: whether the booleans are filed, and how many scans were made.
    bool boolsFiled_ = false;
    int scans_ = 0;
};

// Paths of a text field, for "Field Like 'path\%'": a row is filed under each of its leading
// parts that ends with a backslash (compared without case), keyed by a hash, so the rows below
// a path are one lookup away; candidates are checked by the caller. At first only the parts
// asked for are filed, each with its leading parts, by one scan of the rows below the nearest
// part already filed (all rows when none is): a first look-up costs about one pass over the
// rows, and a branch below a path seen before costs that path's rows, not the list's. Once the
// scans have read the column a few times over, every row is filed under all its parts.
class PrefixIndex {
public:
    explicit PrefixIndex(const CellColumn& column);
    void Add(uint32_t row, const Cell& c);
    void Remove(uint32_t row, const Cell& c);

    // False while the field holds values that are neither text nor empty.
    bool Usable() const { return nonText_ == 0; }
    // Whether a pattern starting with `lowerPrefix` can be served: it holds a backslash.
    static bool Serves(std::string_view lowerPrefix) { return lowerPrefix.find('\\') != std::string_view::npos; }
    size_t Estimate(std::string_view lowerPrefix);
    // Appends the rows below the prefix's last backslash, ascending, none of them deleted.
    void Collect(std::string_view lowerPrefix, std::vector<uint32_t>& out, const std::vector<uint8_t>& deleted);

private:
    using Rows = RowList;
    template <class F>
    static void ForEachPart(std::string_view text, F&& f);
    // The list of the prefix's last part, filed first when it is not yet.
    Rows* Ensure(std::string_view lowerPrefix);
    // Files every row under each of its parts: once scans for paths asked for have read the
    // rows several times over, filing them all costs less than going on.
    void BuildFull();
    static constexpr size_t kScansBeforeFull = 4;  // in whole columns read

    const CellColumn& column_;
    RowMap<uint64_t> parts_;
    size_t nonText_ = 0;
    size_t scanned_ = 0;  // rows read by scans so far
    bool full_ = false;
};

}  // namespace runtime::detail
