// Two console processes on one database: A creates, renames, moves and deletes while B only
// watches. With the option on, B ends showing exactly what a console opened afterwards shows,
// and keeps its current node, selection, expansion and hosted function, unless A deleted its
// current node; A never gets its own writes back. With the option off, B shows nothing new.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <map>
#include <set>
#include <string>

#include "console_backend.h"
#include "console_process.h"

namespace {

using console_backend::Backend;

const std::string kSchemes = "Z/5合并报表\\系统管理\\合并方案";
const std::string kType1 = kSchemes + "\\股份公司合并";
const std::string kGroup = kType1 + "\\集团合并";

std::string Q(const std::string& s) { return "\"" + s + "\""; }

// How a user looks at the scheme types: the branches open, a folder current, an item of its
// list chosen (none when `item` is empty).
std::string Look(const std::string& current, const std::string& item) {
    std::string s = "open 64500102\n"
                    "expand " + Q("Z/5合并报表\\系统管理") + "\n"
                    "expand " + Q(kSchemes) + "\n"
                    "click " + Q(kType1) + "\n"
                    "expand " + Q(kGroup) + "\n"
                    "click " + Q(current) + "\n";
    if (!item.empty()) s += "item " + item + "\nexpect ok true\n";
    return s;
}

// A's writes: two scheme types created, one renamed, one deleted, a scheme moved.
std::string Writer(const QString& dir, const std::string& doomed) {
    auto flag = [&](const char* name) { return Q((dir + "/" + name).toStdString()); };
    std::string s = Look(kSchemes, "事业部合并");
    s += "touch " + flag("readyA") + "\nwait-for " + flag("readyB") + " 120\nexpect ok true\n";
    s += "fill FName=甲类型 FNumber=J1 ok\npopup list mnulvnew item1\n";
    s += "fill FName=乙类型 FNumber=J2 ok\npopup list mnulvnew item1\n";
    s += "item 乙类型\nfill FName=乙类型改 ok\npopup list mnulvedit\n";
    s += "item " + doomed + "\nanswer yes\npopup list mnulvdelete\n";
    s += "click " + Q(kGroup + "\\华东区域合并") + "\nanswer yes\n";
    s += "drag " + Q(kGroup + "\\华东区域合并") + " " + Q(kType1) + "\n";
    s += "state\n";  // A's own count of other users' changes
    s += "touch " + flag("doneA") + "\n";
    return s;
}

// B looks, then waits for A; with the option on, until it has shown A's changes.
std::string Watcher(const QString& dir, bool on, const std::string& current) {
    auto flag = [&](const char* name) { return Q((dir + "/" + name).toStdString()); };
    std::string s = std::string("others ") + (on ? "on" : "off") + "\n";
    s += Look(current, current == kSchemes ? "事业部合并" : "");
    s += "state\n";  // before
    s += "touch " + flag("readyB") + "\nwait-for " + flag("readyA") + " 120\nexpect ok true\n";
    s += "wait-for " + flag("doneA") + " 180\nexpect ok true\n";
    if (on) s += "wait-change 30\nexpect ok true\n";
    s += "state\n";  // after
    return s;
}

QJsonObject StateLine(const QStringList& lines, int nth_from_end = 0) {
    std::vector<QJsonObject> states;
    for (const QString& line : lines) {
        const QJsonObject o = QJsonDocument::fromJson(line.toUtf8()).object();
        if (o.value(QStringLiteral("command")).toString() == QStringLiteral("state")) states.push_back(o);
    }
    if (static_cast<int>(states.size()) <= nth_from_end) return {};
    return states[states.size() - 1 - nth_from_end];
}

// What the user sees, order aside: tree paths with their expansion and selection, list items.
std::set<std::string> Shown(const QJsonObject& state) {
    std::set<std::string> out;
    for (const auto& v : state.value(QStringLiteral("tree")).toArray()) {
        const QJsonObject n = v.toObject();
        out.insert("tree " + n.value(QStringLiteral("path")).toString().toStdString() +
                   (n.value(QStringLiteral("expanded")).toBool() ? " +" : "") +
                   (n.value(QStringLiteral("selected")).toBool() ? " *" : ""));
    }
    for (const auto& v : state.value(QStringLiteral("list")).toObject().value(QStringLiteral("items")).toArray()) {
        const QJsonObject i = v.toObject();
        out.insert("list " + i.value(QStringLiteral("text")).toString().toStdString() +
                   (i.value(QStringLiteral("selected")).toBool() ? " *" : ""));
    }
    return out;
}

// What one shows and the other does not, one entry a line ("" when they show the same).
std::string Diff(const std::set<std::string>& a, const std::set<std::string>& b) {
    std::string out;
    for (const auto& x : a)
        if (!b.count(x)) out += "  only the first: " + x + "\n";
    for (const auto& x : b)
        if (!a.count(x)) out += "  only the second: " + x + "\n";
    return out;
}

std::string Json(const QJsonValue& v) {
    if (v.isObject()) return QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact).toStdString();
    if (v.isArray()) return QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact).toStdString();
    return v.toVariant().toString().toStdString();
}

