/*
 * A `Recordset` is a cursor: a `RecordView` of row ids and a position over a `RecordTable` of
 * columns that clones share, so edits, additions and deletions made through one cursor reach the
 * others. Deleted rows stay in the table, flagged in `deleted`; views skip them while moving and
 * cache their live count against the table's deletion counter. Filter and sort changes may leave a
 * view pending, and `Ready` settles it before rows are read. `SyncAdded` appends rows other
 * cursors added since the view last looked, and `Own` copies a shared row list before it is
 * changed. `Writer` fills the table in bulk, while `Copy` builds a separate table from the view's
 * live rows.
 */
#include "runtime/recordset.h"

#include <algorithm>

#include "recordset_table.h"
#include "runtime/error.h"
#include "runtime/text.h"

namespace runtime {

using detail::Cell;
using detail::RecordTable;
using detail::RecordView;
using detail::RowIds;

namespace {

[[noreturn]] void NoCurrentRecord(const std::string& what) {
    throw Error(err::kNoCurrentRecord, what);
}

[[noreturn]] void UnknownField(std::string_view name) {
    throw Error(err::kItemNotFound, "Field '" + std::string(name) + "' is not in this record set");
}

// A pending view gets its rows before anything reads them.
RecordView& Ready(RecordTable& t, RecordView& v) {
    if (v.pending) t.Settle(v);
    return v;
}

// Positions below zero (BOF) or at the view's size (EOF) count as not live, just as a deleted row
// does.
bool IsLive(const RecordTable& t, const RecordView& v, int64_t p) {
    return p >= 0 && p < static_cast<int64_t>(v.rows->size()) && !t.deleted[(*v.rows)[static_cast<size_t>(p)]];
}

// Copy-on-write: the row list is copied only while another holder shares it, so appending here
// never changes another view's rows. `positionOf` maps row ids to old positions, so it is cleared,
// which makes `FindFrom` rebuild it.
void Own(RecordView& v) {
    if (v.rows.use_count() > 1) v.rows = std::make_shared<RowIds>(*v.rows);
    v.positionOf.clear();
}

// Recounts only when the table's deletion counter moved since the last count. For example, with
// `countedAt` 3 and `deletions` 3 the cached value returns; with `deletions` 4 every row id is
// scanned again.
size_t LiveCount(const RecordTable& t, RecordView& v) {
    if (v.countedAt != t.deletions) {
        size_t n = 0;
        for (uint32_t r : *v.rows) n += t.deleted[r] ? 0 : 1;
        v.liveCount = n;
        v.countedAt = t.deletions;
    }
    return v.liveCount;
}

// Returns the view's size (the EOF position) when no live row lies at or after `p`.
int64_t FirstLiveFrom(const RecordTable& t, const RecordView& v, int64_t p) {
    const int64_t n = static_cast<int64_t>(v.rows->size());
    while (p < n && !IsLive(t, v, p)) ++p;
    return p;
}

// Looks strictly before `p`; returns -1 (BOF) when no live row precedes it.
int64_t LastLiveBefore(const RecordTable& t, const RecordView& v, int64_t p) {
    --p;
    while (p >= 0 && !IsLive(t, v, p)) --p;
    return p;
}

// Rows added through another cursor join this view at its end when they meet its filter.
void SyncAdded(RecordTable& t, RecordView& v) {
    // `seenRows` is how many table rows this view has already accounted for; only rows appended
    // beyond it are checked.
    if (v.seenRows >= t.rows) return;
    // The cached count is kept up to date only if it already was; otherwise `LiveCount` recounts
    // later anyway.
    const bool counted = v.countedAt == t.deletions;
    for (size_t r = v.seenRows; r < t.rows; ++r) {
        const auto id = static_cast<uint32_t>(r);
        if (t.deleted[r] || (v.filter && !detail::Matches(*v.filter, t.cols, id))) continue;
        // Copies only on the first call that finds the list shared; later calls see a single
        // holder and merely clear `positionOf`.
        Own(v);
        // Added rows go to the end even in a sorted view.
        v.rows->push_back(id);
        if (counted) ++v.liveCount;
    }
    v.seenRows = t.rows;
}

void Reset(RecordTable& t, RecordView& v, std::shared_ptr<RowIds> rows) { t.Show(v, std::move(rows)); }

// Only spaces, tabs, CR and LF count as blank.
std::string_view TrimView(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// Rows of the view as they stand, back in row order: what a new sort starts from.
RowIds BaseRows(const RecordTable& t, const RecordView& v) {
    RowIds ids;
    ids.reserve(v.rows->size());
    for (uint32_t r : *v.rows)
        if (!t.deleted[r]) ids.push_back(r);
    // An unsorted view is already in row order, so only a sorted one needs sorting back. Deleted
    // rows are dropped before that.
    if (v.sort) std::sort(ids.begin(), ids.end());
    return ids;
}

// Position of the first record at or after `start` that meets `e`, or the view's size.
int64_t FindFrom(RecordTable& t, RecordView& v, const detail::FilterExpr& e, int64_t start) {
    const RowIds& rows = *v.rows;
    const auto n = static_cast<int64_t>(rows.size());
    // `Estimate` returns false when the criterion cannot use an index. With 10,000 table rows, an
    // estimate of 100 uses the index (100 × 100 = 10,000), 101 scans, and 64 or fewer always uses
    // it.
    size_t estimate = 0;
    // An index pays when its candidates are fewer than the records a scan expects to pass.
    if (start < n && t.Estimate(e, e.root, estimate) && (estimate <= 64 || estimate * estimate <= t.rows)) {
        RowIds candidates;
        t.Collect(e, e.root, candidates);
        if (!v.sort) {  // rows are in row order: search each candidate
            auto from = rows.begin() + start;
            // The candidates and the view's rows are walked as ascending row ids, so `from` only
            // moves forward. The first candidate present in the view is also the smallest
            // position; `start < n` guarantees `rows[start]` exists.
            for (auto it = std::lower_bound(candidates.begin(), candidates.end(), rows[static_cast<size_t>(start)]);
                 it != candidates.end(); ++it) {
                from = std::lower_bound(from, rows.end(), *it);
                if (from == rows.end()) break;
                // A candidate must still be live and meet the whole criterion.
                if (*from == *it && !t.deleted[*it] && detail::Matches(e, t.cols, *it)) return from - rows.begin();
            }
            return n;
        }
        // In a sorted view positions do not follow row ids, so `positionOf` maps each row id to
        // its position (-1 when absent). It is rebuilt whenever its size differs from the table's
        // row count, which `Own` forces by clearing it.
        if (v.positionOf.size() != t.rows) {
            v.positionOf.assign(t.rows, -1);
            for (size_t i = 0; i < rows.size(); ++i) v.positionOf[rows[i]] = static_cast<int32_t>(i);
        }
        int64_t best = n;
        // The smallest qualifying position wins, so every candidate is examined; the -1 of absent
        // rows fails `p >= start`.
        for (uint32_t c : candidates) {
            const int64_t p = v.positionOf[c];
            if (p >= start && p < best && !t.deleted[c] && detail::Matches(e, t.cols, c)) best = p;
        }
        return best;
    }
    for (int64_t p = std::max<int64_t>(start, 0); p < n; ++p) {
        const uint32_t r = rows[static_cast<size_t>(p)];
        if (!t.deleted[r] && detail::Matches(e, t.cols, r)) return p;
    }
    return n;
}

}  // namespace

Recordset::Recordset() : view_(std::make_unique<detail::RecordView>()) {}
Recordset::~Recordset() {
    // The table is told to forget this view before the view is freed along with the `Recordset`.
    if (table_) table_->Forget(*view_);
}

std::shared_ptr<Recordset> Recordset::Create(std::vector<std::string> columns) {
    return FromRows(std::move(columns), {});
}

std::shared_ptr<Recordset> Recordset::FromRows(std::vector<std::string> columns,
                                               std::vector<std::vector<Variant>> rows) {
    // Every row is checked before a table is built, so a bad row throws with nothing created. For
    // example, a second row of 3 values for 4 fields reports "row 2 has 3 values for 4 fields".
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].size() != columns.size())
            throw Error(err::kBadArgument, "Record set: row " + std::to_string(i + 1) + " has " +
                                               std::to_string(rows[i].size()) + " values for " +
                                               std::to_string(columns.size()) + " fields");
    auto table = std::make_shared<RecordTable>(std::move(columns));
    for (auto& col : table->cols) col.reserve(rows.size());
    for (auto& row : rows) {
        // `Store` turns each `Variant` into a cell; clearing the row frees its values as the loop
        // goes, not all at the end.
        for (size_t c = 0; c < row.size(); ++c) table->cols[c].push_back(table->Store(row[c]));
        row.clear();
    }
    // Every row starts live: all deletion flags are zero and `live` equals `rows`.
    table->rows = table->live = rows.size();
    table->deleted.assign(rows.size(), 0);
    std::shared_ptr<Recordset> rs(new Recordset());
    rs->table_ = std::move(table);
    Reset(*rs->table_, *rs->view_, rs->table_->AllRows());
    return rs;
}

