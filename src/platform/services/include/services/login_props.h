#pragma once
// Reads the console's login property string ("Server=demo;Database=quenta-demo;User=admin;").
// Keys compare without regard to case; a value runs to the next ";". The "Password" entry is
// kept only for connecting and never appears in Redacted() or in any message.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace services {

class LoginProps {
public:
    static LoginProps Parse(std::string_view props);

    // The value of a key, or an empty text.
    std::string Get(std::string_view key) const;
    bool Has(std::string_view key) const;
    std::string User() const { return Get("User"); }
    std::string DatabaseName() const { return Get("Database"); }
    // The same entries with the password masked, for messages.
    std::string Redacted() const;

private:
    std::vector<std::pair<std::string, std::string>> entries_;
};

}  // namespace services
