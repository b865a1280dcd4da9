// Trees and lists as the navigator fills them, on the headless toolkit and on Qt (offscreen,
// with the form shown and the event queue drained, so the view's own work is counted).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>

#include <cstdlib>
#include <string>
#include <vector>

#include "widgets/model/toolkit.h"
#include "widgets/qt/toolkit.h"

namespace {

namespace w = quenta::contracts::widgets;

enum Kit { kMemory, kQt };

std::shared_ptr<widgets::model::HeadlessToolkit> Toolkit(Kit kit) {
    static auto memory = widgets::model::CreateHeadlessToolkit();
    static auto qt = widgets::qt::CreateQtToolkit();
    return kit == kMemory ? memory : qt;
}

void Drain(Kit kit) {
    if (kit == kQt) QCoreApplication::processEvents();
}

std::string Key(long i) { return "K." + std::to_string(i); }

struct TreeForm {
    std::shared_ptr<w::IForm> form;
    w::ITreeView* tree;
    explicit TreeForm(Kit kit) {
        form = Toolkit(kit)->CreateForm("frmCRSub");
        form->Move(0, 0, 12000, 9000);
        tree = &form->AddTreeView("TV");
        tree->Move(0, 0, 4000, 8000);
        tree->SetImageList(Toolkit(kit)->Images(w::ImageSize::Small));
        form->Show();
        Drain(kit);
    }
};

// n nodes under one root (parents = 1) or spread over `parents` first-level nodes.
void FillTree(w::ITreeView& tree, long n, long parents) {
    tree.Add("", "K.0", "root", "KZ5HBBB", "SZ5HBBB");
    for (long p = 1; p <= parents && parents > 1; ++p) tree.Add("K.0", Key(p), "folder", "KBBWJJ", "SBBWJJ");
    for (long i = 0; i < n; ++i) {
        std::string parent = parents > 1 ? Key(1 + i % parents) : "K.0";
        tree.Add(parent, Key(1'000'000 + i), "report " + std::to_string(i), "KBB", "SBB");
    }
}

void BM_AddNodes(benchmark::State& state, Kit kit) {
    long n = state.range(0), parents = state.range(1);
    for (auto _ : state) {
        state.PauseTiming();
        TreeForm f(kit);
        state.ResumeTiming();
        FillTree(*f.tree, n, parents);
        f.tree->Node("K.0").Expand();
        Drain(kit);
        state.PauseTiming();
        f.form.reset();
        Drain(kit);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
}

// The navigator's Expand handler: each child gets its lazily loaded next level checked.
void CheckChildrenOnExpand(w::ITreeView& tree, long& visited) {
    tree.Events().Expand = [&visited](w::TreeNode n) {
        for (w::TreeNode c = n.FirstChild(); c; c = c.Next()) visited += c.HasChildren() ? 0 : 1;
    };
}

// Expanding a node with 5,000 children, as the navigator does.
void BM_ExpandNode5k(benchmark::State& state, Kit kit) {
    TreeForm f(kit);
    FillTree(*f.tree, 5000, 1);
    long visited = 0;
    CheckChildrenOnExpand(*f.tree, visited);
    w::TreeNode root = f.tree->Node("K.0");
    for (auto _ : state) {
        root.Expand();
        Drain(kit);
        state.PauseTiming();
        root.Collapse();
        Drain(kit);
        state.ResumeTiming();
    }
    benchmark::DoNotOptimize(visited);
}

// The same expansion on a tree that was never opened: nothing the view measured or laid out for
// a row can be reused, as when the navigator opens a folder for the first time.
void BM_ExpandNode5kFirst(benchmark::State& state, Kit kit) {
    long visited = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TreeForm f(kit);
        FillTree(*f.tree, 5000, 1);
        CheckChildrenOnExpand(*f.tree, visited);
        Drain(kit);
        w::TreeNode root = f.tree->Node("K.0");
        state.ResumeTiming();
        root.Expand();
        Drain(kit);
        state.PauseTiming();
        f.form.reset();
        Drain(kit);
        state.ResumeTiming();
    }
    benchmark::DoNotOptimize(visited);
}

// Key lookups and a user-like interaction (select a node far down, let the view repaint) in a
// 100,000-node tree.
void BM_Interact100k(benchmark::State& state, Kit kit) {
    TreeForm f(kit);
    FillTree(*f.tree, 100'000, 1000);
    f.tree->Node("K.0").Expand();
    Drain(kit);
    long i = 0;
    for (auto _ : state) {
        w::TreeNode n = f.tree->Node(Key(1 + (i * 7919) % 1000));
        n.Expand();
        f.tree->SetSelectedNode(n.FirstChild());
        Drain(kit);
        ++i;
    }
}

void BM_KeyLookup100k(benchmark::State& state, Kit kit) {
    TreeForm f(kit);
    FillTree(*f.tree, 100'000, 1000);
    std::vector<std::string> keys;
    for (long i = 0; i < 100'000; ++i) keys.push_back(Key(1'000'000 + (i * 7919) % 100'000));
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(f.tree->Node(keys[i]));
        i = i + 1 == keys.size() ? 0 : i + 1;
    }
}

// A list of 10,000 items with five sub-items, filled unsorted, then sorted once.
// Removing every child of a node, first child first, as the navigator does before it loads a
// folder's children again.
void BM_RemoveChildren(benchmark::State& state, Kit kit) {
    const long n = state.range(0);
    for (auto _ : state) {
        state.PauseTiming();
        TreeForm f(kit);
        FillTree(*f.tree, n, 1);
        w::TreeNode root = f.tree->Node("K.0");
        root.Expand();
        Drain(kit);
        state.ResumeTiming();
        while (w::TreeNode child = root.FirstChild()) child.Remove();
        Drain(kit);
        state.PauseTiming();
        f.form.reset();
        Drain(kit);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_FillList10k(benchmark::State& state, Kit kit) {
    for (auto _ : state) {
        state.PauseTiming();
        auto form = Toolkit(kit)->CreateForm("frmCRSub");
        auto& list = form->AddListView("LV");
        list.Move(0, 0, 8000, 8000);
        list.SetIcons(Toolkit(kit)->Images(w::ImageSize::Large));
        list.SetSmallIcons(Toolkit(kit)->Images(w::ImageSize::Small));
        list.SetView(w::ListViewMode::Report);
        for (const char* c : {"FName", "FNumber", "FType", "FDate", "FProperty", "FRemark"}) list.AddColumn(c, c, 1500);
        form->Show();
        Drain(kit);
        state.ResumeTiming();
        for (long i = 0; i < 10'000; ++i) {
            auto item = list.Add(Key(i), "object " + std::to_string(i), "KGS", "KGS");
            item.SetTag(std::to_string(i));
            item.SetSubItem(1, std::to_string(100000 + i));
            item.SetSubItem(2, "公司");
            item.SetSubItem(3, "2024-01-01 00:00:00");
            item.SetSubItem(4, "R");
            item.SetSubItem(5, "remark");
        }
        list.SetSorted(true);
        benchmark::DoNotOptimize(list.ItemAt(0));
        Drain(kit);
        state.PauseTiming();
        form.reset();
        Drain(kit);
        state.ResumeTiming();
    }
}

void Register() {
    for (Kit kit : {kMemory, kQt}) {
        std::string k = kit == kMemory ? "Memory" : "Qt";
        auto unit = benchmark::kMillisecond;
        benchmark::RegisterBenchmark((k + "/AddNodes").c_str(), BM_AddNodes, kit)
            ->ArgNames({"nodes", "parents"})
            ->Args({10'000, 1})->Args({100'000, 1})->Args({10'000, 1000})->Args({100'000, 1000})
            ->Unit(unit)->MinTime(0.2);
        benchmark::RegisterBenchmark((k + "/ExpandNode5k").c_str(), BM_ExpandNode5k, kit)->Unit(unit)->MinTime(0.2);
        // A new tree per iteration costs far more than the expansion: a fixed count keeps it short.
        benchmark::RegisterBenchmark((k + "/ExpandNode5kFirst").c_str(), BM_ExpandNode5kFirst, kit)
            ->Unit(unit)->Iterations(200);
        benchmark::RegisterBenchmark((k + "/RemoveChildren").c_str(), BM_RemoveChildren, kit)
            ->ArgName("children")->Arg(1'000)->Arg(5'000)->Arg(20'000)->Unit(unit)->MinTime(0.2);
        benchmark::RegisterBenchmark((k + "/FillList10k").c_str(), BM_FillList10k, kit)->Unit(unit)->MinTime(0.2);
        benchmark::RegisterBenchmark((k + "/Interact100k").c_str(), BM_Interact100k, kit)->Unit(unit)->MinTime(0.2);
        benchmark::RegisterBenchmark((k + "/KeyLookup100k").c_str(), BM_KeyLookup100k, kit)
            ->Unit(benchmark::kNanosecond)->MinTime(0.1);
    }
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    Register();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
