#pragma once
// Compiled filter and sort expressions of the record set, and their evaluation.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "recordset_cell.h"

namespace runtime::detail {

// A constant of a comparison, with every reading the comparison rules may need
// worked out once at compile time.
struct Literal {
    enum class Kind : uint8_t { Number, Text, Date, Bool };
    Kind kind = Kind::Number;
    double num = 0;      // Number, or a Text that reads fully as a number (isNum)
    bool isNum = false;
    std::string text;    // Text as written
    std::string lower;   // Text folded to lower case (ASCII)
    bool hasDate = false;
    double date = 0;     // serial of a Date, or of a Text that reads as a date
    bool hasBool = false;
    bool b = false;      // Bool, or the truth of a Number / a Text "true", "false" or number
};

// A Like pattern: literal runs between % or * wildcards, folded to lower case.
struct LikePattern {
    std::vector<std::string> parts;
    bool leadingWild = false;
    bool trailingWild = false;

    bool Matches(std::string_view s) const;
    // The literal start every match has ("" when the pattern starts with a wildcard).
    std::string_view Prefix() const {
        return leadingWild || parts.empty() ? std::string_view() : std::string_view(parts[0]);
    }
};

enum class Op : uint8_t { Eq, Ne, Lt, Gt, Le, Ge, Like, NotLike, IsNull, IsNotNull };

struct Node {
    enum class Kind : uint8_t { Compare, And, Or, Not };
    Kind kind = Kind::Compare;
    Op op = Op::Eq;
    int column = -1;
    Literal lit;
    LikePattern like;
    std::vector<int> kids;  // And, Or: two or more; Not: one
    uint32_t litPos = 0, litLen = 0;  // where a number constant stands in the expression
};

struct FilterExpr {
    std::vector<Node> nodes;
    int root = -1;
    std::vector<int> columns;  // fields the expression reads, each once
    bool hasNot = false;       // without Not, Unknown and False select alike
};

struct SortKey {
    int column = -1;
    bool desc = false;
};

struct SortSpec {
    std::vector<SortKey> keys;
};

// Deepest nesting of parentheses and Not a filter may have: the parser and the walks over the
// tree recurse once per level, and a text of a few kilobytes must not exhaust the stack.
constexpr int kMaxFilterDepth = 200;

// Parse errors raise Error: err::kBadArgument for malformed text, err::kItemNotFound for an
// unknown field; the description names the problem, its position and the expression.
// `what` names the caller in the description ("Filter", "Find").
FilterExpr ParseFilter(std::string_view text, const std::vector<std::string>& columns, const char* what);
SortSpec ParseSort(std::string_view text, const std::vector<std::string>& columns);

// Three-valued: a comparison with an empty or null value is Unknown, which And, Or and Not
// carry the SQL way; only True selects a record.
enum class Truth : uint8_t { False, True, Unknown };

using Columns = std::vector<CellColumn>;
Truth Evaluate(const FilterExpr& e, int node, const Columns& cols, uint32_t row);
inline bool Matches(const FilterExpr& e, const Columns& cols, uint32_t row) {
    return Evaluate(e, e.root, cols, row) == Truth::True;
}

// -1, 0, 1, or kIncomparable when the value and the constant have no common reading
// (a text that is no number against a number, for example).
constexpr int kIncomparable = 2;
int CompareCell(const Cell& c, const Literal& lit);

}  // namespace runtime::detail
