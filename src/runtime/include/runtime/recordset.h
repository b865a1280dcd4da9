#pragma once
// ADO-style record set: named fields, a current record, a filtered and sorted view,
// Find, clones that share the rows, and in-place changes.
//
// Filter and Sort take the expressions the navigator builds, for example
//   "FType=2 And FMonths=1"
//   "(FParentID=12 AND FDETAIL=0 AND FShowType=1) Or (FParentID=12 AND FDETAIL=0 AND FShowType=2)"
//   "FFullPath Like 'Z/5合并报表\系统管理\%'"      " FPathID Asc, FNumber Asc"
// An empty expression clears. A malformed expression or an unknown field raises an
// Error (number err::kBadArgument or err::kItemNotFound) and leaves the set unchanged.
//
// Filter grammar: comparisons (= <> != < > <= >=), Like / Not Like with % or * for any run of
// characters ([c] stands for c itself), Is [Not] Null, And, Or, Not, parentheses; constants
// are 'text' (quotes doubled), numbers, #dates#, True and False; field names may be [bracketed].
// Parentheses and Not nest at most 200 levels deep (deeper raises kBadArgument).
// Comparison rules: text with text without case; a number with a quoted number as numbers
// ("FTypeID='10'" meets 10 and "10"); a boolean with 0, 1, -1, True, False; a date with a
// #date# or a quoted date. An empty or null value meets no comparison, negated or not.
// Sort: "Field [Asc|Desc], ..."; blanks first, then numbers, dates, texts (without case);
// ties keep the record order.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/object.h"
#include "runtime/variant.h"

namespace runtime {

namespace detail {
struct RecordTable;  // rows shared by a set and its clones
struct RecordView;   // per-cursor filter, sort and position
struct Cell;         // one stored value
}  // namespace detail

class Recordset : public Object {
public:
    // An empty set with the given columns.
    static std::shared_ptr<Recordset> Create(std::vector<std::string> columns);
    // A set over the given rows; each row has one value per column.
    static std::shared_ptr<Recordset> FromRows(std::vector<std::string> columns,
                                               std::vector<std::vector<Variant>> rows);
    ~Recordset() override;

    // Fields
    int FieldCount() const;
    const std::string& FieldName(int index) const;
    int FieldIndex(std::string_view name) const;  // -1 when unknown (case-insensitive)
    bool HasField(std::string_view name) const { return FieldIndex(name) >= 0; }
    // Value of the current record; raises kItemNotFound for an unknown field and
    // kNoCurrentRecord at EOF or BOF.
    Variant Field(std::string_view name) const;
    Variant Field(int index) const;
    // Changes a value of the current record (visible to clones at once). Which records a
    // view holds is decided when its filter is set; a change shows in filters set after it.
    void SetField(std::string_view name, Variant value);

    // Navigation over the current view
    bool Eof() const;
    bool Bof() const;
    void MoveFirst();
    void MoveLast();
    void MoveNext();      // raises kNoCurrentRecord when already at EOF
    void MovePrevious();  // raises kNoCurrentRecord when already at BOF
    int64_t RecordCount() const;  // records in the current view
    int64_t AbsolutePosition() const;  // 1-based; 0 at EOF/BOF

    // View
    const std::string& Filter() const;
    void SetFilter(std::string_view expression);  // moves to the first record
    const std::string& Sort() const;
    void SetSort(std::string_view expression);    // keeps the set at the first record

    // Searches the view from the current record (inclusive) forward for the first record
    // that meets a criterion such as "FTypeID='10'" (any filter expression is accepted);
    // positions there, or at EOF.
    bool Find(std::string_view criterion);

    // A second cursor over the same rows with its own position, filter and sort; it starts
    // on the first record of all rows, unfiltered and unsorted.
    std::shared_ptr<Recordset> Clone() const;

