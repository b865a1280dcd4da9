#pragma once
// Text helpers shared by the library and the platform. Case folding is ASCII only:
// keys, names, ids and path segments are compared that way.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace runtime::text {

char LowerAscii(char c);
std::string ToLowerAscii(std::string_view s);
std::string ToUpperAscii(std::string_view s);
bool EqualsNoCase(std::string_view a, std::string_view b);
int CompareNoCase(std::string_view a, std::string_view b);  // <0, 0, >0
// Position of the first occurrence, or npos.
size_t FindNoCase(std::string_view haystack, std::string_view needle, size_t from = 0);
bool ContainsNoCase(std::string_view haystack, std::string_view needle);
bool StartsWithNoCase(std::string_view s, std::string_view prefix);
// Replaces every occurrence of `what` (compared without case) by `with`.
std::string ReplaceNoCase(std::string_view s, std::string_view what, std::string_view with);

// The value of the leading numeric part of a text: blanks skipped, an optional sign,
// digits with an optional decimal part and exponent; 0 when there is none.
double LeadingNumber(std::string_view s);
// Parses the whole text (surrounding blanks allowed) as a number; false when it is not one.
bool ParseNumber(std::string_view s, double& out);
// Rounds halves to even and converts; raises overflow outside the 32-bit range.
int32_t ToInt32(double v);
int16_t ToInt16(double v);

std::string Trim(std::string_view s);
std::vector<std::string> Split(std::string_view s, char sep);  // every part counts, empty ones too
// Shortest text that reads back as the same double ("3", "1.5", "-0.25").
std::string FormatNumber(double v);

}  // namespace runtime::text
