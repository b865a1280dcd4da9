// The navigator's tree work on generated tree lists of 10k to 1M records (depth 6): the full
// build, the lazy expansion of a node with up to 5k children, reloading a 1k-record branch,
// refreshing a node by its path, and an object created or deleted below the branch with
// what the navigator does after it, and a round of other users' changes in five branches.
// Everything runs on the headless toolkit.
#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <memory>

#include "navigator_fixture.h"
#include "quenta/navigator/model/tree_filters.h"
#include "quenta/navigator/window/frm_crsub.h"

namespace {

using namespace quenta;
using quenta::testing::BenchWindow;
using quenta::testing::TreeListColumns;
using runtime::Variant;

constexpr int32_t kBig = 10001;     // the node whose children are expanded
constexpr int32_t kBranch = 10002;  // a branch of 1000 records below it
constexpr int kFolders = 8;         // first-level folders that hold the rest

// A generated tree list. Root 1 has the big node (min(5000, N/20) children, two grandchildren
// each), the 1k branch (10 x 9 x 10) and kFolders folders that take the remaining records
// breadth first, so no record lies deeper than level 6.
struct GeneratedTree {
    std::vector<std::vector<Variant>> rows;
    std::string branchPath;
    runtime::RecordsetRef table;  // all rows; services hand out clones
    runtime::RecordsetRef branchBelow;  // the records below the branch, as a reload returns them

