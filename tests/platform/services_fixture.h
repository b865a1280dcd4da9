/*
 * Gives each services test its own database on each backend and registers the services against it
 * for that test only. SetUp picks SQLite in a temporary folder or a uniquely named PostgreSQL
 * schema from the parameter, opens it, then registers. TearDown unregisters, drops the schema
 * where there is one and releases the database, in that order. Derived suites run on both backends
 * through QUENTA_SERVICES_SUITE, and the login strings below serve as the demo users.
 */
#pragma once
// A fresh, seeded demo database per test with every service registered: SQLite in a
// temporary folder, or a new schema on the PostgreSQL server that QUENTA_TEST_PG names.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

#include "db_impl.h"
#include "runtime/component_registry.h"
#include "services/catalog.h"
#include "services/database.h"
#include "test_backends.h"
#include "services/register.h"

namespace services_test {

using test_backends::Backend;
using test_backends::BackendName;
using test_backends::PgServer;

class ServicesTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        if (GetParam() == Backend::Postgres) {
            if (!PgServer()) GTEST_SKIP() << "QUENTA_TEST_PG names no PostgreSQL server";
            // The counter is shared by every test in the process and joined with the process id,
            // e.g. quenta_test_4242_3 for the third PostgreSQL test in process 4242, so concurrent
            // runs never share a schema.
            static std::atomic<int> n{0};
            schema_ = "quenta_test_" + std::to_string(getpid()) + "_" + std::to_string(++n);
            db_ = services::Database::Open(services::DatabaseConfig::Postgres(PgServer(), schema_));
        } else {
            ASSERT_TRUE(dir_.isValid());
            db_ = services::Database::Open(services::DatabaseConfig::Sqlite(dir_.filePath("quenta.sqlite").toStdString()));
        }
        // Registration follows Open so the services are bound to this test's database.
        services::RegisterServices(db_);
    }

    void TearDown() override {
        services::UnregisterServices();
        // schema_ is set only on PostgreSQL, so SQLite runs skip the drop; the drop runs while db_
        // still holds its connection.
        if (db_ && !schema_.empty()) services::sql::Exec(db_->impl(), QString::fromStdString("DROP SCHEMA " + schema_ + " CASCADE"));
        db_.reset();
    }

    services::Catalog catalog() { return services::Catalog(db_); }

public:
    // Login property strings for the seeded users: only kAdmin carries a password, and kAuditor
    // spells its user in a case the security test relies on.
    static constexpr const char* kAdmin = "Server=demo;Database=quenta-demo;User=admin;Password=s3cret;Language=CHS;";
    static constexpr const char* kClerk = "Server=demo;Database=quenta-demo;User=zhangwei;Language=CHS;";
    static constexpr const char* kAuditor = "Database=quenta-demo;User=LiuYang;";
    static constexpr const char* kNobody = "Database=quenta-demo;User=wangfang;";

protected:
    std::shared_ptr<services::Database> db_;
    QTemporaryDir dir_;
    std::string schema_;
};

// Instantiates a suite once per backend, with BackendName naming each instance.
#define QUENTA_SERVICES_SUITE(Suite)                                                                  \
    INSTANTIATE_TEST_SUITE_P(Backends, Suite,                                                       \
                             ::testing::Values(services_test::Backend::Sqlite,                      \
                                               services_test::Backend::Postgres),                   \
                             services_test::BackendName)

}  // namespace services_test