    // Changes
    // Records added through any cursor join the end of every view they meet the filter of
    // (the adding cursor shows its own record whatever its filter).
    void AddNew();  // appends an empty record and makes it current
    void AddNew(const std::vector<std::string>& fields, const std::vector<Variant>& values);
    void Update();  // ends an AddNew (values set with SetField are already stored)
    void Update(std::string_view field, Variant value);
    // Deletes the current record from the rows and every clone's view. The cursor stays on the
    // gap (Field raises kNoCurrentRecord) until it moves: MoveNext goes on to the record after.
    void Delete();

    // Appends records whose values come in field order, without a Variant per value: how
    // services fill long lists. A record joins the views once EndRecord stores it, as one added
    // through another cursor does; no cursor moves.
    class Writer {
    public:
        Writer(Writer&&) noexcept;
        ~Writer();
        Writer& Null();
        Writer& Boolean(bool value);
        Writer& Long(int32_t value);
        Writer& Double(double value);
        Writer& Text(std::string_view value);
        Writer& Date(const runtime::Date& value);
        Writer& Value(const Variant& value);
        // Stores the record; raises kBadArgument (storing nothing) unless it got one value per
        // field. A value past the last field raises at once and drops the record begun.
        void EndRecord();

    private:
        friend class Recordset;
        explicit Writer(std::shared_ptr<detail::RecordTable> table);
        Writer& Put(const detail::Cell& cell);
        std::shared_ptr<detail::RecordTable> table_;
        std::vector<detail::Cell> cells_;
        std::vector<detail::Cell> recent_;  // per field, the last few short texts stored
        std::vector<uint8_t> nextRecent_;   // per field, the slot of recent_ to fill next
    };
    // `expectedRecords` only reserves room.
    Writer Append(size_t expectedRecords = 0);

    // One record as ReadRecords hands it over: the values of the fields asked for, by their
    // place in that list, read as Field(...).ToString(), ToLong() and ToBool() read them (raising
    // alike), without a Variant for a text or a whole number. A field asked for as -1 reads empty.
    class RecordReader {
    public:
        bool IsText(size_t i) const;
        std::string_view Text(size_t i) const;  // a text value, valid during the call; else empty
        std::string String(size_t i) const;
        int32_t Long(size_t i) const;
        bool Boolean(size_t i) const;

    private:
        friend class Recordset;
        bool CellAt(size_t i, detail::Cell& out) const;  // false for a field asked for as -1
        const detail::RecordTable* table_ = nullptr;
        const std::vector<int>* fields_ = nullptr;
        uint32_t row_ = 0;
    };
    // Calls `visit` for each record of this view, in its order, leaving the cursor where it is:
    // how long lists are read without a Field call and a Variant per value.
    template <class Visit>
    void ReadRecords(const std::vector<int>& fields, Visit&& visit) const {
        RecordReader reader;
        const std::vector<uint32_t>& rows = ViewRows();
        reader.table_ = table_.get();
        reader.fields_ = &fields;
        for (uint32_t r : rows) {
            if (IsDeleted(r)) continue;
            reader.row_ = r;
            visit(static_cast<const RecordReader&>(reader));
        }
    }

    // A new set holding copies of the records of this view, in its order, and nothing else:
    // unfiltered, unsorted, at its first record, sharing no rows with this one.
    std::shared_ptr<Recordset> Copy() const;

private:
    Recordset();
    const std::vector<uint32_t>& ViewRows() const;  // the view's rows, records added elsewhere joined
    bool IsDeleted(uint32_t row) const;
    std::shared_ptr<detail::RecordTable> table_;
    std::unique_ptr<detail::RecordView> view_;
};

using RecordsetRef = std::shared_ptr<Recordset>;

// Writes a text as a quoted filter literal: quotes doubled; with `forLike`, the wildcard
// characters %, * and [ are escaped so that the text matches only itself.
std::string FilterLiteral(std::string_view text, bool forLike = false);

}  // namespace runtime
