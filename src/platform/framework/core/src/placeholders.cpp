#include "framework/placeholders.h"

namespace platform::framework {

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

std::string FormatPlaceholders(std::string_view text, const runtime::VariantArray& args) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '%' || i + 1 >= text.size() || !IsDigit(text[i + 1])) {
            out += text[i++];
            continue;
        }
        size_t end = i + 1;
        // Saturate instead of overflowing on absurdly long digit runs; such a number is out of range.
        size_t n = 0;
        while (end < text.size() && IsDigit(text[end])) {
            if (n <= args.size()) n = n * 10 + size_t(text[end] - '0');
            ++end;
        }
        if (n >= 1 && n <= args.size())
            out += args[n - 1].ToString();
        else
            out.append(text.substr(i, end - i));
        i = end;
    }
    return out;
}

}  // namespace platform::framework
