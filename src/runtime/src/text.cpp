/*
 * Holds ASCII-only case folding, case-insensitive compare, search and replace, number scanning and
 * parsing, checked rounding to 32- and 16-bit integers, trimming, splitting and number formatting.
 * Every case-insensitive helper goes through LowerAscii, so bytes outside A–Z, non-ASCII ones
 * included, must match exactly. LeadingNumber and ParseNumber share ScanNumber: the first takes
 * whatever number follows leading blanks, while the second needs the whole trimmed text to be one
 * number. ToInt16 is built on ToInt32, which does the rounding and the NaN check.
 */
#include "runtime/text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "runtime/error.h"

namespace runtime::text {

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string ToLowerAscii(std::string_view s) {
    std::string r(s);
    for (char& c : r) c = LowerAscii(c);
    return r;
}

std::string ToUpperAscii(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return r;
}

// Bytes are compared as unsigned after folding A–Z; when one text is a prefix of the other, the
// shorter sorts first, so "ab" against "ABC" gives -1.
int CompareNoCase(std::string_view a, std::string_view b) {
    const size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        const unsigned char x = static_cast<unsigned char>(LowerAscii(a[i]));
        const unsigned char y = static_cast<unsigned char>(LowerAscii(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool EqualsNoCase(std::string_view a, std::string_view b) { return a.size() == b.size() && CompareNoCase(a, b) == 0; }

// An empty needle matches at `from` while `from` is at most h.size(), including h.size() itself;
// otherwise the search is a plain scan from `from`.
size_t FindNoCase(std::string_view h, std::string_view n, size_t from) {
    if (n.empty()) return from <= h.size() ? from : std::string_view::npos;
    if (n.size() > h.size()) return std::string_view::npos;
    for (size_t i = from; i + n.size() <= h.size(); ++i) {
        size_t k = 0;
        while (k < n.size() && LowerAscii(h[i + k]) == LowerAscii(n[k])) ++k;
        if (k == n.size()) return i;
    }
    return std::string_view::npos;
}

bool ContainsNoCase(std::string_view h, std::string_view n) { return FindNoCase(h, n) != std::string_view::npos; }

bool StartsWithNoCase(std::string_view s, std::string_view p) {
    return s.size() >= p.size() && EqualsNoCase(s.substr(0, p.size()), p);
}

// Hits do not overlap and are found left to right, so replacing "aa" in "aaa" with "b" gives "ba".
// An empty `what` must return early, or it would match at the same position forever.
std::string ReplaceNoCase(std::string_view s, std::string_view what, std::string_view with) {
    if (what.empty()) return std::string(s);
    std::string r;
    size_t pos = 0;
    for (;;) {
        size_t hit = FindNoCase(s, what, pos);
        if (hit == std::string_view::npos) break;
        r.append(s.substr(pos, hit - pos));
        r.append(with);
        pos = hit + what.size();
    }
    r.append(s.substr(pos));
    return r;
}

namespace {
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Scans a number at the start of s; returns the characters used (0 when none).
size_t ScanNumber(std::string_view s, double& out) {
    size_t i = 0;
    std::string buf;
    // Only the accepted characters go into buf, so strtod never sees forms it would take on its
    // own, such as hex, "inf" or "nan".
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) buf.push_back(s[i++]);
    size_t digits = 0;
    while (i < s.size() && IsDigit(s[i])) buf.push_back(s[i++]), ++digits;
    // A point counts only with a digit on at least one side: "5." and ".5" scan, but a lone "."
    // does not, and "-." then yields 0 characters.
    if (i < s.size() && s[i] == '.') {
        size_t j = i + 1, frac = 0;
        std::string f = ".";
        while (j < s.size() && IsDigit(s[j])) f.push_back(s[j++]), ++frac;
        if (digits + frac > 0) {
            buf += f;
            digits += frac;
            i = j;
        }
    }
    if (digits == 0) return 0;
    // The exponent is taken only when it has at least one digit, so "3e" and "3e+" scan as 3 using
    // one character, and ParseNumber then rejects them.
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        size_t j = i + 1;
        std::string e = "e";
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) e.push_back(s[j++]);
        size_t ed = 0;
        while (j < s.size() && IsDigit(s[j])) e.push_back(s[j++]), ++ed;
        if (ed > 0) {
            buf += e;
            i = j;
        }
    }
    out = std::strtod(buf.c_str(), nullptr);
    return i;
}
}  // namespace

double LeadingNumber(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && IsBlank(s[i])) ++i;
    double v = 0;
    // Text with no leading number gives 0, e.g. "  12abc" gives 12 and "abc" gives 0.
    return ScanNumber(s.substr(i), v) ? v : 0.0;
}

bool ParseNumber(std::string_view s, double& out) {
    size_t a = 0, b = s.size();
    while (a < b && IsBlank(s[a])) ++a;
    while (b > a && IsBlank(s[b - 1])) --b;
    if (a == b) return false;
    double v = 0;
    // The whole trimmed text must be used: " 1.5 " passes, but "1.5x" fails and leaves out
    // unchanged.
    if (ScanNumber(s.substr(a, b - a), v) != b - a) return false;
    out = v;
    return true;
}

int32_t ToInt32(double v) {
    if (std::isnan(v)) throw Error(err::kOverflow, "Overflow");
    // With halves going to even, 2.5 gives 2 and 3.5 gives 4.
    const double r = std::nearbyint(v);  // default rounding mode: halves to even
    // The range is checked after rounding, so 2147483647.4 passes, while infinities fail here.
    if (r < static_cast<double>(std::numeric_limits<int32_t>::min()) ||
        r > static_cast<double>(std::numeric_limits<int32_t>::max()))
        throw Error(err::kOverflow, "Overflow");
    return static_cast<int32_t>(r);
}

int16_t ToInt16(double v) {
    // 32767.6 rounds to 32768 in ToInt32 and then overflows here.
    const int32_t r = ToInt32(v);
    if (r < std::numeric_limits<int16_t>::min() || r > std::numeric_limits<int16_t>::max())
        throw Error(err::kOverflow, "Overflow");
    return static_cast<int16_t>(r);
}

std::string Trim(std::string_view s) {
    size_t a = 0, b = s.size();
    while (a < b && IsBlank(s[a])) ++a;
    while (b > a && IsBlank(s[b - 1])) --b;
    return std::string(s.substr(a, b - a));
}

// The result always has at least one part: "a,,b" gives "a", "" and "b", and "" gives a single
// empty part.
std::vector<std::string> Split(std::string_view s, char sep) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t p = s.find(sep, start);
        if (p == std::string_view::npos) {
            parts.emplace_back(s.substr(start));
            return parts;
        }
        parts.emplace_back(s.substr(start, p - start));
        start = p + 1;
    }
}

std::string FormatNumber(double v) {
    // This test also catches -0.0, so it prints "0" rather than "-0".
    if (v == 0) return "0";
    // Whole numbers below 1e15 print with no point or exponent. Everything else uses to_chars'
    // shortest round-trip form, e.g. 0.1 gives "0.1" and 1e20 gives "1e+20".
    if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 1e15) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.0f", v);
        return buf;
    }
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

}  // namespace runtime::text