// What a console's line says of other users' changes it has shown.
std::string Others(const QJsonObject& state) {
    const QJsonObject o = state.value(QStringLiteral("othersChanges")).toObject();
    return std::string(o.value(QStringLiteral("watching")).toBool() ? "watching" : "not watching") + ", " +
           std::to_string(o.value(QStringLiteral("rounds")).toInt()) + " rounds, " +
           std::to_string(o.value(QStringLiteral("changes")).toInt()) + " changes";
}

class ChangesSeen : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        if (GetParam() == Backend::Postgres && !console_backend::PgServer())
            GTEST_SKIP() << "QUENTA_TEST_PG names no PostgreSQL server";
        console_process::EnsureApplication();
        ASSERT_TRUE(dir_.isValid());
        db_ = std::make_unique<console_backend::SharedDatabase>(GetParam(), dir_);
        // The scheme type A deletes, there before either console starts.
        const auto made = console_process::RunScript(dir_, db_->ConsoleArgs(),
                                                     Look(kSchemes, "事业部合并") +
                                                         "fill FName=待删类型 FNumber=D1 ok\npopup list mnulvnew item1\n");
        ASSERT_FALSE(made.isEmpty());
    }

    // A console opened once both have ended: what the database holds, as the navigator shows it.
    QJsonObject Fresh(const std::string& current, const std::string& more = {}) {
        QTemporaryDir own;
        const auto lines =
            console_process::RunScript(own, db_->ConsoleArgs(), Look(current, "事业部合并") + more + "state\n");
        return StateLine(lines);
    }

    std::map<char, QStringList> Run(bool on, const std::string& current) {
        return console_process::RunScriptsTogether(
            dir_, db_->ConsoleArgs(), {{'A', Writer(dir_.path(), "待删类型")}, {'B', Watcher(dir_.path(), on, current)}});
    }

    QTemporaryDir dir_;
    std::unique_ptr<console_backend::SharedDatabase> db_;
};

TEST_P(ChangesSeen, WithoutAnyActionBShowsWhatAWroteAndKeepsItsPlace) {
    auto lines = Run(true, kSchemes);
    const QJsonObject before = StateLine(lines['B'], 1), after = StateLine(lines['B']);
    ASSERT_FALSE(before.isEmpty());
    ASSERT_FALSE(after.isEmpty());
    const QJsonObject fresh = Fresh(kSchemes);
    ASSERT_FALSE(fresh.isEmpty());

    EXPECT_EQ(Diff(Shown(after), Shown(fresh)), "");
    EXPECT_NE(Shown(after), Shown(before)) << "A's writes changed nothing that B shows";
    for (const char* field : {"current", "selected", "hosted", "leftCaption"})
        EXPECT_EQ(Json(after.value(QLatin1String(field))), Json(before.value(QLatin1String(field)))) << field;

    // A handed nothing of its own writes to its navigator; B got A's.
    const QJsonObject a = StateLine(lines['A']);
    EXPECT_EQ(Others(a), "watching, 0 rounds, 0 changes");
    EXPECT_GT(after.value(QStringLiteral("othersChanges")).toObject().value(QStringLiteral("changes")).toInt(), 0);
    for (const QString& line : lines['B']) EXPECT_EQ(console_process::ErrorsOn(line), 0) << line.toStdString();
}

TEST_P(ChangesSeen, WhenADeletesBsCurrentNodeBGoesToItsParentAndSaysSo) {
    const std::string doomed = kSchemes + "\\待删类型";
    auto lines = Run(true, doomed);
    const QJsonObject after = StateLine(lines['B']);
    ASSERT_FALSE(after.isEmpty());
    EXPECT_EQ(after.value(QStringLiteral("current")).toObject().value(QStringLiteral("CurPathName")).toString().toStdString(),
              kSchemes);
    // B had its scheme folder open (its current node was inside); a click on the folder closes it.
    const QJsonObject fresh = Fresh(kSchemes, "expand " + Q(kSchemes) + "\n");
    // The tree as the database holds it; the list is the parent's own.
    std::set<std::string> afterTree, freshTree;
    for (const auto& s : Shown(after))
        if (s.rfind("tree ", 0) == 0) afterTree.insert(s);
    for (const auto& s : Shown(fresh))
        if (s.rfind("tree ", 0) == 0) freshTree.insert(s);
    EXPECT_EQ(Diff(afterTree, freshTree), "");
    // The status bar says so (for a while).
    const QJsonObject before = StateLine(lines['B'], 1);
    EXPECT_NE(Json(after.value(QStringLiteral("statusBar"))), Json(before.value(QStringLiteral("statusBar"))));
}

TEST_P(ChangesSeen, WithTheOptionOffBShowsNothingNewUntilARefresh) {
    auto lines = Run(false, kSchemes);
    const QJsonObject before = StateLine(lines['B'], 1), after = StateLine(lines['B']);
    ASSERT_FALSE(after.isEmpty());
    EXPECT_EQ(Diff(Shown(after), Shown(before)), "");
    EXPECT_NE(Shown(after), Shown(Fresh(kSchemes)));
    EXPECT_EQ(Others(after), "not watching, 0 rounds, 0 changes");
}

INSTANTIATE_TEST_SUITE_P(Backends, ChangesSeen, QUENTA_CONSOLE_BACKENDS, console_backend::BackendName);

}  // namespace
