#pragma once
// Stored values of a record set, flattened so that filters and sorts read them without copies.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/variant.h"

namespace runtime::detail {

struct Cell {
    enum class Kind : uint8_t { Empty, Null, Bool, Int16, Int32, Double, Text, Date, Other };
    Kind kind = Kind::Empty;
    double num = 0;    // Bool as 0/1, numbers, Date as serial; Other: slot in the side store
    std::string text;  // Text only

    bool IsBlank() const { return kind == Kind::Empty || kind == Kind::Null; }
    bool IsNumber() const { return kind == Kind::Int16 || kind == Kind::Int32 || kind == Kind::Double; }
};

// Objects and arrays do not flatten; they live in `others` and the cell keeps their slot.
Cell ToCell(const Variant& v, std::vector<Variant>& others);
Variant ToVariant(const Cell& c, const std::vector<Variant>& others);
// The text a Like pattern is matched against (numbers and dates formatted as ToString does).
std::string CellText(const Cell& c);

}  // namespace runtime::detail
