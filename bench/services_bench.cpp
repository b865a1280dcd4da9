// GetTreeList for a scheme whose tree holds 100k records (QUENTA_BENCH_RECORDS for another
// size, QUENTA_BENCH_DB for a database file of one's own), on an SQLite file on disk:
//   - the full list (what a tree build fetches),
//   - a "Filter" for one sub-tree of 1k records (what a reload fetches), by a path range,
//   - the same sub-tree with a filter shape that has no range (the whole table is read),
//   - SQLite alone reading the 100k rows, through Qt and through its own interface (the floor
//     under the full list).
#include <benchmark/benchmark.h>

#include <QSqlDriver>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdlib>

#include "db_impl.h"
#include "quenta/contracts/prog_ids.h"
#include "quenta/contracts/tree_services.h"
#include "runtime/component_registry.h"
#include "runtime/recordset.h"
#include "services/catalog.h"
#include "services/database.h"
#include "services/register.h"

namespace {

namespace c = quenta::contracts;
constexpr int32_t kScheme = 1;
constexpr int kPerFolder = 999;     // + the folder itself: 1000 records a sub-tree
// Folders below node 50 of the scheme part: 100 (100k records), or QUENTA_BENCH_RECORDS / 1000.
int Folders() {
    const char* wanted = std::getenv("QUENTA_BENCH_RECORDS");
    const long records = wanted ? std::atol(wanted) : 0;
    return records >= 1000 ? static_cast<int>(records / 1000) : 100;
}
const std::string kProps = "Database=quenta-demo;User=admin;";

struct Fixture {
    QTemporaryDir dir;
    std::shared_ptr<services::Database> db;
    std::string subtreePath;

