// The change record as other consoles read it: every kind of write records the objects it
// created, changed, moved or deleted with the folders that show them, in its own transaction;
// a reader leaves its own writer's entries out, says when entries it never read were pruned,
// and on PostgreSQL a write wakes another connection's reader.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "quenta/contracts/prog_ids.h"
#include "quenta/contracts/tree_services.h"
#include "factories.h"
#include "services/changes.h"
#include "services_fixture.h"

namespace services_test {
namespace {

namespace c = quenta::contracts;
using c::ChangeKind;

// Full tree paths used by the expected entries, each built from its parent's. Scheme 2's path runs
// through scheme 1 until the last cases move things.
const std::string kRoot = "Z/5合并报表";
const std::string kAdmin = kRoot + "\\系统管理";
const std::string kRates = kAdmin + "\\汇率体系";
const std::string kCurrencySchemes = kAdmin + "\\外币折算方案";
const std::string kSchemes = kAdmin + "\\合并方案";
const std::string kType1 = kSchemes + "\\股份公司合并";
const std::string kGroup = kType1 + "\\集团合并";  // scheme 1
const std::string kEast = kGroup + "\\华东区域合并";  // scheme 2, below scheme 1

// What a reader is expected to see of one change.
struct Seen {
    // oldFolderPath is set only for moves and is empty otherwise. One company entry leaves all
    // three paths empty.
    ChangeKind kind;
    std::string table;
    std::string path, folderPath, oldFolderPath;
};

std::string Text(const Seen& s) {
    // Indexed by the enum's value, so Created, Changed, Moved and Deleted must be 0 to 3 in that
    // order. Comparing these lines makes a failing EXPECT_EQ print readable vectors.
    static const char* kinds[] = {"created", "changed", "moved", "deleted"};
    return std::string(kinds[static_cast<int>(s.kind)]) + " " + s.table + " " + s.path + " in [" + s.folderPath +
           "] from [" + s.oldFolderPath + "]";
}

std::vector<std::string> Texts(const std::vector<c::ObjectChange>& changes) {
    std::vector<std::string> out;
    // Drops writer, objectId and seq, so only what a case states is compared.
    for (const auto& ch : changes) out.push_back(Text({ch.kind, ch.table, ch.path, ch.folderPath, ch.oldFolderPath}));
    return out;
}

std::vector<std::string> Texts(const std::vector<Seen>& seen) {
    std::vector<std::string> out;
    for (const auto& s : seen) out.push_back(Text(s));
    return out;
}

class Changes : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        // When the base setup skipped or failed there is no database, so no second connection or
        // reader is made.
        if (IsSkipped() || HasFatalFailure()) return;
        // Another console: its own connection, as another process would have.
        other_ = services::Database::Open(GetParam() == Backend::Postgres
                                              ? services::DatabaseConfig::Postgres(PgServer(), schema_)
                                              : services::DatabaseConfig::Sqlite(dir_.filePath("quenta.sqlite").toStdString()));
        // The reader is made after the base setup, so entries recorded before it are never
        // returned (see AReaderStartsAfterWhatWasRecordedBeforeIt).
        reader_ = std::make_unique<services::ChangeReader>(db_);
    }

    void TearDown() override {
        // The reader is released before the connections it reads, and the other connection before
        // the base fixture closes its own.
        reader_.reset();
        other_.reset();
        ServicesTest::TearDown();
    }

    // Writes through the other connection. Its entries carry that connection's writer, so this
    // console's reader returns them.
    services::Catalog others() { return services::Catalog(other_); }

public:
    // Public so the write cases, which receive the fixture by reference, can reach the other
    // connection and look up path ids.
    services::DatabaseRef Other() const { return other_; }
    int32_t PathIdOf(const std::string& path) {
        QSqlQuery q(db_->impl().db());
        // Reads the table directly through this console's connection. Only scope-0 rows are
        // matched, so the id is the node the tree shows.
        q.prepare(QStringLiteral("SELECT fpathid FROM tree_nodes WHERE ffullpath = ? AND fscope = 0"));
        q.addBindValue(QString::fromStdString(path));
        // Throws when there is no row, so a case fails at once instead of writing with a wrong id.
        if (!q.exec() || !q.next()) throw std::runtime_error("no record " + path);
        return q.value(0).toInt();
    }

protected:
    std::shared_ptr<services::Database> other_;
    std::unique_ptr<services::ChangeReader> reader_;
};

