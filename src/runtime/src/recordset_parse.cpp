// Tokenizer and recursive-descent parser of filter and sort expressions.
#include <algorithm>
#include <cstdio>
#include <optional>

#include "recordset_expr.h"
#include "recordset_fold.h"
#include "runtime/date.h"
#include "runtime/error.h"
#include "runtime/text.h"

namespace runtime::detail {
namespace {

// End is always the last token, placed at the offset just past any trailing blanks, so a parse
// that runs out of input sees End rather than reading past the vector.
enum class Tok : uint8_t { End, LParen, RParen, Comma, Op, String, Date, Number, Ident };

// raw and name view the parsed text, while value owns its characters because an unquoted string or
// date can differ from what was written.
struct Token {
    Tok kind = Tok::End;
    size_t pos = 0;         // 0-based offset in the expression
    std::string_view raw;   // as written
    std::string value;      // String: unquoted; Date: inside the #
    std::string_view name;  // Ident: without brackets
    Op op = Op::Eq;
    double num = 0;
};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// Bytes from 0x80 up count as name characters, so UTF-8 field names tokenize without being
// decoded.
bool IsIdentStart(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$' ||
           static_cast<unsigned char>(c) >= 0x80;
}
bool IsIdentChar(char c) { return IsIdentStart(c) || IsDigit(c); }

// The whole text is tokenized in the constructor, so a bad character fails before any parsing.
// Nodes go into e_.nodes and refer to their kids by index. Each kid is added before its parent.
class Parser {
public:
    Parser(std::string_view text, const std::vector<std::string>& columns, const char* what)
        : text_(text), columns_(columns), what_(what) {
        tokens_.reserve(32);
        e_.nodes.reserve(16);
        Tokenize();
    }

    // Tokens left after the top-level Or are an error; for example "a = 1)" fails at ')'.
    FilterExpr Filter() {
        e_.root = ParseOr();
        if (Peek().kind != Tok::End) Fail(Peek().pos, "unexpected '" + std::string(Peek().raw) + "'");
        return std::move(e_);
    }

    // Reads a comma-separated list of fields, each optionally followed by Asc or Desc. An empty
    // text fails at once, and so does a trailing comma, because the next token is End.
    SortSpec Sort() {
        SortSpec s;
        for (;;) {
            const Token& t = Next();
            if (t.kind != Tok::Ident || IsKeyword(t))
                Fail(t.pos, t.kind == Tok::End ? "expected a field name at the end" : "expected a field name, found '" + std::string(t.raw) + "'");
            SortKey k;
            k.column = Column(t);
            // A bracketed [Desc] is a field name, because Is rejects tokens written with '['.
            if (Peek().kind == Tok::Ident && (Is(Peek(), "ASC") || Is(Peek(), "DESC"))) {
                k.desc = Is(Next(), "DESC");
            }
            s.keys.push_back(k);
            const Token& sep = Next();
            if (sep.kind == Tok::End) break;
            if (sep.kind != Tok::Comma) Fail(sep.pos, "expected ',', Asc or Desc, found '" + std::string(sep.raw) + "'");
        }
        return s;
    }

private:
    // Positions are reported 1-based. A bad field uses kItemNotFound and every other error uses
    // kBadArgument.
    [[noreturn]] void Fail(size_t pos, const std::string& problem, int32_t number = err::kBadArgument) const {
        throw Error(number, std::string(what_) + ": " + problem + " at position " + std::to_string(pos + 1) +
                                " in \"" + std::string(text_) + "\"");
    }

