#pragma once
// The two back ends a test runs on: SQLite always, PostgreSQL when QUENTA_TEST_PG names a server.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace test_backends {

enum class Backend { Sqlite, Postgres };

inline std::string BackendName(const ::testing::TestParamInfo<Backend>& info) {
    return info.param == Backend::Sqlite ? "Sqlite" : "Postgres";
}

inline const char* PgServer() {
    const char* pg = std::getenv("QUENTA_TEST_PG");
    return pg && *pg ? pg : nullptr;
}

}  // namespace test_backends
