/*
 * Turns script text into a list of Commands, or throws ScriptError naming the 1-based line of the
 * first fault, so a script is either parsed whole or rejected. Each line that is not blank and not
 * a '#' comment is split into words, with double quotes grouping blanks. The first word,
 * lowercased, is the command name. The other words must fit that name's Shape: first the argument
 * count, then an optional check function. ParseKey turns key names such as "Ctrl+Shift+F5" into a
 * key code and a shift mask, and the `key` command's check uses it at parse time.
 */
#include "driver/script.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>

#include "quenta/contracts/widgets/types.h"

namespace driver {

namespace vk = quenta::contracts::widgets::vk;
namespace shiftbits = quenta::contracts::widgets::shift;

namespace {

// Lowercases ASCII letters only. Every other byte, including UTF-8 bytes, passes through
// unchanged, so comparisons do not depend on the locale.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Newline is not blank because ParseScript splits on '\n' first. '\r' counts as blank, so a CRLF
// line loses its trailing CR when words and the command text are trimmed.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Accepts an optional single sign followed by one or more ASCII digits, with no range check. "-12"
// and "+0" pass; "", "-" and "1.5" fail.
bool IsInteger(const std::string& s) {
    if (s.empty()) return false;
    std::size_t i = (s[0] == '-' || s[0] == '+') ? 1 : 0;
    if (i == s.size()) return false;
    return std::all_of(s.begin() + static_cast<long>(i), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Accepts any text that strtod consumes completely. "1.5", "1e3" and " 2" pass, because strtod
// skips leading whitespace. "2s" fails because end stops at 's'. Empty text is rejected up front,
// since strtod on "" would leave end on the terminator.
bool IsNumber(const std::string& s) {
    if (s.empty()) return false;
    char* end = nullptr;
    std::strtod(s.c_str(), &end);
    return *end == 0;
}

// ParseScript tests min..max before calling check, so a check function may index any argument that
// min guarantees without a bounds test.
struct Shape {
    std::size_t min, max;  // argument counts
    // Checks the arguments; returns an error text or empty.
    std::string (*check)(const std::vector<std::string>&);
};

// Used as Shape.max to mean no upper bound. It also selects the "at least N" wording in the count
// error.
constexpr std::size_t kMany = 1000;

std::string NoCheck(const std::vector<std::string>&) { return {}; }

// Matches case-insensitively, since the allowed words are lowercase. On failure it lists them
// joined by '|' and quotes the value as typed. For example, "Maybe" against {"yes","no"} gives:
// the answer must be yes|no, not "Maybe".
std::string OneOf(const std::string& value, std::initializer_list<const char*> allowed, const char* what) {
    for (const char* a : allowed)
        if (Lower(value) == a) return {};
    std::string list;
    for (const char* a : allowed) list += std::string(list.empty() ? "" : "|") + a;
    return std::string(what) + " must be " + list + ", not \"" + value + "\"";
}

// Needs an '=' after at least one character. Only the first '=' matters. "a=" (empty value) and
// "a=b=c" pass; "=x" and "ab" fail.
std::string NeedsPair(const std::string& arg) {
    std::size_t eq = arg.find('=');
    if (eq == std::string::npos || eq == 0) return "\"" + arg + "\" is not KEY=VALUE";
    return {};
}

std::string CheckPairs(const std::vector<std::string>& a) {
    for (const auto& x : a)
        if (auto e = NeedsPair(x); !e.empty()) return e;
    return {};
}

// Only a[0] is read, because the shape fixes exactly one argument.
std::string CheckLang(const std::vector<std::string>& a) { return OneOf(a[0], {"chs", "cht", "en"}, "the language"); }

std::string CheckOpen(const std::vector<std::string>& a) {
    return IsInteger(a[0]) ? std::string() : "FUNCID must be a number, not \"" + a[0] + "\"";
}

// The last argument is the button word and every earlier one must be KEY=VALUE with a known field
// name, matched case-insensitively. With the 1..6 shape this allows at most five fields before the
// button. Duplicate keys are not rejected, and only `date` has its value checked.
std::string CheckOnPeriod(const std::vector<std::string>& a) {
    if (auto e = OneOf(a.back(), {"ok", "cancel", "admin"}, "the last word"); !e.empty()) return e;
    static const std::set<std::string> fields = {"scheme-type", "cycle", "date", "year", "period"};
    for (std::size_t i = 0; i + 1 < a.size(); ++i) {
        if (auto e = NeedsPair(a[i]); !e.empty()) return e;
        std::string key = Lower(a[i].substr(0, a[i].find('=')));
        if (!fields.count(key)) return "unknown period field \"" + key + "\" (scheme-type, cycle, date, year, period)";
        std::string value = a[i].substr(a[i].find('=') + 1);
        if (key == "date") {
            int y, m, d;
            char tail;
            // sscanf must fill exactly three fields. Any character after the day also fills
            // `tail`, giving 4, so trailing text is rejected. The widths cap the year at 4 digits
            // and month and day at 2, but the values are not range-checked, so month 13 passes.
            if (std::sscanf(value.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &tail) != 3)
                return "date must be YYYY-MM-DD, not \"" + value + "\"";
        }
    }
    return {};
}

std::string CheckAnswer(const std::vector<std::string>& a) { return OneOf(a[0], {"yes", "no"}, "the answer"); }

std::string CheckPopup(const std::vector<std::string>& a) { return OneOf(a[0], {"tree", "list"}, "the menu"); }

// Runs the real key parse and throws away the code, so any key this check accepts is one ParseKey
// accepts.
std::string CheckKey(const std::vector<std::string>& a) {
    int code, shift;
    return ParseKey(a[0], code, shift) ? std::string() : "unknown key \"" + a[0] + "\"";
}

std::string CheckSplitter(const std::vector<std::string>& a) {
    return IsNumber(a[0]) ? std::string() : "X must be a number of twips, not \"" + a[0] + "\"";
}

// N, the second argument, must be unsigned digits that are not all zeros and at most 9 long. "007"
// passes; "0", "000", "+1" and "1234567890" fail.
std::string CheckFindGo(const std::vector<std::string>& a) {
    const std::string& n = a[1];
    const bool positive = IsInteger(n) && n[0] != '-' && n[0] != '+' && n.find_first_not_of('0') != std::string::npos;
    return positive && n.size() < 10 ? std::string() : "N must be a match number from 1, not \"" + n + "\"";
}

// Unlike on-period, only ok|cancel is accepted and field names are not checked here. Since min is
// 1, a bare `fill ok` is valid.
std::string CheckFill(const std::vector<std::string>& a) {
    if (auto e = OneOf(a.back(), {"ok", "cancel"}, "the last word"); !e.empty()) return e;
    for (std::size_t i = 0; i + 1 < a.size(); ++i)
        if (auto e = NeedsPair(a[i]); !e.empty()) return e;
    return {};
}

// SECONDS is optional as the second argument; when it is absent the check passes.
std::string CheckWait(const std::vector<std::string>& a) {
    return a.size() < 2 || IsNumber(a[1]) ? std::string() : "SECONDS must be a number, not \"" + a[1] + "\"";
}

// Here SECONDS is the optional third argument, after the two file names.
std::string CheckMeet(const std::vector<std::string>& a) {
    return a.size() < 3 || IsNumber(a[2]) ? std::string() : "SECONDS must be a number, not \"" + a[2] + "\"";
}

// Here SECONDS is the only argument and may be absent.
std::string CheckWaitChange(const std::vector<std::string>& a) {
    return a.empty() || IsNumber(a[0]) ? std::string() : "SECONDS must be a number, not \"" + a[0] + "\"";
}

std::string CheckOnOff(const std::vector<std::string>& a) { return OneOf(a[0], {"on", "off"}, "the option"); }

// A function-local static, built once on first use. Keys are lowercase and are matched against the
// lowercased command name. Entries with NoCheck have only their argument count tested.
const std::map<std::string, Shape>& Shapes() {
    static const std::map<std::string, Shape> shapes = {
        {"user", {1, 1, NoCheck}},
        {"login", {1, kMany, CheckPairs}},
        {"lang", {1, 1, CheckLang}},
        {"open", {1, 1, CheckOpen}},
        {"callfunc", {0, kMany, CheckPairs}},
        {"on-period", {1, 6, CheckOnPeriod}},
        {"answer", {1, 1, CheckAnswer}},
        {"scheme", {1, 1, NoCheck}},
        {"click", {1, 1, NoCheck}},
        {"select", {1, 1, NoCheck}},
        {"expand", {1, 1, NoCheck}},
        {"collapse", {1, 1, NoCheck}},
        {"item", {1, 1, NoCheck}},
        {"dblclick", {1, 1, NoCheck}},
        {"tool", {1, 1, NoCheck}},
        {"popup", {1, kMany, CheckPopup}},
        {"key", {1, 1, CheckKey}},
        {"splitter", {1, 1, CheckSplitter}},
        {"drag", {2, 2, NoCheck}},
        {"notify", {1, kMany, NoCheck}},
        {"fill", {1, kMany, CheckFill}},
        {"find", {1, 1, NoCheck}},
        {"find-go", {2, 2, CheckFindGo}},
        {"fail", {1, 2, NoCheck}},
        {"close", {0, 0, NoCheck}},
        {"reopen", {1, 1, CheckOnOff}},
        {"others", {1, 1, CheckOnOff}},
        {"wait-change", {0, 1, CheckWaitChange}},
        {"touch", {1, 1, NoCheck}},
        {"wait-for", {1, 2, CheckWait}},
        {"meet", {2, 3, CheckMeet}},
        {"state", {0, 0, NoCheck}},
        {"expect", {2, 2, NoCheck}},
    };
    return shapes;
}

}  // namespace

// Splits on spaces, tabs and CRs. A double quote opens a run that may contain blanks; inside it,
// "" yields one literal quote and a lone quote closes it. Quoted runs join the surrounding
// characters into one word, so a"b c"d becomes ab cd. Likewise, fill name="a ""b""" ok gives the
// words fill, name=a "b", ok.
std::vector<std::string> SplitWords(std::string_view line, int lineNumber) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsBlank(line[i])) ++i;
        if (i == line.size()) break;
        std::string word;
        while (i < line.size() && !IsBlank(line[i])) {
            if (line[i] != '"') {
                word += line[i++];
                continue;
            }
            ++i;  // inside quotes up to the closing one; "" is a quote
            for (;;) {
                // Reaching the line end inside quotes throws with this line's number.
                if (i == line.size()) throw ScriptError(lineNumber, "unclosed double quote");
                if (line[i] == '"') {
                    // A doubled quote is a literal. A single quote ends the run, but the word
                    // continues up to the next blank.
                    if (i + 1 < line.size() && line[i + 1] == '"') {
                        word += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                word += line[i++];
            }
        }
        // A word written only as "" is pushed as an empty string, so empty arguments, and even an
        // empty command name, are possible.
        words.push_back(std::move(word));
    }
    return words;
}

// Counts every line, including blank and comment lines, so Command.line and error numbers match
// the file. Empty text, or text with only comments, returns an empty vector.
std::vector<Command> ParseScript(std::string_view text) {
    std::vector<Command> out;
    int number = 0;
    std::size_t pos = 0;
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++number;
        std::size_t first = 0;
        while (first < line.size() && IsBlank(line[first])) ++first;
        // Only a '#' as the first non-blank character makes a comment. A later '#' is part of a
        // word.
        if (first == line.size() || line[first] == '#') {
            if (end == text.size()) break;
            continue;
        }
        // The line has a non-blank character, so SplitWords returns at least one word, which may
        // be empty.
        std::vector<std::string> words = SplitWords(line, number);
        Command c;
        c.line = number;
        c.name = Lower(words[0]);
        c.args.assign(words.begin() + 1, words.end());
        // text keeps the line as written (case, quotes, inner spacing), minus leading and trailing
        // blanks. State reports it as "command".
        std::size_t last = line.size();
        while (last > first && IsBlank(line[last - 1])) --last;
        c.text = std::string(line.substr(first, last - first));
        auto it = Shapes().find(c.name);
        if (it == Shapes().end()) throw ScriptError(number, "unknown command \"" + words[0] + "\"");
        const Shape& s = it->second;
        if (c.args.size() < s.min || c.args.size() > s.max) {
            // Error wording, for example: `drag a` gives "drag takes 2 argument(s), got 1"; `fail`
            // gives "1 to 2"; `login` with no arguments gives "at least 1".
            std::string want = s.min == s.max ? std::to_string(s.min)
                               : s.max == kMany ? "at least " + std::to_string(s.min)
                                                : std::to_string(s.min) + " to " + std::to_string(s.max);
            throw ScriptError(number, c.name + " takes " + want + " argument(s), got " + std::to_string(c.args.size()));
        }
        // Runs only after the count test passes. The message is prefixed with the command name, as
        // in: lang: the language must be chs|cht|en, not "de".
        if (auto e = s.check(c.args); !e.empty()) throw ScriptError(number, c.name + ": " + e);
        out.push_back(std::move(c));
        if (end == text.size()) break;
    }
    return out;
}

// Case-insensitive. Peels "mod+" prefixes into the shift mask, then matches the rest as a named
// key, a single letter or digit, keypad0..keypad9, or f1..f24. On false, keyCode is untouched but
// shift may already hold some bits.
bool ParseKey(std::string_view name, int& keyCode, int& shift) {
    shift = 0;
    std::string rest = Lower(name);
    // Modifiers before the key: "Ctrl+Shift+F5".
    for (;;) {
        std::size_t plus = rest.find('+');
        // A trailing '+' is not a separator and stays in the key name. "ctrl++" leaves "+", which
        // matches nothing. An empty modifier, as in "+f5", reaches the else branch and fails.
        if (plus == std::string::npos || plus + 1 == rest.size()) break;
        std::string mod = rest.substr(0, plus);
        // Repeated modifiers OR into the mask harmlessly: "ctrl+ctrl+a" equals "ctrl+a".
        if (mod == "ctrl" || mod == "control") shift |= shiftbits::kCtrl;
        else if (mod == "shift") shift |= shiftbits::kShift;
        else if (mod == "alt") shift |= shiftbits::kAlt;
        else return false;
        rest = rest.substr(plus + 1);
    }
    static const std::map<std::string, int> named = {
        {"esc", vk::kEscape},     {"escape", vk::kEscape},   {"enter", vk::kReturn},
        {"return", vk::kReturn},  {"tab", vk::kTab},         {"backspace", vk::kBack},
        {"space", vk::kSpace},    {"pageup", vk::kPrior},    {"pagedown", vk::kNext},
        {"end", vk::kEnd},        {"home", vk::kHome},       {"left", vk::kLeft},
        {"up", vk::kUp},          {"right", vk::kRight},     {"down", vk::kDown},
        {"insert", vk::kInsert},  {"delete", vk::kDelete},   {"del", vk::kDelete},
        {"keypadplus", vk::kAdd}, {"keypadminus", vk::kSubtract}, {"keypadmultiply", vk::kMultiply},
        {"keypaddivide", vk::kDivide}, {"keypaddecimal", vk::kDecimal},
    };
    if (auto it = named.find(rest); it != named.end()) {
        keyCode = it->second;
        return true;
    }
    // Letters map to the uppercase ASCII code and digits to their own ASCII code, so "a" gives 'A'
    // and "7" gives '7'.
    if (rest.size() == 1 && ((rest[0] >= 'a' && rest[0] <= 'z') || (rest[0] >= '0' && rest[0] <= '9'))) {
        keyCode = rest[0] >= 'a' ? rest[0] - 'a' + 'A' : rest[0];
        return true;
    }
    // "keypadN" gives kNumpad0 plus N, so "keypad3" gives kNumpad0 + 3.
    if (rest.size() == 7 && rest.rfind("keypad", 0) == 0 && rest[6] >= '0' && rest[6] <= '9') {
        keyCode = vk::kNumpad0 + (rest[6] - '0');
        return true;
    }
    // An 'f' followed by unsigned digits with a value from 1 to 24 gives kF1 + n − 1, so "f5"
    // gives kF1 + 4. "f05" reads as 5; "f0", "f25" and "f+5" fail.
    if (rest.size() >= 2 && rest[0] == 'f' && IsInteger(rest.substr(1)) && rest[1] != '-' && rest[1] != '+') {
        int n = std::atoi(rest.c_str() + 1);
        if (n >= 1 && n <= 24) {
            keyCode = vk::kF1 + n - 1;
            return true;
        }
    }
    return false;
}

}  // namespace driver
