/*
 * Entry point of the scripted console. Wanted tells from the arguments whether a --script or
 * --self-test run is asked for. Run parses and cross-checks the options before any Qt object
 * exists. RunScript plays a parsed script against a World through a Runner, printing one JSON
 * state line per command and checking expect commands against those lines. RunScript returns 2 for
 * an unreadable or unparsable script, 1 for a failed expect, a runner script error or an escaping
 * error, and 0 otherwise; Run returns 2 for bad arguments.
 */
#include <QCoreApplication>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <tuple>

#include "driver/driver.h"
#include "driver/json.h"
#include "driver/script.h"
#include "runner.h"
#include "runtime/error.h"
#include "world.h"

namespace driver {

namespace {

bool Is(const char* arg, const char* option) { return std::strcmp(arg, option) == 0; }

}  // namespace

// Looks only for the two mode options among all arguments after argv[0]; values of other options
// are not skipped, and nothing is checked or consumed.
bool Wanted(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (Is(argv[i], "--script") || Is(argv[i], "--self-test")) return true;
    return false;
}

int Run(int argc, char** argv) {
    Options options;
    bool selfTest = false;
    for (int i = 1; i < argc; ++i) {
        // Takes the argument after the current option into the given field and moves i past it; an
        // option in last place has no value and makes Run return 2.
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) {
                std::cerr << "quenta-console: " << argv[i] << " needs a value\n";
                return false;
            }
            into = argv[++i];
            return true;
        };
        if (Is(argv[i], "--self-test")) selfTest = true;
        else if (Is(argv[i], "--script")) {
            if (!value(options.script)) return 2;
        } else if (Is(argv[i], "--db")) {
            if (!value(options.db)) return 2;
        } else if (Is(argv[i], "--pg")) {
            if (!value(options.pg)) return 2;
            // Remembered so the conflict message can name where the PostgreSQL connection came
            // from, the option or the environment variable.
            options.pgOrigin = "--pg";
        } else if (Is(argv[i], "--schema")) {
            if (!value(options.schema)) return 2;
        } else if (Is(argv[i], "--settings")) {
            if (!value(options.settings)) return 2;
        } else {
            std::cerr << "quenta-console: unknown option " << argv[i]
                      << " (with --script or --self-test: --db FILE, --pg CONNECTION, --schema NAME, --settings DIR)\n";
            return 2;
        }
    }
    // The console's own setting for a PostgreSQL database holds for scripted runs too.
    if (options.pg.empty() && options.db.empty()) {
        // The variable counts only when set and non-empty, and only when neither --db nor --pg was
        // given, so an explicit option always wins over it.
        if (const char* env = std::getenv("QUENTA_PG"); env && *env) {
            options.pg = env;
            options.pgOrigin = "QUENTA_PG";
        }
    }
    // After the step above, this conflict can only come from --db given together with --pg.
    if (!options.db.empty() && !options.pg.empty()) {
        std::cerr << "quenta-console: --db names an SQLite file and " << options.pgOrigin
                  << " a PostgreSQL database; give one of them\n";
        return 2;
    }
    if (!options.schema.empty() && options.pg.empty()) {
        std::cerr << "quenta-console: --schema goes with --pg or QUENTA_PG\n";
        return 2;
    }
    // Built only once the options have passed, so a usage error never creates Qt state.
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Quenta"));
    QCoreApplication::setApplicationName(QStringLiteral("quenta-console"));
    return selfTest ? RunSelfTest(options, std::cout, std::cerr) : RunScript(options, std::cout, std::cerr);
}

int RunScript(const Options& options, std::ostream& out, std::ostream& err) {
    std::ifstream file(options.script, std::ios::binary);
    if (!file) {
        err << "quenta-console: cannot read the script " << options.script << "\n";
        return 2;
    }
    std::stringstream text;
    text << file.rdbuf();
    std::vector<Command> commands;
    try {
        // A parse error reports the script name and the parser's message and returns 2 before any
        // World exists.
        commands = ParseScript(text.str());
    } catch (const ScriptError& e) {
        err << options.script << ": " << e.what() << "\n";
        return 2;
    }
    try {
        World world(options);
        Runner runner(world);
        // The login comes first: user, login and lang before any other command shape the start.
        std::size_t i = 0;
        // i ends as the count of leading user, login and lang commands: user, login, lang, open
        // gives i = 3, and a script starting with open gives i = 0.
        for (; i < commands.size(); ++i) {
            const Command& c = commands[i];
            if (c.name != "user" && c.name != "login" && c.name != "lang") break;
        }
        // A runtime::Error thrown out of Execute becomes a failed step whose why carries the error
        // number and description, instead of ending the script.
        auto execute = [&](const Command& c, std::string& why) {
            try {
                return runner.Execute(c, why);
            } catch (const runtime::Error& e) {
                // The library reports its own errors; one that escapes is the driver's finding.
                why = "error " + std::to_string(e.Number()) + ": " + e.Description();
                return false;
            }
        };
        std::vector<std::pair<bool, std::string>> early(i);
        // The leading commands run before the start so they can still set the login; their results
        // are kept and printed later in order with the others.
        for (std::size_t k = 0; k < i; ++k) early[k].first = execute(commands[k], early[k].second);
        // With no leading commands, the start happens inside the first other command's Carry
        // instead.
        if (i > 0) world.Start();  // so that what the start shows is in the first line
        int step = 0;
        json::Value checked;
        for (const Command& c : commands) {
            ++step;
            std::string why;
            bool ok = false;
            // Leading commands are not run a second time; their saved ok and why are replayed.
            // step is 1-based and counts them too.
            if (static_cast<std::size_t>(step) <= i) std::tie(ok, why) = early[step - 1];
            else ok = execute(c, why);
            // Every command, an expect included, prints its state line and flushes it.
            const json::Value state = runner.State(step, c, ok, why);
            out << state.Dump() << "\n" << std::flush;
            // A script error set by the runner stops the script with exit code 1, after that
            // command's state line has been printed.
            if (!runner.ScriptError().empty()) {
                err << options.script << ":" << c.line << ": " << runner.ScriptError() << "\n";
                return 1;
            }
            // An expect reads the line of the last command that was not an expect, so that a
            // row of them checks one action: its ok, why, messages and errors included.
            if (c.name != "expect" || !checked.AsObject()) checked = state;
            if (c.name == "expect") {
                json::Value found;
                std::string missing;
                if (!json::Find(checked, c.args[0], found, missing)) {
                    err << options.script << ":" << c.line << ": expect " << c.args[0] << ": " << missing << "\n";
                    return 1;
                }
                // The comparison is textual: the found value in its plain form must equal args[1]
                // exactly.
                if (found.Plain() != c.args[1]) {
                    err << options.script << ":" << c.line << ": expect " << c.args[0] << " to be " << c.args[1]
                        << ", but it is " << found.Plain() << "\n";
                    return 1;
                }
            }
        }
    } catch (const runtime::Error& e) {
        err << "quenta-console: " << e.Description() << "\n";
        return 1;
    } catch (const std::exception& e) {
        err << "quenta-console: " << e.what() << "\n";
        return 1;
    }
    return 0;
}

}  // namespace driver
