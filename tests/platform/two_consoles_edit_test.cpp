// Two console processes on one database (SQLite, and PostgreSQL when a test server is named)
// edit one object each round, the way a team overlaps at month end: both open the edit dialog
// of the same rate system or currency translation scheme, each has read it before either
// presses OK (they meet through flag files while their dialogs are open), then both press OK.
// The same field changed by both: exactly one is refused with a message naming the object, and
// the database holds the other's value. Different fields: both values are stored. Fault pinned:
// the second OK wrote back every field it had read, and both consoles reported success while
// one change was gone.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <map>
#include <string>
#include <vector>

#include "console_backend.h"
#include "console_process.h"

namespace {

struct Round {
    const char* folder;  // under 系统管理
    const char* item;    // the object's shown name
    const char* fillA;   // what each console fills in
    const char* fillB;
    bool sameField;
};

// Rate system 1 and 2, currency translation scheme 1 and 2 of the demo data.
const Round kRounds[] = {
    {"汇率体系", "中国人民银行外汇牌价", "FName=甲改的汇率", "FName=乙改的汇率", true},
    {"汇率体系", "集团内部汇率", "FName=甲改的内部汇率", "FBaseCurrencyName=欧元", false},
    {"外币折算方案", "期末汇率折算法", "FRemark=甲的备注", "FRemark=乙的备注", true},
    {"外币折算方案", "时态法", "FRemark=甲改的备注", "FRateSystem=香港子公司汇率", false},
};

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

std::string Script(char console, const QString& dir) {
    const char other = console == 'A' ? 'B' : 'A';
    auto flag = [&](int round, char who) {
        return Quoted((dir + QStringLiteral("/read%1%2").arg(round).arg(QChar(who))).toStdString());
    };
    // What each console lists stays as it read it: the dialogs meet over stale lists.
    std::string s = "others off\nopen 64500102\nexpand \"Z/5合并报表\\系统管理\"\n";
    for (int r = 0; r < static_cast<int>(std::size(kRounds)); ++r) {
        const Round& round = kRounds[r];
        s += "click \"Z/5合并报表\\系统管理\\" + std::string(round.folder) + "\"\n";
        s += "item " + Quoted(round.item) + "\n";
        // The dialog has read the object when it shows: say so, wait for the other's, then OK.
        s += "meet " + flag(r, console) + " " + flag(r, other) + " 120\n";
        s += "fill " + std::string(console == 'A' ? round.fillA : round.fillB) + " ok\n";
        s += "popup list mnulvedit\n";
    }
    return s;
}

// The value a `fill` argument sets ("FName=甲改的汇率" -> "甲改的汇率").
QString Filled(const char* fill) {
    const QString f = QString::fromUtf8(fill);
    return f.mid(f.indexOf(QLatin1Char('=')) + 1);
}

using console_backend::Backend;

class TwoConsolesEdit : public ::testing::TestWithParam<Backend> {};

TEST_P(TwoConsolesEdit, OverlappingDialogsNeverLoseAChange) {
    if (GetParam() == Backend::Postgres && !console_backend::PgServer())
        GTEST_SKIP() << "QUENTA_TEST_PG names no PostgreSQL server";
    console_process::EnsureApplication();
    QTemporaryDir dir;
    const console_backend::SharedDatabase db(GetParam(), dir);
    auto Value = [&db](const QString& sql) {
        const QStringList rows = db.Rows(sql);
        return rows.isEmpty() ? QString() : rows.front();
    };

    // Each console's line of every edit, round by round.
    std::map<char, std::vector<QString>> edits;
    for (const auto& [c, out] :
         console_process::RunScriptsTogether(dir, db.ConsoleArgs(), {{'A', Script('A', dir.path())}, {'B', Script('B', dir.path())}}))
        for (const QString& line : out)
            if (line.contains(QStringLiteral("\"command\":\"popup list mnulvedit\""))) edits[c].push_back(line);
    ASSERT_EQ(edits['A'].size(), std::size(kRounds));
    ASSERT_EQ(edits['B'].size(), std::size(kRounds));

    const QString refused = QStringLiteral("已被其他用户修改");
    for (std::size_t r = 0; r < std::size(kRounds); ++r) {
        const Round& round = kRounds[r];
        SCOPED_TRACE(std::string(round.item) + (round.sameField ? ", same field" : ", different fields"));
        const bool refusedA = edits['A'][r].contains(refused), refusedB = edits['B'][r].contains(refused);
        const bool rate = QString::fromUtf8(round.folder) == QStringLiteral("汇率体系");
        const int id = r % 2 == 0 ? 1 : 2;
        auto field = [&](const char* fill) {
            const QString key = QString::fromUtf8(fill).section(QLatin1Char('='), 0, 0);
            if (key == QStringLiteral("FName"))
                return Value(QStringLiteral("SELECT fname FROM %1 WHERE fid = %2")
                                     .arg(rate ? QStringLiteral("rate_systems") : QStringLiteral("currency_schemes"))
                                     .arg(id));
            if (key == QStringLiteral("FBaseCurrencyName"))
                return Value(QStringLiteral("SELECT fbasecurrencyname FROM rate_systems WHERE fid = %1").arg(id));
            if (key == QStringLiteral("FRateSystem"))
                return Value(QStringLiteral("SELECT r.fname FROM currency_schemes c JOIN rate_systems r"
                                                " ON r.fid = c.fratesystemid WHERE c.fid = %1")
                                     .arg(id));
            return Value(QStringLiteral("SELECT t.fremark FROM currency_schemes c JOIN tree_nodes t ON t.fscope = 0"
                                            " AND t.fpathid = c.fpathid WHERE c.fid = %1")
                                 .arg(id));
        };
        if (round.sameField) {
            EXPECT_NE(refusedA, refusedB) << "exactly one is refused\nA: " << edits['A'][r].left(600).toStdString()
                                          << "\nB: " << edits['B'][r].left(600).toStdString();
            const QString& line = refusedA ? edits['A'][r] : edits['B'][r];
            EXPECT_TRUE(line.contains(QStringLiteral("“") + QString::fromUtf8(round.item) + QStringLiteral("”")))
                << "the message names the object: " << line.left(600).toStdString();
            // the database holds the value of the console that was not refused
            const char* kept = refusedA ? round.fillB : round.fillA;
            EXPECT_EQ(field(kept).toStdString(), Filled(kept).toStdString());
        } else {
            EXPECT_FALSE(refusedA) << edits['A'][r].left(600).toStdString();
            EXPECT_FALSE(refusedB) << edits['B'][r].left(600).toStdString();
            EXPECT_EQ(field(round.fillA).toStdString(), Filled(round.fillA).toStdString());
            EXPECT_EQ(field(round.fillB).toStdString(), Filled(round.fillB).toStdString());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, TwoConsolesEdit, QUENTA_CONSOLE_BACKENDS, console_backend::BackendName);

}  // namespace
