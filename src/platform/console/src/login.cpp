/*
 * Builds the login properties as Key=value; pairs: server, database, user and language, then each
 * extra pair whose cleaned key is not empty. Clean drops ';' and '=' and trims, so no value can
 * break the format.
 */
#include "console/login.h"

#include "runtime/text.h"

namespace platform::console {

namespace {

std::string Clean(const std::string& value) {
    std::string out;
    for (char ch : value)
        if (ch != ';' && ch != '=') out += ch;
    return runtime::text::Trim(out);
}

}  // namespace

std::string LoginPropsString(const Login& login) {
    std::string props = "Server=" + Clean(login.server) + ";Database=" + Clean(login.database) +
                        ";User=" + Clean(login.user) + ";Language=" + Clean(login.language) + ";";
    for (const auto& [key, value] : login.extra)
        if (!Clean(key).empty()) props += Clean(key) + "=" + Clean(value) + ";";
    return props;
}

}  // namespace platform::console
