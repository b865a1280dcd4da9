// The navigator's find field over generated tree lists of 100k and 1M records: building the
// search index (what Ctrl+F, or the first key after the list changed, costs), the time from a
// keystroke to the first 50 matches with their shown paths, and the memory the index adds
// beside the tree list's own. Everything runs on the headless toolkit.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <map>
#include <memory>
#include <string>

#include "navigator_fixture.h"
#include "quenta/navigator/model/search_index.h"
#include "quenta/navigator/model/tree_filters.h"
#include "quenta/navigator/parts/node_search.h"
#include "quenta/navigator/window/frm_crsub.h"

namespace {

using namespace quenta;
using quenta::testing::BenchWindow;
using quenta::testing::TreeListColumns;

// Heap in use, the chunks glibc maps on their own included.
std::size_t HeapInUse() {
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

// Root 1 with ten folders; below them each record gets ten children, breadth first, so that
// 1M records reach depth 6. Names, numbers and remarks look like a consolidation tree's: Chinese
// words with a running number, numbers of two digits a level, a remark on every fourth record.
// The last record has a name no other has.
struct GeneratedTree {
    runtime::RecordsetRef table;
    std::size_t tableBytes = 0;  // heap the record set took
    static constexpr const char* kLastName = "末端节点";

    explicit GeneratedTree(int64_t total) {
        static const char* const kWords[] = {"合并资产负债表", "利润表", "现金流量表", "子公司", "抵销分录",
                                              "报表模板", "汇率体系", "Holding Ltd", "外币折算", "年度报表"};
        const std::size_t before = HeapInUse();
        table = runtime::Recordset::Create(TreeListColumns());
        auto writer = table->Append(static_cast<std::size_t>(total));
        struct Known {
            std::string path, number;
        };
        std::vector<Known> known(static_cast<std::size_t>(total) + 2);
        std::vector<int32_t> queue;
        auto add = [&](int32_t id, int32_t parent, int32_t index, bool last) {
            const std::string name = id == 1 ? "Z/5合并报表"
                                     : last  ? kLastName
                                             : std::string(kWords[id % 10]) + std::to_string(id);
            Known& k = known[static_cast<std::size_t>(id)];
            k.path = parent == 0 ? name : known[static_cast<std::size_t>(parent)].path + "\\" + name;
            k.number = parent == 0 ? "00" : known[static_cast<std::size_t>(parent)].number + std::to_string(10 + index % 90);
            writer.Long(id).Long(parent).Text(name).Text(k.number).Long(1).Date(runtime::Date(2024, 1, 2))
                .Boolean(false).Boolean(true).Boolean(false)
                .Text(id % 4 == 0 ? "年度合并 第" + std::to_string(id) + "号" : std::string())
                .Text("BBWJJ").Text("").Text("").Long(1).Text(k.path).Boolean(false).Long(1).Long(index);
            writer.EndRecord();
            queue.push_back(id);
        };
        int32_t next = 1;
        add(next++, 0, 0, false);
        for (std::size_t head = 0; head < queue.size() && next <= total; ++head) {
            const int32_t parent = queue[head];
            for (int32_t k = 0; k < 10 && next <= total; ++k) add(next, parent, k, next == total), ++next;
        }
        known.clear();
        known.shrink_to_fit();
        queue.clear();
        queue.shrink_to_fit();
        tableBytes = HeapInUse() - before;
    }
};

const GeneratedTree& Tree(int64_t total) { return quenta::testing::TreeOfSize<GeneratedTree>(total); }

class BenchTreeInfo : public quenta::testing::TreeListOnlyInfo {
public:
    explicit BenchTreeInfo(const GeneratedTree& tree) : tree_(tree) {}
    runtime::RecordsetRef GetTreeList(const std::string&, runtime::ParamDictionaryRef&) override {
        return tree_.table->Clone();
    }

private:
    const GeneratedTree& tree_;
};

// One window over a generated tree, built once; the index is made by a first search.
struct Bench {
    explicit Bench(int64_t total)
        : tree(Tree(total)), info(std::make_shared<BenchTreeInfo>(tree)), window(info), frm(window.frm) {
        frm->Finder().Find("报表");
    }
    const GeneratedTree& tree;
    std::shared_ptr<BenchTreeInfo> info;
    BenchWindow window;
    std::shared_ptr<navigator::FrmCRSub> frm;
};

// Building the index from the tree list, and the heap it keeps against the list's own.
void BM_IndexBuild(benchmark::State& state) {
    const GeneratedTree& tree = Tree(state.range(0));
    std::size_t kept = 0, held = 0;
    for (auto _ : state) {
        const std::size_t before = HeapInUse();
        navigator::SearchIndex index = navigator::SearchIndex::Build(*tree.table);
        kept = HeapInUse() - before;
        held = index.MemoryBytes();
        benchmark::DoNotOptimize(index);
    }
    state.counters["records"] = double(tree.table->RecordCount());
    state.counters["list_MiB"] = double(tree.tableBytes) / (1 << 20);
    state.counters["index_MiB"] = double(kept) / (1 << 20);
    state.counters["index_held_MiB"] = double(held) / (1 << 20);
    state.counters["index_share"] = double(kept) / double(tree.tableBytes);
}
BENCHMARK(BM_IndexBuild)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

// A keystroke: the text typed so far searched anew, up to 50 matches with names and paths.
void Keystroke(benchmark::State& state, const std::string& text) {
    Bench b(state.range(0));
    std::size_t found = 0;
    for (auto _ : state) found = b.frm->Finder().Find(text).size();
    state.counters["matches"] = double(found);
    state.counters["records"] = double(b.tree.table->RecordCount());
}

// Nearly every record matches: the first 50 come at once.
void BM_KeystrokeCommon(benchmark::State& state) { Keystroke(state, "报表"); }
// A number typed in full width, matching a few hundred records' numbers.
void BM_KeystrokeFullWidthNumber(benchmark::State& state) { Keystroke(state, "１０１１１２"); }
// The one match is the last record: the whole index is read.
void BM_KeystrokeLastRecord(benchmark::State& state) { Keystroke(state, GeneratedTree::kLastName); }
// Nothing matches: the whole index is read.
void BM_KeystrokeNoMatch(benchmark::State& state) { Keystroke(state, "没有这个名称"); }
BENCHMARK(BM_KeystrokeCommon)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeystrokeFullWidthNumber)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeystrokeLastRecord)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeystrokeNoMatch)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// ---- The first search after a reload ----
//
// The service gives the window a private copy of the whole list (a reload deletes from it) and
// answers a branch's filter from the generated rows, as a database answers it by a path range.
class ReloadTreeInfo : public quenta::testing::TreeListOnlyInfo {
public:
    explicit ReloadTreeInfo(const GeneratedTree& tree) : tree_(tree), cursor_(tree.table->Clone()) {}
    runtime::RecordsetRef GetTreeList(const std::string&, runtime::ParamDictionaryRef& params) override {
        if (!params->Exists("Filter")) return tree_.table->Copy();
        cursor_->SetFilter(params->Item("Filter").ToString());
        runtime::RecordsetRef branch = cursor_->Copy();
        if (renamed) {
            // The branch's first record named one character longer: every text after it in
            // the index moves.
            branch->MoveFirst();
            branch->SetField("FName", runtime::Variant(branch->Field("FName").ToString() + "改"));
            branch->MoveFirst();
        }
        return branch;
    }
    bool renamed = false;

private:
    const GeneratedTree& tree_;
    runtime::RecordsetRef cursor_;
};

