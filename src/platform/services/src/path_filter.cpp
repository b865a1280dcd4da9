/*
 * Recognizes two narrow shapes of a filter text, "field Like 'pattern'" and "field = integer",
 * each perhaps wrapped in parentheses. It pulls out the pattern's literal lowercase prefix or the
 * integer, and gives nullopt for any other shape, field or trailing text. Both run a Reader cursor
 * over the unwrapped text, and its methods skip ASCII blanks before reading.
 */
#include "path_filter.h"

#include <cctype>

#include "runtime/text.h"

namespace services {

namespace {

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

struct Reader {
    std::string_view s;
    size_t i = 0;

    void Skip() {
        while (i < s.size() && Blank(s[i])) ++i;
    }
    bool AtEnd() {
        Skip();
        return i >= s.size();
    }
    // A field name, plain or in brackets.
    std::optional<std::string> Ident() {
        Skip();
        // A bracketed name runs verbatim to the first "]", so "[my field]" gives "my field"; with
        // no "]" it fails.
        if (i < s.size() && s[i] == '[') {
            const size_t close = s.find(']', i + 1);
            if (close == std::string_view::npos) return std::nullopt;
            std::string out(s.substr(i + 1, close - i - 1));
            i = close + 1;
            return out;
        }
        const size_t start = i;
        while (i < s.size() && (std::isalnum(static_cast<unsigned char>(s[i])) || s[i] == '_')) ++i;
        if (i == start) return std::nullopt;
        return std::string(s.substr(start, i - start));
    }
    bool Word(std::string_view w) {
        Skip();
        if (s.size() - i < w.size() || !runtime::text::EqualsNoCase(s.substr(i, w.size()), w)) return false;
        const size_t after = i + w.size();
        // The word must end here: "Likes" does not match "Like".
        if (after < s.size() && (std::isalnum(static_cast<unsigned char>(s[after])) || s[after] == '_')) return false;
        i = after;
        return true;
    }
    std::optional<std::string> Quoted() {
        Skip();
        if (i >= s.size() || s[i] != '\'') return std::nullopt;
        std::string out;
        for (size_t j = i + 1; j < s.size(); ++j) {
            if (s[j] != '\'') {
                out.push_back(s[j]);
                continue;
            }
            // A doubled quote stands for one, so 'O''Hara' reads as O'Hara; text with no closing
            // quote gives nullopt.
            if (j + 1 < s.size() && s[j + 1] == '\'') {
                out.push_back('\'');
                ++j;
                continue;
            }
            i = j + 1;
            return out;
        }
        return std::nullopt;
    }
};

// Drops parentheses that wrap the whole text.
std::string_view Unwrap(std::string_view s) {
    for (;;) {
        size_t a = 0, b = s.size();
        while (a < b && Blank(s[a])) ++a;
        while (b > a && Blank(s[b - 1])) --b;
        if (b - a < 2 || s[a] != '(' || s[b - 1] != ')') return s.substr(a, b - a);
        int depth = 0;
        bool quoted = false;
        for (size_t j = a; j < b; ++j) {
            if (s[j] == '\'') quoted = !quoted;
            if (quoted) continue;
            if (s[j] == '(') ++depth;
            // Depth returning to zero before the last character means the first "(" closes early,
            // as in "(a) Or (b)", so nothing is dropped; quotes hide parentheses inside literals.
            if (s[j] == ')' && --depth == 0 && j != b - 1) return s.substr(a, b - a);  // "(x) Or (y)"
        }
        // Strips one pair and tries again, so "((x))" becomes "x".
        s = s.substr(a + 1, b - a - 2);
    }
}

// Bytes in a UTF-8 character, read from its lead byte; any byte below 0xC0 counts as one.
size_t Utf8Length(unsigned char lead) { return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1; }

}  // namespace

std::optional<std::string> LikePrefix(std::string_view filter, std::string_view field) {
    Reader r{Unwrap(filter)};
    auto name = r.Ident();
    if (!name || !runtime::text::EqualsNoCase(*name, field) || !r.Word("Like")) return std::nullopt;
    auto pattern = r.Quoted();
    if (!pattern || !r.AtEnd()) return std::nullopt;
    std::string prefix;
    const std::string& p = *pattern;
    for (size_t j = 0; j < p.size(); ++j) {
        const char c = p[j];
        if (c == '%' || c == '*') break;
        if (c == '[') {
            // A bracket holds exactly one character, however many bytes: "a[%]b" gives the prefix
            // "a%b", with the "%" taken literally.
            const size_t len = j + 1 < p.size() ? Utf8Length(static_cast<unsigned char>(p[j + 1])) : 1;
            if (j + 1 + len >= p.size() || p[j + 1 + len] != ']') return std::nullopt;  // the engine refuses it
            prefix.append(p, j + 1, len);
            j += 1 + len;
            continue;
        }
        prefix.push_back(c);
    }
    // A pattern that starts with a wildcard has no prefix; the result folds ASCII letters only.
    if (prefix.empty()) return std::nullopt;
    return runtime::text::ToLowerAscii(prefix);
}

std::optional<int32_t> EqualsInteger(std::string_view criterion, std::string_view field) {
    Reader r{Unwrap(criterion)};
    auto name = r.Ident();
    if (!name || !runtime::text::EqualsNoCase(*name, field)) return std::nullopt;
    r.Skip();
    if (r.i >= r.s.size() || r.s[r.i] != '=') return std::nullopt;
    ++r.i;
    r.Skip();
    const size_t start = r.i;
    if (r.i < r.s.size() && (r.s[r.i] == '-' || r.s[r.i] == '+')) ++r.i;
    const size_t digits = r.i;
    while (r.i < r.s.size() && std::isdigit(static_cast<unsigned char>(r.s[r.i]))) ++r.i;
    // At most nine digits, so the value fits int32_t and stol cannot overflow; a sign with no
    // digits fails.
    if (r.i == digits || r.i - digits > 9) return std::nullopt;
    const std::string number(r.s.substr(start, r.i - start));
    // Anything after the number, such as "= 5 And x", refuses the whole criterion.
    if (!r.AtEnd()) return std::nullopt;
    return static_cast<int32_t>(std::stol(number));
}

}  // namespace services