int Recordset::FieldCount() const { return static_cast<int>(table_->columns.size()); }

const std::string& Recordset::FieldName(int index) const {
    if (index < 0 || index >= FieldCount())
        throw Error(err::kItemNotFound, "Field index " + std::to_string(index) + " is out of range");
    return table_->columns[static_cast<size_t>(index)];
}

// An unknown name gives a negative index, which callers turn into an error.
int Recordset::FieldIndex(std::string_view name) const { return table_->ColumnIndex(name); }

namespace {
// Throws for each way there can be no record: before the first, past the last, or on a row deleted
// after the cursor reached it, whether through this cursor or another.
uint32_t CurrentRow(const RecordTable& t, const RecordView& v) {
    if (v.pos < 0) NoCurrentRecord("No current record: the record set is at BOF");
    if (v.pos >= static_cast<int64_t>(v.rows->size())) NoCurrentRecord("No current record: the record set is at EOF");
    const uint32_t row = (*v.rows)[static_cast<size_t>(v.pos)];
    if (t.deleted[row]) NoCurrentRecord("No current record: the current record has been deleted");
    return row;
}
}  // namespace

Variant Recordset::Field(std::string_view name) const {
    const int c = FieldIndex(name);
    if (c < 0) UnknownField(name);
    return Field(c);
}

