// The navigator's record-set operations against SQLite (in memory, indexed, prepared
// statements) on the same generated tree, side by side. Each recordset measurement sets
// the expression and walks the matching records reading one field; each SQLite one steps
// through the result rows reading the same field. A table of ratios closes the run.
// Usual run (about 40 s of CPU):
//   recordset_bench --benchmark_min_time=0.05 --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <ctime>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/recordset.h"

using runtime::Recordset;
using runtime::Variant;

namespace {

// Column names in the same order as the Variants in each generated row and the columns of the
// SQLite table. FromRows pairs names and values by position, so reordering one side alone
// mislabels fields.
const std::vector<std::string> kFields = {"FPathID", "FParentID", "FName",   "FNumber",  "FIndex",
                                          "FType",   "FTypeName", "FTypeID", "FDetail",  "FShowType",
                                          "FFullPath", "FLookView", "FReadOnly", "FTag"};

// Each sample vector is filled to exactly this length, and every benchmark indexes it with i %
// kSamples. A run with more iterations than this repeats the same arguments in the same order.
constexpr size_t kSamples = 1024;  // query arguments cycled through by every benchmark

// Holds the same rows in two engines, plus four sample vectors of query arguments drawn from them.
// Data owns at most one of these at a time, so a reference to it lasts only until a different size
// is requested.
struct Dataset {
    size_t size = 0;
    std::shared_ptr<Recordset> rs;
    sqlite3* db = nullptr;
    // Ids in 1..record count. Parents are only ids with at least one child. Paths come from
    // folders at level 3 or deeper, or from any record with children when there are none. Type ids
    // are drawn from 10..49, the same range FTypeID is drawn from.
    std::vector<int> pathIds;        // random records
    std::vector<int> parents;        // random records that have children
    std::vector<std::string> paths;  // full paths of random folders with descendants
    std::vector<int> typeIds;

    // Only the connection is closed here; the recordset is released through its shared_ptr.
    ~Dataset() {
        if (db) sqlite3_close(db);
    }
};

// SQLITE_DONE and SQLITE_ROW count as success, so one helper checks open, prepare and step
// results. Any other code throws with the connection's latest error text.
void Check(int rc, sqlite3* db, const char* what) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(db));
}

// sqlite3_exec runs every statement in the string in turn, which lets the index creation pass
// several CREATE INDEX statements and ANALYZE in one call. The error text it allocates is freed
// before the throw.
void Exec(sqlite3* db, const char* sql) {
    char* msg = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &msg) != SQLITE_OK) {
        std::string m = msg ? msg : "?";
        sqlite3_free(msg);
        throw std::runtime_error(std::string(sql) + ": " + m);
    }
}

