// Two console processes on one database (SQLite in WAL mode, or PostgreSQL) at the same time, each a scripted user:
// both create, rename and delete scheme types; then each refreshes and sees the other's; then
// one deletes an object the other still lists, and the other's edit of it is reported, not a
// crash. Nothing is lost, nothing clashes, every write ends as its console left it.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <map>
#include <string>

#include "console_backend.h"
#include "console_process.h"

namespace {

constexpr int kObjects = 12;

std::string Name(char console, int i) { return std::string(1, console) + "方案类型" + std::to_string(i); }
std::string Renamed(char console, int i) { return Name(console, i) + "改"; }
// Every third object is renamed, every third (from the second) deleted.
bool IsRenamed(int i) { return i % 3 == 1; }
bool IsDeleted(int i) { return i % 3 == 2; }

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// One console's script: ready to write, it waits for the other to be ready too, so that their
// writes overlap; then its writes, a signal, the other's writes seen after a refresh, and a
// last round in which `console` 'A' deletes what 'B' edits. A wait that runs out ends the
// script (its `expect` fails), so a run in which one console finishes first cannot pass.
std::string Script(char console, const QString& dir) {
    const char other = console == 'A' ? 'B' : 'A';
    auto flag = [&](const char* what, char who) { return Quoted((dir + "/" + what + who).toStdString()); };
    auto waitFor = [&](const char* what, char who) {
        return "wait-for " + flag(what, who) + " 120\nexpect ok true\n";
    };
    // Other users' changes are not shown as they come: B's list must stay stale until it refreshes.
    std::string s =
        "others off\n"
        "open 64500102\n"
        "expand \"Z/5合并报表\\系统管理\"\n"
        "click \"Z/5合并报表\\系统管理\\合并方案\"\n";
    s += "touch " + flag("ready", console) + "\n";
    s += waitFor("ready", other);
    for (int i = 0; i < kObjects; ++i) {
        s += "fill FName=" + Name(console, i) + " FNumber=" + std::string(1, console) + std::to_string(i) + " ok\n";
        s += "popup list mnulvnew item1\n";
        if (IsRenamed(i)) s += "item " + Name(console, i) + "\nfill FName=" + Renamed(console, i) + " ok\npopup list mnulvedit\n";
        if (IsDeleted(i)) s += "item " + Name(console, i) + "\nanswer yes\npopup list mnulvdelete\n";
    }
    s += "touch " + flag("written", console) + "\n";
    s += waitFor("written", other);
    s += "popup list mnulvrefresh\n";
    s += "state\n";  // the line the test reads for what this console lists
    s += "touch " + flag("listed", console) + "\n";
    if (console == 'A') {
        // Only once B lists it, so that B's list is stale when A has deleted it.
        s += waitFor("listed", 'B');
        s += "item " + Name('B', 0) + "\nanswer yes\npopup list mnulvdelete\n";
        s += "touch " + flag("deleted", 'A') + "\n";
    } else {
        s += waitFor("deleted", 'A');
        s += "item " + Name('B', 0) + "\nfill FName=" + Name('B', 0) + "再改 ok\npopup list mnulvedit\n";
    }
    return s;
}

using console_backend::Backend;

class TwoConsoles : public ::testing::TestWithParam<Backend> {};

TEST_P(TwoConsoles, WritingAtOnceLosesNothingAndEachSeesTheOthersObjects) {
    if (GetParam() == Backend::Postgres && !console_backend::PgServer())
        GTEST_SKIP() << "QUENTA_TEST_PG names no PostgreSQL server";
    console_process::EnsureApplication();
    QTemporaryDir dir;
    const console_backend::SharedDatabase db(GetParam(), dir);
    auto Names = [&db](const char* sql) { return db.Rows(QString::fromUtf8(sql)); };
    const QStringList typesBefore = Names("SELECT fname FROM scheme_types");

    std::map<char, QStringList> lines =
        console_process::RunScriptsTogether(dir, db.ConsoleArgs(), {{'A', Script('A', dir.path())}, {'B', Script('B', dir.path())}});

    // Each wrote only once the other was ready to write.
    for (auto& [c, out] : lines) {
        const QString barrier = QStringLiteral("ready") + QChar(c == 'A' ? 'B' : 'A');
        QString met;
        for (const QString& line : out)
            if (line.contains(QStringLiteral("\"command\":\"wait-for")) && line.contains(barrier)) met = line;
        EXPECT_TRUE(met.contains(QStringLiteral("\"ok\":true"))) << c << " did not meet the other: " << met.left(240).toStdString();
    }

    // Every write of both consoles succeeded while the other wrote too.
    int conflicts = 0;
    for (auto& [c, out] : lines)
        for (const QString& line : out.mid(0, out.size() - (c == 'B' ? 4 : 0)))
            if (console_process::ErrorsOn(line) > 0) {
                ++conflicts;
                ADD_FAILURE() << c << ": " << line.toStdString();
            }

    // Each lists the other's objects after its refresh, under the names the other left.
    for (char c : {'A', 'B'}) {
        const char other = c == 'A' ? 'B' : 'A';
        QString listed;
        for (const QString& line : lines[c])
            if (line.contains(QStringLiteral("\"command\":\"state\""))) listed = line;
        ASSERT_FALSE(listed.isEmpty()) << c;
        // The list's items only: the tree may still show a node until its folder is reloaded.
        listed = listed.mid(listed.indexOf(QStringLiteral("\"list\":")));
        listed = listed.left(listed.indexOf(QStringLiteral("\"hosted\":")));
        for (int i = 0; i < kObjects; ++i) {
            const std::string expected = IsRenamed(i) ? Renamed(other, i) : Name(other, i);
            const bool shown = listed.contains(QString::fromStdString("\"text\":\"" + expected + "\""));
            EXPECT_EQ(shown, !IsDeleted(i)) << c << " sees " << expected;
        }
    }

    // The database holds exactly what both left: nothing lost, nothing twice.
    QStringList expected = typesBefore;
    for (char c : {'A', 'B'})
        for (int i = 0; i < kObjects; ++i) {
            if (IsDeleted(i) || (c == 'B' && i == 0)) continue;
            expected << QString::fromStdString(IsRenamed(i) ? Renamed(c, i) : Name(c, i));
        }
    expected.sort();
    EXPECT_EQ(Names("SELECT fname FROM scheme_types"), expected);
    EXPECT_EQ(Names("SELECT fname FROM tree_nodes WHERE fparentid = 140"), expected)
        << "the tree records follow the scheme types";

    // B clicks the object A deleted, then edits it: told by the name it showed, never by an id,
    // and its list and tree no longer show it; the console goes on.
    ASSERT_FALSE(lines['B'].isEmpty());
    const QString goneName = QString::fromStdString(Name('B', 0));
    const QString gone = QStringLiteral("合并方案类型“%1”已被其他用户删除。").arg(goneName);
    bool told = false;
    for (const QString& line : lines['B']) {
        told = told || line.contains(gone);
        EXPECT_FALSE(line.contains(QStringLiteral("不存在"))) << line.toStdString();
    }
    EXPECT_TRUE(told) << gone.toStdString();
    const QString& stale = lines['B'].last();
    EXPECT_EQ(console_process::ErrorsOn(stale), 0) << stale.toStdString();
    EXPECT_FALSE(stale.contains(QStringLiteral("\"text\":\"%1\"").arg(goneName))) << stale.toStdString();
    std::printf("two consoles: %d operations each, %d conflicts, %d lost\n", kObjects + kObjects / 3 * 2, conflicts,
                static_cast<int>(expected.size()) - static_cast<int>(Names("SELECT fname FROM scheme_types").size()));
}

INSTANTIATE_TEST_SUITE_P(Backends, TwoConsoles, QUENTA_CONSOLE_BACKENDS, console_backend::BackendName);

}  // namespace