struct WriteCase {
    const char* name;
    // Done by this console first: its own entries never come back.
    std::function<void(services::Catalog& mine, Changes& t)> before;
    // Done by the other console.
    std::function<void(services::Catalog& other, Changes& t)> write;
    // The entries expected from one read, in the order the reader returns them.
    std::vector<Seen> seen;
};

// Only the name varies. Names must be unique (see AWriteRolledBackLeavesNothingInTheRecord), so
// each call needs a fresh one.
services::RateSystem Rate(const std::string& name) { return {0, name, "R9", "美元", "USD", "直接标价法"}; }

const std::vector<WriteCase>& Cases() {
    // Built once and run in order on one database, so each case starts from the state the earlier
    // ones left.
    static const std::vector<WriteCase> cases = {
        {"ObjectCreated", nullptr,
         [](services::Catalog& o, Changes&) {
             services::ObjectSpec s;
             // Parent 5 is the folder the expected entry names as kAdmin.
             s.parentId = 5;
             s.name = "新文件夹";
             o.AddObject(s);
         },
         {{ChangeKind::Created, "tree", kAdmin + "\\新文件夹", kAdmin, ""}}},
        {"ObjectRenamed",
         [](services::Catalog& m, Changes&) {
             services::ObjectSpec s;
             s.parentId = 5;
             s.name = "旧名";
             m.AddObject(s);
         },
         [](services::Catalog& o, Changes& t) {
             o.RenameObject(t.PathIdOf(kAdmin + "\\旧名"), "新名");
         },
         {{ChangeKind::Changed, "tree", kAdmin + "\\新名", kAdmin, ""}}},
        {"ObjectMovedWithWhatIsBelowIt",
         [](services::Catalog& m, Changes&) {
             services::ObjectSpec s;
             s.parentId = 5;
             s.name = "搬家";
             // The child makes the moved object a branch. Only the top object gets an entry, with
             // its new folder and its old one.
             const int32_t id = m.AddObject(s);
             s.parentId = id;
             s.name = "里面";
             m.AddObject(s);
         },
         [](services::Catalog& o, Changes& t) {
             // Moving to node 115 puts the branch in the folder the expected entry names as
             // kRates.
             o.MoveObject(t.PathIdOf(kAdmin + "\\搬家"), 115);
         },
         {{ChangeKind::Moved, "tree", kRates + "\\搬家", kRates, kAdmin}}},
        {"ObjectDeletedWithWhatIsBelowIt",
         [](services::Catalog& m, Changes&) {
             services::ObjectSpec s;
             s.parentId = 5;
             s.name = "要删";
             const int32_t id = m.AddObject(s);
             s.parentId = id;
             s.name = "里面";
             m.AddObject(s);
         },
         [](services::Catalog& o, Changes& t) {
             o.DeleteObject(t.PathIdOf(kAdmin + "\\要删"));
         },
         {{ChangeKind::Deleted, "tree", kAdmin + "\\要删", kAdmin, ""}}},
        {"RateSystemCreated", nullptr, [](services::Catalog& o, Changes&) { o.CreateRateSystem(Rate("美元体系")); },
         {{ChangeKind::Created, "rate_systems", kRates + "\\美元体系", kRates, ""}}},
        // The list of rate systems shows the currency: a change of it alone is a change.
        {"RateSystemCurrencyChanged", nullptr,
         [](services::Catalog& o, Changes&) {
             // The first listed system is the seeded one whose path the expected entry names.
             auto r = o.ListRateSystems().front();
             auto edited = r;
             edited.baseCurrencyName = "港币";
             // UpdateRateSystem takes the old and the new values. Only the currency name differs
             // here, yet an entry is recorded.
             o.UpdateRateSystem(r, edited);
         },
         {{ChangeKind::Changed, "rate_systems", kRates + "\\中国人民银行外汇牌价", kRates, ""}}},
        // Renamed: one entry, under its new path.
        {"RateSystemRenamedAndRenumbered", nullptr,
         [](services::Catalog& o, Changes&) {
             auto r = o.ListRateSystems().front();
             auto edited = r;
             edited.name = "人行牌价";
             edited.number = "RS99";
             edited.operatorName = "间接标价法";
             o.UpdateRateSystem(r, edited);
         },
         {{ChangeKind::Changed, "rate_systems", kRates + "\\人行牌价", kRates, ""}}},
        {"RateSystemDeleted", [](services::Catalog& m, Changes&) { m.CreateRateSystem(Rate("要删的体系")); },
         [](services::Catalog& o, Changes&) {
             // Found by name, because its id was assigned in this console's own write.
             for (const auto& r : o.ListRateSystems())
                 if (r.name == "要删的体系") o.DeleteRateSystem(r.id);
         },
         {{ChangeKind::Deleted, "rate_systems", kRates + "\\要删的体系", kRates, ""}}},
        {"CurrencySchemeRemarkChanged", nullptr,
         [](services::Catalog& o, Changes&) {
             auto s = o.ListCurrencySchemes().front();
             auto edited = s;
             edited.remark = "新的备注";
             o.UpdateCurrencyScheme(s, edited);
         },
         {{ChangeKind::Changed, "currency_schemes", kCurrencySchemes + "\\期末汇率折算法", kCurrencySchemes, ""}}},
        {"CurrencySchemeCreatedAndDeletedInOneWrite", nullptr,
         [](services::Catalog& o, Changes&) {
             // Both writes share one transaction, and both are recorded: the creation and then the
             // deletion, under the same path.
             o.InTransaction([&] {
                 const int32_t id = o.CreateCurrencyScheme({0, "一时的方案", "CS9", "", 1});
                 o.DeleteCurrencyScheme(id);
             });
         },
         {{ChangeKind::Created, "currency_schemes", kCurrencySchemes + "\\一时的方案", kCurrencySchemes, ""},
          {ChangeKind::Deleted, "currency_schemes", kCurrencySchemes + "\\一时的方案", kCurrencySchemes, ""}}},
        {"SchemeCreated", nullptr,
         [](services::Catalog& o, Changes&) { o.CreateScheme(1, 1, "华北区域合并", "010109", runtime::Date(2024, 1, 1)); },
         {{ChangeKind::Created, "schemes", kGroup + "\\华北区域合并", kGroup, ""}}},
        {"CompanyJoinsAScheme",
         [](services::Catalog& m, Changes&) { m.CreateCompany("新来的公司", "C900"); },
         [](services::Catalog& o, Changes&) {
             // The company was made by this console. Only its joining scheme 2, done by the other,
             // comes back, as a creation in that scheme's branch.
             for (const auto& co : o.ListCompanies())
                 if (co.name == "新来的公司") o.AddCompanyToScheme(2, co.id, 1, false);
         },
         {{ChangeKind::Created, "companies", kEast + "\\新来的公司", kEast, ""}}},
        // A company stands in the branch of every scheme that holds it.
        {"CompanyRenamedInEverySchemeThatHoldsIt",
         [](services::Catalog& m, Changes&) {
             const int32_t id = m.CreateCompany("改名公司", "C901");
             m.AddCompanyToScheme(1, id, 1, false);
             // The company now stands in two branches, so a rename must record an entry for each.
             m.AddCompanyToScheme(2, id, 1, false);
         },
         [](services::Catalog& o, Changes&) {
             // The expected entries are one per branch that shows the company, then one with empty
             // paths for the company itself.
             for (const auto& co : o.ListCompanies())
                 if (co.name == "改名公司") o.UpdateCompany(co, {co.id, "已改名公司", co.number});
         },
         {{ChangeKind::Changed, "companies", kGroup + "\\已改名公司", kGroup, ""},
          {ChangeKind::Changed, "companies", kEast + "\\已改名公司", kEast, ""},
          {ChangeKind::Changed, "companies", "", "", ""}}},
        {"PropertiesOfAnObjectChanged", nullptr,
         [](services::Catalog&, Changes& t) {
             // Built over the other connection, so the property write is recorded under that
             // connection's writer.
             auto update = std::dynamic_pointer_cast<c::ITreeViewUpdate>(services::MakeTreeViewUpdate(t.Other()));
             auto values = runtime::ParamDictionary::Create();
             values->Item("FRemark", std::string("另一个备注"));
             // A property change of node 115 is recorded as a change to the rates folder itself,
             // shown in its parent kAdmin.
             update->Update("", 115, values);
         },
         {{ChangeKind::Changed, "tree", kRates, kAdmin, ""}}},
        // Last: these move the paths the cases above name.
        {"SchemeMovedToTheFirstLevel", nullptr, [](services::Catalog& o, Changes&) { o.MoveScheme(2, 0); },
         {{ChangeKind::Moved, "schemes", kType1 + "\\华东区域合并", kType1, kGroup}}},
        {"SchemeTypeRenamed", nullptr,
         [](services::Catalog& o, Changes&) {
             // Renaming type 1 changes every path under kType1, so this case and the move above
             // run last.
             o.UpdateSchemeType({1, "股份公司合并", "01"}, {1, "股份合并", "01"});
         },
         {{ChangeKind::Changed, "scheme_types", kSchemes + "\\股份合并", kSchemes, ""}}},
    };
    return cases;
}

