// The group file against a fresh SQLite demo database: export, plan, import by number in one
// transaction, and the files that must be refused without changing anything.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstring>
#include <ostream>
#include <set>
#include <string>

#include "db_impl.h"
#include "services/catalog.h"
#include "services/database.h"
#include "wizards/group_exchange.h"
#include "wizards/group_file.h"

namespace {

using platform::wizards::GroupExchange;
using platform::wizards::GroupFile;
using platform::wizards::ImportPlan;

// Keeps the labels of entries whose present flag matches. false yields what a plan adds, true what
// it skips. As a set, it ignores order.
std::set<std::string> Labels(const ImportPlan& plan, bool present) {
    std::set<std::string> out;
    for (const auto& e : plan.entries)
        if (e.present == present) out.insert(e.label);
    return out;
}

class GroupExchangeTest : public ::testing::Test {
protected:
    // Each test starts from a fresh SQLite database in its own temporary directory.
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        db_ = services::Database::Open(services::DatabaseConfig::Sqlite(Path("quenta.sqlite")));
    }

    std::string Path(const char* name) const { return dir_.filePath(QString::fromUtf8(name)).toStdString(); }

    // Returns the path, so a call can be nested inside ReadGroupFile.
    std::string Write(const char* name, const std::string& text) const {
        QFile f(QString::fromStdString(Path(name)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.data(), static_cast<qint64>(text.size()));
        return Path(name);
    }

    // The structure and every tree record the catalogue keeps for it.
    std::string Fingerprint() const {
        // Adds every tree_nodes row, in scope and path-id order, to the snapshot text. Changes to
        // tree records that the group file does not carry still show up.
        std::string out = platform::wizards::FormatGroupFile(GroupExchange(db_).Snapshot());
        services::sql::Query q(db_->impl(), "SELECT fscope, fpathid, fparentid, fname, ffullpath, fremark"
                                            " FROM tree_nodes ORDER BY fscope, fpathid");
        q.Exec();
        while (q.Next()) {
            out += '\n';
            // The six columns are joined by spaces, one row per line.
            for (int i = 0; i < 6; ++i) out += q.Text(i) + ' ';
        }
        return out;
    }

    int CatalogueNodes() const {
        services::sql::Query q(db_->impl(), "SELECT COUNT(*) FROM tree_nodes WHERE fscope = 0 AND ftype IN"
                                            " (10001, 10002, 10003, 10004, 115, 170)");
        q.Exec();
        // Returns -1 if the count query yields no row.
        return q.Next() ? q.Int(0) : -1;
    }

    services::Catalog catalog() const { return services::Catalog(db_); }

    QTemporaryDir dir_;
    std::shared_ptr<services::Database> db_;
};

TEST_F(GroupExchangeTest, RoundTripRestoresExactlyWhatWasRemovedAndASecondImportAddsNothing) {
    const std::string path = Path("group.json");
    const GroupFile written = GroupExchange(db_).Export(path);
    const std::string original = platform::wizards::FormatGroupFile(written);
    // Kept so the test can check that the import rebuilds the same number of catalogue nodes, not
    // duplicates.
    const int nodes = CatalogueNodes();

    auto c = catalog();
    c.DeleteScheme(5);  // a scheme goes only once its sub-schemes are gone
    c.DeleteScheme(4);
    c.DeleteSchemeType(2);
    c.DeleteScheme(3);
    c.RemoveCompanyFromScheme(1, 3);
    c.DeleteCurrencyScheme(2);
    c.DeleteRateSystem(2);
    // The company is removed with plain SQL on its number, not through the Catalog.
    services::sql::Exec(db_->impl(), QStringLiteral("DELETE FROM companies WHERE fnumber = 'C007'"));
    // The reduced state. Planning must leave it exactly as it is.
    const std::string removed = Fingerprint();

    // 13 labels are missing and 20 are skipped. Together that makes the 33 that a second import
    // finds already present.
    const std::set<std::string> missing = {
        "合并方案类型 02 事业部合并", "合并方案 010102 华南区域合并", "合并方案 0201 制造事业部合并",
        "合并方案 020101 装备制造子方案", "公司 C007 华信精密机械有限公司", "方案公司 0101 / C003",
        "方案公司 010102 / C004", "方案公司 010102 / C005", "方案公司 0201 / C006", "方案公司 0201 / C007",
        "方案公司 020101 / C007", "汇率体系 RS02 集团内部汇率", "外币折算方案 CS02 时态法"};
    const GroupFile file = platform::wizards::ReadGroupFile(path);
    const ImportPlan plan = GroupExchange(db_).Plan(file);
    EXPECT_EQ(Labels(plan, false), missing);
    EXPECT_EQ(plan.Skipped(), 20u);
    EXPECT_EQ(Fingerprint(), removed) << "planning wrote to the database";

    const ImportPlan done = GroupExchange(db_).Import(file);
    EXPECT_EQ(Labels(done, false), missing);
    // The snapshot text after import must equal the text exported before the deletions.
    EXPECT_EQ(platform::wizards::FormatGroupFile(GroupExchange(db_).Snapshot()), original);
    EXPECT_EQ(CatalogueNodes(), nodes);

    const std::string restored = Fingerprint();
    // Repeating the import adds 0, skips all 33 and leaves the fingerprint untouched.
    const ImportPlan again = GroupExchange(db_).Import(file);
    EXPECT_EQ(again.Added(), 0u);
    EXPECT_EQ(again.Skipped(), 33u);
    EXPECT_EQ(Fingerprint(), restored);
}

TEST_F(GroupExchangeTest, NewObjectsHangBelowExistingOnesWhateverTheirOrderInTheFile) {
    GroupFile f;
    // the child comes first; its parent is new, the parent's parent exists
    const runtime::Date from(2024, 1, 1);
    // The child comes first and names 0103, which only appears on the next line. The import
    // therefore cannot create schemes in file order.
    f.schemes.push_back({"01", "0103", "010301", "新子方案", from, std::nullopt, {{"C002", 1, false}}});
    f.schemes.push_back({"01", "", "0103", "新方案", from, runtime::Date(2024, 12, 31), {{"C001", 1, true}}});
    // The currency scheme points at the existing RS01, so its rateSystemId resolves to 1.
    f.currencySchemes.push_back({"CS09", "新折算", "备注", "RS01"});
    GroupExchange(db_).Import(f);

    auto schemes = catalog().ListSchemes();
    auto find = [&](const std::string& number) {
        return *std::find_if(schemes.begin(), schemes.end(), [&](const auto& s) { return s.number == number; });
    };
    const auto parent = find("0103"), child = find("010301");
    EXPECT_EQ(parent.typeId, 1);
    // An empty parent number gives a top-level scheme, with parentId 0.
    EXPECT_EQ(parent.parentId, 0);
    ASSERT_TRUE(parent.validTo);
    EXPECT_EQ(parent.validTo->ToDateString(), "2024-12-31");
    EXPECT_EQ(child.parentId, parent.id);
    const auto members = catalog().ListSchemeCompanies();
    EXPECT_TRUE(std::any_of(members.begin(), members.end(), [&](const auto& m) {
        return m.schemeId == parent.id && m.companyId == 1 && m.holding;
    }));
    const auto currencies = catalog().ListCurrencySchemes();
    // The new currency scheme is expected last in the list.
    EXPECT_EQ(currencies.back().number, "CS09");
    EXPECT_EQ(currencies.back().rateSystemId, 1);
}

TEST_F(GroupExchangeTest, AnAddedCompanyNeverTakesTheHoldingFlagFromTheOneTheSchemeHas) {
    GroupFile f = GroupExchange(db_).Snapshot();
    auto scheme = std::find_if(f.schemes.begin(), f.schemes.end(), [](const auto& s) { return s.number == "0101"; });
    // C004 is added to scheme 0101 with holding set, while the scheme already has company 1 as its
    // holding company.
    scheme->companies.push_back({"C004", 1, true});

    const ImportPlan done = GroupExchange(db_).Import(f);
    ASSERT_EQ(done.Added(), 1u);
    const auto added = std::find_if(done.entries.begin(), done.entries.end(), [](const auto& e) { return !e.present; });
    EXPECT_EQ(added->label, "方案公司 0101 / C004");
    // The added entry carries a note, and the holding set afterwards is still only company 1.
    EXPECT_FALSE(added->note.empty());
    std::set<int32_t> holding;
    for (const auto& m : catalog().ListSchemeCompanies())
        if (m.schemeId == 1 && m.holding) holding.insert(m.companyId);
    EXPECT_EQ(holding, std::set<int32_t>{1});
}

// --- files that are refused -------------------------------------------------------------------

// A valid file that adds one of each; every case spoils one spot of it.
constexpr const char* kValid = R"({"format": "Quenta.GroupFile", "version": 1,
 "schemeTypes": [{"number": "09", "name": "测试类型"}],
 "schemes": [{"type": "09", "parent": "", "number": "0901", "name": "测试方案", "validFrom": "2024-01-01",
              "companies": [{"company": "C901", "kind": 1, "holding": true}]},
             {"type": "09", "parent": "0901", "number": "090101", "name": "测试子方案", "validFrom": "2024-01-01"}],
 "companies": [{"number": "C901", "name": "测试公司"}],
 "rateSystems": [{"number": "RS09", "name": "测试汇率", "baseCurrencyName": "人民币", "baseCurrencyNumber": "CNY",
                  "operator": "直接标价法"}],
 "currencySchemes": [{"number": "CS09", "name": "测试折算", "rateSystem": "RS09", "remark": ""}]})";

