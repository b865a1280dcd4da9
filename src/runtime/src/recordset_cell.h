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

// A column of cells in blocks of kBlock cells, each stored as narrowly as what it holds allows:
// a block of one repeated value keeps it once, one of Booleans a byte a cell, of whole numbers
// four bytes, of texts a pointer and a length, of numbers or dates of one kind the double; any
// other block keeps whole cells. A block widens (to whole cells, or from one repeated value to
// its narrow form) when a cell it cannot hold is stored into it. A tree list of a million
// records held 288 MB of whole cells, most of them flags, small numbers and repeated texts.
// A block is copied only when it widens, and the first one while it grows as a vector does (so
// that small sets stay small); growing the column copies nothing. Cells are read by value;
// writes go through push_back and Set.
class CellColumn {
public:
    static constexpr size_t kShift = 14;
    static constexpr size_t kBlock = size_t{1} << kShift;  // cells a full block holds

    CellColumn() = default;
    CellColumn(CellColumn&& o) noexcept
        : blocks_(std::move(o.blocks_)), size_(std::exchange(o.size_, 0)), reserved_(std::exchange(o.reserved_, 0)) {}
    CellColumn& operator=(CellColumn&&) = delete;
    CellColumn(const CellColumn&) = delete;
    ~CellColumn() {
        for (Block& b : blocks_) ::operator delete(b.data);
    }

    size_t size() const { return size_; }
    Cell operator[](size_t i) const { return Read(blocks_[i >> kShift], i & (kBlock - 1)); }
    void Set(size_t i, const Cell& c) {
        const size_t k = i >> kShift, j = i & (kBlock - 1);
        if (!Fits(blocks_[k], c)) Widen(k, c);
        Store(blocks_[k], j, c);
    }
    // Brings the cell's bytes towards the cache ahead of a read.
    void Prefetch(size_t i) const {
        const Block& b = blocks_[i >> kShift];
        const size_t j = i & (kBlock - 1);
        if (b.form == Form::Same) return;
        __builtin_prefetch(static_cast<const char*>(b.data) + j * WidthOf(b.form));
    }
    // Calls f(row, cell) for the cells in row order while it returns true, each block's form
    // looked at once: what index builds and scans over the whole column use. False when f stopped.
    template <class F>
    bool Scan(F&& f) const {
        for (size_t k = 0; k < blocks_.size(); ++k) {
            const Block& b = blocks_[k];
            const size_t n = CountOf(k), base = k << kShift;
            switch (b.form) {
                case Form::Same:
                    for (size_t j = 0; j < n; ++j)
                        if (!f(base + j, b.same)) return false;
                    break;
                case Form::Bools:
                    for (size_t j = 0; j < n; ++j)
                        if (!f(base + j, With(b.kind, static_cast<const uint8_t*>(b.data)[j]))) return false;
                    break;
                case Form::Ints:
                    for (size_t j = 0; j < n; ++j)
                        if (!f(base + j, With(b.kind, static_cast<const int32_t*>(b.data)[j]))) return false;
                    break;
                case Form::Numbers:
                    for (size_t j = 0; j < n; ++j)
                        if (!f(base + j, With(b.kind, static_cast<const double*>(b.data)[j]))) return false;
                    break;
                case Form::Texts: {
                    const char* at = static_cast<const char*>(b.data);
                    for (size_t j = 0; j < n; ++j, at += kTextWidth)
                        if (!f(base + j, TextAt(at))) return false;
                    break;
                }
                case Form::Cells:
                    for (size_t j = 0; j < n; ++j)
                        if (!f(base + j, static_cast<const Cell*>(b.data)[j])) return false;
                    break;
            }
        }
        return true;
    }