Variant Recordset::Field(int index) const {
    if (index < 0 || index >= FieldCount())
        throw Error(err::kItemNotFound, "Field index " + std::to_string(index) + " is out of range");
    // `Ready` comes first because a pending filter or sort may change which row `pos` names.
    const uint32_t row = CurrentRow(*table_, Ready(*table_, *view_));
    // `others` is passed so that cells of objects or arrays can be turned back from their slot.
    return detail::ToVariant(table_->cols[static_cast<size_t>(index)][row], table_->others);
}

void Recordset::SetField(std::string_view name, Variant value) {
    const int c = FieldIndex(name);
    if (c < 0) UnknownField(name);
    const uint32_t row = CurrentRow(*table_, Ready(*table_, *view_));
    // The write goes to the shared table, so every cursor holding this row reads the new value.
    table_->Set(row, c, table_->Store(value));
}

// Both ends hold at once when the view has no record left; a live current record settles
// that without counting.
bool Recordset::Eof() const {
    Ready(*table_, *view_);
    if (view_->pos >= static_cast<int64_t>(view_->rows->size())) return true;
    // For example, on a deleted record while other live records remain, neither `Eof` nor `Bof`
    // holds, so the cursor can still move off it.
    return !IsLive(*table_, *view_, view_->pos) && LiveCount(*table_, *view_) == 0;
}

bool Recordset::Bof() const {
    Ready(*table_, *view_);
    if (view_->pos < 0) return true;
    return !IsLive(*table_, *view_, view_->pos) && LiveCount(*table_, *view_) == 0;
}

void Recordset::MoveFirst() {
    Ready(*table_, *view_);
    // Rows added by other cursors are pulled in first so they can be reached. With no live row,
    // `pos` ends at the size, which is EOF.
    SyncAdded(*table_, *view_);
    view_->pos = FirstLiveFrom(*table_, *view_, 0);
}

