/*
 * Splits the text on ";" and masks the value of each "key=value" entry whose trimmed, lowercased
 * key names a password. Separators and all other entries are kept as written.
 */
#include "framework/secrets.h"

#include "runtime/text.h"

namespace platform::framework {

bool IsSecretKey(std::string_view key) {
    std::string k = runtime::text::ToLowerAscii(runtime::text::Trim(key));
    // Matches any key containing "password", exactly "pwd" or "passwd", or ending in " pwd", such
    // as "Db Pwd".
    return k.find("password") != std::string::npos || k == "pwd" || k == "passwd" ||
           (k.size() > 4 && k.compare(k.size() - 4, 4, " pwd") == 0);
}

std::string MaskSecrets(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(';', start);
        std::string_view entry = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        size_t eq = entry.find('=');
        if (eq != std::string_view::npos && IsSecretKey(entry.substr(0, eq))) {
            out.append(entry.substr(0, eq + 1));
            // An empty value is not masked, so "Pwd=;" stays as written.
            if (eq + 1 < entry.size()) out.append(kMaskedValue);
        } else {
            out.append(entry);
        }
        if (end == std::string_view::npos) break;
        out += ';';
        start = end + 1;
    }
    return out;
}

}  // namespace platform::framework
