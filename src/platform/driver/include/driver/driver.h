#pragma once
// The console without a display: `--script FILE` runs a script of user actions and prints one
// JSON line of observable state per command; `--self-test` runs the library's standalone start
// and checks that its self-test walk completed. Both build the same world: the headless
// toolkit, scripted framework services, the real services on an SQLite file, the headless
// console and the stand-in controls. Neither needs a display; each makes its own
// QCoreApplication, so call them before any other Qt application object exists.
#include <iosfwd>
#include <string>

namespace driver {

// True when the command line asks for the script driver or the self-test.
bool Wanted(int argc, char** argv);
// Runs the mode the command line names; returns the process's exit status.
int Run(int argc, char** argv);

// The database: an SQLite file (--db) as it is; else the PostgreSQL database of --pg or
// QUENTA_PG, in the schema --schema names as it is, or else in a new schema of the run's own
// that is seeded with the demo and dropped at the end; else a fresh demo SQLite file in a
// temporary folder. Each run without --db or --schema sees no other run's data.
struct Options {
    std::string script;    // the script file (--script)
    std::string db;        // an SQLite file to use as it is; empty: a fresh demo database
    std::string pg;        // a PostgreSQL connection (--pg, or QUENTA_PG); empty: SQLite
    std::string pgOrigin;  // where pg came from, for messages ("--pg" or "QUENTA_PG")
    std::string schema;    // with pg: a schema to use as it is; empty: a fresh one
    std::string settings;  // a folder for the per-user settings; empty: an in-memory store
};

// 0 when every command ran and every expect held; 1 when an expect failed or the world could
// not be built; 2 when the script could not be read or has a mistake.
int RunScript(const Options& options, std::ostream& out, std::ostream& err);
// 0 when the walk completed; non-zero with a message on err otherwise.
int RunSelfTest(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace driver
