#pragma once
// The rows a record set shares with its clones, and each cursor's view of them.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "recordset_expr.h"
#include "recordset_index.h"

namespace runtime::detail {

using RowIds = std::vector<uint32_t>;
struct RecordView;

// Rows are stored by column and never move: a deleted row stays as a tombstone, so row ids
// held by views and indexes stay valid. Indexes are made on first use, as far as the filters
// asked for need, and kept up to date.
struct RecordTable {
    std::vector<std::string> columns;
    Columns cols;
    std::vector<uint8_t> deleted;
    std::vector<Variant> others;  // objects and arrays held by cells
    TextStore texts;              // bytes of the text cells
    size_t rows = 0;
    size_t live = 0;
    uint64_t deletions = 0;  // grows with every Delete; views use it to recount

    explicit RecordTable(std::vector<std::string> names);

    int ColumnIndex(std::string_view name) const;
    // ColumnIndex of each name; the last list is kept, as appends name the same fields
    // record after record.
    const std::vector<int>& ColumnsOf(const std::vector<std::string>& names);
    uint32_t Append();  // an empty row
    void Set(uint32_t row, int column, Cell value);
    Cell Store(const Variant& v) { return ToCell(v, others, texts); }
    // A cell of another table, with its text or object held here.
    Cell Adopt(const Cell& c, const RecordTable& from);
    // A row with one cell per column, in column order.
    uint32_t AppendRow(const Cell* cells);
    void Remove(uint32_t row);

    std::shared_ptr<const FilterExpr> CompileFilter(std::string_view text, const char* what);
    std::shared_ptr<const SortSpec> CompileSort(std::string_view text);

    // Every row in row order, deleted ones included (views skip them), shared by the views
    // that show the whole table: a clone or a cleared filter after a change costs the rows
    // added since, not the whole table.
    std::shared_ptr<RowIds> AllRows();
    // Gives a view its rows, standing on the first live one.
    void Show(RecordView& v, std::shared_ptr<RowIds> ids);

    // Estimated candidate count of a node when an index can answer it; Collect then gathers
    // those candidates (it follows the choices the Estimate just before it made).
    bool Estimate(const FilterExpr& e, int node, size_t& estimate);
    void Collect(const FilterExpr& e, int node, RowIds& out);
    // Rows meeting the filter (all live rows when null), in row order.
    RowIds Select(const FilterExpr* filter);
    void SortRows(const SortSpec& sort, RowIds& rows) const;

    // Views whose rows are worked out when first read (RecordView::pending). Every change to
    // the rows settles them first, so a view still shows the rows as they were when its
    // filter was set.
    void Defer(RecordView& v);
    void Forget(RecordView& v);
    void Settle(RecordView& v);
    void SettleDeferred() {
        while (!deferred_.empty()) Settle(*deferred_.back());
    }

private:
    static bool ShapeOf(std::string_view text, std::string& shape, std::vector<std::pair<uint32_t, uint32_t>>& runs,
                        std::vector<double>& values);
    void RememberShape(std::string shape, const std::shared_ptr<const FilterExpr>& e,
                       const std::vector<std::pair<uint32_t, uint32_t>>& runs);
    EqualityIndex& Equality(int column);
    // Whether a comparison's index exists (other nodes count as having one).
    bool HasIndex(const Node& n) const;
    static constexpr size_t kFewRows = 256;
    bool MatchesUsingLists(const FilterExpr& e, int node, uint32_t row) const;
    PrefixIndex* Prefix(int column);

    std::vector<std::unique_ptr<EqualityIndex>> equality_;
    std::vector<std::unique_ptr<PrefixIndex>> prefix_;
    std::shared_ptr<RowIds> all_;
    std::array<std::pair<std::string, std::shared_ptr<const FilterExpr>>, 32> filters_;
    size_t nextFilter_ = 0;
    // Compiled forms by shape: the text with its plain integers taken out, so that
    // "FPathID=12" and "FPathID=13" share one parse.
    struct Shape {
        std::string key;
        std::shared_ptr<const FilterExpr> expr;
        std::vector<int> nodes;  // node of each integer, in text order
    };
    std::array<Shape, 32> shapes_;
    size_t nextShape_ = 0;
    std::vector<int> chosen_;  // per And node: the term whose index Estimate picked
    // per node of the filter being selected: the index answering it exactly, if any
    std::vector<const EqualityIndex*> lists_;
    std::unordered_map<std::string, std::shared_ptr<const SortSpec>> sorts_;
    std::vector<RecordView*> deferred_;
    std::vector<std::string> lastNames_;
    std::vector<int> lastColumns_;
};

// One cursor: its filter, sort, the rows they selected and a position among them.
// `rows` may be shared (with the table or a clone) and is copied before a change.
// Rows deleted elsewhere stay in `rows` and are skipped; rows added elsewhere join at
// the end when they meet the filter.
// A pending view has its filter and sort but not its rows yet, and stands on its first record:
// clearing the filter of a long sorted list and setting another before reading costs nothing.
// It keeps the rows it held until it settles: freed earlier, they let the allocator give a
// sort's scratch memory back to the system and fault it in again (a sort of a million
// records took three times as long).
struct RecordView {
    bool pending = false;
    std::string filterText, sortText;
    std::shared_ptr<const FilterExpr> filter;
    std::shared_ptr<const SortSpec> sort;
    std::shared_ptr<RowIds> rows;
    int64_t pos = 0;        // -1 = BOF, rows->size() = EOF
    size_t seenRows = 0;    // table rows this view has considered
    size_t liveCount = 0;   // rows of the view not deleted, valid for `countedAt`
    uint64_t countedAt = 0;
    std::vector<int32_t> positionOf;  // row id -> position, built for Find on sorted views
};

}  // namespace runtime::detail
