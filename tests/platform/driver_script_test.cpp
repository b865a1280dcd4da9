// The driver's script reader, its JSON writer and the paths `expect` reads: tables of cases.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/json.h"
#include "driver/script.h"
#include "quenta/contracts/widgets/types.h"

namespace {

using driver::Command;
using driver::ParseScript;
using driver::ScriptError;
namespace json = driver::json;
namespace w = quenta::contracts::widgets;

struct WordsCase {
    const char* line;
    std::vector<std::string> words;
};

class ScriptWords : public ::testing::TestWithParam<WordsCase> {};

// Each case shows a SplitWords rule. Runs of spaces and tabs separate words. Double quotes group
// text with spaces and are dropped. A doubled quote inside quotes gives one quote. A backslash is
// kept as written. A `#` inside a word is kept. Quoted and unquoted pieces that touch join into
// one word, so x "a"b"c" gives abc. An empty pair of quotes still gives a word, the empty one.
TEST_P(ScriptWords, SplitAsWritten) { EXPECT_EQ(driver::SplitWords(GetParam().line, 1), GetParam().words); }

INSTANTIATE_TEST_SUITE_P(
    Quoting, ScriptWords,
    ::testing::Values(WordsCase{"click a", {"click", "a"}},
                      WordsCase{"  click \t a  ", {"click", "a"}},
                      WordsCase{R"(click "系统管理\报表 模板")", {"click", R"(系统管理\报表 模板)"}},
                      WordsCase{R"(fill FName="Group A" ok)", {"fill", "FName=Group A", "ok"}},
                      WordsCase{R"(expect caption "")", {"expect", "caption", ""}},
                      WordsCase{R"(expect messages.0 "say ""hi""")", {"expect", "messages.0", R"(say "hi")"}},
                      WordsCase{R"(item a#b)", {"item", "a#b"}},
                      WordsCase{R"(x "a"b"c")", {"x", "abc"}}));

// A script that ParseScript must refuse, the 1-based line it must blame, and a piece of the error
// text.
struct BadScript {
    const char* text;
    int line;
    const char* message;  // part of the error
};

class ScriptMistakes : public ::testing::TestWithParam<BadScript> {};

// The line is checked twice: through Line() and as "line N" inside what(). A message that names
// only the command, and not where it stands, fails the test.
TEST_P(ScriptMistakes, NameTheLine) {
    try {
        ParseScript(GetParam().text);
        FAIL() << "accepted: " << GetParam().text;
    } catch (const ScriptError& e) {
        EXPECT_EQ(e.Line(), GetParam().line);
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("line " + std::to_string(GetParam().line)), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Errors, ScriptMistakes,
    ::testing::Values(BadScript{"open 64500101\n\n# c\nclick \"a\n", 4, "unclosed double quote"},
                      BadScript{"state\nfly away\n", 2, "unknown command"},
                      BadScript{"open\n", 1, "takes 1 argument"},
                      BadScript{"open abc\n", 1, "FUNCID must be a number"},
                      BadScript{"state x\n", 1, "takes 0 argument"},
                      BadScript{"drag a\n", 1, "takes 2 argument"},
                      BadScript{"answer maybe\n", 1, "yes|no"},
                      BadScript{"lang FR\n", 1, "chs|cht|en"},
                      BadScript{"on-period year=2004\n", 1, "ok|cancel|admin"},
                      BadScript{"on-period month=3 ok\n", 1, "unknown period field"},
                      BadScript{"on-period date=2004/05/31 ok\n", 1, "YYYY-MM-DD"},
                      BadScript{"fill FName=x maybe\n", 1, "ok|cancel"},
                      BadScript{"fill FName ok\n", 1, "not KEY=VALUE"},
                      BadScript{"meet mine\n", 1, "argument"},
                      BadScript{"meet mine theirs soon\n", 1, "SECONDS must be a number"},
                      BadScript{"wait-change soon\n", 1, "SECONDS must be a number"},
                      BadScript{"wait-change 5 10\n", 1, "argument"},
                      BadScript{"others maybe\n", 1, "on|off"},
                      BadScript{"others\n", 1, "takes 1 argument"},
                      BadScript{"callfunc FUNCID\n", 1, "not KEY=VALUE"},
                      BadScript{"popup menu a\n", 1, "tree|list"},
                      BadScript{"key Hyper+Q\n", 1, "unknown key"},
                      BadScript{"splitter left\n", 1, "number of twips"},
                      BadScript{"find\n", 1, "takes 1 argument"},
                      BadScript{"find-go abc\n", 1, "takes 2 argument"},
                      BadScript{"find-go abc 0\n", 1, "match number from 1"},
                      BadScript{"find-go abc -2\n", 1, "match number from 1"},
                      BadScript{"find-go abc x\n", 1, "match number from 1"}));

// Blank lines and comment lines, indented ones too, produce no command but keep the numbering. A
// command name is lowercased (OPEN gives open). A CRLF ending and the outer spaces are trimmed
// from text. A last line without a newline is still read.
TEST(ScriptReader, SkipsBlankAndCommentLinesAndKeepsLineNumbers) {
    const std::vector<Command> cs =
        ParseScript("# a tour\n\nOPEN 64500101\r\n   # indented comment\n  on-period cycle=月报 period=5 ok  \nstate");
    ASSERT_EQ(cs.size(), 3u);
    EXPECT_EQ(cs[0].name, "open");
    EXPECT_EQ(cs[0].line, 3);
    EXPECT_EQ(cs[1].line, 5);
    EXPECT_EQ(cs[1].args, (std::vector<std::string>{"cycle=月报", "period=5", "ok"}));
    EXPECT_EQ(cs[1].text, "on-period cycle=月报 period=5 ok");
    EXPECT_EQ(cs[2].name, "state");
    EXPECT_EQ(cs[2].line, 6);
}

struct KeyCase {
    const char* name;
    int code, shift;
};

class KeyNames : public ::testing::TestWithParam<KeyCase> {};

// Names are matched case-insensitively. Function keys count up from kF1, so f5 is kF1 + 4. A
// single letter or digit gives its own character code. Modifiers joined with + set shift.
TEST_P(KeyNames, ReadAsCodeAndShift) {
    int code = -1, shift = -1;
    ASSERT_TRUE(driver::ParseKey(GetParam().name, code, shift)) << GetParam().name;
    EXPECT_EQ(code, GetParam().code);
    EXPECT_EQ(shift, GetParam().shift);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyNames,
    ::testing::Values(KeyCase{"F1", w::vk::kF1, 0}, KeyCase{"f12", w::vk::kF12, 0},
                      KeyCase{"Ctrl+A", 'A', w::shift::kCtrl}, KeyCase{"ctrl+shift+f5", w::vk::kF1 + 4, 3},
                      KeyCase{"Esc", w::vk::kEscape, 0}, KeyCase{"KeypadPlus", w::vk::kAdd, 0},
                      KeyCase{"Keypad7", w::vk::kNumpad0 + 7, 0}, KeyCase{"Alt+Down", w::vk::kDown, w::shift::kAlt},
                      KeyCase{"Delete", w::vk::kDelete, 0}, KeyCase{"9", '9', 0}));

// Refused: function keys outside the accepted range, an unknown modifier, a modifier with no key,
// a bare Keypad, a word that is not a key name, and the empty string. code and shift start
// uninitialised, and only the return value is checked.
TEST(KeyNames, RefusesUnknownNames) {
    int code, shift;
    for (const char* bad : {"F0", "F25", "Hyper+A", "Ctrl+", "Keypad", "ab", ""})
        EXPECT_FALSE(driver::ParseKey(bad, code, shift)) << bad;
}

struct QuoteCase {
    std::string text;
    std::string literal;
};

class JsonQuote : public ::testing::TestWithParam<QuoteCase> {};

TEST_P(JsonQuote, EscapesWhatJsonRequires) { EXPECT_EQ(json::Quote(GetParam().text), GetParam().literal); }

INSTANTIATE_TEST_SUITE_P(
    Escaping, JsonQuote,
    ::testing::Values(QuoteCase{"plain", R"("plain")"}, QuoteCase{R"(say "x")", R"("say \"x\"")"},
                      QuoteCase{R"(系统管理\报表模板)", R"("系统管理\\报表模板")"},
                      QuoteCase{"a\nb\tc\rd", R"("a\nb\tc\rd")"}, QuoteCase{"\b\f", R"("\b\f")"},
                      QuoteCase{std::string("nul\0x", 5), R"("nul\u0000x")"},
                      QuoteCase{"\x01\x1f\x7f", R"("\u0001\u001f\u007f")"},
                      QuoteCase{"合并报表 ✓", "\"合并报表 ✓\""}, QuoteCase{"", R"("")"}));

// The keys dump as b, a, c, the order they were added in, not sorted. The dump shows a bool, null,
// a string, a fractional number, a negative int64_t and an empty object.
TEST(JsonValue, DumpsObjectsInInsertionOrder) {
    json::Value v = json::Object{{"b", 1}, {"a", json::Array{true, nullptr, "x", 2.5, int64_t(-3)}}, {"c", json::Object{}}};
    EXPECT_EQ(v.Dump(), R"({"b":1,"a":[true,null,"x",2.5,-3],"c":{}})");
}

// A dotted path, whether Find must succeed, and either the found value in the form Plain() gives
// it or a piece of the reason why it was not found.
struct FindCase {
    const char* path;
    bool found;
    const char* plain;  // the value as expect compares it, or part of the reason
};

class JsonFind : public ::testing::TestWithParam<FindCase> {};

// Every path is read from the same fixed state. A number indexes an array, .length gives its size,
// and [key=value] selects the first element whose member equals that value. A whole array is shown
// as JSON and null as "null".
TEST_P(JsonFind, ReadsDottedPaths) {
    const json::Value state = json::Object{
        {"ok", true},
        {"caption", "合并报表"},
        {"current", json::Object{{"CurPathKey", 45}, {"CurPathName", nullptr}}},
        {"tree", json::Array{json::Object{{"key", "K.1"}, {"expanded", true}},
                             json::Object{{"key", "K.5"}, {"expanded", false}}}},
        {"windows", json::Array{"a", "b"}},
    };
    json::Value out;
    std::string why;
    const bool found = json::Find(state, GetParam().path, out, why);
    ASSERT_EQ(found, GetParam().found) << why;
    if (found) EXPECT_EQ(out.Plain(), GetParam().plain);
    else EXPECT_NE(why.find(GetParam().plain), std::string::npos) << why;
}

// In the selector [key=[K]5] the value keeps its inner bracket pair, so the reason quotes [K]5.
// After a selector the next member may follow with no dot, as in tree[key=K.1]expanded.
INSTANTIATE_TEST_SUITE_P(
    Paths, JsonFind,
    ::testing::Values(FindCase{"ok", true, "true"}, FindCase{"caption", true, "合并报表"},
                      FindCase{"windows[x=1]", false, "no element has x = 1"},
                      FindCase{"tree[key=[K]5].x", false, "no element has key = [K]5"},
                      FindCase{"current.CurPathKey", true, "45"}, FindCase{"current.CurPathName", true, "null"},
                      FindCase{"tree.1.key", true, "K.5"}, FindCase{"tree[key=K.5].expanded", true, "false"},
                      FindCase{"tree[key=K.1]expanded", true, "true"}, FindCase{"windows.length", true, "2"},
                      FindCase{"windows", true, R"(["a","b"])"}, FindCase{"tree.2.key", false, "no such position"},
                      FindCase{"tree[key=K.9].key", false, "no element has key = K.9"},
                      FindCase{"current.Nope", false, "no such member"},
                      FindCase{"caption.x", false, "not a container"}, FindCase{"tree[key=K.1", false, "unclosed ["}));

}  // namespace
