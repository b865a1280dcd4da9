#pragma once
// The console's login: what it publishes for its process through the shared property store
// before it calls the library ("Server=local;Database=quenta-demo;User=admin;Language=CHS;").
#include <string>

namespace platform::console {

struct Login {
    std::string server = "local";
    std::string database;  // the identity of the services' database
    std::string user = "admin";
    std::string language;  // empty: the language service's current language
};

// Values lose the characters that would end or split an entry (";", "=") and surrounding
// blanks, so a name cannot add entries of its own.
std::string LoginPropsString(const Login& login);
// Publishes the props string under "PropsString" for this process and returns it.
std::string PublishLogin(const Login& login);

}  // namespace platform::console