// A tree of depth 6 below the root whose level sizes grow geometrically; parents are drawn
// with a skew, so a few folders hold thousands of children and most hold a handful.
std::unique_ptr<Dataset> Generate(size_t n) {
    auto d = std::make_unique<Dataset>();
    d->size = n;
    std::mt19937_64 rng(20240331 + n);
    std::uniform_real_distribution<double> uni(0, 1);
    const char* typeNames[] = {"合并方案", "报表模板", "公司", "科目", "报表", "文件夹", "参数"};
    const int types[] = {10001, 10002, 10003, 10004, 27, 1, 2};

    // Level lv gets round(n^(lv/6)) records, capped at what remains, and level 6 takes the rest.
    // For n = 10000, levels 1 to 5 get 5, 22, 100, 464 and 2154 records (2746 with the root), and
    // level 6 gets 7254. The loop stops early once n is reached.
    std::vector<size_t> levelSize = {1};
    size_t total = 1;
    for (int lv = 1; lv <= 6 && total < n; ++lv) {
        size_t s = lv < 6 ? static_cast<size_t>(std::llround(std::pow(static_cast<double>(n), lv / 6.0))) : n - total;
        s = std::min(s, n - total);
        levelSize.push_back(s);
        total += s;
    }

    // Indexed by record id. Slot 0 belongs to no record and is the parent value of the root.
    std::vector<int> parentOf(n + 1, 0), childCount(n + 1, 0), level(n + 1, 0);
    std::vector<std::string> path(n + 1);
    std::vector<std::vector<Variant>> rows;
    rows.reserve(n);
    sqlite3* db = nullptr;
    Check(sqlite3_open(":memory:", &db), db, "open");
    d->db = db;
    Exec(db,
         "CREATE TABLE t(FPathID INTEGER, FParentID INTEGER, FName TEXT, FNumber TEXT, FIndex INTEGER, "
         "FType INTEGER, FTypeName TEXT, FTypeID INTEGER, FDetail INTEGER, FShowType INTEGER, "
         "FFullPath TEXT, FLookView INTEGER, FReadOnly INTEGER, FTag TEXT)");
    Exec(db, "BEGIN");
    sqlite3_stmt* ins = nullptr;
    Check(sqlite3_prepare_v2(db, "INSERT INTO t VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?)", -1, &ins, nullptr), db, "prepare");

    // Ids are assigned consecutively level by level, so the level above always occupies one
    // contiguous id range, and a parent is picked as an offset into it.
    int id = 0, prevFirst = 0, prevCount = 0;  // ids of the level above: prevFirst .. + prevCount - 1
    for (size_t lv = 0; lv < levelSize.size(); ++lv) {
        const int first = id + 1;
        for (size_t k = 0; k < levelSize[lv]; ++k) {
            const int me = ++id;
            int parent = 0;
            if (lv > 0) {
                const double u = uni(rng);
                // Squaring u skews the choice toward the front of the level above: any u below 0.5
                // (half the draws) lands in its first quarter. The min keeps the offset at most
                // prevCount - 1.
                parent = prevFirst + std::min(prevCount - 1, static_cast<int>(u * u * prevCount));
            }
            const int t = static_cast<int>(rng() % 7);
            // The 1-based position among the parent's children, in insertion order; the root gets
            // 1. FNumber is this value in four digits, e.g. the 7th child gets "0007".
            const int index = parent ? ++childCount[parent] : 1;
            const std::string name = lv == 0 ? "Z/5合并报表" : std::string(typeNames[t]) + std::to_string(me);
            // A parent always comes from the level above, so its path is already set when a child
            // appends its own name after a backslash.
            path[static_cast<size_t>(me)] = parent ? path[static_cast<size_t>(parent)] + "\\" + name : name;
            parentOf[static_cast<size_t>(me)] = parent;
            level[static_cast<size_t>(me)] = static_cast<int>(lv);
            char number[16];
            std::snprintf(number, sizeof number, "%04d", index);
            const int typeId = 10 + static_cast<int>(rng() % 40);
            const bool detail = lv >= 2 && uni(rng) < 0.3;
            // About 10% of records get 0; the rest get 1 or 2, the two values the children filter
            // accepts.
            const int16_t showType = static_cast<int16_t>(uni(rng) < 0.9 ? 1 + rng() % 2 : 0);
            const int lookView = static_cast<int>(rng() % 4);
            const bool readOnly = rng() % 5 == 0;
            // About one record in 50 gets a tag naming a random id in 1..n; the rest get an empty
            // string.
            const std::string tag = rng() % 50 == 0 ? "ByRef PathID:" + std::to_string(1 + rng() % n) : "";
            rows.push_back({Variant(me), Variant(parent), Variant(name), Variant(std::string(number)), Variant(index),
                            Variant(types[t]), Variant(typeNames[t]), Variant(typeId), Variant(detail),
                            Variant(showType), Variant(path[static_cast<size_t>(me)]), Variant(lookView),
                            Variant(readOnly), Variant(tag)});
            sqlite3_bind_int(ins, 1, me);
            sqlite3_bind_int(ins, 2, parent);
            // SQLITE_TRANSIENT makes SQLite copy the text before bind returns, which is needed
            // because name, number and tag are rebuilt on each pass. typeNames are string
            // literals, so SQLITE_STATIC suffices for them.
            sqlite3_bind_text(ins, 3, name.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(ins, 4, number, -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(ins, 5, index);
            sqlite3_bind_int(ins, 6, types[t]);
            sqlite3_bind_text(ins, 7, typeNames[t], -1, SQLITE_STATIC);
            sqlite3_bind_int(ins, 8, typeId);
            sqlite3_bind_int(ins, 9, detail ? 1 : 0);
            sqlite3_bind_int(ins, 10, showType);
            sqlite3_bind_text(ins, 11, path[static_cast<size_t>(me)].c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(ins, 12, lookView);
            sqlite3_bind_int(ins, 13, readOnly ? 1 : 0);
            sqlite3_bind_text(ins, 14, tag.c_str(), -1, SQLITE_TRANSIENT);
            Check(sqlite3_step(ins), db, "insert");
            // Reset lets the one prepared insert run again for the next record. Every parameter is
            // bound anew on each pass.
            sqlite3_reset(ins);
        }
        prevFirst = first;
        prevCount = static_cast<int>(levelSize[lv]);
    }
    sqlite3_finalize(ins);
    Exec(db, "COMMIT");
    // Each index matches one benchmark query. The NOCASE collation on FFullPath matches LIKE's
    // default case-insensitive comparison, which SQLite requires before it can use an index for a
    // prefix LIKE. ANALYZE gathers the statistics the planner uses to choose among the indexes.
    Exec(db,
         "CREATE INDEX i_path ON t(FPathID, FNumber); CREATE INDEX i_parent ON t(FParentID);"
         "CREATE INDEX i_detail ON t(FDetail); CREATE INDEX i_show ON t(FShowType);"
         "CREATE INDEX i_type ON t(FTypeID); CREATE INDEX i_full ON t(FFullPath COLLATE NOCASE); ANALYZE;");

    // rows is moved into the recordset and is not read afterwards.
    d->rs = Recordset::FromRows(kFields, std::move(rows));

    std::vector<int> withChildren, folders;
    for (int i = 1; i <= id; ++i) {
        if (childCount[static_cast<size_t>(i)] > 0) withChildren.push_back(i);
        if (childCount[static_cast<size_t>(i)] > 0 && level[static_cast<size_t>(i)] >= 3) folders.push_back(i);
    }
    // A tree too shallow to have folders at level 3 falls back to every record with children.
    if (folders.empty()) folders = withChildren;
    int maxChildren = 0, depth = 0;
    for (int i = 1; i <= id; ++i) {
        maxChildren = std::max(maxChildren, childCount[static_cast<size_t>(i)]);
        depth = std::max(depth, level[static_cast<size_t>(i)]);
    }
    std::fprintf(stderr, "tree of %d records: depth %d, %zu folders, largest fan-out %d, e.g. %s\n", id, depth,
                 withChildren.size(), maxChildren, path[static_cast<size_t>(id)].c_str());
    // The samples come from the generator after the tree is built, and the seed depends only on n.
    // Each size therefore gets the same tree and the same arguments on every run.
    for (size_t k = 0; k < kSamples; ++k) {
        d->pathIds.push_back(1 + static_cast<int>(rng() % static_cast<uint64_t>(id)));
        d->parents.push_back(withChildren[rng() % withChildren.size()]);
        d->paths.push_back(path[static_cast<size_t>(folders[rng() % folders.size()])]);
        d->typeIds.push_back(10 + static_cast<int>(rng() % 40));
    }
    return d;
}

// Caches one Dataset in a function-local static and regenerates only when a different size is
// asked for. main registers every pair for one size before the next size, so each size is normally
// generated once.
Dataset& Data(size_t n) {
    static std::unique_ptr<Dataset> current;
    if (!current || current->size != n) {
        // Freeing the old tree before generating the new one keeps, for example, the 100000 and
        // 1000000 trees from being in memory together.
        current.reset();  // one size in memory at a time
        const std::clock_t t0 = std::clock();
        current = Generate(n);
        std::fprintf(stderr, "generated %zu records (recordset and SQLite) in %.1f s CPU\n", n,
                     static_cast<double>(std::clock() - t0) / CLOCKS_PER_SEC);
    }
    return *current;
}

// Reads FName by name on each record and leaves the recordset at Eof. Returns the number of
// records visited.
size_t Walk(Recordset& rs) {
    size_t n = 0;
    while (!rs.Eof()) {
        benchmark::DoNotOptimize(rs.Field("FName"));
        rs.MoveNext();
        ++n;
    }
    return n;
}

// Any result other than SQLITE_ROW ends the loop. Column 0 is FName in every query here. The reset
// readies the statement for the next bind.
size_t Step(sqlite3_stmt* st) {
    size_t n = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        benchmark::DoNotOptimize(sqlite3_column_text(st, 0));
        ++n;
    }
    sqlite3_reset(st);
    return n;
}

sqlite3_stmt* Prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* st = nullptr;
    Check(sqlite3_prepare_v2(db, sql, -1, &st, nullptr), db, sql);
    return st;
}

// Total rows over all iterations divided by the iteration count. For example, 3000 rows over 1000
// iterations gives 3. For Find, the figure is the share of searches that hit.
void Finish(benchmark::State& state, size_t rows) {
    state.counters["rows/op"] = benchmark::Counter(static_cast<double>(rows) / static_cast<double>(state.iterations()));
}

// The same two-branch OR the SQL children query uses, with the parent id written inline. For
// parent 5, each branch reads FParentID=5.
std::string ChildrenFilter(int n) {
    const std::string p = std::to_string(n);
    return "(FParentID=" + p + " AND FDETAIL=0 AND FShowType=1) Or (FParentID=" + p + " AND FDETAIL=0 AND FShowType=2)";
}

// ---- recordset ----

// Indexes are built on first use; that cost is reported once, not inside the per-query times.
void WarmUp(Recordset& rs, const std::string& filter, const char* what, size_t n) {
    // Keyed by label plus size, so the build time is printed once per size, although the filter
    // runs on every call, including each repetition.
    static std::map<std::string, bool> done;
    const std::string key = std::string(what) + std::to_string(n);
    const std::clock_t t0 = std::clock();
    rs.SetFilter(filter);
    rs.Eof();  // a view selects when first read
    // Clearing the filter leaves the whole set in view before the timed loop starts.
    rs.SetFilter("");
    if (!done[key]) {
        done[key] = true;
        std::fprintf(stderr, "first %s on %zu records (index build): %.1f ms CPU\n", what, n,
                     1000.0 * static_cast<double>(std::clock() - t0) / CLOCKS_PER_SEC);
    }
}

void RsPathId(benchmark::State& state) {
    Dataset& d = Data(static_cast<size_t>(state.range(0)));
    WarmUp(*d.rs, "FPathID=1", "FPathID=n", d.size);
    size_t i = 0, rows = 0;
    for (auto _ : state) {
        // Building the filter string is inside the timed loop, together with the filter and the
        // walk.
        d.rs->SetFilter("FPathID=" + std::to_string(d.pathIds[i++ % kSamples]));
        rows += Walk(*d.rs);
    }
    Finish(state, rows);
}

void RsChildren(benchmark::State& state) {
    Dataset& d = Data(static_cast<size_t>(state.range(0)));
    WarmUp(*d.rs, ChildrenFilter(1), "children filter", d.size);
    size_t i = 0, rows = 0;
    for (auto _ : state) {
        d.rs->SetFilter(ChildrenFilter(d.parents[i++ % kSamples]));
        rows += Walk(*d.rs);
    }
    Finish(state, rows);
}

void RsPathPrefix(benchmark::State& state) {
    Dataset& d = Data(static_cast<size_t>(state.range(0)));
    WarmUp(*d.rs, "FFullPath Like 'Z/5合并报表\\%'", "path prefix", d.size);
    // Paths are filed as they are asked for: ask for every sample once, so that the loop times
    // look-ups, as the other cases do, and what filing them cost is reported apart.
    const std::clock_t t0 = std::clock();
    // d.paths holds exactly kSamples entries, so the timed loop only repeats filters already
    // issued here.
    for (const std::string& path : d.paths) {
        d.rs->SetFilter("FFullPath Like '" + path + "\\%'");
        d.rs->Eof();
    }
    static std::map<size_t, bool> reported;
    if (!reported[d.size]) {
        reported[d.size] = true;
        std::fprintf(stderr, "first filter of each of %zu sample paths on %zu records: %.1f ms CPU\n", d.paths.size(),
                     d.size, 1000.0 * static_cast<double>(std::clock() - t0) / CLOCKS_PER_SEC);
    }
    size_t i = 0, rows = 0;
    for (auto _ : state) {
        d.rs->SetFilter("FFullPath Like '" + d.paths[i++ % kSamples] + "\\%'");
        rows += Walk(*d.rs);
    }
    Finish(state, rows);
}

void RsSort(benchmark::State& state) {
    Dataset& d = Data(static_cast<size_t>(state.range(0)));
    d.rs->SetFilter("");
    size_t rows = 0;
    for (auto _ : state) {
        // The sort is set inside the loop, so each iteration's time includes setting it as well as
        // walking every record.
        d.rs->SetSort(" FPathID Asc, FNumber Asc");
        rows += Walk(*d.rs);
    }
    // The sort is cleared so later benchmarks on the same Dataset start unsorted.
    d.rs->SetSort("");
    Finish(state, rows);
}

void RsFind(benchmark::State& state) {
    Dataset& d = Data(static_cast<size_t>(state.range(0)));
    WarmUp(*d.rs, "FTypeID=10", "FTypeID", d.size);
    d.rs->SetFilter("");
    size_t i = 0, rows = 0;
    for (auto _ : state) {
        // Moving to the first record before each Find makes every search start from the same
        // place.
        d.rs->MoveFirst();
        // The type id is passed as a quoted string, although the field holds integers.
        if (d.rs->Find("FTypeID='" + std::to_string(d.typeIds[i++ % kSamples]) + "'")) {
            benchmark::DoNotOptimize(d.rs->Field("FName"));
            ++rows;
        }
    }
    Finish(state, rows);
}

void RsCloneFilter(benchmark::State& state) {
    Dataset& d = Data(static_cast<size_t>(state.range(0)));
    size_t i = 0, rows = 0;
    for (auto _ : state) {
        // A new clone each iteration, so creating it is timed together with the filter and the
        // walk. It is released when the iteration ends.
        auto c = d.rs->Clone();
        c->SetFilter("FPathID=" + std::to_string(d.pathIds[i++ % kSamples]));
        rows += Walk(*c);
    }
    Finish(state, rows);
}

// ---- SQLite ----

template <class Bind>
void SqlRun(benchmark::State& state, const char* sql, Bind bind) {
    Dataset& d = Data(static_cast<size_t>(state.range(0)));
    // Prepared once, outside the timed loop. Each iteration only binds and steps.
    sqlite3_stmt* st = Prepare(d.db, sql);
    size_t i = 0, rows = 0;
    for (auto _ : state) {
        bind(st, d, i++ % kSamples);
        rows += Step(st);
    }
    sqlite3_finalize(st);
    Finish(state, rows);
}

void SqlPathId(benchmark::State& state) {
    SqlRun(state, "SELECT FName FROM t WHERE FPathID=?1",
           [](sqlite3_stmt* st, Dataset& d, size_t i) { sqlite3_bind_int(st, 1, d.pathIds[i]); });
}

void SqlChildren(benchmark::State& state) {
    // ?1 appears twice, so one bind fills both branches.
    SqlRun(state,
           "SELECT FName FROM t WHERE (FParentID=?1 AND FDetail=0 AND FShowType=1) OR "
           "(FParentID=?1 AND FDetail=0 AND FShowType=2)",
           [](sqlite3_stmt* st, Dataset& d, size_t i) { sqlite3_bind_int(st, 1, d.parents[i]); });
}

void SqlPathPrefix(benchmark::State& state) {
    SqlRun(state, "SELECT FName FROM t WHERE FFullPath LIKE ?1", [](sqlite3_stmt* st, Dataset& d, size_t i) {
        // "\\%" in C++ source is a backslash followed by %. The pattern therefore matches records
        // below the folder, not the folder itself. p is a local, so the text is bound with
        // SQLITE_TRANSIENT.
        const std::string p = d.paths[i] + "\\%";
        sqlite3_bind_text(st, 1, p.c_str(), static_cast<int>(p.size()), SQLITE_TRANSIENT);
    });
}

void SqlSort(benchmark::State& state) {
    // The query has no parameters, so the bind step does nothing.
    SqlRun(state, "SELECT FName FROM t ORDER BY FPathID, FNumber", [](sqlite3_stmt*, Dataset&, size_t) {});
}

void SqlFind(benchmark::State& state) {
    // LIMIT 1 stops at the first matching row, as Find stops at the first match.
    SqlRun(state, "SELECT FName FROM t WHERE FTypeID=?1 LIMIT 1",
           [](sqlite3_stmt* st, Dataset& d, size_t i) { sqlite3_bind_int(st, 1, d.typeIds[i]); });
}

// ---- report ----

struct Captured {
    // "query/engine/size" -> CPU ns per op: the machine is shared, so wall time is noisy
    std::map<std::string, double> ns;
};

// Records each run's CPU time under its name and then prints the console output unchanged.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    explicit RatioReporter(Captured& c) : captured_(c) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        // With repetitions the median is kept: the shared machine throws the odd outlier.
        for (const auto& r : runs) {
            if (r.error_occurred) continue;
            const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            // Plain runs and the median aggregate are kept; every other aggregate is skipped.
            if (r.run_type == Run::RT_Aggregate && !median) continue;
            // Converts to nanoseconds: microseconds times 1e3, milliseconds times 1e6. For
            // example, 12.5 µs is stored as 12500.
            const double scale = r.time_unit == benchmark::kMicrosecond   ? 1e3
                                 : r.time_unit == benchmark::kMillisecond ? 1e6
                                                                          : 1.0;
            // Names end in the size that Arg appends, e.g. "FPathID=n/recordset/10000", which is
            // the key the ratio table looks up.
            captured_.ns[r.run_name.str()] = r.GetAdjustedCPUTime() * scale;
        }
        ConsoleReporter::ReportRuns(runs);
    }