void Recordset::MoveLast() {
    Ready(*table_, *view_);
    SyncAdded(*table_, *view_);
    const auto n = static_cast<int64_t>(view_->rows->size());
    const int64_t p = LastLiveBefore(*table_, *view_, n);
    // With no live row the cursor goes to EOF, not BOF; an empty view gets `pos` 0, its size.
    view_->pos = p < 0 ? n : p;
}

void Recordset::MoveNext() {
    Ready(*table_, *view_);
    // Only a cursor past the end refuses: one left on a deleted last record may still step off it.
    if (view_->pos >= static_cast<int64_t>(view_->rows->size()))
        NoCurrentRecord("MoveNext: the record set is already at EOF");
    SyncAdded(*table_, *view_);
    // Stepping from the last live record gives `pos` equal to the size, which is EOF.
    view_->pos = FirstLiveFrom(*table_, *view_, view_->pos + 1);
}

void Recordset::MovePrevious() {
    Ready(*table_, *view_);
    if (view_->pos < 0) NoCurrentRecord("MovePrevious: the record set is already at BOF");
    SyncAdded(*table_, *view_);
    // From the first live record this yields -1 (BOF). A cursor at EOF is not refused and lands on
    // the last live record.
    view_->pos = LastLiveBefore(*table_, *view_, view_->pos);
}

int64_t Recordset::RecordCount() const {
    Ready(*table_, *view_);
    SyncAdded(*table_, *view_);
    // Only live rows of this view are counted, after rows added elsewhere are pulled in.
    return static_cast<int64_t>(LiveCount(*table_, *view_));
}

// Gives a 1-based rank among live records up to `pos`. With positions 0–3 and position 1 deleted,
// `pos` 3 gives 3. Returns 0 at BOF, at EOF or on a deleted record; the cost grows with `pos`.
int64_t Recordset::AbsolutePosition() const {
    Ready(*table_, *view_);
    SyncAdded(*table_, *view_);
    if (!IsLive(*table_, *view_, view_->pos)) return 0;
    int64_t n = 1;
    for (int64_t p = 0; p < view_->pos; ++p) n += IsLive(*table_, *view_, p) ? 1 : 0;
    return n;
}

const std::string& Recordset::Filter() const { return view_->filterText; }
const std::string& Recordset::Sort() const { return view_->sortText; }

void Recordset::SetFilter(std::string_view expression) {
    RecordTable& t = *table_;
    const std::string_view body = TrimView(expression);
    std::shared_ptr<const detail::FilterExpr> filter;
    if (!body.empty()) filter = t.CompileFilter(body, "Filter");  // raises before anything changes
    // The rows are worked out when first read; until then nothing can change them.
    view_->filter = std::move(filter);
    // The expression is kept as given rather than trimmed; a blank one clears both the filter and
    // its text.
    view_->filterText = body.empty() ? std::string() : std::string(expression);
    t.Defer(*view_);
}

void Recordset::SetSort(std::string_view expression) {
    RecordTable& t = *table_;
    const std::string_view body = TrimView(expression);
    std::shared_ptr<const detail::SortSpec> sort;
    // Like the filter, a bad sort throws from `CompileSort` before the view changes.
    if (!body.empty()) sort = t.CompileSort(body);
    // A pending or unfiltered view holds what its filter selects now, so it may wait too.
    if (view_->pending || !view_->filter) {
        view_->sort = std::move(sort);
        view_->sortText = body.empty() ? std::string() : std::string(expression);
        t.Defer(*view_);
        return;
    }
    // A filtered view keeps the records it holds (a record changed since may no longer meet
    // the filter), put in the new order.
    SyncAdded(t, *view_);
    // Deleted rows are dropped and the rest return to row order, so clearing the sort leaves the
    // filtered records in row order.
    auto rows = std::make_shared<RowIds>(BaseRows(t, *view_));
    if (sort) t.SortRows(*sort, *rows);
    view_->sort = std::move(sort);
    view_->sortText = body.empty() ? std::string() : std::string(expression);
    Reset(t, *view_, std::move(rows));
    // The cursor restarts at the first record of the new order.
    MoveFirst();
}