    void Tokenize() {
        size_t i = 0;
        const size_t n = text_.size();
        while (true) {
            while (i < n && IsBlank(text_[i])) ++i;
            Token t;
            t.pos = i;
            if (i >= n) {
                tokens_.push_back(std::move(t));
                return;
            }
            const char c = text_[i];
            size_t end = i + 1;
            if (c == '(') {
                t.kind = Tok::LParen;
            } else if (c == ')') {
                t.kind = Tok::RParen;
            } else if (c == ',') {
                t.kind = Tok::Comma;
            } else if (c == '=' || c == '<' || c == '>' || c == '!') {
                t.kind = Tok::Op;
                // Past the end, d is '\0', so a lone '<' or '>' at the end becomes Lt or Gt. "=="
                // yields two Eq tokens, and the second then fails as a value.
                const char d = end < n ? text_[end] : '\0';
                if (c == '=') t.op = Op::Eq;
                else if (c == '<' && d == '>') t.op = Op::Ne, ++end;
                else if (c == '<' && d == '=') t.op = Op::Le, ++end;
                else if (c == '<') t.op = Op::Lt;
                else if (c == '>' && d == '=') t.op = Op::Ge, ++end;
                else if (c == '>') t.op = Op::Gt;
                else if (c == '!' && d == '=') t.op = Op::Ne, ++end;
                else Fail(i, "unexpected '!'");
            } else if (c == '\'') {
                // A doubled quote inside quotes stands for one quote, so 'it''s' gives the value
                // it's.
                t.kind = Tok::String;
                for (;;) {
                    if (end >= n) Fail(i, "unterminated quoted text");
                    if (text_[end] == '\'') {
                        if (end + 1 < n && text_[end + 1] == '\'') {
                            t.value.push_back('\'');
                            end += 2;
                            continue;
                        }
                        ++end;
                        break;
                    }
                    t.value.push_back(text_[end++]);
                }
            } else if (c == '#') {
                // Nothing inside # is escaped. The text is kept as written and checked only when
                // ParseValue reads it.
                t.kind = Tok::Date;
                const size_t close = text_.find('#', end);
                if (close == std::string_view::npos) Fail(i, "unterminated date");
                t.value = std::string(text_.substr(end, close - end));
                end = close + 1;
            } else if (c == '[') {
                // A bracketed name runs to the first ']' and may hold blanks or keywords. It
                // cannot itself contain ']'.
                t.kind = Tok::Ident;
                const size_t close = text_.find(']', end);
                if (close == std::string_view::npos) Fail(i, "unterminated field name");
                t.name = text_.substr(end, close - end);
                end = close + 1;
            } else if (IsDigit(c) || ((c == '.' || c == '-' || c == '+') && end < n &&
                                      (IsDigit(text_[end]) || (text_[end] == '.' && end + 1 < n && IsDigit(text_[end + 1]))))) {
                t.kind = Tok::Number;
                if (c == '-' || c == '+') ++end;
                while (end < n && (IsDigit(text_[end]) || text_[end] == '.')) ++end;
                // The exponent is taken only when a digit follows it. In "1e" the 'e' stays behind
                // and, being a name character, makes the number malformed.
                if (end < n && (text_[end] == 'e' || text_[end] == 'E')) {
                    size_t j = end + 1;
                    if (j < n && (text_[j] == '+' || text_[j] == '-')) ++j;
                    if (j < n && IsDigit(text_[j])) {
                        while (j < n && IsDigit(text_[j])) ++j;
                        end = j;
                    }
                }
                const std::string_view raw = text_.substr(i, end - i);
                // "12abc" fails as malformed instead of splitting into a number and a name.
                if ((end < n && IsIdentChar(text_[end])) || !text::ParseNumber(raw, t.num))
                    Fail(i, "malformed number '" + std::string(raw) + "'");
            } else if (IsIdentStart(c)) {
                t.kind = Tok::Ident;
                while (end < n && IsIdentChar(text_[end])) ++end;
                t.name = text_.substr(i, end - i);
            } else {
                Fail(i, "unexpected '" + std::string(1, c) + "'");
            }
            t.raw = text_.substr(i, end - i);
            tokens_.push_back(std::move(t));
            i = end;
        }
    }

    const Token& Peek() const { return tokens_[at_]; }
    // Next stays on End once it is reached, so repeated calls at the end keep returning End.
    const Token& Next() { return tokens_[at_ < tokens_.size() - 1 ? at_++ : at_]; }
    static bool Is(const Token& t, std::string_view kw) {
        return t.kind == Tok::Ident && t.raw.front() != '[' && text::EqualsNoCase(t.name, kw);
    }
    static bool IsKeyword(const Token& t) {
        for (const char* kw : {"AND", "OR", "NOT", "LIKE", "IS", "NULL", "TRUE", "FALSE", "ASC", "DESC"})
            if (Is(t, kw)) return true;
        return false;
    }

    // Fail never returns, so control cannot fall off the end without a column index.
    int Column(const Token& t) const {
        for (size_t c = 0; c < columns_.size(); ++c)
            if (FoldEquals(columns_[c], t.name)) return static_cast<int>(c);
        Fail(t.pos, "unknown field '" + std::string(t.name) + "'", err::kItemNotFound);
    }

    // The returned index is what parents store in their kids and what Filter stores as the root.
    int Add(Node n) {
        e_.nodes.push_back(std::move(n));
        return static_cast<int>(e_.nodes.size() - 1);
    }

    // A chain such as "a OR b OR c" becomes one node with three kids, and a single term is
    // returned with no node. Or calls And, and And calls Not, which gives the precedence Or < And
    // < Not.
    int ParseJoin(Node::Kind kind, const char* kw, int (Parser::*sub)()) {
        const int first = (this->*sub)();
        if (!Is(Peek(), kw)) return first;
        Node n;
        n.kind = kind;
        n.kids.push_back(first);
        while (Is(Peek(), kw)) {
            Next();
            n.kids.push_back((this->*sub)());
        }
        return Add(std::move(n));
    }
    int ParseOr() { return ParseJoin(Node::Kind::Or, "OR", &Parser::ParseAnd); }
    int ParseAnd() { return ParseJoin(Node::Kind::And, "AND", &Parser::ParseNot); }