private:
    Captured& captured_;
};

struct Pair {
    const char* name;
    void (*rs)(benchmark::State&);
    void (*sql)(benchmark::State&);
};

// The Clone row reuses SqlPathId, so its SQLite figure measures the same query as the FPathID=n
// row.
const Pair kPairs[] = {
    {"FPathID=n", RsPathId, SqlPathId},
    {"children filter", RsChildren, SqlChildren},
    {"FFullPath Like 'p\\%'", RsPathPrefix, SqlPathPrefix},
    {"sort FPathID, FNumber", RsSort, SqlSort},
    {"Find FTypeID='n'", RsFind, SqlFind},
    {"Clone + FPathID=n", RsCloneFilter, SqlPathId},
};

void PrintPlans() {
    // 10000 is also the first size the benchmarks use, so that tree is not generated twice.
    Dataset& d = Data(10000);
    const char* queries[] = {
        "SELECT FName FROM t WHERE FPathID=5",
        "SELECT FName FROM t WHERE (FParentID=5 AND FDetail=0 AND FShowType=1) OR (FParentID=5 AND FDetail=0 AND FShowType=2)",
        "SELECT FName FROM t WHERE FFullPath LIKE 'Z/5合并报表\\%'",
        "SELECT FName FROM t ORDER BY FPathID, FNumber",
        "SELECT FName FROM t WHERE FTypeID=12 LIMIT 1"};
    for (const char* q : queries) {
        sqlite3_stmt* st = Prepare(d.db, (std::string("EXPLAIN QUERY PLAN ") + q).c_str());
        std::printf("plan: %s\n", q);
        while (sqlite3_step(st) == SQLITE_ROW) std::printf("    %s\n", sqlite3_column_text(st, 3));
        sqlite3_finalize(st);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<int64_t> sizes = {10000, 100000, 1000000};
    for (int64_t n : sizes) {
        for (const Pair& p : kPairs) {
            // Arg appends "/n" to each name, which completes the key the ratio table builds.
            benchmark::RegisterBenchmark((std::string(p.name) + "/recordset").c_str(), p.rs)->Arg(n)->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark((std::string(p.name) + "/sqlite").c_str(), p.sql)->Arg(n)->Unit(benchmark::kMicrosecond);
        }
    }
    benchmark::Initialize(&argc, argv);
    // Any flag the library did not recognise ends the run with status 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    PrintPlans();
    Captured captured;
    RatioReporter reporter(captured);
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\n| operation | records | recordset CPU µs/op | SQLite CPU µs/op | SQLite / recordset |\n|---|---:|---:|---:|---:|\n");
    for (int64_t n : sizes) {
        for (const Pair& p : kPairs) {
            const std::string size = std::to_string(n);
            std::string rsKey(p.name), sqlKey(p.name);
            rsKey.append("/recordset/").append(size);
            sqlKey.append("/sqlite/").append(size);
            auto a = captured.ns.find(rsKey);
            auto b = captured.ns.find(sqlKey);
            // A pair is skipped when either side is missing, for example because it errored or was
            // left out by a filter.
            if (a == captured.ns.end() || b == captured.ns.end()) continue;
            // Divides by 1e3 to print microseconds. The last column is SQLite's time over the
            // recordset's, so a value above 1 means SQLite was slower: 2000 ns against 5000 ns
            // prints 2.000, 5.000 and 2.50.
            std::printf("| %s | %lld | %.3f | %.3f | %.2f |\n", p.name, static_cast<long long>(n), a->second / 1e3,
                        b->second / 1e3, b->second / a->second);
        }
    }
    benchmark::Shutdown();
    return 0;
}