// Searches from the current position inclusive, with BOF counted as 0, so a `Find` while on a
// match stays put. With no match, `pos` becomes the view's size (EOF) and false is returned.
bool Recordset::Find(std::string_view criterion) {
    RecordTable& t = *table_;
    const std::string_view body = TrimView(criterion);
    if (body.empty()) throw Error(err::kBadArgument, "Find: empty criterion");
    // Compiling throws on a bad criterion before the cursor moves.
    const auto e = t.CompileFilter(body, "Find");
    Ready(t, *view_);
    SyncAdded(t, *view_);
    view_->pos = FindFrom(t, *view_, *e, std::max<int64_t>(view_->pos, 0));
    return view_->pos < static_cast<int64_t>(view_->rows->size());
}

// The clone shares the table, so changes through either cursor reach both. It starts with a fresh
// view with no filter or sort over all rows, positioned at the first record.
std::shared_ptr<Recordset> Recordset::Clone() const {
    std::shared_ptr<Recordset> rs(new Recordset());
    rs->table_ = table_;
    Reset(*table_, *rs->view_, table_->AllRows());
    rs->MoveFirst();
    return rs;
}

namespace {
// A record added through a cursor joins its view whatever the filter and becomes current;
// `cells` holds one value per column (none: an empty record).
void AddThrough(RecordTable& t, RecordView& v, const Cell* cells) {
    Ready(t, v);
    SyncAdded(t, v);
    // Makes `liveCount` current before the append, so the increment below leaves it correct.
    LiveCount(t, v);
    const uint32_t row = cells ? t.AppendRow(cells) : t.Append();
    Own(v);
    v.rows->push_back(row);
    // `seenRows` moves past the new row so that `SyncAdded` does not add it a second time.
    v.seenRows = t.rows;
    ++v.liveCount;
    // The new record becomes current at the end of the view, even in a sorted one.
    v.pos = static_cast<int64_t>(v.rows->size()) - 1;
}
}  // namespace

void Recordset::AddNew() { AddThrough(*table_, *view_, nullptr); }

void Recordset::AddNew(const std::vector<std::string>& fields, const std::vector<Variant>& values) {
    if (fields.size() != values.size())
        throw Error(err::kBadArgument, "AddNew: " + std::to_string(fields.size()) + " fields but " +
                                           std::to_string(values.size()) + " values");
    RecordTable& t = *table_;
    // Every name is checked before any value is stored, so an unknown field adds nothing.
    const std::vector<int>& columns = t.ColumnsOf(fields);
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i] < 0) UnknownField(fields[i]);
    // The whole record is stored at once, so indexes see each value once; a field named
    // twice keeps its last value, as setting the fields one after another would.
    std::vector<Cell> cells(t.columns.size());
    for (size_t i = 0; i < columns.size(); ++i) cells[static_cast<size_t>(columns[i])] = t.Store(values[i]);
    AddThrough(t, *view_, cells.data());
}

// Writes take effect as fields are set, so there is nothing left to commit.
void Recordset::Update() {}

void Recordset::Update(std::string_view field, Variant value) { SetField(field, std::move(value)); }

void Recordset::Delete() {
    RecordTable& t = *table_;
    const uint32_t row = CurrentRow(t, Ready(t, *view_));
    // The cached count is adjusted only if it was current; otherwise the next `LiveCount`
    // recounts. The cursor stays on the removed row, so `Field` throws until it moves.
    const bool counted = view_->countedAt == t.deletions;
    t.Remove(row);
    if (counted) {
        --view_->liveCount;
        view_->countedAt = t.deletions;
    }
}

namespace {
// Short texts of a long list repeat (icon and type names): one equal to a recent one of its field
// shares its bytes, and a block of one repeated text is then stored once.
constexpr size_t kRecentTexts = 4;
// Only texts of 1 to 64 bytes are looked for among recent ones; empty or longer texts are stored
// every time.
constexpr size_t kShortText = 64;
}  // namespace

