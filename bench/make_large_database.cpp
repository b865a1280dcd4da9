// Makes an SQLite file holding the demo database plus generated tree records, for timing the
// console on a large tree:  make_large_database FILE [RECORDS]  (default 100,000).
// The records sit in folders of 1,000 below "数据查询" (node 1400), visible in every scheme.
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
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_large_database FILE [RECORDS]\n");
        return 2;
    }
    const long wanted = argc > 2 ? std::atol(argv[2]) : 100000;
    if (wanted < 1) {
        std::fprintf(stderr, "make_large_database: RECORDS must be a positive number\n");
        return 2;
    }
    constexpr int32_t kParent = 1400;
    constexpr int kPerFolder = 999;  // + the folder itself
    try {
        auto db = services::Database::Open(services::DatabaseConfig::Sqlite(argv[1]));
        std::vector<services::ObjectSpec> specs;
        specs.reserve(static_cast<std::size_t>(wanted));
        int32_t id = 1000000;
        for (int folderNo = 0; static_cast<long>(specs.size()) < wanted; ++folderNo) {
            services::ObjectSpec folder;
            folder.pathId = ++id;
            folder.parentId = kParent;
            folder.scope = 0;
            folder.name = "生成分组" + std::to_string(folderNo);
            folder.type = 1;
            folder.icon = "BBWJJ";
            folder.index = 100 + folderNo;
            specs.push_back(folder);
            const int32_t parent = id;
            for (int i = 0; i < kPerFolder && static_cast<long>(specs.size()) < wanted; ++i) {
                services::ObjectSpec s;
                s.pathId = ++id;
                s.parentId = parent;
                s.scope = 0;
                s.name = "生成报表" + std::to_string(folderNo) + "-" + std::to_string(i);
                s.number = "G" + std::to_string(id);
                s.type = 27;
                s.icon = "BB";
                s.lookView = 3;
                s.index = i;
                specs.push_back(std::move(s));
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
