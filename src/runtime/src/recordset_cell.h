#pragma once
// Stored values of a record set, flattened so that filters and sorts read them without copies.
#include <cstdint>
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