Recordset::Writer::Writer(std::shared_ptr<RecordTable> table) : table_(std::move(table)) {
    cells_.reserve(table_->columns.size());
    // Each field gets `kRecentTexts` slots of recent text cells, and `nextRecent_` holds the
    // round-robin index of the slot to replace next.
    recent_.resize(table_->columns.size() * kRecentTexts);
    nextRecent_.resize(table_->columns.size());
}
Recordset::Writer::Writer(Writer&&) noexcept = default;
Recordset::Writer::~Writer() = default;

Recordset::Writer& Recordset::Writer::Put(const Cell& cell) {
    // One value too many throws and discards the partial record, so the writer starts the next
    // record afresh.
    if (cells_.size() >= table_->columns.size()) {
        cells_.clear();
        throw Error(err::kBadArgument, "Record set: more values than the " + std::to_string(table_->columns.size()) +
                                           " fields of a record");
    }
    cells_.push_back(cell);
    return *this;
}

Recordset::Writer& Recordset::Writer::Null() { return Put(detail::NumberCell(Cell::Kind::Null, 0)); }
Recordset::Writer& Recordset::Writer::Boolean(bool value) { return Put(detail::NumberCell(Cell::Kind::Bool, value ? 1 : 0)); }
Recordset::Writer& Recordset::Writer::Long(int32_t value) { return Put(detail::NumberCell(Cell::Kind::Int32, value)); }
Recordset::Writer& Recordset::Writer::Double(double value) { return Put(detail::NumberCell(Cell::Kind::Double, value)); }
Recordset::Writer& Recordset::Writer::Text(std::string_view value) {
    const size_t field = cells_.size();
    // `field >= nextRecent_.size()` means the record is already full; `Put` then throws.
    if (value.empty() || value.size() > kShortText || field >= nextRecent_.size())
        return Put(detail::TextCell(value, table_->texts));
    Cell* recent = &recent_[field * kRecentTexts];
    for (size_t k = 0; k < kRecentTexts; ++k)
        if (recent[k].kind == Cell::Kind::Text && recent[k].text() == value) return Put(recent[k]);
    const Cell cell = detail::TextCell(value, table_->texts);
    // Slots are replaced round-robin: the fifth new text overwrites the first slot.
    recent[nextRecent_[field]] = cell;
    nextRecent_[field] = static_cast<uint8_t>((nextRecent_[field] + 1) % kRecentTexts);
    return Put(cell);
}
Recordset::Writer& Recordset::Writer::Date(const runtime::Date& value) {
    return Put(detail::NumberCell(Cell::Kind::Date, value.Serial()));
}
Recordset::Writer& Recordset::Writer::Value(const Variant& value) { return Put(table_->Store(value)); }

void Recordset::Writer::EndRecord() {
    const size_t n = cells_.size();
    // A short record throws and is dropped. A complete one is appended to the table, and views
    // pick it up through `SyncAdded`.
    if (n != table_->columns.size()) {
        cells_.clear();
        throw Error(err::kBadArgument, "Record set: a record of " + std::to_string(n) + " values for " +
                                           std::to_string(table_->columns.size()) + " fields");
    }
    table_->AppendRow(cells_.data());
    cells_.clear();
}

Recordset::Writer Recordset::Append(size_t expectedRecords) {
    RecordTable& t = *table_;
    // grows at least geometrically, so that many small batches stay linear
    const auto room = [&](auto& v) {
        // For example, with 1,000 rows, capacity 1,200 and 500 expected, `deleted` is reserved to
        // max(1,500, 2,400) = 2,400.
        if (t.rows + expectedRecords > v.capacity()) v.reserve(std::max(t.rows + expectedRecords, 2 * v.capacity()));
    };
    for (auto& col : t.cols) col.reserve(t.rows + expectedRecords);  // columns grow in blocks
    room(t.deleted);
    return Writer(table_);
}

const std::vector<uint32_t>& Recordset::ViewRows() const {
    Ready(*table_, *view_);
    SyncAdded(*table_, *view_);
    // The list may include deleted rows; callers check `IsDeleted`.
    return *view_->rows;
}

bool Recordset::IsDeleted(uint32_t row) const { return table_->deleted[row] != 0; }

