/*
 * Builds the argument list for restarting the console. Each incoming argument is copied unless it
 * names a dropped option. Then the new language and one function option per id are appended.
 */
#include "console/restart.h"

#include <algorithm>
#include <iterator>

namespace platform::console {

namespace {

// An option the restart replaces or leaves out; takesValue means a separate following argument is
// its value and is skipped with it.
struct Dropped {
    const char* name;
    bool takesValue;
};
constexpr Dropped kDropped[] = {{"lang", true}, {"func", true}, {"select", true}, {"switch-lang", true}, {"timing", false}};

// The option's name when the argument is one ("--name" or "--name=value", also with one dash).
std::string OptionName(const std::string& arg, bool& valueAttached) {
    valueAttached = false;
    // Anything that doesn't start with a dash, and a lone dash, is not an option; the empty name
    // matches no dropped entry, so such arguments are kept.
    if (arg.size() < 2 || arg[0] != '-') return {};
    std::string name = arg.substr(arg[1] == '-' ? 2 : 1);
    const auto eq = name.find('=');
    if (eq != std::string::npos) {
        valueAttached = true;
        name.resize(eq);
    }
    return name;
}

}  // namespace

std::vector<std::string> RestartArguments(const std::vector<std::string>& arguments, const std::string& language,
                                          const std::vector<int32_t>& functions) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& arg = arguments[i];
        bool attached = false;
        const std::string name = OptionName(arg, attached);
        const auto dropped = std::find_if(std::begin(kDropped), std::end(kDropped),
                                          [&](const Dropped& d) { return name == d.name; });
        if (dropped == std::end(kDropped)) {
            out.push_back(arg);
            continue;
        }
        // Example: {"-x","--lang","en","--func=7","a"} keeps "-x" and "a"; "--lang" also skips
        // "en", while "--func=7" carries its own value. A dropped option at the very end steps i
        // past the end, which ends the loop.
        if (dropped->takesValue && !attached) ++i;  // its value goes with it
    }
    out.push_back("--lang");
    out.push_back(language);
    for (int32_t funcId : functions) {
        out.push_back("--func");
        out.push_back(std::to_string(funcId));
    }
    return out;
}

}  // namespace platform::console