    Fixture() {
        // QUENTA_BENCH_DB: an existing database instead (one make_large_database made, say), whose
        // rows lie in the order they were added rather than grouped by folder.
        if (const char* file = std::getenv("QUENTA_BENCH_DB")) {
            db = services::Database::Open(services::DatabaseConfig::Sqlite(file));
            services::RegisterServices(db);
            return;
        }
        db = services::Database::Open(services::DatabaseConfig::Sqlite(dir.filePath("bench.sqlite").toStdString()));
        std::vector<services::ObjectSpec> specs;
        const int folders = Folders();
        specs.reserve(static_cast<size_t>(folders) * (kPerFolder + 1));
        int32_t id = 100000;
        for (int f = 0; f < folders; ++f) {
            services::ObjectSpec folder;
            folder.pathId = ++id;
            folder.parentId = 50;
            folder.scope = kScheme;
            folder.name = "分组" + std::to_string(f);
            folder.type = 1;
            folder.icon = "BBWJJ";
            folder.index = f;
            specs.push_back(folder);
            const int32_t parent = id;
            for (int i = 0; i < kPerFolder; ++i) {
                services::ObjectSpec s;
                s.pathId = ++id;
                s.parentId = parent;
                s.scope = kScheme;
                s.name = "报表" + std::to_string(f) + "-" + std::to_string(i);
                s.number = "R" + std::to_string(id);
                s.type = 27;
                s.icon = "BB";
                s.lookView = 3;
                s.index = i;
                specs.push_back(std::move(s));
            }
        }
        services::Catalog(db).AddObjects(specs);
        services::RegisterServices(db);
        subtreePath = "Z/5合并报表\\方案报表\\报表数据\\分组42";
    }
};

Fixture& Data() {
    static Fixture f;
    return f;
}

runtime::RecordsetRef TreeList(const std::string& filter) {
    auto dict = runtime::ParamDictionary::Create();
    dict->Item("ShowType", "CLASS");
    dict->Item("FRptFrameworkID", 1);
    dict->Item("FClassID", kScheme);
    dict->Item("FVerNumber", 1);
    if (filter.empty()) dict->Item("Day", runtime::Date(2024, 6, 30));
    else dict->Item("Filter", filter);
    return runtime::CreateObject<c::ITreeViewInfo>(quenta::contracts::progid::kTreeViewInfo)->GetTreeList(kProps, dict);
}

std::string SubtreeFilter(const std::string& path) {
    std::string lit = runtime::FilterLiteral(path + "\\", true);
    lit.insert(lit.size() - 1, "%");
    return "FFullPath Like " + lit;
}

void BM_GetTreeList_Full(benchmark::State& state) {
    Data();
    int64_t n = 0;
    for (auto _ : state) n = TreeList({})->RecordCount();
    state.counters["records"] = static_cast<double>(n);
}
BENCHMARK(BM_GetTreeList_Full)->Unit(benchmark::kMillisecond);

void BM_GetTreeList_SubtreeByRange(benchmark::State& state) {
    const std::string filter = SubtreeFilter(Data().subtreePath);
    int64_t n = 0;
    for (auto _ : state) n = TreeList(filter)->RecordCount();
    state.counters["records"] = static_cast<double>(n);
}
BENCHMARK(BM_GetTreeList_SubtreeByRange)->Unit(benchmark::kMillisecond);

// An Or of the same pattern with itself selects the same records but has no range.
void BM_GetTreeList_SubtreeWithoutRange(benchmark::State& state) {
    const std::string f = SubtreeFilter(Data().subtreePath);
    const std::string filter = "(" + f + ") Or (" + f + ")";
    int64_t n = 0;
    for (auto _ : state) n = TreeList(filter)->RecordCount();
    state.counters["records"] = static_cast<double>(n);
}
BENCHMARK(BM_GetTreeList_SubtreeWithoutRange)->Unit(benchmark::kMillisecond);

void BM_Sqlite_ReadAllRows(benchmark::State& state) {
    auto& d = Data().db->impl();
    int64_t n = 0;
    for (auto _ : state) {
        QSqlQuery q(d.db());
        q.setForwardOnly(true);
        q.exec(QStringLiteral("SELECT fpathid, fparentid, fname, fnumber, ftype, fdate, freadonly, fvisible, fdetail,"
                              " fremark, ficonname, ftag, flookview, ffullpath, fdeleted, fshowtype, findex"
                              " FROM tree_nodes WHERE fscope IN (0, -1, 1) ORDER BY fpathid, fnumber"));
        n = 0;
        while (q.next()) {
            for (int i = 0; i < 17; ++i) benchmark::DoNotOptimize(q.value(i));
            ++n;
        }
    }
    state.counters["records"] = static_cast<double>(n);
}
BENCHMARK(BM_Sqlite_ReadAllRows)->Unit(benchmark::kMillisecond);

// The same rows through SQLite's own interface, touching every column, as the service reads
// them: the floor under the full list.
void BM_Sqlite_StepAllRows(benchmark::State& state) {
    auto& d = Data().db->impl();
    const QVariant h = d.db().driver()->handle();
    sqlite3* db = *static_cast<sqlite3* const*>(h.data());
    int64_t n = 0;
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db,
                           "SELECT fpathid, fparentid, fname, fnumber, ftype, fdate, freadonly, fvisible, fdetail,"
                           " fremark, ficonname, ftag, flookview, ffullpath, fdeleted, fshowtype, findex"
                           " FROM tree_nodes WHERE fscope IN (0, -1, 1) ORDER BY fpathid, fnumber",
                           -1, &st, nullptr);
        n = 0;
        size_t bytes = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int i = 0; i < 17; ++i) {
                if (sqlite3_column_type(st, i) == SQLITE_TEXT) {
                    benchmark::DoNotOptimize(sqlite3_column_text(st, i));
                    bytes += static_cast<size_t>(sqlite3_column_bytes(st, i));
                } else {
                    benchmark::DoNotOptimize(sqlite3_column_int(st, i));
                }
            }
            ++n;
        }
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["records"] = static_cast<double>(n);
}
BENCHMARK(BM_Sqlite_StepAllRows)->Unit(benchmark::kMillisecond);

// New shared objects (visible in every scheme) in the 100k-record database: each one's name
// must be free in every scope.
void BM_AddSharedObjects(benchmark::State& state) {
    Data();
    static int batch = 0;
    for (auto _ : state) {
        std::vector<services::ObjectSpec> specs(100);
        for (std::size_t i = 0; i < specs.size(); ++i) {
            specs[i].parentId = 1400;
            specs[i].scope = 0;
            specs[i].name = "共享" + std::to_string(batch) + "-" + std::to_string(i);
            specs[i].type = 27;
            specs[i].icon = "BB";
        }
        ++batch;
        services::Catalog(Data().db).AddObjects(specs);
    }
    state.counters["objects"] = benchmark::Counter(100.0 * static_cast<double>(state.iterations()));
}
BENCHMARK(BM_AddSharedObjects)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