    // Parentheses and Not recurse here, and so does every walk of the tree they build.
    void Deeper(size_t pos) {
        if (++depth_ > kMaxFilterDepth)
            Fail(pos, "parentheses and Not nested deeper than " + std::to_string(kMaxFilterDepth) + " levels");
    }

    // "NOT NOT a" builds two nested Not nodes. hasNot marks any Not, and Select then skips
    // answering terms from the index lists.
    int ParseNot() {
        if (Is(Peek(), "NOT")) {
            Deeper(Next().pos);
            Node n;
            n.kind = Node::Kind::Not;
            e_.hasNot = true;
            n.kids.push_back(ParseNot());
            --depth_;
            return Add(std::move(n));
        }
        // Parentheses add no node: the inner expression's index is returned as is.
        if (Peek().kind == Tok::LParen) {
            const size_t open = Next().pos;
            Deeper(open);
            const int inner = ParseOr();
            --depth_;
            const Token& close = Next();
            if (close.kind != Tok::RParen)
                Fail(close.kind == Tok::End ? open : close.pos,
                     close.kind == Tok::End ? "unbalanced '('" : "expected ')', found '" + std::string(close.raw) + "'");
            return inner;
        }
        return ParseComparison();
    }

    // Each field compared is recorded once in e_.columns, in order of first use.
    int ParseComparison() {
        const Token& field = Next();
        if (field.kind == Tok::End) Fail(field.pos, "expected a comparison at the end");
        if (field.kind != Tok::Ident || IsKeyword(field))
            Fail(field.pos, "expected a field name, found '" + std::string(field.raw) + "'");
        Node n;
        n.column = Column(field);
        if (std::find(e_.columns.begin(), e_.columns.end(), n.column) == e_.columns.end())
            e_.columns.push_back(n.column);
        const Token& t = Next();
        if (t.kind == Tok::Op) {
            n.op = t.op;
            if (Is(Peek(), "NULL")) {  // "= Null" reads as Is Null, "<> Null" as Is Not Null
                if (n.op != Op::Eq && n.op != Op::Ne) Fail(Peek().pos, "Null can only be compared with = or <>");
                Next();
                n.op = n.op == Op::Eq ? Op::IsNull : Op::IsNotNull;
            } else {
                const Token& v = Peek();
                // Only an unquoted number records where it stands, which lets RememberShape map
                // the integers of a filter text to these nodes. A quoted '5' records nothing.
                if (v.kind == Tok::Number) {
                    n.litPos = static_cast<uint32_t>(v.pos);
                    n.litLen = static_cast<uint32_t>(v.raw.size());
                }
                n.lit = ParseValue();
            }
        } else if (Is(t, "LIKE") || (Is(t, "NOT") && Is(Peek(), "LIKE"))) {
            n.op = Is(t, "NOT") ? Op::NotLike : Op::Like;
            if (n.op == Op::NotLike) Next();
            const Token& p = Next();
            if (p.kind != Tok::String) Fail(p.pos, "Like needs a quoted pattern");
            n.like = ParsePattern(p);
        } else if (Is(t, "IS")) {
            n.op = Op::IsNull;
            if (Is(Peek(), "NOT")) {
                Next();
                n.op = Op::IsNotNull;
            }
            if (!Is(Next(), "NULL")) Fail(t.pos, "Is must be followed by Null or Not Null");
        } else {
            const std::string name(field.name);
            Fail(t.pos, t.kind == Tok::End ? "expected a comparison operator after '" + name + "' at the end"
                                           : "expected a comparison operator after '" + name + "', found '" +
                                                 std::string(t.raw) + "'");
        }
        return Add(std::move(n));
    }

    // Tries Date::Parse first, then m/d/yyyy. %n makes sure the whole trimmed text was read, and
    // IsValid rejects dates such as 2/30/2020.
    static std::optional<Date> ReadDate(std::string_view s) {
        if (auto d = Date::Parse(s)) return d;
        // m/d/yyyy, the other way dates are written between # signs
        int m = 0, d = 0, y = 0, used = 0;
        const std::string t = text::Trim(s);
        if (std::sscanf(t.c_str(), "%d/%d/%d%n", &m, &d, &y, &used) == 3 && static_cast<size_t>(used) == t.size() &&
            Date::IsValid(y, m, d))
            return Date(y, m, d);
        return std::nullopt;
    }

