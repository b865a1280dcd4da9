find_package(SQLite3 REQUIRED)
quenta_add_bench(recordset_bench SOURCES recordset_bench.cpp LIBS runtime SQLite::SQLite3)
