#include <cstdio>

#include "services/catalog.h"

namespace services {

namespace {

// Reads one UTF-8 character at s[i]; false on a malformed, overlong or surrogate sequence.
bool NextChar(std::string_view s, size_t& i, char32_t& out) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i);
    size_t length;
    char32_t c, least;
    if (lead < 0x80) {
        out = lead;
        ++i;
        return true;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, c = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, c = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, c = lead & 0x07, least = 0x10000;
    } else {
        return false;
    }
    if (i + length > s.size()) return false;
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return false;
        c = (c << 6) | (byte(i + k) & 0x3F);
    }
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    out = c;
    i += length;
    return true;
}

bool In(char32_t c, char32_t first, char32_t last) { return c >= first && c <= last; }

// C0, DEL, C1, and the line and paragraph separators, which break a name over lines.
bool IsControl(char32_t c) { return c < 0x20 || In(c, 0x7F, 0x9F) || c == 0x2028 || c == 0x2029; }

// Embeddings, overrides and isolates reorder the text after them: 汇率 would show as 率汇.
// The marks (LRM, RLM, ALM) only steer the neutral characters beside them, as mixed-direction
// text needs, so they may stand inside a name.
bool IsDirectionOverride(char32_t c) { return In(c, 0x202A, 0x202E) || In(c, 0x2066, 0x2069); }

// Characters that show as nothing or as a blank: spaces, the format characters (general
// category Cf), fillers and variation selectors.
bool IsInvisible(char32_t c) {
    static constexpr std::pair<char32_t, char32_t> ranges[] = {
        {0x0020, 0x0020},   {0x00A0, 0x00A0},   {0x00AD, 0x00AD},   {0x034F, 0x034F},   {0x0600, 0x0605},
        {0x061C, 0x061C},   {0x06DD, 0x06DD},   {0x070F, 0x070F},   {0x0890, 0x0891},   {0x08E2, 0x08E2},
        {0x115F, 0x1160},   {0x1680, 0x1680},   {0x180B, 0x180F},   {0x2000, 0x200F},   {0x202A, 0x202F},
        {0x205F, 0x206F},   {0x2800, 0x2800},   {0x3000, 0x3000},   {0x3164, 0x3164},   {0xFE00, 0xFE0F},
        {0xFEFF, 0xFEFF},   {0xFFA0, 0xFFA0},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD}, {0x110CD, 0x110CD},
        {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001}, {0xE0020, 0xE007F},
        {0xE0100, 0xE01EF},
    };
    for (const auto& [first, last] : ranges)
        if (In(c, first, last)) return true;
    return false;
}

}  // namespace

NameFault FindNameFault(std::string_view name) {
    bool visible = false;
    for (size_t i = 0; i < name.size();) {
        char32_t c = 0;
        if (!NextChar(name, i, c)) return {NameFault::Kind::Encoding, 0};
        if (IsControl(c)) return {NameFault::Kind::Control, c};
        if (IsDirectionOverride(c)) return {NameFault::Kind::Direction, c};
        if (!IsInvisible(c)) visible = true;
    }
    return visible ? NameFault{} : NameFault{NameFault::Kind::Invisible, 0};
}

std::string CodePointText(char32_t c) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
    return text;
}

}  // namespace services
