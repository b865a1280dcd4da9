// Two consoles writing to one database at once, each through its own connection: every object
// each of them creates, renames and deletes ends as that console left it, the ids never clash,
// and the tree records follow.
#include <gtest/gtest.h>

#include <QSqlError>

#include <algorithm>
#include <atomic>
#include <functional>
#include <map>
#include <set>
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

// Another console still lists an object this one deleted. Had the next new object taken the
// deleted one's id or path id, that console's delete of the old object would remove the new one,
// and its tree list would hold two records under one path id.
TEST_P(Concurrency, AnIdOfADeletedObjectIsNeverHandedOutAgain) {
    auto mine = catalog();
    const int32_t rateId = mine.ListRateSystems().front().id;
    const int32_t typeId = mine.ListSchemeTypes().front().id;
    struct Case {
        const char* what;
        const char* table;  // where the id's path id is; null: the id is the path id
        std::function<int32_t(services::Catalog&, const std::string&)> create;
        std::function<void(services::Catalog&, int32_t)> remove;
        std::function<bool(services::Catalog&, int32_t)> exists;
    };
    auto has = [](const auto& list, int32_t id) {
        return std::any_of(list.begin(), list.end(), [&](const auto& x) { return x.id == id; });
    };
    const std::vector<Case> cases = {
        {"scheme type", "scheme_types",
         [](services::Catalog& c, const std::string& n) { return c.CreateSchemeType(n, n); },
         [](services::Catalog& c, int32_t id) { c.DeleteSchemeType(id); },
         [&](services::Catalog& c, int32_t id) { return has(c.ListSchemeTypes(), id); }},
        {"scheme", "schemes",
         [&](services::Catalog& c, const std::string& n) {
             return c.CreateScheme(typeId, 0, n, n, runtime::Date(2024, 1, 1, 0, 0, 0));
         },
         [](services::Catalog& c, int32_t id) { c.DeleteScheme(id); },
         [&](services::Catalog& c, int32_t id) { return has(c.ListSchemes(), id); }},
        {"rate system", "rate_systems",
         [](services::Catalog& c, const std::string& n) { return c.CreateRateSystem({0, n, n, "欧元", "EUR", ""}); },
         [](services::Catalog& c, int32_t id) { c.DeleteRateSystem(id); },
         [&](services::Catalog& c, int32_t id) { return has(c.ListRateSystems(), id); }},
        {"currency translation scheme", "currency_schemes",
         [&](services::Catalog& c, const std::string& n) { return c.CreateCurrencyScheme({0, n, n, "", rateId}); },
         [](services::Catalog& c, int32_t id) { c.DeleteCurrencyScheme(id); },
         [&](services::Catalog& c, int32_t id) { return has(c.ListCurrencySchemes(), id); }},
        {"tree object", nullptr,
         [](services::Catalog& c, const std::string& n) {
             services::ObjectSpec s;
             s.parentId = services::kSchemeFolder;
             s.name = n;
             return c.AddObject(s);
         },
         [](services::Catalog& c, int32_t id) { c.DeleteObject(id); },
         [&](services::Catalog&, int32_t id) {
             services::sql::Query q(db_->impl(), "SELECT 1 FROM tree_nodes WHERE fpathid = ?");
             q.Bind(id).Exec();
             return q.Next();
         }},
    };
    auto pathOf = [&](const Case& k, int32_t id) {
        if (!k.table) return id;
        services::sql::Query q(db_->impl(), (std::string("SELECT fpathid FROM ") + k.table + " WHERE fid = ?").c_str());
        q.Bind(id).Exec();
        return q.Next() ? q.Int(0) : 0;
    };
    services::Catalog theirs(services::Database::Open(Config()));  // the other console
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        // The newest object of its kind: a reused id is the deleted object's.
        const int32_t old = k.create(mine, std::string("旧") + k.what);
        const int32_t oldPath = pathOf(k, old);
        k.remove(theirs, old);
        const int32_t fresh = k.create(theirs, std::string("新") + k.what);
        EXPECT_NE(fresh, old);
        EXPECT_NE(pathOf(k, fresh), oldPath);
        // This console still lists the deleted object and deletes it.
        try {
            k.remove(mine, old);
        } catch (const runtime::Error&) {
        }
        EXPECT_TRUE(k.exists(mine, fresh)) << "the delete of the old object removed the new one";
    }
}

