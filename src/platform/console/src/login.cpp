#include "console/login.h"

#include "language/language_service.h"
#include "runtime/text.h"
#include "support/property_store.h"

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
    const std::string language = login.language.empty() ? platform::language::CurrentLanguage() : login.language;
    return "Server=" + Clean(login.server) + ";Database=" + Clean(login.database) + ";User=" + Clean(login.user) +
           ";Language=" + Clean(language) + ";";
}

std::string PublishLogin(const Login& login) {
    std::string props = LoginPropsString(login);
    platform::support::PublishProperty(platform::support::CurrentProcessId(), platform::support::kLoginPropsName,
                                       props);
    return props;
}

}  // namespace platform::console
