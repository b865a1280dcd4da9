// The console executable started unattended (offscreen, --quit-after) against configurations
// that cannot work: each start-up error reaches standard error, the process ends non-zero by
// itself, and a password from the connection string shows up nowhere. Its --help and --version.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>

#include <string>
#include <vector>

#include "services/database.h"

namespace {

constexpr const char* kSecret = "Pw-7fQ2-not-for-logs";

struct StartCase {
    const char* name;
    const char* variable;  // QUENTA_PG or QUENTA_DB
    const char* value;     // "{dir}" stands for the test's folder
    QByteArray fileBytes;  // written to {dir}/named.sqlite when not null
    const char* named;     // what standard error must name besides the variable
};

class ConsoleStart : public ::testing::TestWithParam<StartCase> {
protected:
    struct Outcome {
        bool finished = false;
        int exitCode = -1;
        QProcess::ExitStatus status = QProcess::CrashExit;
        std::string errors;
    };

    Outcome Run(const QString& variable, const QString& value) {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("QUENTA_PG"));
        env.remove(QStringLiteral("QUENTA_DB"));
        env.insert(variable, value);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("HOME"), dir.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("QUENTA_TRACE"), dir.filePath(QStringLiteral("trace.log")));
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(QUENTA_CONSOLE_EXE), {QStringLiteral("--quit-after"), QStringLiteral("3000")});
        Outcome out;
        // Generous bound: a hang is what this guards against, not speed.
        out.finished = process.waitForFinished(120000);
        if (!out.finished) {
            process.kill();
            process.waitForFinished();
        }
        out.exitCode = process.exitCode();
        out.status = process.exitStatus();
        out.errors = process.readAllStandardError().toStdString();
        return out;
    }

    // Every file the run left in its folder (settings, trace, data) as one text.
    std::string FilesLeft() const {
        std::string all;
        QDirIterator it(dir.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            if (f.open(QIODevice::ReadOnly)) all += f.readAll().toStdString();
        }
        return all;
    }

    QTemporaryDir dir;
};