// A folder three levels down (1,110 records below it at 1M) is refreshed, as after an object
// in it was changed; then the first key typed. Only the search is timed: the refresh is
// navigator_bench's. With a second argument of 1, every other refresh brings the branch's first
// name one character longer and the next one back (near the front of the index, the most that
// moves).
void BM_FirstSearchAfterReload(benchmark::State& state) {
    constexpr int32_t kFolder = 112;
    const GeneratedTree& tree = Tree(state.range(0));
    auto info = std::make_shared<ReloadTreeInfo>(tree);
    BenchWindow window(info);
    std::shared_ptr<navigator::FrmCRSub> frm = window.frm;
    frm->Finder().Find("报表");
    runtime::RecordsetRef below = frm->Model().TreeList->Clone();
    below->SetFilter(navigator::PathIdFilter(kFolder));
    below->SetFilter(navigator::BelowPathFilter(below->Field("FFullPath").ToString()));
    const int64_t reloaded = below->RecordCount();
    std::size_t found = 0;
    bool longer = false;
    for (auto _ : state) {
        state.PauseTiming();
        info->renamed = state.range(1) == 1 && (longer = !longer);
        frm->RefreshNode({runtime::Variant(kFolder)});
        state.ResumeTiming();
        found = frm->Finder().Find("报表").size();
    }
    state.counters["matches"] = double(found);
    state.counters["reloaded"] = double(reloaded);
    state.counters["records"] = double(frm->Model().TreeList->Clone()->RecordCount());
}
BENCHMARK(BM_FirstSearchAfterReload)
    ->Args({100000, 0})
    ->Args({1000000, 0})
    ->Args({100000, 1})
    ->Args({1000000, 1})
    ->Unit(benchmark::kMillisecond);

// The whole tree rebuilt (the list fetched anew), then the first key typed; only the search is
// timed.
void BM_FirstSearchAfterRebuild(benchmark::State& state) {
    const GeneratedTree& tree = Tree(state.range(0));
    auto info = std::make_shared<ReloadTreeInfo>(tree);
    BenchWindow window(info);
    std::shared_ptr<navigator::FrmCRSub> frm = window.frm;
    frm->Finder().Find("报表");
    std::size_t found = 0;
    for (auto _ : state) {
        state.PauseTiming();
        frm->NotifyMessage("RefreshTreeNode", {runtime::Variant("all")});
        state.ResumeTiming();
        found = frm->Finder().Find("报表").size();
    }
    state.counters["matches"] = double(found);
    state.counters["records"] = double(frm->Model().TreeList->Clone()->RecordCount());
}
BENCHMARK(BM_FirstSearchAfterRebuild)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