TEST_P(Changes, EveryKindOfWriteRecordsWhatItChangedAndWhereItIsShown) {
    for (const auto& wc : Cases()) {
        SCOPED_TRACE(wc.name);
        // Fresh catalogs for each case, one per connection.
        services::Catalog mine(db_);
        services::Catalog other(other_);
        if (wc.before) wc.before(mine, *this);
        // This read also drains this console's entries, so the next read holds only the other's
        // write.
        ASSERT_TRUE(reader_->Read().changes.empty()) << "this console's own writes came back";
        wc.write(other, *this);
        const services::ChangeRound round = reader_->Read();
        EXPECT_FALSE(round.missedSome);
        EXPECT_EQ(Texts(round.changes), Texts(wc.seen));
        // Every entry names the other connection as its writer. The writer is what a reader uses
        // to leave its own entries out.
        for (const auto& ch : round.changes) EXPECT_EQ(ch.writer, services::WriterOf(*other_));
    }
}

TEST_P(Changes, TheTableAndIdAreThoseOfTheObjectTheRecordStandsFor) {
    // Two separate writes. Each entry names the object's own table and id: the rate system's id,
    // not a tree node's.
    const int32_t rate = others().CreateRateSystem(Rate("编号体系"));
    services::ObjectSpec s;
    s.parentId = 5;
    s.name = "普通对象";
    const int32_t object = others().AddObject(s);
    const auto round = reader_->Read();
    ASSERT_EQ(round.changes.size(), 2u);
    EXPECT_EQ(round.changes[0].table, "rate_systems");
    EXPECT_EQ(round.changes[0].objectId, rate);
    EXPECT_EQ(round.changes[1].table, "tree");
    EXPECT_EQ(round.changes[1].objectId, object);
    EXPECT_LT(round.changes[0].seq, round.changes[1].seq);
}