// A batch takes its path ids in blocks; none of them comes back once the batch is deleted, and
// the batch clashes with no object another console makes meanwhile.
TEST_P(Concurrency, ABatchsIdsAreNotHandedOutAgain) {
    auto mine = catalog();
    services::ObjectSpec folder;
    folder.parentId = services::kSchemeFolder;
    folder.name = "批量";
    const int32_t folderId = mine.AddObject(folder);
    std::vector<services::ObjectSpec> batch(40);
    for (size_t i = 0; i < batch.size(); ++i) {
        batch[i].parentId = folderId;
        batch[i].name = "批量" + std::to_string(i);
    }
    mine.AddObjects(batch);
    std::set<int32_t> ids{folderId};
    for (const auto& s : batch) EXPECT_TRUE(ids.insert(s.pathId).second) << s.pathId;
    services::Catalog theirs(services::Database::Open(Config()));
    mine.DeleteObject(folderId);
    services::ObjectSpec after;
    after.parentId = services::kSchemeFolder;
    after.name = "之后";
    const int32_t next = theirs.AddObject(after);
    EXPECT_GT(next, *ids.rbegin());
}

INSTANTIATE_TEST_SUITE_P(Backends, Concurrency, ::testing::Values(Backend::Sqlite, Backend::Postgres), BackendName);

