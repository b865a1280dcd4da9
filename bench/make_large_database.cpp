// Makes an SQLite file holding the demo database plus generated tree records, for timing the
// console on a large tree:  make_large_database FILE [RECORDS] [--flat | --deep]  (default
// 100,000; 1,000,000 with --deep). The records sit below "数据查询" (node 1400), visible in every
// scheme: in 20 folders of 20 folders each, with --flat in folders of 1,000 directly below it,
// or with --deep in 100 folders of 100 folders (the records spread over the 10,000 inner ones,
// about a hundred each), so that a million records lie three levels below it.
#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "runtime/error.h"
#include "services/catalog.h"
#include "services/database.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const std::string shape = argc > 1 ? argv[argc - 1] : "";
    const bool flat = shape == "--flat", deep = shape == "--deep";
    if (flat || deep) --argc;
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_large_database FILE [RECORDS] [--flat | --deep]\n");
        return 2;
    }
    const long wanted = argc > 2 ? std::atol(argv[2]) : deep ? 1000000 : 100000;
    if (wanted < 1) {
        std::fprintf(stderr, "make_large_database: RECORDS must be a positive number\n");
        return 2;
    }
    constexpr int32_t kParent = 1400;
    try {
        auto db = services::Database::Open(services::DatabaseConfig::Sqlite(argv[1]));
        std::vector<services::ObjectSpec> specs;
        specs.reserve(static_cast<std::size_t>(wanted));
        int32_t id = 1000000;
        auto add = [&](int32_t parent, std::string name, bool folder, int index) {
            services::ObjectSpec s;
            s.pathId = ++id;
            s.parentId = parent;
            s.scope = 0;
            s.name = std::move(name);
            s.type = folder ? 1 : 27;
            s.icon = folder ? "BBWJJ" : "BB";
            s.lookView = folder ? 1 : 3;
            if (!folder) s.number = "G" + std::to_string(id);
            s.index = index;
            specs.push_back(std::move(s));
            return id;
        };
        if (flat) {
            // One level of folders of 1,000: opening 数据查询 loads every record.
            for (int f = 0; static_cast<long>(specs.size()) < wanted; ++f) {
                const int32_t folder = add(kParent, "生成分组" + std::to_string(f), true, 100 + f);
                for (int i = 0; i < 999 && static_cast<long>(specs.size()) < wanted; ++i)
                    add(folder, "生成报表" + std::to_string(f) + "-" + std::to_string(i), false, i);
            }
        } else if (deep) {
            // 100 folders of 100: opening an inner folder loads about a hundred records.
            std::vector<int32_t> inner;
            for (int f = 0; f < 100 && static_cast<long>(specs.size()) < wanted; ++f) {
                const std::string a = "生成分组" + std::to_string(f);
                const int32_t top = add(kParent, a, true, 100 + f);
                for (int g = 0; g < 100 && static_cast<long>(specs.size()) < wanted; ++g)
                    inner.push_back(add(top, a + "-" + std::to_string(g), true, g));
            }
            for (long i = 0; static_cast<long>(specs.size()) < wanted; ++i) {
                const int32_t folder = inner[static_cast<std::size_t>(i) % inner.size()];
                add(folder, "生成报表" + std::to_string(i), false, static_cast<int>(i / static_cast<long>(inner.size())));
            }
        } else {
            // 20 folders of 20 folders, the records spread over the 400 inner ones.
            std::vector<int32_t> inner;
            for (int f = 0; f < 20 && static_cast<long>(specs.size()) < wanted; ++f) {
                const int32_t folder = add(kParent, "生成分组" + std::to_string(f), true, 100 + f);
                for (int g = 0; g < 20 && static_cast<long>(specs.size()) < wanted; ++g)
                    inner.push_back(add(folder, "生成分组" + std::to_string(f) + "-" + std::to_string(g), true, g));
            }
            for (long i = 0; static_cast<long>(specs.size()) < wanted; ++i) {
                const int32_t folder = inner[static_cast<std::size_t>(i) % inner.size()];
                add(folder, "生成报表" + std::to_string(i), false, static_cast<int>(i / static_cast<long>(inner.size())));
            }
        }
        services::Catalog(db).AddObjects(specs);
        std::printf("%s: demo database and %zu generated tree records\n", argv[1], specs.size());
    } catch (const runtime::Error& e) {
        std::fprintf(stderr, "make_large_database: %s\n", e.Description().c_str());
        return 1;
    }
    return 0;
}
