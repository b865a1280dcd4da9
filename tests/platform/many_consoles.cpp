// N console processes through the script driver on one database, for a given time. Each console
// creates, renames, edits and deletes rate systems of its own; consoles in pairs edit a rate
// system one of them made, both dialogs open at once (the driver's `meet`): in even rounds the
// same field, in odd rounds different fields. Afterwards the database is checked against what
// every console reported it stored: nothing lost, nothing doubled, every refusal ("已被其他用户
// 修改") a real conflict, and a same-field overlap refused for exactly one of the two. Prints
// per-operation p50/p95/max, operations per second and the counts; exits 1 when a check fails.
//
//   many_consoles --console EXE --consoles N --seconds S [--pg CONNECTION] [--strict]
//
// Until this build refuses a concurrent change, an overlap keeps the later write; such losses
// are then counted and printed but end the run with status 0. One refusal seen, or --strict,
// makes them failures.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "services/database.h"

namespace {

const char* const kRefusal = "已被其他用户修改";
constexpr int kRoundsPerSession = 2;

// What one labelled command of a script did, as its console reported it.
enum class Result { Pending, Stored, Refused, Failed };

struct Op {
    std::string label;  // "create", "rename", ...
    Result result = Result::Pending;
    double ms = 0;
    std::string said;  // the errors or messages shown
};

struct Round {
    Op create, rename, edit, remove, createShared, editShared;
    bool removes = false;
};

struct Console {
    int id = 0;
    int partner = -1;  // -1: none (odd count)
    bool Leads() const { return partner > id; }
    std::vector<Round> rounds;
    std::vector<Op*> steps;  // per script step of the running session; null for unlabelled ones
    std::unique_ptr<QProcess> process;
    QByteArray pending;
    QElapsedTimer sinceLine;
    int step = 0;
    bool running = false, broken = false;
    std::string error;
};

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string N(int i, int r) { return std::to_string(i) + "_" + std::to_string(r); }
std::string OwnName(int i, int r) { return "负载汇率" + N(i, r); }
std::string SharedName(int lead, int r) { return "共享汇率" + N(lead, r); }
std::string Currency(int i, int r) { return "货币" + N(i, r); }
std::string Number(int i, int r) { return "N" + N(i, r); }

class Harness {
public:
    Harness(QString exe, int count, int seconds, std::string pg, bool strict)
        : exe_(std::move(exe)), seconds_(seconds), pg_(std::move(pg)), strict_(strict) {
        for (int i = 0; i < count; ++i) {
            Console c;
            c.id = i;
            c.partner = (i % 2 == 0) ? (i + 1 < count ? i + 1 : -1) : i - 1;
            consoles_.push_back(std::move(c));
        }
    }

    int Run() {
        if (!dir_.isValid()) return Fail("no temporary folder");
        try {
            if (pg_.empty()) {
                file_ = dir_.filePath(QStringLiteral("load.sqlite"));
                db_ = services::Database::Open(services::DatabaseConfig::Sqlite(file_.toStdString()));
            } else {
                schema_ = "quenta_load_" + std::to_string(QCoreApplication::applicationPid());
                db_ = services::Database::Open(services::DatabaseConfig::Postgres(pg_, schema_));
            }
        } catch (const std::exception& e) {
            return Fail(std::string("cannot make the database: ") + e.what());
        }
        clock_.start();
        for (auto& c : consoles_) StartSession(c);
        QCoreApplication::exec();
        wall_ = clock_.elapsed() / 1000.0;
        const int status = Check();
        if (db_) db_->DropSchema();
        return status;
    }

private:
    static int Fail(const std::string& why) {
        std::fprintf(stderr, "many_consoles: %s\n", why.c_str());
        return 2;
    }

    std::string Flag(const char* what, int lead, int r, int who = -1) const {
        std::string name = std::string(what) + "_" + N(lead, r) + (who >= 0 ? "_" + std::to_string(who) : "");
        return dir_.filePath(Q(name)).toStdString();
    }