// A database nobody has set up yet: a new SQLite file or a new PostgreSQL schema.
class FirstStart : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        if (GetParam() == Backend::Postgres) {
            if (!PgServer()) GTEST_SKIP() << "QUENTA_TEST_PG names no PostgreSQL server";
            static std::atomic<int> n{0};
            schema_ = "quenta_first_" + std::to_string(getpid()) + "_" + std::to_string(++n);
        }
    }
    void TearDown() override {
        if (schema_.empty()) return;
        Raw(QString::fromStdString("DROP SCHEMA IF EXISTS " + schema_ + " CASCADE"));
    }
    services::DatabaseConfig Config(bool create) const {
        services::DatabaseConfig c = GetParam() == Backend::Postgres
                                         ? services::DatabaseConfig::Postgres(PgServer(), schema_)
                                         : services::DatabaseConfig::Sqlite(dir_.filePath("new.sqlite").toStdString());
        c.create = create;
        c.origin = "QUENTA_TEST";
        return c;
    }
    // Runs a statement on the place without this system.
    void Raw(const QString& statement) {
        const QString name = QStringLiteral("raw");
        {
            QSqlDatabase db;
            if (GetParam() == Backend::Postgres) {
                auto settings = services::ReadPgSettings(services::DatabaseConfig::Postgres(PgServer()));
                db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
                db.setHostName(QString::fromStdString(settings.host));
                db.setPort(settings.port);
                db.setDatabaseName(QString::fromStdString(settings.dbname));
                db.setUserName(QString::fromStdString(settings.user));
            } else {
                db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
                db.setDatabaseName(dir_.filePath("new.sqlite"));
            }
            ASSERT_TRUE(db.open());
            QString text = statement;
            text.replace(QStringLiteral("{S}"), schema_.empty() ? QString() : QString::fromStdString(schema_ + "."));
            QSqlQuery q(db);
            EXPECT_TRUE(q.exec(text)) << text.toStdString() << ": " << q.lastError().text().toStdString();
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
    static std::string OpenError(const services::DatabaseConfig& config) {
        try {
            services::Database::Open(config);
        } catch (const runtime::Error& e) {
            return e.Description();
        }
        return "opened";
    }

    QTemporaryDir dir_;
    std::string schema_;
};

// Of several consoles starting at once on a new database all but one used to fail with raw SQL
// ("relation meta already exists", "UNIQUE constraint failed"): each read the version and the
// identity before taking the write lock.
TEST_P(FirstStart, ConsolesStartingTogetherAllOpenTheDatabaseSeededOnce) {
    constexpr int kConsoles = 6;
    std::vector<std::string> outcome(kConsoles);
    std::atomic<int> seeded{0};
    std::atomic<int> ready{0};
    auto console = [&](int i) {
        ++ready;
        while (ready < kConsoles) std::this_thread::yield();  // start together
        try {
            auto db = services::Database::Open(Config(true));
            if (db->SeededNow()) ++seeded;
            outcome[i] = db->Name();
        } catch (const std::exception& e) {
            outcome[i] = e.what();
        }
    };
    std::vector<std::thread> consoles;
    for (int i = 0; i < kConsoles; ++i) consoles.emplace_back(console, i);
    for (auto& t : consoles) t.join();
    for (const auto& o : outcome) EXPECT_EQ(o, "quenta-demo");
    EXPECT_EQ(seeded, 1);
    auto db = services::Database::Open(Config(false));
    services::sql::Query meta(db->impl(), "SELECT COUNT(*) FROM meta");
    meta.Exec();
    ASSERT_TRUE(meta.Next());
    EXPECT_EQ(meta.Int(0), 1);
    services::sql::Query versions(db->impl(), "SELECT COUNT(*), MAX(version) FROM schema_version");
    versions.Exec();
    ASSERT_TRUE(versions.Next());
    EXPECT_EQ(versions.Int(0), services::LatestSchemaVersion());
    EXPECT_EQ(versions.Int(1), services::LatestSchemaVersion());
}

// PostgreSQL used to migrate and seed whatever database it was given.
TEST_P(FirstStart, ADatabaseWithoutTheIdentityIsRefusedAndTheDemoGoesOnlyIntoAnEmptyOne) {
    if (!schema_.empty()) Raw(QString::fromStdString("CREATE SCHEMA " + schema_));
    // Empty (or, for SQLite, missing), and creating not asked for: refused, nothing written.
    std::string message = OpenError(Config(false));
    EXPECT_NE(message.find("QUENTA_TEST"), std::string::npos) << message;
    if (GetParam() == Backend::Postgres) {
        EXPECT_NE(message.find("not a Quenta database"), std::string::npos) << message;
    }
    // Another program's table (even one named like ours): refused, creating asked or not.
    Raw(QStringLiteral("CREATE TABLE {S}schema_version (version INTEGER NOT NULL)"));
    Raw(QStringLiteral("CREATE TABLE {S}ledger (id INTEGER PRIMARY KEY)"));
    for (const bool create : {false, true}) {
        message = OpenError(Config(create));
        EXPECT_NE(message.find("not a Quenta database"), std::string::npos) << message;
    }
    Raw(QStringLiteral("DROP TABLE {S}ledger"));
    Raw(QStringLiteral("DROP TABLE {S}schema_version"));
    // Nothing of ours was left behind, so the empty database now takes the demo.
    auto db = services::Database::Open(Config(true));
    EXPECT_TRUE(db->SeededNow());
}

// A write that waits for the write lock another console holds gives up after the configured
// time and says the database is busy, without SQL. On PostgreSQL it used to wait for ever.
TEST_P(FirstStart, AWriteWaitingForTheLockGivesUpAndSaysBusy) {
    services::DatabaseConfig config = Config(true);
    config.lockTimeout = 1;
    auto holder = services::Database::Open(config);
    auto waiter = services::Database::Open(config);
    services::sql::Transaction held(holder->impl());
    try {
        services::Catalog(waiter).CreateCompany("等锁", "L1");
        ADD_FAILURE() << "the write went through a held lock";
    } catch (const runtime::Error& e) {
        EXPECT_EQ(e.Number(), services::kDatabaseBusy) << e.Description();
        EXPECT_NE(e.Description().find("忙"), std::string::npos) << e.Description();
        for (const char* sql : {"BEGIN", "IMMEDIATE", "SELECT", "pg_advisory", "INSERT"})
            EXPECT_EQ(e.Description().find(sql), std::string::npos) << e.Description();
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, FirstStart, ::testing::Values(Backend::Sqlite, Backend::Postgres), BackendName);

}  // namespace
}  // namespace services_test
