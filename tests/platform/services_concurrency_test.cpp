// Two consoles writing to one database at once, each through its own connection: every object
// each of them creates, renames and deletes ends as that console left it, the ids never clash,
// and the tree records follow.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <thread>
#include <vector>

#include "services_fixture.h"

namespace services_test {
namespace {

class Concurrency : public ServicesTest {
protected:
    services::DatabaseConfig Config() const {
        return GetParam() == Backend::Postgres ? services::DatabaseConfig::Postgres(PgServer(), schema_)
                                               : services::DatabaseConfig::Sqlite(dir_.filePath("quenta.sqlite").toStdString());
    }
};

TEST_P(Concurrency, TwoWritersLoseNothingAndClashOnNoId) {
    constexpr int kObjects = 30;
    const auto before = catalog().ListSchemeTypes().size();
    std::vector<std::string> failures[2];
    auto writer = [&](int console) {
        try {
            // Each console has its own connection, as two processes would.
            services::DatabaseRef db = services::Database::Open(Config());
            services::Catalog mine(db);
            std::vector<int32_t> ids;
            for (int i = 0; i < kObjects; ++i) {
                const std::string name = "并发" + std::to_string(console) + "-" + std::to_string(i);
                ids.push_back(mine.CreateSchemeType(name, "C" + std::to_string(console) + std::to_string(i)));
                if (i % 3 == 1) mine.RenameSchemeType(ids.back(), name + "改");
                if (i % 3 == 2) mine.DeleteSchemeType(ids.back());
            }
        } catch (const std::exception& e) {
            failures[console].push_back(e.what());
        }
    };
    std::thread first(writer, 0), second(writer, 1);
    first.join();
    second.join();
    EXPECT_TRUE(failures[0].empty()) << failures[0].front();
    EXPECT_TRUE(failures[1].empty()) << failures[1].front();

    std::map<std::string, int> names;
    const auto types = catalog().ListSchemeTypes();
    for (const auto& t : types) ++names[t.name];
    for (int console = 0; console < 2; ++console)
        for (int i = 0; i < kObjects; ++i) {
            const std::string name = "并发" + std::to_string(console) + "-" + std::to_string(i);
            const int expected = i % 3 == 2 ? 0 : 1;
            EXPECT_EQ(names[i % 3 == 1 ? name + "改" : name], expected) << name;
        }
    EXPECT_EQ(types.size(), before + 2 * (kObjects - kObjects / 3));
    // Each surviving type has exactly one tree record, under the scheme folder, with its name.
    for (const auto& t : types) {
        QSqlQuery q(db_->impl().db());
        q.prepare(QStringLiteral("SELECT COUNT(*) FROM tree_nodes WHERE fparentid = ? AND fname = ?"));
        q.addBindValue(services::kSchemeFolder);
        q.addBindValue(QString::fromStdString(t.name));
        ASSERT_TRUE(q.exec() && q.next());
        EXPECT_EQ(q.value(0).toInt(), 1) << t.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, Concurrency, ::testing::Values(Backend::Sqlite, Backend::Postgres), BackendName);

}  // namespace
}  // namespace services_test
