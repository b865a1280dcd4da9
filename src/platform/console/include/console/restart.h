#pragma once
// The command line a console restarts with after a language change: the one it was started
// with, the same database and user, in the new language, opening the functions that were open.
#include <cstdint>
#include <string>
#include <vector>

namespace platform::console {

// `arguments` are the program's own arguments (without the program). Options the restart
// replaces (--lang, --func) and those of the first run's own walk (--select, --switch-lang, --timing) go; the
// rest (database, user, unattended options) stay as given.
std::vector<std::string> RestartArguments(const std::vector<std::string>& arguments, const std::string& language,
                                          const std::vector<int32_t>& functions);

}  // namespace platform::console