TEST_P(Changes, AWriteRolledBackLeavesNothingInTheRecord) {
    // Throwing inside the transaction rolls back the creation together with its entry.
    EXPECT_THROW(others().InTransaction([&] {
        others().CreateRateSystem(Rate("回滚体系"));
        throw runtime::Error(1, "changed my mind", "test");
    }),
                 runtime::Error);
    // Refused inside the write: a taken name.
    EXPECT_THROW(others().CreateRateSystem(Rate("中国人民银行外汇牌价")), runtime::Error);
    EXPECT_TRUE(reader_->Read().changes.empty());
}

TEST_P(Changes, OwnWritesNeverComeBackAndAreNoNews) {
    services::ObjectSpec s;
    s.parentId = 5;
    s.name = "我自己的";
    catalog().AddObject(s);
    catalog().CreateRateSystem(Rate("我的体系"));
    // MayHaveNews is checked only on SQLite here. This console's own writes do not count as news.
    if (GetParam() == Backend::Sqlite) {
        EXPECT_FALSE(reader_->MayHaveNews());
    }
    EXPECT_TRUE(reader_->Read().changes.empty());
    // The mark moved past them: another's write after them is the only news.
    others().CreateRateSystem(Rate("别人的体系"));
    if (GetParam() == Backend::Sqlite) {
        EXPECT_TRUE(reader_->MayHaveNews());
    }
    const auto round = reader_->Read();
    ASSERT_EQ(round.changes.size(), 1u);
    EXPECT_EQ(round.changes[0].path, kRates + "\\别人的体系");
    // The mark moved past the other's entry, so a second read returns nothing.
    EXPECT_TRUE(reader_->Read().changes.empty());
    if (GetParam() == Backend::Sqlite) {
        EXPECT_FALSE(reader_->MayHaveNews());
    }
}

