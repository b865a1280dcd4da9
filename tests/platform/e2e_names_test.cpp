// Object names users type, end to end through the console: a scheme type of each name is
// created from the navigator, listed, made the current node (its path then filters the tree
// list), given a scheme, renamed, and deleted; only that object is touched, and names the
// path separator or blanks would break are refused before anything is stored.
#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlQuery>

#include <string>

#include "console_process.h"
#include "services/database.h"

namespace {

struct NameCase {
    const char* what;
    std::string name;
};

const std::string k255(255 - 3, 'x');  // with "名" (3 bytes in UTF-8, 1 character) below

const NameCase kNames[] = {
    {"apostrophe", "O'Brien集团"},
    {"percent", "100%控股"},
    {"star", "A*B"},
    {"brackets", "[甲]乙"},
    {"underscore", "a_b_c"},
    {"hash", "#1方案"},
    {"double quotes", "\"引号\"方案"},
    {"leading and trailing blanks", "  前后空格  "},
    {"255 characters", k255.substr(0, 254) + "名"},
    {"emoji", "合并😀方案"},
    {"right to left", "שלום عربي"},
    {"Chinese and Latin", "华信Group合并"},
};

// A script argument for a name: quoted, quotes doubled.
std::string Arg(const std::string& s) {
    std::string out = "\"";
    for (char c : s) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

QStringList SchemeTypeNames(const QString& file) {
    QStringList out;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("names"));
        db.setDatabaseName(file);
        EXPECT_TRUE(db.open());
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT fname FROM scheme_types ORDER BY fid")));
        while (q.next()) out << q.value(0).toString();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("names"));
    return out;
}

class AwkwardNames : public ::testing::TestWithParam<NameCase> {
protected:
    static void SetUpTestSuite() { console_process::EnsureApplication(); }
    QTemporaryDir dir;
};

TEST_P(AwkwardNames, CreateListFilterEditAndDeleteExactlyThatObject) {
    const std::string name = GetParam().name;
    const QString db = dir.filePath(QStringLiteral("quenta.sqlite"));
    services::Database::Open(services::DatabaseConfig::Sqlite(db.toStdString()));
    const QStringList before = SchemeTypeNames(db);
    const std::string folder = "Z/5合并报表\\系统管理\\合并方案";
    const std::string node = folder + "\\" + name;

    const std::string script =
        "open 64500102\n"
        "expand \"Z/5合并报表\\系统管理\"\n"
        "click " + Arg(folder) + "\n"
        "fill FName=" + Arg(name) + " FNumber=N1 ok\n"
        "popup list mnulvnew item1\n"
        "expect errors.length 0\n"
        "expect list.items.length 3\n"
        "expect list.items[text=" + Arg(name) + "].selected true\n"
        // The new node is current: refreshes after a change there filter by its path.
        "expand " + Arg(folder) + "\n"
        "click " + Arg(node) + "\n"
        "expect current.CurPathName " + Arg(node) + "\n"
        "fill FName=子方案 FNumber=S1 ok\n"
        "popup list mnulvnew item1\n"
        "expect errors.length 0\n"
        "expect list.items.length 1\n"
        "expect list.items.0.text 子方案\n"
        "click " + Arg(folder) + "\n"
        "item " + Arg(name) + "\n"
        "fill FName=" + Arg(name + "改") + " ok\n"
        "popup list mnulvedit\n"
        "expect errors.length 0\n"
        "expect list.items[text=" + Arg(name + "改") + "].selected true\n";
    QStringList lines = console_process::RunScript(dir, db, script);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(console_process::ErrorsOn(lines.last()), 0) << lines.last().toStdString();
    QStringList expected = before;
    expected << QString::fromStdString(name + "改");
    EXPECT_EQ(SchemeTypeNames(db), expected) << "exactly that object, renamed, and no other";

    // Deleting it takes its scheme first; then the scheme type goes, and only it.
    const std::string renamed = node + "改";
    lines = console_process::RunScript(dir, db,
        "open 64500102\n"
        "expand \"Z/5合并报表\\系统管理\"\n"
        "expand " + Arg(folder) + "\n"
        "click " + Arg(renamed) + "\n"
        "item 子方案\n"
        "answer yes\n"
        "popup list mnulvdelete\n"
        "expect errors.length 0\n"
        "click " + Arg(folder) + "\n"
        "item " + Arg(name + "改") + "\n"
        "answer yes\n"
        "popup list mnulvdelete\n"
        "expect errors.length 0\n");
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(SchemeTypeNames(db), before);
}

INSTANTIATE_TEST_SUITE_P(Names, AwkwardNames, ::testing::ValuesIn(kNames),
                         [](const ::testing::TestParamInfo<NameCase>& info) {
                             std::string n = info.param.what;
                             for (char& c : n)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return n;
                         });

TEST(RefusedNames, ASeparatorOrOnlyBlanksStoreNothingAndSaySo) {
    console_process::EnsureApplication();
    for (const std::string name : {"海外\\合并", "", "   ", "\u3000\u3000"}) {
        QTemporaryDir dir;
        const QString db = dir.filePath(QStringLiteral("quenta.sqlite"));
        services::Database::Open(services::DatabaseConfig::Sqlite(db.toStdString()));
        const QStringList before = SchemeTypeNames(db);
        const QStringList lines = console_process::RunScript(dir, db,
            "open 64500102\n"
            "expand \"Z/5合并报表\\系统管理\"\n"
            "click \"Z/5合并报表\\系统管理\\合并方案\"\n"
            "fill FName=" + Arg(name) + " FNumber=N1 ok\n"
            "popup list mnulvnew item1\n");
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_TRUE(lines.last().contains(QStringLiteral("\"messages\":[\""))) << name << lines.last().toStdString();
        EXPECT_EQ(SchemeTypeNames(db), before) << name;
    }
}

}  // namespace
