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

#include <map>
#include <memory>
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

// Runs one console per script at the same time on one database, each writing to files (a console
// blocked on a full pipe would keep the others waiting at a flag), and hands back each one's
// state lines once all have ended; each must end normally with status 0.
inline std::map<char, QStringList> RunScriptsTogether(const QTemporaryDir& dir, const QStringList& database,
                                                      const std::map<char, std::string>& scripts) {
    auto file = [&](const char* stem, char c, const char* suffix) {
        return dir.filePath(QStringLiteral("%1%2.%3").arg(QLatin1String(stem)).arg(QChar(c)).arg(QLatin1String(suffix)));
    };
    auto read = [](const QString& name) {
        QFile f(name);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
    std::map<char, std::unique_ptr<QProcess>> consoles;
    for (const auto& [c, script] : scripts) {
        QFile f(file("console", c, "qs"));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(script.data(), static_cast<qint64>(script.size()));
        f.close();
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("QUENTA_PG"));  // only the options name the database
        env.insert(QStringLiteral("HOME"), dir.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
        p->setProcessEnvironment(env);
        p->setStandardOutputFile(file("out", c, "txt"));
        p->setStandardErrorFile(file("err", c, "txt"));
        p->start(QStringLiteral(QUENTA_CONSOLE_EXE), QStringList{QStringLiteral("--script"), f.fileName()} + database);
        consoles[c] = std::move(p);
    }
    std::map<char, QStringList> lines;
    for (auto& [c, p] : consoles) {
        EXPECT_TRUE(p->waitForFinished(300000)) << c << " did not end";
        const QString err = read(file("err", c, "txt"));
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit) << c << err.toStdString();
        EXPECT_EQ(p->exitCode(), 0) << c << err.toStdString();
        lines[c] = read(file("out", c, "txt")).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    return lines;
}

// How many errors a state line reports; -1 when it has no error list.
inline int ErrorsOn(const QString& line) {
    const auto m = QRegularExpression(QStringLiteral("\"errors\":\\[(.*?)\\]")).match(line);
    return m.hasMatch() ? static_cast<int>(m.captured(1).count(QStringLiteral("\"number\""))) : -1;
}

}  // namespace console_process
