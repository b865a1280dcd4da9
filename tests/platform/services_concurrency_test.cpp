// Two consoles writing to one database at once, each through its own connection: every object
// each of them creates, renames and deletes ends as that console left it, the ids never clash,
// and the tree records follow.
#include <gtest/gtest.h>

#include <functional>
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

// Another console takes a name in the moment between this console's checks and its write
// lock. The company name was checked only before the write, so both consoles stored it.
TEST_P(Concurrency, ANameTakenByAnotherConsoleBeforeTheLockIsRefused) {
    auto mine = catalog();
    const services::CompanyInfo company = mine.ListCompanies().front();
    const services::RateSystem rate = mine.ListRateSystems().front();
    struct Case {
        const char* what;
        std::string name;  // the other console's spelling; this one adds blanks and changes case
        std::function<void(services::Catalog&, const std::string&)> theirs, ours;
        std::function<int(services::Catalog&, const std::string&)> count;  // objects of that name
        std::string says;
    };
    auto companies = [](services::Catalog& c, const std::string& key) {
        int n = 0;
        for (const auto& co : c.ListCompanies()) n += services::NameKey(co.name) == key;
        return n;
    };
    auto types = [](services::Catalog& c, const std::string& key) {
        int n = 0;
        for (const auto& t : c.ListSchemeTypes()) n += services::NameKey(t.name) == key;
        return n;
    };
    auto rates = [](services::Catalog& c, const std::string& key) {
        int n = 0;
        for (const auto& r : c.ListRateSystems()) n += services::NameKey(r.name) == key;
        return n;
    };
    const std::vector<Case> cases = {
        {"a new company", "Race Company",
         [](services::Catalog& c, const std::string& n) { c.CreateCompany(n, "R1"); },
         [](services::Catalog& c, const std::string& n) { c.CreateCompany(n, "R2"); }, companies,
         "已有名为“Race Company”的公司。"},
        {"a company renamed", "改名竞争公司",
         [](services::Catalog& c, const std::string& n) { c.CreateCompany(n, "R3"); },
         [&](services::Catalog& c, const std::string& n) { c.UpdateCompany({company.id, n, company.number}); }, companies,
         "已有名为“改名竞争公司”的公司。"},
        {"a new scheme type", "Race Type",
         [](services::Catalog& c, const std::string& n) { c.CreateSchemeType(n, "R4"); },
         [](services::Catalog& c, const std::string& n) { c.CreateSchemeType(n, "R5"); }, types,
         "同一位置已有名为“Race Type”的对象"},
        {"a rate system renamed", "竞争汇率",
         [&](services::Catalog& c, const std::string& n) {
             auto r = rate;
             r.id = 0;
             r.name = n;
             c.CreateRateSystem(r);
         },
         [&](services::Catalog& c, const std::string& n) {
             auto r = rate;
             r.name = n;
             c.UpdateRateSystem(r);
         },
         rates, "同一位置已有名为“竞争汇率”的对象"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        db_->impl().beforeWriteLock = [&] {
            services::Catalog theirs(services::Database::Open(Config()));  // the other console
            k.theirs(theirs, k.name);
        };
        std::string ours = " " + k.name + " ";
        for (char& ch : ours) ch = static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 'a' + 'A' : ch);
        try {
            k.ours(mine, ours);
            ADD_FAILURE() << "both consoles stored the name";
        } catch (const runtime::Error& e) {
            EXPECT_EQ(e.Number(), runtime::err::kInvalidCall);
            EXPECT_NE(e.Description().find(k.says), std::string::npos) << e.Description();
        }
        EXPECT_FALSE(db_->impl().beforeWriteLock) << "the other console never wrote";
        EXPECT_EQ(k.count(mine, services::NameKey(k.name)), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, Concurrency, ::testing::Values(Backend::Sqlite, Backend::Postgres), BackendName);

}  // namespace
}  // namespace services_test