TEST_P(Changes, AReaderStartsAfterWhatWasRecordedBeforeIt) {
    others().CreateRateSystem(Rate("早先的体系"));
    // A reader made after the write starts past it. The fixture's reader, made earlier, still
    // returns the one entry.
    services::ChangeReader late(db_);
    EXPECT_TRUE(late.Read().changes.empty());
    EXPECT_EQ(reader_->Read().changes.size(), 1u);
}

TEST_P(Changes, PrunedEntriesNotReadAreReportedAsMissed) {
    // Keeps three entries, so six writes push out the first three before the reader reads any.
    services::SetChangesKept(*other_, 3);
    for (int i = 0; i < 6; ++i) others().CreateRateSystem(Rate("体系" + std::to_string(i)));
    auto round = reader_->Read();
    EXPECT_TRUE(round.missedSome);
    // The newest stay, oldest first.
    std::vector<std::string> paths;
    for (const auto& ch : round.changes) paths.push_back(ch.path);
    EXPECT_EQ(paths, (std::vector<std::string>{kRates + "\\体系3", kRates + "\\体系4", kRates + "\\体系5"}));
    // Reading on from there misses nothing, though pruning goes on.
    others().CreateRateSystem(Rate("体系6"));
    round = reader_->Read();
    // The reader's mark is now the newest pruned-to entry, so a further prune drops nothing it has
    // not read.
    EXPECT_FALSE(round.missedSome);
    ASSERT_EQ(round.changes.size(), 1u);
    EXPECT_EQ(round.changes[0].path, kRates + "\\体系6");
    QSqlQuery q(db_->impl().db());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT COUNT(*) FROM object_changes")) && q.next());
    // Pruning left exactly three rows in the table.
    EXPECT_EQ(q.value(0).toInt(), 3);
}

TEST_P(Changes, TheNewestByOthersLeavesThisConsolesOwnOut) {
    // Zero before any other console has written.
    EXPECT_EQ(reader_->NewestByOthers(), 0);
    others().CreateRateSystem(Rate("他的体系"));
    const int64_t theirs = reader_->NewestByOthers();
    EXPECT_GT(theirs, 0);
    catalog().CreateRateSystem(Rate("我的新体系"));
    // This console's own later write leaves the value unchanged.
    EXPECT_EQ(reader_->NewestByOthers(), theirs);
}

// Delivered by the event loop; waits for it with a limit rather than for a fixed time.
bool RunEventsUntil(const std::function<bool()>& done, int ms) {
    // Polls the condition between event batches of up to 50 ms, so notices arrive as soon as the
    // loop delivers them. Returns false once the limit passes.
    QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
}

TEST_P(Changes, AWriteWakesAnotherConnectionsReaderButNotItsOwn) {
    if (GetParam() != Backend::Postgres) GTEST_SKIP() << "SQLite is checked on a timer";
    static int argc = 1;
    static char name[] = "services_test";
    static char* argv[] = {name, nullptr};
    // Creates an application only if none exists, and keeps it in a static, so later runs of the
    // test reuse the same instance.
    static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    (void)app;
    // Made with the application's event loop at hand.
    reader_ = std::make_unique<services::ChangeReader>(db_);
    // The reader must be listening for notices before either write, or their notices could be
    // missed.
    ASSERT_TRUE(reader_->Announced());
    int news = 0;
    reader_->OnNews([&] { ++news; });
    services::ChangeReader theirs(other_);
    int theirNews = 0;
    theirs.OnNews([&] { ++theirNews; });
    // Its own write first: the notice of the other's comes after it, so once that one is in,
    // this one would have been too.
    catalog().CreateRateSystem(Rate("先写的"));
    others().CreateRateSystem(Rate("后写的"));
    // Waits up to ten seconds for both readers. On failure the message prints both counts.
    ASSERT_TRUE(RunEventsUntil([&] { return news > 0 && theirNews > 0; }, 10000)) << news << " " << theirNews;
    // Each reader is woken once, by the other connection's write only, not by its own.
    EXPECT_EQ(news, 1);
    EXPECT_EQ(theirNews, 1);
    EXPECT_TRUE(reader_->MayHaveNews());
    // The single entry is the other's write, and reading it clears the pending news.
    EXPECT_EQ(reader_->Read().changes.size(), 1u);
    EXPECT_FALSE(reader_->MayHaveNews());
}

QUENTA_SERVICES_SUITE(Changes);

}  // namespace
}  // namespace services_test