    // A literal carries every reading the constant allows. Negative zero becomes 0.0 here because
    // KeyHash hashes a double's bits, and -0.0 and 0.0 would hash apart.
    Literal ParseValue() {
        const Token& t = Next();
        Literal lit;
        switch (t.kind) {
            case Tok::Number:
                lit.kind = Literal::Kind::Number;
                lit.num = t.num == 0 ? 0.0 : t.num;
                lit.isNum = true;
                lit.hasBool = true;
                lit.b = lit.num != 0;
                return lit;
            // '12' reads as text, number 12 and true. ' True ' reads as a boolean. Any other text
            // gets a date reading only if ReadDate accepts it.
            case Tok::String: {
                lit.kind = Literal::Kind::Text;
                lit.text = t.value;
                lit.lower = text::ToLowerAscii(t.value);
                double v = 0;
                if (text::ParseNumber(t.value, v)) {
                    lit.isNum = true;
                    lit.num = v == 0 ? 0.0 : v;
                    lit.hasBool = true;
                    lit.b = v != 0;
                } else {
                    const std::string trimmed = text::Trim(t.value);
                    if (text::EqualsNoCase(trimmed, "true") || text::EqualsNoCase(trimmed, "false")) {
                        lit.hasBool = true;
                        lit.b = text::EqualsNoCase(trimmed, "true");
                    } else if (auto d = ReadDate(t.value)) {
                        lit.hasDate = true;
                        lit.date = d->Serial();
                    }
                }
                return lit;
            }
            case Tok::Date: {
                auto d = ReadDate(t.value);
                if (!d) Fail(t.pos, "invalid date '" + std::string(t.raw) + "'");
                lit.kind = Literal::Kind::Date;
                lit.hasDate = true;
                lit.date = d->Serial();
                return lit;
            }
            // An unquoted name other than True or False is not a value, so "a = b" fails with
            // "expected a value, found 'b'".
            case Tok::Ident:
                if (Is(t, "TRUE") || Is(t, "FALSE")) {
                    lit.kind = Literal::Kind::Bool;
                    lit.hasBool = true;
                    lit.b = Is(t, "TRUE");
                    return lit;
                }
                break;
            default:
                break;
        }
        if (t.kind == Tok::End) Fail(t.pos, "expected a value at the end");
        Fail(t.pos, "expected a value, found '" + std::string(t.raw) + "'");
    }

    // % and * match any run of characters; [c] stands for the character c itself.
    LikePattern ParsePattern(const Token& t) const {
        LikePattern p;
        std::string run;
        bool lastWild = false;
        const std::string& s = t.value;
        for (size_t i = 0; i < s.size(); ++i) {
            const char c = s[i];
            if (c == '%' || c == '*') {
                if (!run.empty()) {
                    p.parts.push_back(text::ToLowerAscii(run));
                    run.clear();
                } else if (p.parts.empty()) {
                    p.leadingWild = true;
                }
                lastWild = true;
                continue;
            }
            lastWild = false;
            if (c == '[') {
                // one character (a whole UTF-8 sequence) between brackets
                size_t len = 1;
                if (i + 1 < s.size()) {
                    const unsigned char lead = static_cast<unsigned char>(s[i + 1]);
                    // The byte count comes from the UTF-8 lead byte. A byte below 0xC0 counts as
                    // one character.
                    len = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
                }
                // The ']' must come right after that one character. So "[[]" gives '[' and "[%]"
                // gives a literal '%', while "[ab]" and a trailing '[' fail.
                if (i + 1 + len >= s.size() || s[i + 1 + len] != ']')
                    Fail(t.pos, "malformed '[' in Like pattern '" + s + "' (use [[] for a literal [)");
                run.append(s, i + 1, len);
                i += 1 + len;
            } else {
                run.push_back(c);
            }
        }
        if (!run.empty()) p.parts.push_back(text::ToLowerAscii(run));
        p.trailingWild = lastWild;
        return p;
    }

    // Tokens view this text, so the caller's string must outlive the parser. The returned
    // expression holds only owned strings and column indexes.
    std::string_view text_;
    const std::vector<std::string>& columns_;
    const char* what_;
    std::vector<Token> tokens_;
    size_t at_ = 0;
    int depth_ = 0;
    FilterExpr e_;
};

}  // namespace

// `what` names the caller at the start of each error message.
FilterExpr ParseFilter(std::string_view text, const std::vector<std::string>& columns, const char* what) {
    return Parser(text, columns, what).Filter();
}

SortSpec ParseSort(std::string_view text, const std::vector<std::string>& columns) {
    return Parser(text, columns, "Sort").Sort();
}

}  // namespace runtime::detail
