#pragma once
// The console's login: what it publishes for its process through its property store before it
// calls the library ("Server=local;Database=quenta-demo;User=admin;Language=CHS;"); see
// Platform::PublishLogin.
#include <string>
#include <utility>
#include <vector>

namespace platform::console {

struct Login {
    std::string server = "local";
    std::string database;  // the identity of the services' database
    std::string user = "admin";
    std::string language;  // empty: the console's current language
    // Further entries after the standard ones (e.g. a password), key and value.
    std::vector<std::pair<std::string, std::string>> extra;
};

// Values lose the characters that would end or split an entry (";", "=") and surrounding
// blanks, so a name cannot add entries of its own.
std::string LoginPropsString(const Login& login);

}  // namespace platform::console