TEST_P(ConsoleStart, AStartUpErrorGoesToStandardErrorAndTheRunEndsNonZero) {
    const StartCase& c = GetParam();
    const QString file = dir.filePath(QStringLiteral("named.sqlite"));
    if (!c.fileBytes.isNull()) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.fileBytes);
    }
    QString value = QString::fromUtf8(c.value);
    value.replace(QStringLiteral("{dir}"), dir.path());

    const Outcome out = Run(QString::fromLatin1(c.variable), value);
    ASSERT_TRUE(out.finished) << "the console did not end by itself";
    EXPECT_EQ(out.status, QProcess::NormalExit) << out.errors;  // not "terminate called"
    EXPECT_NE(out.exitCode, 0) << out.errors;
    EXPECT_NE(out.errors.find(c.variable), std::string::npos) << out.errors;
    EXPECT_NE(out.errors.find(c.named), std::string::npos) << out.errors;
    // A named file is never replaced by a demo database.
    if (!c.fileBytes.isNull()) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), c.fileBytes);
    } else if (std::string(c.variable) == "QUENTA_DB") {
        EXPECT_FALSE(QFileInfo::exists(file));
    }
    // The password of a connection string appears in no message and no file the run wrote.
    EXPECT_EQ(out.errors.find(kSecret), std::string::npos) << out.errors;
    EXPECT_EQ(FilesLeft().find(kSecret), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ConsoleStart,
    ::testing::Values(
        StartCase{"BadPort", "QUENTA_PG", "host=127.0.0.1 port=abc dbname=q user=q password=Pw-7fQ2-not-for-logs",
                  QByteArray(), "port"},
        // Port 1 on the loopback refuses at once: the connection error itself is reported.
        StartCase{"RefusedConnection", "QUENTA_PG",
                  "host=127.0.0.1 port=1 dbname=q user=q password=Pw-7fQ2-not-for-logs", QByteArray(), "127.0.0.1"},
        StartCase{"MissingFile", "QUENTA_DB", "{dir}/named.sqlite", QByteArray(), "named.sqlite"},
        StartCase{"EmptyFile", "QUENTA_DB", "{dir}/named.sqlite", QByteArray(""), "not a database"},
        StartCase{"RandomBytes", "QUENTA_DB", "{dir}/named.sqlite",
                  QByteArray::fromHex("9c4be1d27f03aa5610ee84c39b27d5f0").repeated(256), "not a database"}),
    [](const ::testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

// The console's first start creates the demo database at its default place; the user's
// starting scheme type becomes the demo's first, unless the user's settings already name one.
class ConsoleFirstStart : public ConsoleStart {
protected:
    QString SettingsFile() const { return dir.filePath(QStringLiteral("config/Quenta/CR.conf")); }
    QVariant SchemeType() const {
        return QSettings(SettingsFile(), QSettings::IniFormat).value(QStringLiteral("ControlPanel/FrameworkID"));
    }
};

TEST_F(ConsoleFirstStart, ANewDemoStartsTheUserOnItsFirstSchemeTypeAndKeepsAChoiceMade) {
    const Outcome first = Run(QStringLiteral("QUENTA_LANG"), QStringLiteral("CHS"));
    ASSERT_TRUE(first.finished && first.exitCode == 0) << first.errors;
    EXPECT_EQ(SchemeType().toInt(), 1) << first.errors;

    // The user chooses another type; a new demo database does not take it back.
    {
        QSettings settings(SettingsFile(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("ControlPanel/FrameworkID"), 2);
    }
    ASSERT_TRUE(QDir(dir.filePath(QStringLiteral("data"))).removeRecursively());
    const Outcome second = Run(QStringLiteral("QUENTA_LANG"), QStringLiteral("CHS"));
    ASSERT_TRUE(second.finished && second.exitCode == 0) << second.errors;
    EXPECT_EQ(SchemeType().toInt(), 2) << second.errors;
}

// An unattended run (--screenshot, --timing, --quit-after) that meets an error after start-up
// writes it to standard error and goes on to its end: no box waits for an answer. The settings
// error is in the console's language.
struct UnattendedCase {
    const char* name;
    const char* lang;
    bool settingsWritable;
    bool damagedDatabase;  // the demo with its tree of nodes gone
    QStringList arguments;
    const char* reported;  // part of standard error
};

class UnattendedRun : public ::testing::TestWithParam<UnattendedCase> {
protected:
    QTemporaryDir dir;
};

TEST_P(UnattendedRun, ReportsTheErrorOnStandardErrorAndEndsByItself) {
    const UnattendedCase& c = GetParam();
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QUENTA_PG"));
    env.remove(QStringLiteral("QUENTA_DB"));
    env.remove(QStringLiteral("QUENTA_AUTO_ANSWER"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QUENTA_LANG"), QString::fromLatin1(c.lang));
    env.insert(QStringLiteral("HOME"), dir.path());
    env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
    // Settings under a plain file cannot be written, whoever runs the test (root included).
    QString config = dir.filePath(QStringLiteral("config"));
    if (!c.settingsWritable) {
        QFile blocker(dir.filePath(QStringLiteral("blocker")));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        config = blocker.fileName() + QStringLiteral("/config");
    }
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    if (c.damagedDatabase) {
        const QString file = dir.filePath(QStringLiteral("damaged.sqlite"));
        services::Database::Open(services::DatabaseConfig::Sqlite(file.toStdString()));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("damage"));
            db.setDatabaseName(file);
            ASSERT_TRUE(db.open());
            ASSERT_TRUE(QSqlQuery(db).exec(QStringLiteral("DROP TABLE tree_nodes")));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("damage"));
        env.insert(QStringLiteral("QUENTA_DB"), file);
    }
    process.setProcessEnvironment(env);
    QStringList args = c.arguments;
    args.replaceInStrings(QStringLiteral("{dir}"), dir.path());
    process.start(QStringLiteral(QUENTA_CONSOLE_EXE), args);
    // A box waiting for an answer never ends: the time-out is the failure, not a measure.
    const bool finished = process.waitForFinished(90000);
    if (!finished) {
        process.kill();
        process.waitForFinished();
    }
    const std::string err = process.readAllStandardError().toStdString();
    ASSERT_TRUE(finished) << "the run waited on a box; standard error so far:\n" << err;
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << err;
    EXPECT_EQ(process.exitCode(), 0) << err;
    EXPECT_NE(err.find(c.reported), std::string::npos) << err;
    EXPECT_EQ(err.find("Cannot write the setting"), std::string::npos) << err;
}

const QStringList kShot = {QStringLiteral("--func"), QStringLiteral("64500101"), QStringLiteral("--accept-period"),
                           QStringLiteral("--screenshot"), QStringLiteral("{dir}/shot.png")};

INSTANTIATE_TEST_SUITE_P(
    Table, UnattendedRun,
    ::testing::Values(
        UnattendedCase{"ScreenshotWithUnwritableSettings", "CHS", false, false, kShot,
                       "无法保存设置 ControlPanel/CycleID"},
        UnattendedCase{"ScreenshotWithUnwritableSettingsInEnglish", "EN", false, false, kShot,
                       "Cannot save the setting ControlPanel/CycleID"},
        UnattendedCase{"QuitAfterWithUnwritableSettings", "CHS", false, false,
                       {QStringLiteral("--func"), QStringLiteral("64500101"), QStringLiteral("--accept-period"),
                        QStringLiteral("--quit-after"), QStringLiteral("3000")},
                       "无法保存设置 ControlPanel/CycleID"},
        UnattendedCase{"ScreenshotOfADamagedDatabase", "CHS", true, true, kShot, "quenta-console: 错误："},
        UnattendedCase{"TimingOfADamagedDatabase", "CHS", true, true,
                       {QStringLiteral("--func"), QStringLiteral("64500101"), QStringLiteral("--accept-period"),
                        QStringLiteral("--timing")},
                       "quenta-console: 错误："}),
    [](const ::testing::TestParamInfo<UnattendedCase>& info) { return std::string(info.param.name); });

// --help and --version answer on a machine without any display (the manual page is made from
// them while building), print to standard output and end with 0.
struct TextCase {
    const char* name;
    QStringList arguments;
    std::vector<std::string> printed;  // each must appear in standard output
};

class ConsoleText : public ::testing::TestWithParam<TextCase> {};

TEST_P(ConsoleText, PrintsWithoutADisplayAndEndsWithZero) {
    const TextCase& c = GetParam();
    QTemporaryDir dir;
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // The X11 platform with no server to reach: asking for a display would abort.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("HOME"), dir.path());
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(QUENTA_CONSOLE_EXE), c.arguments);
    ASSERT_TRUE(process.waitForFinished(120000)) << "the console did not end by itself";
    const std::string out = process.readAllStandardOutput().toStdString();
    const std::string err = process.readAllStandardError().toStdString();
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << err;
    EXPECT_EQ(process.exitCode(), 0) << err;
    for (const std::string& text : c.printed) EXPECT_NE(out.find(text), std::string::npos) << text << " in:\n" << out;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ConsoleText,
    ::testing::Values(
        TextCase{"Version", {QStringLiteral("--version")}, {"quenta-console " QUENTA_VERSION "\n"}},
        TextCase{"VersionAmongOtherOptions",
                 {QStringLiteral("--lang"), QStringLiteral("EN"), QStringLiteral("--version")},
                 {"quenta-console " QUENTA_VERSION "\n"}},
        // The manual page has only this text: every way of running the console is in it.
        TextCase{"Help",
                 {QStringLiteral("--help")},
                 {"--version", "--func", "--lang", "--script", "--self-test", "--db", "--pg", "--schema", "--settings", "QUENTA_DB",
                  "QUENTA_PG", "QUENTA_LANG", "QUENTA_TRACE"}}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
