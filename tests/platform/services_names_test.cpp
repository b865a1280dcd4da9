// Names on the real database: names that would not show as typed are refused for every kind
// of name, and the database itself refuses a doubled name (or a second holding company) that
// a write slipped past the checks, while names that only look alike to a person stay apart.
#include <QSqlError>
#include <QSqlQuery>

#include <functional>
#include <string>
#include <vector>

#include "services_fixture.h"

namespace {

using services::Catalog;
using services_test::Backend;
using services_test::ServicesTest;

// Helpers that read and write the tables directly, bypassing every Catalog check.
class Names : public ServicesTest {
protected:
    // Every name the catalogue keeps, with its place, so that a refused write shows no trace.
    std::string Snapshot() {
        std::string out;
        QSqlQuery q(db_->impl().db());
        // Companies pad fpathid and fparentid with 0 so both queries give four columns; the ORDER
        // BY makes two snapshots of unchanged tables equal.
        for (const char* text : {"SELECT fscope, fpathid, fparentid, fname FROM tree_nodes ORDER BY fscope, fpathid",
                                 "SELECT fid, 0, 0, fname FROM companies ORDER BY fid"}) {
            EXPECT_TRUE(q.exec(QString::fromUtf8(text))) << q.lastError().text().toStdString();
            while (q.next())
                for (int i = 0; i < 4; ++i) out += q.value(i).toString().toStdString() + (i == 3 ? "\n" : "|");
        }
        return out;
    }

    // A statement as another program would run it, past every check; its error or "".
    std::string Raw(const std::string& text) {
        QSqlQuery q(db_->impl().db());
        if (q.exec(QString::fromStdString(text))) return "";
        const std::string error = q.lastError().text().toStdString();
        // A failure with empty driver text still returns "failed", so callers can treat any
        // non-empty result as refused.
        return error.empty() ? "failed" : error;
    }