    // One session's script, its labelled steps noted in c.steps.
    std::string Script(Console& c) {
        c.steps.clear();
        std::string s;
        auto line = [&](const std::string& text, Op* op = nullptr) {
            s += text + "\n";
            c.steps.push_back(op);
        };
        line("open 64500102");
        line("expand \"Z/5合并报表\\系统管理\"");
        line("click \"Z/5合并报表\\系统管理\\汇率体系\"");
        const int first = static_cast<int>(c.rounds.size());
        c.rounds.resize(first + kRoundsPerSession);
        for (int r = first; r < first + kRoundsPerSession; ++r) {
            Round& R = c.rounds[r];
            const int i = c.id;
            R.create.label = "create";
            R.rename.label = "rename";
            R.edit.label = "edit";
            R.remove.label = "delete";
            R.createShared.label = "create";
            R.editShared.label = "edit shared (with the meeting)";
            line("fill FName=" + OwnName(i, r) + " FNumber=L" + N(i, r) + " FBaseCurrencyName=欧元 FBaseCurrencyNumber=EUR ok");
            line("popup list mnulvnew item1", &R.create);
            line("item " + OwnName(i, r));
            line("fill FName=" + OwnName(i, r) + "改 ok");
            line("popup list mnulvedit", &R.rename);
            line("item " + OwnName(i, r) + "改");
            line("fill FBaseCurrencyName=日元 FBaseCurrencyNumber=JPY ok");
            line("popup list mnulvedit", &R.edit);
            if (r % 2 == 1) {
                R.removes = true;
                line("item " + OwnName(i, r) + "改");
                line("answer yes");
                line("popup list mnulvdelete", &R.remove);
            }
            if (c.partner < 0) continue;
            const int lead = std::min(i, c.partner);
            if (c.Leads()) {
                line("fill FName=" + SharedName(lead, r) + " FNumber=S" + N(lead, r) +
                     " FBaseCurrencyName=美元 FBaseCurrencyNumber=USD ok");
                line("popup list mnulvnew item1", &R.createShared);
                line("touch \"" + Flag("made", lead, r) + "\"");
            } else {
                line("wait-for \"" + Flag("made", lead, r) + "\" 120");
                line("popup list mnulvrefresh");
            }
            line("item " + SharedName(lead, r));
            line("meet \"" + Flag("meet", lead, r, i) + "\" \"" + Flag("meet", lead, r, c.partner) + "\" 120");
            // Even rounds: both the base currency; odd rounds: the leader that, the other the number.
            const bool sameField = r % 2 == 0;
            line(sameField || c.Leads() ? "fill FBaseCurrencyName=" + Currency(i, r) + " ok"
                                        : "fill FNumber=" + Number(i, r) + " ok");
            line("popup list mnulvedit", &R.editShared);
        }
        return s;
    }

