// Stored values and the comparison rules of filters.
#include "recordset_expr.h"
#include "recordset_fold.h"
#include "runtime/error.h"
#include "runtime/text.h"

#include <climits>
#include <cstring>

namespace runtime::detail {

// Copies the text into the store and returns a pointer to the copy, with no terminating zero;
// callers keep the length themselves, as TextCell does. Each copy sits in a heap block owned by
// blocks_, so growing that vector moves only the owning pointers and every returned pointer stays
// valid for the store's life. An empty text gets a shared static buffer and uses no space.
const char* TextStore::Keep(std::string_view s) {
    static const char kEmpty[] = "";
    if (s.empty()) return kEmpty;
    // The length must fit the uint32_t size field of a Cell.
    if (s.size() > UINT32_MAX) throw Error(err::kBadArgument, "Record set: a text of 4 GB or more");
    if (s.size() > kBlock / 4) {  // a long text gets a block of its own, leaving the open one open
        blocks_.push_back(std::make_unique<char[]>(s.size()));
        std::memcpy(blocks_.back().get(), s.data(), s.size());
        return blocks_.back().get();
    }
    // When the open block cannot hold the text, a fresh block becomes the open one and whatever
    // was left in the old block stays unused.
    if (left_ < s.size()) {
        blocks_.push_back(std::make_unique<char[]>(kBlock));
        next_ = blocks_.back().get();
        left_ = kBlock;
    }
    char* at = next_;
    std::memcpy(at, s.data(), s.size());
    next_ += s.size();
    left_ -= s.size();
    return at;
}

Cell TextCell(std::string_view s, TextStore& texts) {
    Cell c;
    c.kind = Cell::Kind::Text;
    c.chars = texts.Keep(s);
    c.size = static_cast<uint32_t>(s.size());
    return c;
}

Cell NumberCell(Cell::Kind kind, double value) {
    Cell c;
    c.kind = kind;
    c.num = value;
    return c;
}

// Converts a variant to a cell, which holds booleans, integers and dates as a double in num.
// Object and Array values cannot live in a cell, so they are appended to `others`, and their
// position there is stored in num.
Cell ToCell(const Variant& v, std::vector<Variant>& others, TextStore& texts) {
    Cell c;
    switch (v.GetType()) {
        case Variant::Type::Empty: break;
        case Variant::Type::Null: c.kind = Cell::Kind::Null; break;
        case Variant::Type::Boolean: c.kind = Cell::Kind::Bool, c.num = v.ToBool() ? 1 : 0; break;
        case Variant::Type::Integer: c.kind = Cell::Kind::Int16, c.num = v.ToInteger(); break;
        case Variant::Type::Long: c.kind = Cell::Kind::Int32, c.num = v.ToLong(); break;
        case Variant::Type::Double: c.kind = Cell::Kind::Double, c.num = v.ToDouble(); break;
        case Variant::Type::String: return TextCell(v.ToString(), texts);
        case Variant::Type::Date: c.kind = Cell::Kind::Date, c.num = v.ToDate().Serial(); break;
        case Variant::Type::Object:
        case Variant::Type::Array:
            c.kind = Cell::Kind::Other;
            // ToVariant reads this position back as an index into `others`, so it must get the
            // same vector, and entries may only ever be appended to it.
            c.num = static_cast<double>(others.size());
            others.push_back(v);
            break;
    }
    return c;
}

Variant ToVariant(const Cell& c, const std::vector<Variant>& others) {
    switch (c.kind) {
        case Cell::Kind::Empty: return Variant();
        case Cell::Kind::Null: return Variant::Null();
        case Cell::Kind::Bool: return Variant(c.num != 0);
        case Cell::Kind::Int16: return Variant(static_cast<int16_t>(c.num));
        case Cell::Kind::Int32: return Variant(static_cast<int32_t>(c.num));
        case Cell::Kind::Double: return Variant(c.num);
        case Cell::Kind::Text: return Variant(c.text());
        case Cell::Kind::Date: return Variant(Date::FromSerial(c.num));
        case Cell::Kind::Other: return others[static_cast<size_t>(c.num)];
    }
    return Variant();
}

// An Other cell yields an empty text, so ToVariant is never reached with an Other cell and the
// empty list is enough.
std::string CellText(const Cell& c) {
    if (c.kind == Cell::Kind::Text) return std::string(c.text());
    if (c.kind == Cell::Kind::Other) return {};
    std::vector<Variant> none;
    return ToVariant(c, none).ToString();
}

// The parts are already folded to lower case, so only the bytes of `s` are folded. Example:
// "ab%cd" has the parts "ab" and "cd" and no outer wildcard. "ab" must start `s`, which sets from
// = 2. "cd" must end `s` at or after from, so "abd" fails because end 3 < 2 + 2. Any parts in
// between are then found left to right, each at its earliest place.
bool LikePattern::Matches(std::string_view s) const {
    // A pattern with no literal run is only wildcards, which match any text, or empty, which
    // matches only an empty text.
    if (parts.empty()) return leadingWild || trailingWild || s.empty();
    size_t from = 0, first = 0, last = parts.size();
    if (!leadingWild) {
        if (!FoldStartsWith(s, parts[0])) return false;
        from = parts[0].size();
        first = 1;
        // A single part with no wildcard on either side means the whole text must equal it.
        if (parts.size() == 1 && !trailingWild) return s.size() == from;
    }
    size_t end = s.size();
    if (!trailingWild && last > first) {
        const std::string& tail = parts[last - 1];
        if (end < from + tail.size() || !FoldEquals(s.substr(end - tail.size()), tail)) return false;
        end -= tail.size();
        --last;
    }
    // The search is cut off before the tail already matched, so a middle part cannot use its
    // characters.
    const std::string_view body = s.substr(0, end);
    for (size_t i = first; i < last; ++i) {
        const size_t hit = FoldFind(body, parts[i], from);
        if (hit == std::string_view::npos) return false;
        from = hit + parts[i].size();
    }
    return true;
}

namespace {

// Only `<` is used, so if either value is NaN both tests fail and the result is 0.
template <class T>
int Cmp(T a, T b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Sets `out` only on success. Any text other than a trimmed "true" or "false", in any case, is no
// truth value, and that includes numbers.
bool TextTruth(std::string_view s, bool& out) {
    const std::string t = text::Trim(s);
    if (text::EqualsNoCase(t, "true")) return out = true, true;
    if (text::EqualsNoCase(t, "false")) return out = false, true;
    return false;
}

}  // namespace

// Empty, Null and Other cells fall to the default case and are incomparable to any constant.
int CompareCell(const Cell& c, const Literal& lit) {
    using K = Literal::Kind;
    switch (c.kind) {
        case Cell::Kind::Bool: {
            if (!lit.hasBool) return kIncomparable;
            return Cmp(c.num != 0, lit.b);
        }
        case Cell::Kind::Int16:
        case Cell::Kind::Int32:
        case Cell::Kind::Double:
            if (lit.isNum) return Cmp(c.num, lit.num);
            // A number against a boolean compares its truth. For example, 5 against True gives
            // Cmp(true, true) = 0, so they are equal, while 0 against True gives -1.
            if (lit.kind == K::Bool) return Cmp(c.num != 0, lit.b);
            return kIncomparable;
        case Cell::Kind::Text:
            switch (lit.kind) {
                case K::Text: {
                    const int r = FoldCompare(c.text(), lit.text);
                    return r < 0 ? -1 : (r > 0 ? 1 : 0);
                }
                case K::Number: {
                    double v = 0;
                    if (!text::ParseNumber(c.text(), v)) return kIncomparable;
                    return Cmp(v, lit.num);
                }
                case K::Bool: {
                    bool b = false;
                    if (!TextTruth(c.text(), b)) return kIncomparable;
                    return Cmp(b, lit.b);
                }
                case K::Date: {
                    const auto d = Date::Parse(c.text());
                    if (!d) return kIncomparable;
                    return Cmp(d->Serial(), lit.date);
                }
            }
            return kIncomparable;
        case Cell::Kind::Date:
            if (!lit.hasDate) return kIncomparable;
            return Cmp(c.num, lit.date);
        default:
            return kIncomparable;
    }
}

namespace {

Truth Of(bool b) { return b ? Truth::True : Truth::False; }

// IsNull and IsNotNull are decided before the blank check, so they always give True or False and
// never Unknown.
Truth EvaluateCompare(const Node& n, const Cell& c) {
    switch (n.op) {
        case Op::IsNull: return Of(c.IsBlank());
        case Op::IsNotNull: return Of(!c.IsBlank());
        default: break;
    }
    if (c.IsBlank()) return Truth::Unknown;
    if (n.op == Op::Like || n.op == Op::NotLike) {
        // A value that is not text is matched through its text form.
        const bool m = c.kind == Cell::Kind::Text ? n.like.Matches(c.text()) : n.like.Matches(CellText(c));
        return Of(m != (n.op == Op::NotLike));
    }
    const int r = CompareCell(c, n.lit);
    if (r == kIncomparable) return Of(n.op == Op::Ne);  // certainly not equal, and in no order
    switch (n.op) {
        case Op::Eq: return Of(r == 0);
        case Op::Ne: return Of(r != 0);
        case Op::Lt: return Of(r < 0);
        case Op::Gt: return Of(r > 0);
        case Op::Le: return Of(r <= 0);
        case Op::Ge: return Of(r >= 0);
        default: return Truth::False;
    }
}

}  // namespace

// Recurses once per level of the tree, which kMaxFilterDepth bounds.
Truth Evaluate(const FilterExpr& e, int node, const Columns& cols, uint32_t row) {
    const Node& n = e.nodes[static_cast<size_t>(node)];
    switch (n.kind) {
        case Node::Kind::Compare: return EvaluateCompare(n, cols[static_cast<size_t>(n.column)][row]);
        case Node::Kind::Not: {
            const Truth t = Evaluate(e, n.kids[0], cols, row);
            return t == Truth::Unknown ? t : Of(t == Truth::False);
        }
        case Node::Kind::And:
        case Node::Kind::Or: {
            // A stop value from any child decides the result at once. Otherwise one Unknown child
            // makes the whole Unknown. For example, an And of Unknown and True gives Unknown,
            // while an And of Unknown and False gives False.
            const Truth stop = n.kind == Node::Kind::And ? Truth::False : Truth::True;
            bool unknown = false;
            for (int k : n.kids) {
                const Truth t = Evaluate(e, k, cols, row);
                if (t == stop) return stop;
                unknown = unknown || t == Truth::Unknown;
            }
            return unknown ? Truth::Unknown : (stop == Truth::False ? Truth::True : Truth::False);
        }
    }
    return Truth::False;
}

}  // namespace runtime::detail
