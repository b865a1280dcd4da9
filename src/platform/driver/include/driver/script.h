#pragma once
// The driver's script language: one command a line, arguments separated by blanks; double
// quotes around (part of) an argument keep its blanks, "" inside quotes is one quote. Blank
// lines and lines starting with # are ignored. Every command is checked when the script is
// read, so a script with a mistake runs nothing.
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace driver {

struct Command {
    int line = 0;
    std::string name;  // lower-case
    std::vector<std::string> args;
    std::string text;  // the line as written, trimmed
};

class ScriptError : public std::runtime_error {
public:
    ScriptError(int line, const std::string& what)
        : std::runtime_error("line " + std::to_string(line) + ": " + what), line_(line) {}
    int Line() const { return line_; }

private:
    int line_;
};

// Splits one line into its words; raises ScriptError for an unclosed quote.
std::vector<std::string> SplitWords(std::string_view line, int lineNumber);
// Reads and checks a whole script; raises ScriptError naming the first bad line.
std::vector<Command> ParseScript(std::string_view text);

// Key names the `key` command takes ("F1", "Ctrl+A", "Esc", "KeypadPlus", ...): false when
// the name is unknown.
bool ParseKey(std::string_view name, int& keyCode, int& shift);

}  // namespace driver