    explicit GeneratedTree(int64_t total) {
        std::map<int32_t, std::string> paths;
        int32_t nextId = 20000;
        auto add = [&](int32_t id, int32_t parent, int32_t index) {
            const std::string name = id == 1 ? "Z/5合并报表" : "N" + std::to_string(id);
            const std::string path = parent == 0 ? name : paths[parent] + "\\" + name;
            paths[id] = path;
            rows.push_back({Variant(id), Variant(parent), Variant(name), Variant(id), Variant(int32_t(0)),
                            Variant(runtime::Date(2024, 1, 2)), Variant(false), Variant(true), Variant(false),
                            Variant(""), Variant("BBWJJ"), Variant(""), Variant(""), Variant(int32_t(1)),
                            Variant(path), Variant(false), Variant(int32_t(1)), Variant(index)});
        };
        add(1, 0, 0);
        add(kBig, 1, 1);
        add(kBranch, 1, 2);
        std::vector<int32_t> folders;
        for (int i = 0; i < kFolders; ++i) {
            folders.push_back(10010 + i);
            add(folders.back(), 1, 3 + i);
        }
        const int32_t wide = static_cast<int32_t>(std::min<int64_t>(5000, total / 20));
        for (int32_t i = 0; i < wide; ++i) {
            const int32_t child = nextId++;
            add(child, kBig, i);
            add(nextId++, child, 0);
            add(nextId++, child, 1);
        }
        for (int a = 0; a < 10; ++a) {
            const int32_t x = nextId++;
            add(x, kBranch, a);
            for (int b = 0; b < 9; ++b) {
                const int32_t y = nextId++;
                add(y, x, b);
                for (int c = 0; c < 10; ++c) add(nextId++, y, c);
            }
        }
        branchPath = paths[kBranch];
        // The rest, level by level below the folders (levels 3 to 6).
        const int64_t rest = std::max<int64_t>(0, total - static_cast<int64_t>(rows.size()));
        const int fan = static_cast<int>(std::ceil(std::pow(double(rest) / kFolders, 0.25))) + 1;
        std::vector<int32_t> level = folders;
        for (int depth = 3; depth <= 6 && static_cast<int64_t>(rows.size()) < total; ++depth) {
            std::vector<int32_t> next;
            for (int k = 0; k < fan && static_cast<int64_t>(rows.size()) < total; ++k)
                for (int32_t parent : level) {
                    if (static_cast<int64_t>(rows.size()) >= total) break;
                    next.push_back(nextId++);
                    add(next.back(), parent, k);
                }
            level = std::move(next);
        }
        table = runtime::Recordset::FromRows(TreeListColumns(), rows);
        auto below = table->Clone();
        below->SetFilter("FFullPath Like '" + branchPath + "\\%'");
        branchBelow = quenta::testing::CopyView(*below);
    }
};

const GeneratedTree& Tree(int64_t total) { return quenta::testing::TreeOfSize<GeneratedTree>(total); }

// The tree-info service over a generated tree: the whole list (a cursor over the shared rows,
// or a private copy) or the records below the branch.
class BenchTreeInfo : public quenta::testing::TreeListOnlyInfo {
public:
    explicit BenchTreeInfo(const GeneratedTree& tree) : tree_(tree) {}
    runtime::RecordsetRef GetTreeList(const std::string&, runtime::ParamDictionaryRef& params) override {
        if (params->Exists("Filter")) return tree_.branchBelow->Clone();
        return privateCopy ? runtime::Recordset::FromRows(TreeListColumns(), tree_.rows) : tree_.table->Clone();
    }
    bool privateCopy = false;  // for benchmarks that change the list

private:
    const GeneratedTree& tree_;
};

// One window over a generated tree, built once.
struct Bench {
    explicit Bench(int64_t total, bool privateCopy = false)
        : tree(Tree(total)), info(WithCopy(std::make_shared<BenchTreeInfo>(tree), privateCopy)), window(info),
          frm(window.frm) {}
    static std::shared_ptr<BenchTreeInfo> WithCopy(std::shared_ptr<BenchTreeInfo> info, bool privateCopy) {
        info->privateCopy = privateCopy;
        return info;
    }
    const GeneratedTree& tree;
    std::shared_ptr<BenchTreeInfo> info;
    BenchWindow window;
    std::shared_ptr<navigator::FrmCRSub> frm;
};

void Counters(benchmark::State& state, const Bench& b) {
    state.counters["records"] = double(b.tree.rows.size());
    state.counters["nodes"] = double(b.frm->TV().Count());
}

void BM_FullBuild(benchmark::State& state) {
    Bench b(state.range(0));
    for (auto _ : state) b.frm->Loader().BuildTree(false);
    Counters(state, b);
}
BENCHMARK(BM_FullBuild)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Expanding the big node loads the children of each of its children.
void BM_ExpandWide(benchmark::State& state) {
    Bench b(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        b.frm->Loader().ReloadChildNodes(kBig);  // its children again, without grandchildren
        b.frm->TV().Node(navigator::NodeKey(kBig)).Collapse();
        for (auto c = b.frm->TV().Node(navigator::NodeKey(kBig)).FirstChild(); c; c = c.Next())
            while (auto g = c.FirstChild()) g.Remove();
        state.ResumeTiming();
        b.frm->TV().Node(navigator::NodeKey(kBig)).Expand();
    }
    Counters(state, b);
}
BENCHMARK(BM_ExpandWide)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Fetching the tree list and putting it in its load order. The record set sorts when the
// list is first read, so the first record is read here; a build sets a filter first and
// sorts only what it selects.
void BM_TreeRecords(benchmark::State& state) {
    Bench b(state.range(0));
    for (auto _ : state) {
        b.frm->Model().TreeList = nullptr;
        benchmark::DoNotOptimize(b.frm->Loader().TreeRecords()->Eof());
    }
    Counters(state, b);
}
BENCHMARK(BM_TreeRecords)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// A fresh private tree list every 32 rounds, so the deleted rows of earlier rounds do not pile
// up; its indexes are built by an untimed first reload, as they would be by the window's use.
void FreshList(Bench& b) {
    b.frm->Loader().BuildTree(false);
    b.frm->Loader().ReloadSubtree(kBranch);
}

// Re-reading a 1k-record branch from the service and rebuilding its nodes.
void BM_ReloadBranch(benchmark::State& state) {
    Bench b(state.range(0), true);
    FreshList(b);
    int64_t n = 0;
    for (auto _ : state) {
        if (++n % 32 == 0) {
            state.PauseTiming();
            FreshList(b);
            state.ResumeTiming();
        }
        b.frm->Loader().ReloadSubtree(kBranch);
        b.frm->Loader().ReloadChildNodes(kBranch);
    }
    Counters(state, b);
}
BENCHMARK(BM_ReloadBranch)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// RefreshNode with the branch's path: lookup by path, reload, rebuild, list.
void BM_RefreshNodeByPath(benchmark::State& state) {
    Bench b(state.range(0), true);
    const runtime::VariantArray paths{Variant(b.tree.branchPath)};
    b.frm->CurPathKey = kBranch;
    FreshList(b);
    b.frm->RefreshNode(paths);
    int64_t n = 0;
    for (auto _ : state) {
        if (++n % 32 == 0) {
            state.PauseTiming();
            FreshList(b);
            b.frm->RefreshNode(paths);
            state.ResumeTiming();
        }
        b.frm->RefreshNode(paths);
    }
    Counters(state, b);
}
BENCHMARK(BM_RefreshNodeByPath)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// ---- A change and the refresh after it ----
//
// The tree-info service keeps its own rows (a private copy of the generated list) and answers
// a "Filter" from them with the record set's path index, as a database answers it by a path
// range: its part grows with the branch, so what grows with the list is the navigator's.

class ChangingTreeInfo : public quenta::testing::TreeListOnlyInfo {
public:
    explicit ChangingTreeInfo(const GeneratedTree& tree)
        : rows_(runtime::Recordset::FromRows(TreeListColumns(), tree.rows)), cursor_(rows_->Clone()) {}
    runtime::RecordsetRef GetTreeList(const std::string&, runtime::ParamDictionaryRef& params) override {
        ++(params->Exists("Filter") ? branchFetches : wholeFetches);
        cursor_->SetFilter(params->Exists("Filter") ? params->Item("Filter").ToString() : std::string());
        return cursor_->Copy();
    }