bool Recordset::RecordReader::CellAt(size_t i, Cell& out) const {
    // `fields_` maps the reader's positions to columns; a negative entry means no such column, so
    // reads give empty, zero or false.
    const int c = (*fields_)[i];
    if (c < 0) return false;
    out = table_->cols[static_cast<size_t>(c)][row_];
    return true;
}

bool Recordset::RecordReader::IsText(size_t i) const {
    Cell c;
    return CellAt(i, c) && c.kind == Cell::Kind::Text;
}

std::string_view Recordset::RecordReader::Text(size_t i) const {
    Cell c;
    return CellAt(i, c) ? c.text() : std::string_view();
}

std::string Recordset::RecordReader::String(size_t i) const {
    Cell c;
    if (!CellAt(i, c)) return {};
    if (c.kind == Cell::Kind::Text) return std::string(c.text());
    return detail::ToVariant(c, table_->others).ToString();
}

int32_t Recordset::RecordReader::Long(size_t i) const {
    Cell c;
    if (!CellAt(i, c)) return 0;
    // Whole-number cells are returned directly; other kinds convert through a `Variant`.
    if (c.kind == Cell::Kind::Int32 || c.kind == Cell::Kind::Int16) return static_cast<int32_t>(c.num);
    return detail::ToVariant(c, table_->others).ToLong();
}

bool Recordset::RecordReader::Boolean(size_t i) const {
    Cell c;
    if (!CellAt(i, c)) return false;
    if (c.kind == Cell::Kind::Bool) return c.num != 0;
    return detail::ToVariant(c, table_->others).ToBool();
}

// Unlike `Clone`, builds a separate table holding only the view's live rows in view order, so
// later changes to either set never reach the other.
std::shared_ptr<Recordset> Recordset::Copy() const {
    const RecordTable& from = *table_;
    auto table = std::make_shared<RecordTable>(from.columns);
    Ready(*table_, *view_);
    SyncAdded(*table_, *view_);
    RowIds rows;
    rows.reserve(LiveCount(from, *view_));
    for (uint32_t r : *view_->rows)
        if (!from.deleted[r]) rows.push_back(r);
    // Field by field: the new set has no index to keep, and each field's texts come out side by
    // side in its store, where a scan of that field reads them in order. A text sharing its bytes
    // with the one before (as the writer stores repeated ones) shares them in the copy too.
    for (size_t c = 0; c < from.cols.size(); ++c) {
        detail::CellColumn& col = table->cols[c];
        col.reserve(rows.size());
        Cell lastFrom, lastTo;
        for (uint32_t r : rows) {
            const Cell cell = from.cols[c][r];
            if (cell.kind == Cell::Kind::Text) {
                // Compares pointer and length, not bytes: texts that share storage, as
                // `Writer::Text` makes them, are copied once, while equal texts stored apart are
                // copied apart.
                if (lastFrom.kind != Cell::Kind::Text || cell.chars != lastFrom.chars || cell.size != lastFrom.size) {
                    lastFrom = cell;
                    lastTo = detail::TextCell(cell.text(), table->texts);
                }
                col.push_back(lastTo);
            } else {
                col.push_back(table->Adopt(cell, from));
            }
        }
    }
    // The copy has no deleted rows, so every row is live.
    table->rows = table->live = rows.size();
    table->deleted.assign(rows.size(), 0);
    std::shared_ptr<Recordset> rs(new Recordset());
    rs->table_ = std::move(table);
    Reset(*rs->table_, *rs->view_, rs->table_->AllRows());
    return rs;
}

// Quotes text for a criterion by doubling single quotes; for `Like`, it also wraps `%`, `*` and
// `[` in brackets. For example, `O'Br*n` with `forLike` gives `'O''Br[*]n'`.
std::string FilterLiteral(std::string_view text, bool forLike) {
    std::string out;
    out.reserve(text.size() + 2);
    out.push_back('\'');
    for (char c : text) {
        if (c == '\'') {
            out += "''";
        } else if (forLike && (c == '%' || c == '*' || c == '[')) {
            out.push_back('[');
            out.push_back(c);
            out.push_back(']');
        } else {
            out.push_back(c);
        }
    }
    out.push_back('\'');
    return out;
}

}  // namespace runtime
