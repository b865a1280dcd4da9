#pragma once
// Runs the console executable on a script against a database file, as a user's session would,
// and hands back its state lines.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include <string>

namespace console_process {

inline void EnsureApplication() {
    static int argc = 1;
    static char name[] = "console_process_test";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
}

// The console's state lines; the run must end normally with status 0. `database`: the options
// that name the database ("--db FILE", or "--pg CONNECTION --schema NAME").
inline QStringList RunScript(const QTemporaryDir& dir, const QStringList& database, const std::string& script) {
    QFile f(dir.filePath(QStringLiteral("case.qs")));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(script.data(), static_cast<qint64>(script.size()));
    f.close();

    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QUENTA_PG"));  // only the options name the database
    env.insert(QStringLiteral("HOME"), dir.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(QUENTA_CONSOLE_EXE), QStringList{QStringLiteral("--script"), f.fileName()} + database);
    EXPECT_TRUE(process.waitForFinished(300000)) << "the console did not end";
    const QString err = QString::fromUtf8(process.readAllStandardError());
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << err.toStdString();
    EXPECT_EQ(process.exitCode(), 0) << err.toStdString();
    return QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

inline QStringList RunScript(const QTemporaryDir& dir, const QString& db, const std::string& script) {
    return RunScript(dir, QStringList{QStringLiteral("--db"), db}, script);
}

// How many errors a state line reports; -1 when it has no error list.
inline int ErrorsOn(const QString& line) {
    const auto m = QRegularExpression(QStringLiteral("\"errors\":\\[(.*?)\\]")).match(line);
    return m.hasMatch() ? static_cast<int>(m.captured(1).count(QStringLiteral("\"number\""))) : -1;
}

}  // namespace console_process
