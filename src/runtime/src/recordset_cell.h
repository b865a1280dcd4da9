#pragma once
// Stored values of a record set, flattened so that filters and sorts read them without copies.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <utility>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/variant.h"

namespace runtime::detail {

// Sixteen bytes and trivially copyable: a list of a hundred thousand records holds about two
// million cells, and one heap string per text cell cost more than reading them from the database.
struct Cell {
    enum class Kind : uint8_t { Empty, Null, Bool, Int16, Int32, Double, Text, Date, Other };
    Kind kind = Kind::Empty;
    uint32_t size = 0;  // Text: length in bytes
    union {
        double num = 0;     // Bool as 0/1, numbers, Date as serial; Other: slot in the side store
        const char* chars;  // Text: bytes held by the table's TextStore
    };

    bool IsBlank() const { return kind == Kind::Empty || kind == Kind::Null; }
    bool IsNumber() const { return kind == Kind::Int16 || kind == Kind::Int32 || kind == Kind::Double; }
    std::string_view text() const { return kind == Kind::Text ? std::string_view(chars, size) : std::string_view(); }
};

// A column of cells in blocks that never move once full. A long list grows without being
// copied: a million records of eighteen fields held in one array each were copied to twice
// their room (and that much memory touched) by the first record added after the fill. The
// first block grows as a vector does, so that small sets stay small.
class CellColumn {
public:
    static constexpr size_t kShift = 14;
    static constexpr size_t kBlock = size_t{1} << kShift;  // cells a full block holds

    CellColumn() = default;
    CellColumn(CellColumn&& o) noexcept
        : blocks_(std::move(o.blocks_)), size_(std::exchange(o.size_, 0)), room_(std::exchange(o.room_, 0)) {}
    CellColumn& operator=(CellColumn&&) = delete;
    CellColumn(const CellColumn&) = delete;
    ~CellColumn() {
        for (Cell* b : blocks_) ::operator delete(b);
    }

    size_t size() const { return size_; }
    Cell& operator[](size_t i) { return blocks_[i >> kShift][i & (kBlock - 1)]; }
    const Cell& operator[](size_t i) const { return blocks_[i >> kShift][i & (kBlock - 1)]; }

    void push_back(const Cell& c) {
        if (size_ == room_) Grow(size_ + 1);
        new (&blocks_[size_ >> kShift][size_ & (kBlock - 1)]) Cell(c);
        ++size_;
    }
    void emplace_back() { push_back(Cell{}); }
    // Room for `n` cells in all.
    void reserve(size_t n) {
        if (n > room_) Grow(n);
    }

private:
    // The first block doubles up to a full block; later blocks come whole.
    void Grow(size_t wanted) {
        if (room_ < kBlock) {
            const size_t room = std::min(kBlock, std::max({wanted, room_ * 2, size_t{8}}));
            Cell* block = static_cast<Cell*>(::operator new(room * sizeof(Cell)));
            if (!blocks_.empty()) {
                std::memcpy(static_cast<void*>(block), blocks_[0], size_ * sizeof(Cell));
                ::operator delete(blocks_[0]);
                blocks_[0] = block;
            } else {
                blocks_.push_back(block);
            }
            room_ = room;
        }
        if (wanted > room_) blocks_.reserve((wanted >> kShift) + 1);
        while (wanted > room_) {
            blocks_.push_back(static_cast<Cell*>(::operator new(kBlock * sizeof(Cell))));
            room_ += kBlock;
        }
    }

    std::vector<Cell*> blocks_;
    size_t size_ = 0;
    size_t room_ = 0;
};

// The bytes of a table's texts, in large blocks that never move. A replaced text stays until
// the table goes, as deleted rows do.
class TextStore {
public:
    const char* Keep(std::string_view s);

private:
    static constexpr size_t kBlock = 64 * 1024;
    std::vector<std::unique_ptr<char[]>> blocks_;
    char* next_ = nullptr;
    size_t left_ = 0;
};

Cell TextCell(std::string_view s, TextStore& texts);
Cell NumberCell(Cell::Kind kind, double value);

// Objects and arrays do not flatten; they live in `others` and the cell keeps their slot.
Cell ToCell(const Variant& v, std::vector<Variant>& others, TextStore& texts);
Variant ToVariant(const Cell& c, const std::vector<Variant>& others);
// The text a Like pattern is matched against (numbers and dates formatted as ToString does).
std::string CellText(const Cell& c);

}  // namespace runtime::detail