    // A new object (a detail, so listed but not a tree node) below a folder.
    void AddObject(int32_t id, int32_t parent, const std::string& parentPath) {
        const std::string name = "New" + std::to_string(id);
        auto w = rows_->Append(1);
        w.Long(id).Long(parent).Text(name).Long(id).Long(0).Date(runtime::Date(2024, 5, 6)).Boolean(false)
            .Boolean(true).Boolean(true).Text("").Text("BBWJJ").Text("").Text("").Long(1)
            .Text(parentPath + "\\" + name).Boolean(false).Long(1).Long(0);
        w.EndRecord();
    }
    void RemoveObject(int32_t id) {
        cursor_->SetFilter(navigator::PathIdFilter(id));
        if (!cursor_->Eof()) cursor_->Delete();
    }

    int64_t branchFetches = 0, wholeFetches = 0;

private:
    runtime::RecordsetRef rows_, cursor_;
};

struct ChangeBench {
    static constexpr int32_t kNewObject = 9000000;
    explicit ChangeBench(int64_t total)
        : tree(Tree(total)), info(std::make_shared<ChangingTreeInfo>(tree)), window(info), frm(window.frm) {
        // The branch is the current node, its children listed, as after a click on it.
        frm->CurPathKey = kBranch;
        frm->CurPathName = tree.branchPath;
        paths = {Variant(tree.branchPath)};
        // One change of each kind first: it builds the indexes both sides use and makes room
        // for added records, as a window's earlier use would have.
        info->AddObject(kNewObject, kBranch, tree.branchPath);
        AfterCreate();
        info->RemoveObject(kNewObject);
        AfterDelete();
    }
    void AfterCreate() {
        frm->RefreshNode(paths);
        frm->Loader().ReloadSubtree(frm->CurPathKey);
        frm->List().FillList(frm->CurPathKey);
        frm->Loader().ReloadChildNodes(frm->CurPathKey);
    }
    void AfterDelete() {
        frm->RefreshNode(paths);
        frm->Loader().ReloadSubtree(frm->CurPathKey);
        frm->Loader().ReloadChildNodes(frm->CurPathKey);
        frm->List().FillList(frm->CurPathKey);
    }
    const GeneratedTree& tree;
    std::shared_ptr<ChangingTreeInfo> info;
    BenchWindow window;
    std::shared_ptr<navigator::FrmCRSub> frm;
    runtime::VariantArray paths;
};

void ChangeCounters(benchmark::State& state, const ChangeBench& b) {
    state.counters["records"] = double(b.tree.rows.size());
    state.counters["listed"] = double(b.frm->LV().Count());
}

// An object is created below the branch, then the navigator refreshes as after a creation.
void BM_CreateAndRefresh(benchmark::State& state) {
    ChangeBench b(state.range(0));
    for (auto _ : state) {
        b.info->AddObject(ChangeBench::kNewObject, kBranch, b.tree.branchPath);
        b.AfterCreate();
        state.PauseTiming();
        b.info->RemoveObject(ChangeBench::kNewObject);
        state.ResumeTiming();
    }
    ChangeCounters(state, b);
}
BENCHMARK(BM_CreateAndRefresh)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The object is deleted again, then the navigator refreshes as after a deletion.
void BM_DeleteAndRefresh(benchmark::State& state) {
    ChangeBench b(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        b.info->AddObject(ChangeBench::kNewObject, kBranch, b.tree.branchPath);
        b.AfterCreate();
        state.ResumeTiming();
        b.info->RemoveObject(ChangeBench::kNewObject);
        b.AfterDelete();
    }
    ChangeCounters(state, b);
}
BENCHMARK(BM_DeleteAndRefresh)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The first refresh after a build: the tree list is new, so whatever index the refresh
// uses and the build did not is made now.
void BM_FirstRefreshAfterBuild(benchmark::State& state) {
    ChangeBench b(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        b.frm->Loader().BuildTree(false);
        state.ResumeTiming();
        b.frm->RefreshNode(b.paths);
    }
    ChangeCounters(state, b);
}
BENCHMARK(BM_FirstRefreshAfterBuild)->Arg(100000)->Arg(1000000)->Iterations(5)->Unit(benchmark::kMillisecond);

// ---- A round of other users' changes ----
//
// Twenty objects created by another console in five branches of 100 records each (four in
// each), below the opened 1k branch, with the first of the five current and its children
// listed; then the round the console hands over. The objects are removed again, with their
// round, outside the timing.

struct RoundBench {
    struct Branch {
        int32_t id;
        std::string path;
    };
    static constexpr int kBranches = 5, kPerBranch = 4;
    static constexpr int32_t kFirstNew = 9100000;
    explicit RoundBench(int64_t total)
        : tree(Tree(total)), info(std::make_shared<ChangingTreeInfo>(tree)), window(info), frm(window.frm) {
        // The branches are the 1k branch's first children, as the tree list has them.
        auto list = frm->Model().TreeList->Clone();
        list->SetFilter("FParentID=" + std::to_string(kBranch));
        list->SetSort("FIndex Asc");
        for (list->MoveFirst(); !list->Eof() && int(branches.size()) < kBranches; list->MoveNext())
            branches.push_back({list->Field("FPathID").ToLong(), list->Field("FFullPath").ToString()});
        frm->TV().Node(navigator::NodeKey(kBranch)).Expand();
        frm->CurPathKey = branches[0].id;
        frm->CurPathName = branches[0].path;
        frm->List().FillList(frm->CurPathKey);
        // One round of each kind first, as in the change benchmarks above.
        Create();
        Delete();
    }
    contracts::ObjectChange Change(contracts::ChangeKind kind, int32_t id, const Branch& b) {
        contracts::ObjectChange c;
        c.seq = ++seq;
        c.kind = kind;
        c.table = "tree";
        c.objectId = id;
        c.path = b.path + "\\New" + std::to_string(id);
        c.folderPath = b.path;
        return c;
    }
    void Create() {
        std::vector<contracts::ObjectChange> round;
        for (int k = 0; k < kPerBranch; ++k)
            for (int i = 0; i < kBranches; ++i) {
                const int32_t id = kFirstNew + i * kPerBranch + k;
                info->AddObject(id, branches[i].id, branches[i].path);
                round.push_back(Change(contracts::ChangeKind::Created, id, branches[i]));
            }
        frm->OtherUsersChanged(round, false);
    }
    void Delete() {
        std::vector<contracts::ObjectChange> round;
        for (int i = 0; i < kBranches; ++i)
            for (int k = 0; k < kPerBranch; ++k) {
                const int32_t id = kFirstNew + i * kPerBranch + k;
                info->RemoveObject(id);
                round.push_back(Change(contracts::ChangeKind::Deleted, id, branches[i]));
            }
        frm->OtherUsersChanged(round, false);
    }
    const GeneratedTree& tree;
    std::shared_ptr<ChangingTreeInfo> info;
    BenchWindow window;
    std::shared_ptr<navigator::FrmCRSub> frm;
    std::vector<Branch> branches;
    int64_t seq = 0;
};

void BM_OtherUsersRound(benchmark::State& state) {
    RoundBench b(state.range(0));
    int64_t branches = 0, whole = 0;
    for (auto _ : state) {
        const int64_t branchesBefore = b.info->branchFetches, wholeBefore = b.info->wholeFetches;
        b.Create();
        branches += b.info->branchFetches - branchesBefore;
        whole += b.info->wholeFetches - wholeBefore;
        state.PauseTiming();
        b.Delete();
        state.ResumeTiming();
    }
    // Sub-trees the service was asked for in one round, and whole tree lists (none).
    state.counters["fetches"] = benchmark::Counter(double(branches), benchmark::Counter::kAvgIterations);
    state.counters["whole"] = double(whole);
    state.counters["records"] = double(b.tree.rows.size());
    state.counters["listed"] = double(b.frm->LV().Count());
    state.counters["nodes"] = double(b.frm->TV().Count());
}
BENCHMARK(BM_OtherUsersRound)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The service's part of one refresh: the branch read from its rows.
void BM_ServiceBranch(benchmark::State& state) {
    ChangeBench b(state.range(0));
    auto params = runtime::ParamDictionary::Create();
    params->Item("Filter", navigator::BelowPathFilter(b.tree.branchPath));
    for (auto _ : state) benchmark::DoNotOptimize(b.info->GetTreeList("", params));
    state.counters["records"] = double(b.tree.rows.size());
}
BENCHMARK(BM_ServiceBranch)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
