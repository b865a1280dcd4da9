/*
 * Parses login properties written as "key=value;key=value" into an ordered list and answers
 * lookups on it. Parts without "=" or with a blank key are dropped, both sides are trimmed, and a
 * value may itself hold "="; duplicate keys stay in order and Get and Has match
 * case-insensitively, Get returning the first.
 */
#include "services/login_props.h"

#include "framework/secrets.h"
#include "runtime/text.h"

namespace services {

namespace txt = runtime::text;

LoginProps LoginProps::Parse(std::string_view props) {
    LoginProps out;
    for (const std::string& part : txt::Split(props, ';')) {
        const size_t eq = part.find('=');
        if (eq == std::string::npos) continue;
        std::string key = txt::Trim(std::string_view(part).substr(0, eq));
        if (key.empty()) continue;
        out.entries_.emplace_back(std::move(key), txt::Trim(std::string_view(part).substr(eq + 1)));
    }
    return out;
}

std::string LoginProps::Get(std::string_view key) const {
    for (const auto& [k, v] : entries_)
        if (txt::EqualsNoCase(k, key)) return v;
    // An absent key and an empty value both give "", and Has tells them apart.
    return {};
}

bool LoginProps::Has(std::string_view key) const {
    for (const auto& [k, v] : entries_)
        if (txt::EqualsNoCase(k, key)) return true;
    return false;
}

std::string LoginProps::Redacted() const {
    std::string out;
    for (const auto& [k, v] : entries_) {
        out += k;
        out += '=';
        // Each entry is written back with a trailing ";", a secret key's value replaced by "***".
        out += platform::framework::IsSecretKey(k) ? std::string("***") : v;
        out += ';';
    }
    return out;
}

}  // namespace services