struct BadFile {
    const char* name;
    const char* from;  // replaced once in the valid file; empty: `to` is the whole file
    const char* to;
    const char* message;
    bool planRefuses = true;  // false: only the catalogue refuses it, while importing
};

// Gives gtest the case name for failure output, instead of a dump of the struct's bytes.
void PrintTo(const BadFile& c, std::ostream* os) { *os << c.name; }

class GroupFileRefused : public GroupExchangeTest, public ::testing::WithParamInterface<BadFile> {};

// 1 type, 2 schemes, 1 scheme company, 1 company, 1 rate system and 1 currency scheme add up to 7.
// A case below only fails because of the one spot it spoils.
TEST_F(GroupExchangeTest, TheValidFileOfTheRefusedCasesImports) {
    const ImportPlan done = GroupExchange(db_).Import(platform::wizards::ReadGroupFile(Write("valid.json", kValid)));
    EXPECT_EQ(done.Added(), 7u);
    EXPECT_EQ(done.Skipped(), 0u);
}

TEST_P(GroupFileRefused, WithAClearDescriptionAndNothingChanged) {
    const BadFile& c = GetParam();
    std::string text = kValid;
    if (*c.from) {
        const auto at = text.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.from;
        // Only the first occurrence is replaced. 2024-01-01 appears twice, so BadDate spoils only
        // scheme 0901, the first item. Likewise, the first empty parent belongs to 0901; pointing
        // it at 090101 closes the circle.
        text.replace(at, std::strlen(c.from), c.to);
    } else {
        text = c.to;
    }
    const std::string path = Write("bad.json", text);
    const std::string before = Fingerprint();

    // Reads the file and then plans or imports it. Returns the error description, or "(no error)"
    // if nothing threw.
    auto attempt = [&](bool import) -> std::string {
        try {
            const GroupFile f = platform::wizards::ReadGroupFile(path);
            if (import) GroupExchange(db_).Import(f);
            else GroupExchange(db_).Plan(f);
        } catch (const runtime::Error& e) {
            return e.Description();
        }
        return "(no error)";
    };
    const std::string planned = attempt(false);
    // Only the path-separator case passes planning, because the catalogue rejects it while
    // importing.
    if (c.planRefuses) {
        EXPECT_NE(planned.find(c.message), std::string::npos) << planned;
    } else {
        EXPECT_EQ(planned, "(no error)");
    }
    const std::string refused = attempt(true);
    EXPECT_NE(refused.find(c.message), std::string::npos) << refused;
    // Neither attempt may leave a trace. In the last case the objects imported before the failing
    // one must be rolled back too.
    EXPECT_EQ(Fingerprint(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GroupFileRefused,
    ::testing::Values(
        BadFile{"NotJson", "", "{\"format\": \"Quenta.GroupFile\",", "不是有效的 JSON"},
        BadFile{"NotAnObject", "", "[1, 2]", "所选文件不是集团文件"},
        BadFile{"OtherFormat", "Quenta.GroupFile", "Other.File", "所选文件不是集团文件"},
        BadFile{"NewerVersion", "\"version\": 1", "\"version\": 2", "不支持的集团文件版本：2"},
        BadFile{"CompanyWithoutNumber", "{\"number\": \"C901\", ", "{", "公司第 1 项的“编号”缺失或不是文本"},
        BadFile{"SchemesNotAList", "\"schemes\": [", "\"schemes\": \"none\", \"x\": [", "“合并方案”不是列表"},
        BadFile{"BadDate", "2024-01-01", "2024-13-01", "合并方案第 1 项的“生效日期”不是有效日期"},
        BadFile{"BadKind", "\"kind\": 1", "\"kind\": 3", "“类别”只能是 1 或 2"},
        BadFile{"HoldingNotAFlag", "\"holding\": true", "\"holding\": \"yes\"", "“控股”不是 true 或 false"},
        BadFile{"DuplicateCompany", "{\"number\": \"C901\", \"name\": \"测试公司\"}",
                "{\"number\": \"C901\", \"name\": \"测试公司\"}, {\"number\": \"C901\", \"name\": \"又一家\"}",
                "公司编号“C901”重复"},
        BadFile{"ParentsInACircle", "\"parent\": \"\"", "\"parent\": \"090101\"", "合并方案“0901”的上级方案形成循环"},
        BadFile{"UnknownType", "\"type\": \"09\", \"parent\": \"\"", "\"type\": \"77\", \"parent\": \"\"",
                "合并方案“0901”的方案类型“77”在文件和数据库中都不存在"},
        BadFile{"UnknownParent", "\"parent\": \"0901\"", "\"parent\": \"0999\"",
                "合并方案“090101”的上级方案“0999”在文件和数据库中都不存在"},
        BadFile{"UnknownCompany", "\"company\": \"C901\"", "\"company\": \"C999\"",
                "合并方案“0901”中的公司“C999”在文件和数据库中都不存在"},
        BadFile{"UnknownRateSystem", "\"rateSystem\": \"RS09\"", "\"rateSystem\": \"RS99\"",
                "外币折算方案“CS09”的汇率体系“RS99”在文件和数据库中都不存在"},
        // the last object of the file: everything before it must be rolled back
        BadFile{"PathSeparatorInAName", "测试折算", "测试\\\\折算", "含有路径分隔符", false}),
    [](const ::testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

}  // namespace