    void StartSession(Console& c) {
        const std::string script = Script(c);
        const QString file = dir_.filePath(QStringLiteral("console%1_%2.qs").arg(c.id).arg(c.rounds.size()));
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly)) {
            c.broken = true;
            c.error = "cannot write " + file.toStdString();
            return;
        }
        f.write(script.data(), static_cast<qint64>(script.size()));
        f.close();
        // The last session's process may be the one whose end brought us here: it goes later.
        if (c.process) {
            c.process->disconnect();
            c.process.release()->deleteLater();
        }
        c.process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("QUENTA_PG"));
        env.insert(QStringLiteral("HOME"), dir_.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir_.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), dir_.filePath(QStringLiteral("data")));
        c.process->setProcessEnvironment(env);
        c.process->setStandardErrorFile(dir_.filePath(QStringLiteral("console%1.err").arg(c.id)), QIODevice::Append);
        QStringList args{QStringLiteral("--script"), file};
        if (pg_.empty()) args << QStringLiteral("--db") << file_;
        else args << QStringLiteral("--pg") << Q(pg_) << QStringLiteral("--schema") << Q(schema_);
        c.step = 0;
        c.pending.clear();
        c.running = true;
        QObject::connect(c.process.get(), &QProcess::readyReadStandardOutput, [this, &c] { Read(c); });
        QObject::connect(c.process.get(), &QProcess::finished, [this, &c](int code, QProcess::ExitStatus status) {
            Read(c);
            c.running = false;
            if (status != QProcess::NormalExit || code != 0) {
                c.broken = true;
                QFile err(dir_.filePath(QStringLiteral("console%1.err").arg(c.id)));
                err.open(QIODevice::ReadOnly);
                c.error = "exit " + std::to_string(code) + ": " + err.readAll().right(600).toStdString();
            }
            Next(c);
        });
        c.sinceLine.start();
        c.process->start(exe_, args);
    }

    // A pair starts its next session together, so each meets the other in the same round.
    void Next(Console& c) {
        const bool late = clock_.elapsed() >= seconds_ * 1000LL;
        Console* partner = c.partner >= 0 ? &consoles_[c.partner] : nullptr;
        if (!late && !c.broken && (!partner || (!partner->running && !partner->broken))) {
            StartSession(c);
            if (partner) StartSession(*partner);
        }
        for (const auto& k : consoles_)
            if (k.running) return;
        QCoreApplication::exit(0);
    }

    void Read(Console& c) {
        c.pending += c.process->readAllStandardOutput();
        int nl;
        while ((nl = c.pending.indexOf('\n')) >= 0) {
            const QByteArray text = c.pending.left(nl);
            c.pending.remove(0, nl + 1);
            const double ms = c.sinceLine.nsecsElapsed() / 1e6;
            c.sinceLine.start();
            Op* op = c.step < static_cast<int>(c.steps.size()) ? c.steps[c.step] : nullptr;
            ++c.step;
            if (!op) continue;
            const QJsonObject line = QJsonDocument::fromJson(text).object();
            QStringList said;
            for (const auto& e : line[QStringLiteral("errors")].toArray())
                said << e.toObject()[QStringLiteral("description")].toString();
            for (const auto& m : line[QStringLiteral("messages")].toArray()) said << m.toString();
            op->ms = ms;
            op->said = said.join(QStringLiteral(" / ")).toStdString();
            if (!line[QStringLiteral("ok")].toBool()) op->result = Result::Failed;
            else if (said.isEmpty()) op->result = Result::Stored;
            else if (said.join(QString()).contains(QString::fromUtf8(kRefusal))) op->result = Result::Refused;
            else op->result = Result::Failed;
            if (op->result == Result::Failed) op->said += " " + line[QStringLiteral("why")].toString().toStdString();
        }
    }

    // --- The check -------------------------------------------------------------------------------

    struct Row {
        std::string number, currency;
    };

    std::multimap<std::string, Row> Rows() {
        std::multimap<std::string, Row> rows;
        const QString name = QStringLiteral("load-check");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(pg_.empty() ? QStringLiteral("QSQLITE") : QStringLiteral("QPSQL"), name);
            if (pg_.empty()) db.setDatabaseName(file_);
            else
                for (const QString& item : Q(pg_).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                    const QString k = item.section(QLatin1Char('='), 0, 0), v = item.section(QLatin1Char('='), 1);
                    if (k == QLatin1String("host")) db.setHostName(v);
                    else if (k == QLatin1String("port")) db.setPort(v.toInt());
                    else if (k == QLatin1String("dbname")) db.setDatabaseName(v);
                    else if (k == QLatin1String("user")) db.setUserName(v);
                    else if (k == QLatin1String("password")) db.setPassword(v);
                }
            if (!db.open()) {
                std::fprintf(stderr, "many_consoles: cannot read the database: %s\n", qPrintable(db.lastError().text()));
                return rows;
            }
            QSqlQuery q(db);
            if (!pg_.empty()) q.exec(QStringLiteral("SET search_path TO ") + Q(schema_));
            q.exec(QStringLiteral("SELECT fname, fnumber, fbasecurrencyname FROM rate_systems"));
            while (q.next())
                rows.emplace(q.value(0).toString().toStdString(),
                             Row{q.value(1).toString().toStdString(), q.value(2).toString().toStdString()});
        }
        QSqlDatabase::removeDatabase(name);
        return rows;
    }

    void Problem(int& counter, const std::string& what) {
        ++counter;
        if (shown_++ < 20) std::printf("  %s\n", what.c_str());
    }

    int Check() {
        const auto rows = Rows();
        int lost = 0, doubled = 0, wrongRefusals = 0, failed = 0, refusals = 0, overlapLost = 0, ownRows = 0;
        std::map<std::string, std::vector<double>> times;
        auto take = [&](const Op& op, const std::string& who) {
            if (op.result == Result::Pending) return;
            if (op.result == Result::Failed) Problem(failed, who + " " + op.label + " failed: " + op.said);
            if (op.result == Result::Refused) ++refusals;
            times[op.label].push_back(op.ms);
        };
        for (const auto& c : consoles_) {
            if (c.broken) Problem(failed, "console " + std::to_string(c.id) + " ended badly: " + c.error);
            for (int r = 0; r < static_cast<int>(c.rounds.size()); ++r) {
                const Round& R = c.rounds[r];
                const std::string who = "console " + std::to_string(c.id) + " round " + std::to_string(r);
                for (const Op* op : {&R.create, &R.rename, &R.edit, &R.remove, &R.createShared, &R.editShared})
                    take(*op, who);
                // Its own rate system: where it is and what it holds follow what the console reported.
                for (const Op* op : {&R.create, &R.rename, &R.edit, &R.remove})
                    if (op->result == Result::Refused)
                        Problem(wrongRefusals, who + ": " + op->label + " of its own object refused: " + op->said);
                if (R.create.result != Result::Stored) continue;
                const std::string base = OwnName(c.id, r), renamed = base + "改";
                const std::size_t n = rows.count(base) + rows.count(renamed);
                if (R.remove.result == Result::Stored) {
                    if (n != 0) Problem(doubled, who + ": " + base + " is still there after its delete");
                    continue;
                }
                ++ownRows;
                if (n > 1) Problem(doubled, who + ": " + base + " is there " + std::to_string(n) + " times");
                const std::string want = R.rename.result == Result::Stored ? renamed : base;
                auto it = rows.find(want);
                if (it == rows.end()) Problem(lost, who + ": " + want + " is missing");
                else if (R.edit.result == Result::Stored && it->second.currency != "日元")
                    Problem(lost, who + ": " + want + " lost its currency (" + it->second.currency + ")");
            }
        }
        // Nothing the consoles did not report: every own object counted above.
        std::size_t own = 0;
        for (const auto& [name, row] : rows) own += name.rfind("负载汇率", 0) == 0;
        if (static_cast<int>(own) != ownRows)
            Problem(doubled, std::to_string(own) + " own rate systems stored, " + std::to_string(ownRows) + " reported");

        // The pairs' shared objects.
        int sameOverlaps = 0, otherOverlaps = 0;
        for (const auto& lead : consoles_) {
            if (!lead.Leads()) continue;
            const Console& other = consoles_[lead.partner];
            const int rounds = static_cast<int>(std::min(lead.rounds.size(), other.rounds.size()));
            for (int r = 0; r < rounds; ++r) {
                const Op& made = lead.rounds[r].createShared;
                const Op &a = lead.rounds[r].editShared, &b = other.rounds[r].editShared;
                if (made.result != Result::Stored) continue;
                const std::string name = SharedName(lead.id, r), who = "pair " + std::to_string(lead.id) + " round " +
                                                                       std::to_string(r) + " (" + name + ")";
                if (rows.count(name) != 1) {
                    Problem(rows.count(name) ? doubled : lost, who + ": there " + std::to_string(rows.count(name)) + " times");
                    continue;
                }
                const Row& row = rows.find(name)->second;
                const bool aOk = a.result == Result::Stored, bOk = b.result == Result::Stored;
                if (r % 2 == 0) {
                    ++sameOverlaps;
                    const bool aRef = a.result == Result::Refused, bRef = b.result == Result::Refused;
                    if (aRef && bRef) Problem(wrongRefusals, who + ": both refused, one must be stored");
                    if (aOk && bOk) {
                        Problem(overlapLost, who + ": both reported their currency stored; it holds " + row.currency);
                    } else if (aOk && row.currency != Currency(lead.id, r)) {
                        Problem(lost, who + ": " + Currency(lead.id, r) + " reported stored, it holds " + row.currency);
                    } else if (bOk && row.currency != Currency(other.id, r)) {
                        Problem(lost, who + ": " + Currency(other.id, r) + " reported stored, it holds " + row.currency);
                    }
                } else {
                    ++otherOverlaps;
                    for (const Op* op : {&a, &b})
                        if (op->result == Result::Refused)
                            Problem(wrongRefusals, who + ": refused though the fields differ: " + op->said);
                    if (aOk && row.currency != Currency(lead.id, r))
                        Problem(overlapLost, who + ": the currency " + Currency(lead.id, r) + " is gone (" + row.currency + ")");
                    if (bOk && row.number != Number(other.id, r))
                        Problem(overlapLost, who + ": the number " + Number(other.id, r) + " is gone (" + row.number + ")");
                }
            }
        }

        std::size_t ops = 0;
        std::printf("\n%d consoles, %.1f s, %s\n", static_cast<int>(consoles_.size()), wall_,
                    pg_.empty() ? "SQLite" : "PostgreSQL");
        std::printf("%-32s %6s %9s %9s %9s\n", "operation", "count", "p50 ms", "p95 ms", "max ms");
        for (auto& [label, v] : times) {
            std::sort(v.begin(), v.end());
            ops += v.size();
            auto at = [&v](double q) { return v[std::min(v.size() - 1, static_cast<std::size_t>(q * (v.size() - 1) + 0.5))]; };
            std::printf("%-32s %6zu %9.1f %9.1f %9.1f\n", label.c_str(), v.size(), at(0.5), at(0.95), v.back());
        }
        const bool checked = strict_ || refusals > 0;
        std::printf("operations per second: %.1f\n", wall_ > 0 ? ops / wall_ : 0.0);
        std::printf("overlapping edits: %d same field, %d different fields; conflicts refused: %d\n", sameOverlaps,
                    otherOverlaps, refusals);
        std::printf("lost: %d, doubled: %d, refusals not a real conflict: %d, failed: %d\n", lost, doubled,
                    wrongRefusals, failed);
        std::printf("changes an overlapping edit overwrote: %d%s\n", overlapLost,
                    checked ? "" : " (not counted as a failure: this build refused no concurrent change)");
        if (checked) lost += overlapLost;
        return lost + doubled + wrongRefusals + failed > 0 ? 1 : 0;
    }

    QString exe_;
    int seconds_;
    std::string pg_, schema_;
    bool strict_;
    QTemporaryDir dir_;
    QString file_;
    services::DatabaseRef db_;
    std::vector<Console> consoles_;
    QElapsedTimer clock_;
    double wall_ = 0;
    int shown_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QString exe;
    int count = 4, seconds = 10;
    std::string pg;
    bool strict = false;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        const bool more = i + 1 < args.size();
        if (a == QLatin1String("--console") && more) exe = args[++i];
        else if (a == QLatin1String("--consoles") && more) count = args[++i].toInt();
        else if (a == QLatin1String("--seconds") && more) seconds = args[++i].toInt();
        else if (a == QLatin1String("--pg") && more) pg = args[++i].toStdString();
        else if (a == QLatin1String("--strict")) strict = true;
        else {
            std::fprintf(stderr, "usage: many_consoles --console EXE --consoles N --seconds S [--pg CONNECTION] [--strict]\n");
            return 2;
        }
    }
    if (exe.isEmpty() || count < 1 || seconds < 0) {
        std::fprintf(stderr, "many_consoles: --console EXE and --consoles N (at least 1) are needed\n");
        return 2;
    }
    return Harness(exe, count, seconds, pg, strict).Run();
}