    // Every column is given; ffullpath and fpathkey are built from pathId (e.g. "raw90001") so
    // only the name can clash. The name is spliced in without escaping, so it must hold no single
    // quote.
    static std::string Node(int scope, int pathId, int parentId, const std::string& name) {
        return "INSERT INTO tree_nodes (fscope, fpathid, fparentid, fname, fnumber, ftype, fdate, freadonly, fvisible,"
               " fdetail, fremark, ficonname, ftag, flookview, ffullpath, fpathkey, fdeleted, fshowtype, findex)"
               " VALUES (" + std::to_string(scope) + ", " + std::to_string(pathId) + ", " + std::to_string(parentId) +
               ", '" + name + "', '', 1, '2024-01-01 00:00:00', 0, 1, 0, '', 'BBWJJ', '', 1, 'raw" +
               std::to_string(pathId) + "', 'raw" + std::to_string(pathId) + "', 0, 1, 1)";
    }
};
QUENTA_SERVICES_SUITE(Names);

// U+0001, DEL and U+200B were accepted, and a right-to-left override showed 汇率 as 率汇.
TEST_P(Names, ThatDoNotShowAsTypedAreRefusedForEveryKindOfName) {
    // A bad name, its label and a fragment the error description must contain.
    struct Bad {
        const char* what;
        std::string name;
        std::string says;
    };
    const std::vector<Bad> names = {
        {"a C0 control", "合并\x01方案", "名称含有控制字符（U+0001）"},
        {"a tab inside", "合并\t方案", "名称含有控制字符（U+0009）"},
        {"DEL", "合并方案\x7F", "名称含有控制字符（U+007F）"},
        {"a C1 control", "合并\xC2\x85方案", "名称含有控制字符（U+0085）"},
        {"a line separator", "合并\xE2\x80\xA8方案", "名称含有控制字符（U+2028）"},
        {"a zero width space only", "\xE2\x80\x8B", "名称不能只有空格或不可见的字符"},
        {"format characters and blanks only", " \xE2\x80\x8B\xEF\xBB\xBF\xC2\xA0\xE2\x81\xA0\xE3\x80\x80",
         "名称不能只有空格或不可见的字符"},
        {"a right-to-left override", "汇\xE2\x80\xAE率", "名称含有改变文字方向的字符（U+202E）"},
        {"a left-to-right embedding", "\xE2\x80\xAA汇率", "名称含有改变文字方向的字符（U+202A）"},
        {"a first strong isolate", "汇率\xE2\x81\xA8", "名称含有改变文字方向的字符（U+2068）"},
        {"a pop directional isolate", "汇率\xE2\x81\xA9", "名称含有改变文字方向的字符（U+2069）"},
        {"bytes that are no UTF-8", "汇率\xFF", "名称含有无效的字符编码"},
    };
    // A folder under 1400 serves as the object to rename; the first rate system, currency scheme
    // and company serve as templates for both create and update.
    auto cat = catalog();
    services::ObjectSpec folder;
    folder.parentId = 1400;
    folder.type = 1;
    folder.name = "检查名称";
    const int32_t object = cat.AddObject(folder);
    const services::RateSystem rate = cat.ListRateSystems().front();
    const services::CurrencyScheme currency = cat.ListCurrencySchemes().front();
    const services::CompanyInfo company = cat.ListCompanies().front();
    struct Write {
        const char* what;
        // Each write stores a name through exactly one Catalog call.
        std::function<void(const std::string&)> write;
    };
    // Twelve writes: creates copy the template with id 0 so a new record is made, updates keep the
    // template's id; every bad name is tried on every write, 144 attempts.
    const std::vector<Write> writes = {
        {"a new tree object", [&](const std::string& n) { auto s = folder; s.name = n; cat.AddObject(s); }},
        {"a renamed tree object", [&](const std::string& n) { cat.RenameObject(object, n); }},
        {"a new scheme type", [&](const std::string& n) { cat.CreateSchemeType(n, "T"); }},
        {"a renamed scheme type", [&](const std::string& n) { cat.RenameSchemeType(1, n); }},
        {"a new scheme", [&](const std::string& n) { cat.CreateScheme(1, 0, n, "S", runtime::Date(2024, 1, 1)); }},
        {"a renamed scheme", [&](const std::string& n) { cat.RenameScheme(1, n); }},
        {"a new company", [&](const std::string& n) { cat.CreateCompany(n, "C"); }},
        {"a renamed company", [&](const std::string& n) { cat.UpdateCompany({company.id, n, company.number}); }},
        {"a new rate system", [&](const std::string& n) { auto r = rate; r.id = 0; r.name = n; cat.CreateRateSystem(r); }},
        {"a renamed rate system", [&](const std::string& n) { auto r = rate; r.name = n; cat.UpdateRateSystem(r); }},
        {"a new currency scheme",
         [&](const std::string& n) { auto c = currency; c.id = 0; c.name = n; cat.CreateCurrencyScheme(c); }},
        {"a renamed currency scheme",
         [&](const std::string& n) { auto c = currency; c.name = n; cat.UpdateCurrencyScheme(c); }},
    };
    // Taken after the folder is added, so only the loop's writes are compared; it covers
    // tree_nodes and companies only.
    const std::string before = Snapshot();
    for (const auto& bad : names)
        for (const auto& w : writes) {
            SCOPED_TRACE(std::string(bad.what) + " as " + w.what);
            try {
                // A write that returns has stored the name, which is the failure; a refusal must
                // be kInvalidCall naming the reason.
                w.write(bad.name);
                ADD_FAILURE() << "stored";
            } catch (const runtime::Error& e) {
                EXPECT_EQ(e.Number(), runtime::err::kInvalidCall);
                EXPECT_NE(e.Description().find(bad.says), std::string::npos) << e.Description();
            }
        }
    // Equal snapshots show that no refused write left a row or a partial change behind in those
    // two tables.
    EXPECT_EQ(Snapshot(), before);

    // Marks that steer neutral characters, joiners inside a visible name and blanks between
    // words are part of real names: stored exactly as typed.
    const std::vector<std::string> good = {"华信\xE2\x80\x8E(HK)", "شركة\xE2\x80\x8F القابضة", "集团👨‍👩‍👧合并",
                                           "华\xC2\xA0信", "\xE2\x80\x8B华信"};
    for (const auto& name : good) {
        SCOPED_TRACE(name);
        // Each good name is stored both as a company and as a tree object, and both must read back
        // byte for byte.
        const int32_t id = cat.CreateCompany(name, "G");
        auto s = folder;
        s.name = name;
        const int32_t node = cat.AddObject(s);
        std::string stored;
        for (const auto& c : cat.ListCompanies())
            if (c.id == id) stored = c.name;
        EXPECT_EQ(stored, name);
        QSqlQuery q(db_->impl().db());
        // The folder's object is looked up in scope 0, where this test expects AddObject to put
        // it.
        q.prepare(QStringLiteral("SELECT fname FROM tree_nodes WHERE fscope = 0 AND fpathid = ?"));
        q.addBindValue(node);
        ASSERT_TRUE(q.exec() && q.next());
        EXPECT_EQ(q.value(0).toString().toStdString(), name);
    }
}

// No unique index stood behind the checks: an INSERT that skipped them doubled a name.
TEST_P(Names, TheDatabaseRefusesADoubledNameThatSkippedTheChecks) {
    // A raw statement and whether the database itself must refuse it.
    struct Case {
        const char* what;
        std::string statement;
        bool refused;
    };
    // 1410 "报表查询" lies below 1400 in the shared tree; company 1 is scheme 1's holding company.
    const std::vector<Case> cases = {
        {"a sibling with blanks around the name", Node(0, 90001, 1400, " 报表查询\xE3\x80\x80"), true},
        {"a sibling in other ASCII case", Node(0, 90002, 1400, "REPORT"), false},
        {"... and then its twin", Node(0, 90003, 1400, "report "), true},
        {"a record of every scheme's tree beside a shared one", Node(-1, 90004, 1400, "报表查询"), true},
        {"one scheme's own record, twice", Node(7, 90005, 1400, "方案自有"), false},
        {"... the second one", Node(7, 90006, 1400, "方案自有 "), true},
        {"another scheme's own record of that name", Node(8, 90007, 1400, "方案自有"), false},
        {"other letters than ASCII fold apart", Node(0, 90008, 1400, "Été"), false},
        {"... the same in another case", Node(0, 90009, 1400, "été"), false},
        {"a company in other case with blanks",
         "INSERT INTO companies (fid, fname, fnumber) VALUES (9001, 'Huaxin ', 'X1')", false},
        {"... and its twin", "INSERT INTO companies (fid, fname, fnumber) VALUES (9002, ' HUAXIN', 'X2')", true},
        {"an existing company's name", "INSERT INTO companies (fid, fname, fnumber) SELECT 9003, fname, 'X3'"
                                       " FROM companies WHERE fid = 2", true},
        {"a second holding company",
         "INSERT INTO scheme_companies (fclassid, fcompanyid, fkind, fisholding, fpathid) VALUES (1, 9001, 1, 1, 90010)",
         true},
        {"an ordinary company beside the holding one",
         "INSERT INTO scheme_companies (fclassid, fcompanyid, fkind, fisholding, fpathid) VALUES (1, 9001, 1, 0, 90010)",
         false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        const std::string error = Raw(k.statement);
        // Raw gives "" on success, so a non-empty result means refused.
        EXPECT_EQ(!error.empty(), k.refused) << error;
    }

    // Our own writes name the taken name when the index refuses, and only then.
    auto& d = db_->impl();
    services::sql::Query twin(d, "INSERT INTO companies (fid, fname, fnumber) VALUES (9004, 'huaxin', 'X4')");
    // 'huaxin' clashes with 'Huaxin ' stored as fid 9001 above, so the ux_company_ index refuses
    // it and ExecUnlessTaken returns false instead of throwing.
    EXPECT_FALSE(twin.ExecUnlessTaken("ux_company_"));
    services::sql::Query sameId(d, "INSERT INTO companies (fid, fname, fnumber) VALUES (9001, '别的名字', 'X5')");
    // Reusing fid 9001 fails on something other than a ux_company_ index, so the error is thrown.
    EXPECT_THROW(sameId.ExecUnlessTaken("ux_company_"), runtime::Error);
}

// A database that already holds doubled names keeps them as they are: the constraint comes
// all the same, covers the first of each clash, and a later rename brings the others under it.
TEST_P(Names, DoubledNamesOfAnOlderDatabaseAreKeptAndGuardedFromThenOn) {
    // Drops the indexes, fduplicate columns and tables of version 5 on and the version rows, so
    // the database looks older and holds no guard.
    for (const char* text : {"DROP INDEX ux_tree_sibling_name", "DROP INDEX ux_tree_shared_sibling_name",
                             "DROP INDEX ux_company_name", "DROP INDEX ux_scheme_holding",
                             "ALTER TABLE tree_nodes DROP COLUMN fduplicate", "ALTER TABLE companies DROP COLUMN fduplicate",
                             "ALTER TABLE scheme_companies DROP COLUMN fduplicate",
                             "DROP TABLE id_marks", "DROP TABLE object_changes",
                             "DELETE FROM schema_version WHERE version >= 5"})
        ASSERT_EQ(Raw(text), "") << text;
    // Two companies equal after trimming blanks, and a node that clashes with 1410's name under
    // 1400.
    ASSERT_EQ(Raw("INSERT INTO companies (fid, fname, fnumber) VALUES (9001, '重复公司', 'D1')"), "");
    ASSERT_EQ(Raw("INSERT INTO companies (fid, fname, fnumber) VALUES (9002, '重复公司 ', 'D2')"), "");
    ASSERT_EQ(Raw(Node(0, 90001, 1400, "报表查询 ")), "");

    const auto config = GetParam() == Backend::Postgres
                            ? services::DatabaseConfig::Postgres(services_test::PgServer(), schema_)
                            : services::DatabaseConfig::Sqlite(dir_.filePath("quenta.sqlite").toStdString());
    // Reopening the same storage runs the migrations again up to the latest version over the
    // doubled rows.
    auto reopened = services::Database::Open(config);
    EXPECT_EQ(reopened->SchemaVersion(), services::LatestSchemaVersion());
    Catalog cat(reopened);
    std::vector<std::string> doubled;
    for (const auto& c : cat.ListCompanies())
        if (c.id >= 9001) doubled.push_back(c.name);
    // Both doubled companies stay, with their names as written.
    EXPECT_EQ(doubled, (std::vector<std::string>{"重复公司", "重复公司 "}));

    // The guard holds for the first name both through Catalog and through a raw insert.
    EXPECT_THROW(cat.CreateCompany("重复公司", "D3"), runtime::Error);
    EXPECT_NE(Raw("INSERT INTO companies (fid, fname, fnumber) VALUES (9003, '重复公司', 'D3')"), "");
    // Renaming 9002 brings it under the index, so a raw insert of its new name is refused.
    cat.UpdateCompany({9002, "重复公司二", "D2"});
    EXPECT_NE(Raw("INSERT INTO companies (fid, fname, fnumber) VALUES (9003, '重复公司二', 'D3')"), "");
    // Node 90001 likewise comes under the sibling index once renamed.
    cat.RenameObject(90001, "报表查询二");
    EXPECT_NE(Raw(Node(0, 90002, 1400, "报表查询二")), "");
}

}  // namespace