    void push_back(const Cell& c) {
        const size_t j = size_ & (kBlock - 1);
        if (j != 0) {
            Block& b = blocks_.back();
            if (Fits(b, c) && (b.form == Form::Same || j < b.room)) {
                Store(b, j, c);
                ++size_;
                return;
            }
        }
        PushSlow(c);
    }
    void emplace_back() { push_back(Cell{}); }
    // Room for `n` cells in all: a hint, as a block's room depends on what it comes to hold.
    void reserve(size_t n) {
        reserved_ = std::max(reserved_, n);
        blocks_.reserve((n + kBlock - 1) >> kShift);
    }

private:
    enum class Form : uint8_t { Same, Bools, Ints, Texts, Numbers, Cells };
    static constexpr size_t kTextWidth = sizeof(const char*) + sizeof(uint32_t);
    struct Block {
        Form form = Form::Same;
        Cell::Kind kind = Cell::Kind::Empty;  // of every cell but in Cells
        uint32_t room = 0;                    // cells `data` holds
        Cell same;                            // Same: the one value
        void* data = nullptr;
    };
    static size_t WidthOf(Form f) {
        constexpr size_t kWidth[] = {0, 1, 4, kTextWidth, 8, sizeof(Cell)};
        return kWidth[static_cast<size_t>(f)];
    }
    static size_t BytesOf(Form f, size_t room) { return room * WidthOf(f); }
    static Cell With(Cell::Kind kind, double num) {
        Cell c;
        c.kind = kind;
        c.num = num;
        return c;
    }
    // A text cell of a Texts block: pointer and length side by side, unaligned, so that most
    // cells sit in one cache line.
    static Cell TextAt(const char* at) {
        Cell c;
        c.kind = Cell::Kind::Text;
        std::memcpy(&c.chars, at, sizeof c.chars);
        std::memcpy(&c.size, at + sizeof c.chars, sizeof c.size);
        return c;
    }
    static Cell Read(const Block& b, size_t j) {
        switch (b.form) {
            case Form::Same: return b.same;
            case Form::Bools: return With(b.kind, static_cast<const uint8_t*>(b.data)[j]);
            case Form::Ints: return With(b.kind, static_cast<const int32_t*>(b.data)[j]);
            case Form::Texts: return TextAt(static_cast<const char*>(b.data) + j * kTextWidth);
            case Form::Numbers: return With(b.kind, static_cast<const double*>(b.data)[j]);
            case Form::Cells: return static_cast<const Cell*>(b.data)[j];
        }
        return {};
    }
    size_t CountOf(size_t block) const { return std::min(kBlock, size_ - (block << kShift)); }

    static uint64_t Bits(const Cell& c) {
        uint64_t b;
        std::memcpy(&b, &c.num, sizeof b);  // the union's bytes, whichever member holds them
        return b;
    }
    // Whether the number reads back exactly from an int32 (not -0, a fraction or a NaN).
    static bool WholeInt32(double v) {
        if (!(v >= -2147483648.0 && v <= 2147483647.0)) return false;
        const double back = static_cast<int32_t>(v);
        return std::memcmp(&back, &v, sizeof v) == 0;
    }
    static bool BoolByte(const Cell& c) {
        return c.kind == Cell::Kind::Bool && (Bits(c) == 0 || Bits(c) == 0x3ff0000000000000ull);  // 0.0 or 1.0
    }
    static bool Fits(const Block& b, const Cell& c) {
        switch (b.form) {
            case Form::Same: return b.same.kind == c.kind && b.same.size == c.size && Bits(b.same) == Bits(c);
            case Form::Bools: return BoolByte(c);
            case Form::Ints: return c.kind == b.kind && WholeInt32(c.num);
            case Form::Texts: return c.kind == Cell::Kind::Text;
            case Form::Numbers: return c.kind == b.kind;
            case Form::Cells: return true;
        }
        return false;
    }
    static void Store(Block& b, size_t j, const Cell& c) {
        switch (b.form) {
            case Form::Same: break;
            case Form::Bools: static_cast<uint8_t*>(b.data)[j] = c.num != 0; break;
            case Form::Ints: static_cast<int32_t*>(b.data)[j] = static_cast<int32_t>(c.num); break;
            case Form::Texts: {
                char* at = static_cast<char*>(b.data) + j * kTextWidth;
                std::memcpy(at, &c.chars, sizeof c.chars);
                std::memcpy(at + sizeof c.chars, &c.size, sizeof c.size);
                break;
            }
            case Form::Numbers: static_cast<double*>(b.data)[j] = c.num; break;
            case Form::Cells: static_cast<Cell*>(b.data)[j] = c; break;
        }
    }
    // Appends a cell that starts a block, does not fit the last one, or finds it full.
    void PushSlow(const Cell& c);
    // Block k made able to hold `c` (and one cell more than it holds), its cells kept.
    void Widen(size_t k, const Cell& c);
    // Block k stored anew in the form with room for `wanted` cells, its cells kept.
    void Move(size_t k, Form form, Cell::Kind kind, size_t wanted);

    std::vector<Block> blocks_;
    size_t size_ = 0;
    size_t reserved_ = 0;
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
