// N console processes through the script driver on one database, for a given time. In every round
// each console creates, renames, edits and deletes objects of its own of four kinds: rate systems,
// currency translation schemes (remark and rate system), companies of a scheme (name and number),
// and scheme types whose remark and flags it changes through the properties dialog. Consoles in
// pairs then edit one shared object of each kind that one of them made, both dialogs open at once
// (the driver's `meet`): in even rounds the same field, in odd rounds different fields.
// Afterwards the database is checked against what every console reported it stored: nothing
// lost, nothing doubled, every refusal ("已被其他用户修改") a real conflict, a same-field overlap
// refused for exactly one of the two, and with different fields both changes kept. Prints
// per-operation p50/p95/max, operations per second and the counts; exits 1 when a check fails.
//
//   many_consoles --console EXE --consoles N --seconds S [--pg CONNECTION] [--strict] [--keep] [--no-watch]
//
// --no-watch turns the consoles' option that shows other users' changes off, for comparison.
//
// --keep leaves the working folder (scripts, each console's replies and errors, the SQLite file
// or the PostgreSQL schema) in place and names it, for looking into a failed run.
//
// Until this build refuses a concurrent change, an overlap keeps the later write; such losses
// are then counted and printed but end the run with status 0. One refusal seen, or --strict,
// makes them failures.
//
// It also measures how long a change one console wrote takes to show in the others that watch
// (the change record's time to the end of the round that showed it, from their state lines).
#include <QCoreApplication>
#include <QDateTime>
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
#include <functional>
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
    std::string label;  // "create rate system", ...
    Result result = Result::Pending;
    double ms = 0;
    std::string said;  // the errors or messages shown
};

// One field a dialog changes: what the script fills in, and the column and value the database
// holds once it is stored.
struct Change {
    std::string fill, column, value;
};

// The part of every name and number a console types in one round: "console_round".
using Tag = std::string;

// One kind of object: where its list is, what its dialogs are given, where the check reads it.
struct Kind {
    std::string key;          // the operations are named after it
    std::string own, shared;  // name prefixes
    std::string folder;       // the tree path whose list shows them
    std::string newItem;      // the entry of the list's "new" submenu
    bool properties = false;  // edited through the tree node's properties dialog
    std::string query;        // the name, then the columns
    std::vector<std::string> columns;
    std::function<std::string(const Tag&)> created, sharedCreated;  // fields besides the name
    std::function<std::vector<Change>(const Tag&)> edit;            // of the console's own object
    // The shared object: both consoles in even rounds, the leader in odd ones; the partner's
    // field in odd rounds.
    std::function<Change(const Tag&)> same;
    std::function<Change(const Tag&, const std::string& name)> other;
};

const std::string kSystem = "Z/5合并报表\\系统管理";
const std::string kSchemes = kSystem + "\\合并方案";
const std::string kGroup = kSchemes + "\\股份公司合并\\集团合并";
const std::string kRateA = "集团内部汇率", kRateB = "香港子公司汇率";

const std::vector<Kind>& Kinds() {
    static const std::vector<Kind> kinds = [] {
        std::vector<Kind> k(4);
        k[0].key = "rate system";
        k[0].own = "负载汇率";
        k[0].shared = "共享汇率";
        k[0].folder = kSystem + "\\汇率体系";
        k[0].newItem = "item1";
        k[0].query = "SELECT fname, fnumber, fbasecurrencyname FROM rate_systems";
        k[0].columns = {"number", "currency"};
        k[0].created = [](const Tag& t) { return "FNumber=L" + t + " FBaseCurrencyName=欧元 FBaseCurrencyNumber=EUR"; };
        k[0].sharedCreated = [](const Tag& t) { return "FNumber=S" + t + " FBaseCurrencyName=美元 FBaseCurrencyNumber=USD"; };
        k[0].edit = [](const Tag&) {
            return std::vector<Change>{{"FBaseCurrencyName=日元 FBaseCurrencyNumber=JPY", "currency", "日元"}};
        };
        k[0].same = [](const Tag& t) { return Change{"FBaseCurrencyName=货币" + t, "currency", "货币" + t}; };
        k[0].other = [](const Tag& t, const std::string&) { return Change{"FNumber=N" + t, "number", "N" + t}; };

        k[1].key = "currency translation scheme";
        k[1].own = "负载折算";
        k[1].shared = "共享折算";
        k[1].folder = kSystem + "\\外币折算方案";
        k[1].newItem = "item1";
        // The remark is the tree record's.
        k[1].query =
            "SELECT c.fname, r.fname, t.fremark FROM currency_schemes c"
            " LEFT JOIN rate_systems r ON r.fid = c.fratesystemid LEFT JOIN tree_nodes t ON t.fscope = 0 AND t.fpathid = c.fpathid";
        k[1].columns = {"rate system", "remark"};
        k[1].created = [](const Tag& t) { return "FNumber=X" + t + " FRateSystem=" + kRateA + " FRemark=初始"; };
        k[1].sharedCreated = [](const Tag& t) { return "FNumber=Y" + t + " FRateSystem=" + kRateA + " FRemark=共享"; };
        k[1].edit = [](const Tag& t) {
            return std::vector<Change>{{"FRemark=改备注" + t, "remark", "改备注" + t},
                                       {"FRateSystem=" + kRateB, "rate system", kRateB}};
        };
        k[1].same = [](const Tag& t) { return Change{"FRemark=备注" + t, "remark", "备注" + t}; };
        k[1].other = [](const Tag&, const std::string&) {
            return Change{"FRateSystem=" + kRateB, "rate system", kRateB};
        };

        k[2].key = "company";
        k[2].own = "负载公司";
        k[2].shared = "共享公司";
        k[2].folder = kGroup;
        k[2].newItem = "item2";
        k[2].query =
            "SELECT c.fname, c.fnumber FROM scheme_companies m JOIN companies c ON c.fid = m.fcompanyid"
            " JOIN schemes s ON s.fid = m.fclassid WHERE s.fname = '集团合并'";
        k[2].columns = {"number"};
        k[2].created = [](const Tag& t) { return "FNumber=C" + t; };
        k[2].sharedCreated = [](const Tag& t) { return "FNumber=E" + t; };
        k[2].edit = [](const Tag& t) { return std::vector<Change>{{"FNumber=D" + t, "number", "D" + t}}; };
        k[2].same = [](const Tag& t) { return Change{"FNumber=F" + t, "number", "F" + t}; };
        // A company has a name and a number only: the other field is its name.
        k[2].other = [](const Tag&, const std::string& name) { return Change{"FName=" + name + "改", "name", name + "改"}; };

        k[3].key = "scheme type";
        k[3].own = "负载类型";
        k[3].shared = "共享类型";
        k[3].folder = kSchemes;
        k[3].newItem = "item1";
        k[3].properties = true;
        k[3].query =
            "SELECT s.fname, t.fremark, t.fdeleted FROM scheme_types s"
            " LEFT JOIN tree_nodes t ON t.fscope = 0 AND t.fpathid = s.fpathid";
        k[3].columns = {"remark", "disabled"};
        k[3].created = [](const Tag& t) { return "FNumber=T" + t; };
        k[3].sharedCreated = [](const Tag& t) { return "FNumber=U" + t; };
        k[3].edit = [](const Tag& t) {
            return std::vector<Change>{{"FRemark=备注" + t, "remark", "备注" + t}, {"FDeleted=1", "disabled", "1"}};
        };
        k[3].same = [](const Tag& t) { return Change{"FRemark=备注" + t, "remark", "备注" + t}; };
        k[3].other = [](const Tag&, const std::string&) { return Change{"FDeleted=1", "disabled", "1"}; };
        return k;
    }();
    return kinds;
}

// What one console did to the objects of one kind in one round.
struct KindOps {
    Op create, rename, edit, remove, createShared, editShared;
};

struct Round {
    std::vector<KindOps> kinds;  // in the order of Kinds()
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
    std::vector<std::string> offTrack;  // unlabelled steps that failed
    // Rounds of other consoles' changes its navigators showed: the sequences read (after
    // `from`, up to `upTo`), when, and the writer the console's own entries carry.
    struct Shown {
        int64_t from = 0, upTo = 0, atMs = 0;
        std::string writer;
    };
    std::vector<Shown> shown;
};

QString Q(const std::string& s) { return QString::fromStdString(s); }
Tag N(int i, int r) { return std::to_string(i) + "_" + std::to_string(r); }
std::string Fills(const std::vector<Change>& changes) {
    std::string s;
    for (const auto& c : changes) s += c.fill + " ";
    return s;
}

// A stored object of one kind: its name and the columns its kind reads.
using Row = std::map<std::string, std::string>;
using Rows = std::multimap<std::string, Row>;

class Harness {
public:
    Harness(QString exe, int count, int seconds, std::string pg, bool strict, bool keep, bool watch)
        : exe_(std::move(exe)), seconds_(seconds), pg_(std::move(pg)), strict_(strict), keep_(keep), watch_(watch) {
        dir_.setAutoRemove(!keep);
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
        if (keep_) std::printf("kept: %s%s\n", qPrintable(dir_.path()), schema_.empty() ? "" : (" and schema " + schema_).c_str());
        else if (db_) db_->DropSchema();
        return status;
    }

private:
    static int Fail(const std::string& why) {
        std::fprintf(stderr, "many_consoles: %s\n", why.c_str());
        return 2;
    }

    std::string Flag(const std::string& what, int lead, int r, int who = -1) const {
        std::string name = what + "_" + N(lead, r) + (who >= 0 ? "_" + std::to_string(who) : "");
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
        // A refresh of one kind's folder may collapse the nodes above another's: each click
        // expands the path down to its node first.
        auto click = [&](const std::string& path) {
            for (std::size_t at = path.find('\\'); at != std::string::npos; at = path.find('\\', at + 1))
                line("expand \"" + path.substr(0, at) + "\"");
            line("click \"" + path + "\"");
        };
        if (!watch_) line("others off");
        line("open 64500102");
        const auto& kinds = Kinds();
        const int first = static_cast<int>(c.rounds.size());
        c.rounds.resize(first + kRoundsPerSession);
        for (int r = first; r < first + kRoundsPerSession; ++r) {
            Round& R = c.rounds[r];
            R.kinds.resize(kinds.size());
            R.removes = r % 2 == 1;
            const int i = c.id;
            const Tag tag = N(i, r);
            for (std::size_t k = 0; k < kinds.size(); ++k) {
                const Kind& K = kinds[k];
                KindOps& o = R.kinds[k];
                const std::string edit = K.properties ? "properties of " : "edit ";
                o.create.label = "create " + K.key;
                o.rename.label = "rename " + K.key;
                o.edit.label = edit + K.key;
                o.remove.label = "delete " + K.key;
                o.createShared.label = "create " + K.key;
                o.editShared.label = edit + "shared " + K.key + " (with the meeting)";
                const std::string name = K.own + tag, renamed = name + "改";
                click(K.folder);
                line("fill FName=" + name + " " + K.created(tag) + " ok");
                line("popup list mnulvnew " + K.newItem, &o.create);
                line("item " + name);
                line("fill FName=" + renamed + " ok");
                line("popup list mnulvedit", &o.rename);
                if (K.properties) {
                    click(K.folder + "\\" + renamed);
                    line("fill " + Fills(K.edit(tag)) + "ok");
                    line("tool mnutvproperty", &o.edit);
                    click(K.folder);
                } else {
                    line("item " + renamed);
                    line("fill " + Fills(K.edit(tag)) + "ok");
                    line("popup list mnulvedit", &o.edit);
                }
                if (R.removes) {
                    line("item " + renamed);
                    line("answer yes");
                    line("popup list mnulvdelete", &o.remove);
                }
                if (c.partner < 0) continue;
                const int lead = std::min(i, c.partner);
                const std::string shared = K.shared + N(lead, r), made = Flag("made" + std::to_string(k), lead, r);
                if (c.Leads()) {
                    line("fill FName=" + shared + " " + K.sharedCreated(N(lead, r)) + " ok");
                    line("popup list mnulvnew " + K.newItem, &o.createShared);
                    line("touch \"" + made + "\"");
                } else {
                    line("wait-for \"" + made + "\" 30");
                    // The partner's new object reaches this console's tree and list.
                    line(K.properties ? "popup tree mnutvrefresh" : "popup list mnulvrefresh");
                }
                if (K.properties) click(K.folder + "\\" + shared);
                else line("item " + shared);
                const std::string meet = "meet" + std::to_string(k);
                line("meet \"" + Flag(meet, lead, r, i) + "\" \"" + Flag(meet, lead, r, c.partner) + "\" 30");
                const bool sameField = r % 2 == 0;
                const Change change = sameField || c.Leads() ? K.same(tag) : K.other(tag, shared);
                line("fill " + change.fill + " ok");
                line(K.properties ? "tool mnutvproperty" : "popup list mnulvedit", &o.editShared);
            }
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
            if (keep_) {
                QFile out(dir_.filePath(QStringLiteral("console%1.out").arg(c.id)));
                if (out.open(QIODevice::Append)) out.write(text + '\n');
            }
            const double ms = c.sinceLine.nsecsElapsed() / 1e6;
            c.sinceLine.start();
            Op* op = c.step < static_cast<int>(c.steps.size()) ? c.steps[c.step] : nullptr;
            ++c.step;
            const QJsonObject line = QJsonDocument::fromJson(text).object();
            const QJsonObject others = line[QStringLiteral("othersChanges")].toObject();
            for (const auto& h : others[QStringLiteral("handed")].toArray()) {
                const QJsonArray r = h.toArray();
                c.shown.push_back({r.at(0).toInteger(), r.at(1).toInteger(), r.at(2).toInteger(),
                                   others[QStringLiteral("writer")].toString().toStdString()});
            }
            if (!op) {
                // A step between the labelled ones that failed leaves the rest of the script off track.
                if (!line[QStringLiteral("ok")].toBool())
                    c.offTrack.push_back("step " + std::to_string(c.step) + ": " +
                                         line[QStringLiteral("why")].toString().toStdString());
                continue;
            }
            QStringList said;
            for (const auto& e : line[QStringLiteral("errors")].toArray())
                said << e.toObject()[QStringLiteral("description")].toString();
            for (const auto& m : line[QStringLiteral("messages")].toArray()) said << m.toString();
            op->ms = ms;
            op->said = said.join(QStringLiteral(" / ")).toStdString();
            // A dialog that never opened stored nothing, and its fill is left for the next one.
            const bool asked = !line[QString::fromLatin1(op->label.rfind("delete", 0) == 0 ? "questions" : "dialogs")]
                                    .toArray()
                                    .isEmpty();
            if (!line[QStringLiteral("ok")].toBool()) op->result = Result::Failed;
            else if (!asked) {
                op->result = Result::Failed;
                said << QStringLiteral("no dialog opened");
                op->said = said.join(QStringLiteral(" / ")).toStdString();
            } else if (said.isEmpty()) op->result = Result::Stored;
            else if (said.join(QString()).contains(QString::fromUtf8(kRefusal))) op->result = Result::Refused;
            else op->result = Result::Failed;
            if (op->result == Result::Failed) op->said += " " + line[QStringLiteral("why")].toString().toStdString();
        }
    }

    // --- The check -------------------------------------------------------------------------------

    // A connection of the check's own to the database the consoles wrote, not yet opened.
    QSqlDatabase CheckConnection(const QString& name) const {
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
        return db;
    }

    // Every kind's stored objects, in the order of Kinds(); empty when the database cannot be read.
    std::vector<Rows> StoredRows() {
        std::vector<Rows> all(Kinds().size());
        const QString name = QStringLiteral("load-check");
        {
            QSqlDatabase db = CheckConnection(name);
            if (!db.open()) {
                std::fprintf(stderr, "many_consoles: cannot read the database: %s\n", qPrintable(db.lastError().text()));
                return all;
            }
            QSqlQuery q(db);
            if (!pg_.empty()) q.exec(QStringLiteral("SET search_path TO ") + Q(schema_));
            for (std::size_t k = 0; k < Kinds().size(); ++k) {
                const Kind& K = Kinds()[k];
                if (!q.exec(Q(K.query)))
                    std::fprintf(stderr, "many_consoles: cannot read the %ss: %s\n", K.key.c_str(),
                                 qPrintable(q.lastError().text()));
                while (q.next()) {
                    Row row{{"name", q.value(0).toString().toStdString()}};
                    for (std::size_t col = 0; col < K.columns.size(); ++col)
                        row[K.columns[col]] = q.value(static_cast<int>(col) + 1).toString().toStdString();
                    all[k].emplace(row["name"], row);
                }
            }
        }
        QSqlDatabase::removeDatabase(name);
        return all;
    }

    // How long each change took to show in every other console that was watching: from its
    // commit (the record's time) to the end of the round that handed it to the navigators.
    // Changes written after a console's last round are not counted for it (its session ended).
    std::vector<double> Visibility() {
        std::vector<double> out;
        std::map<int64_t, std::pair<int64_t, std::string>> changes;  // seq -> time, writer
        const QString name = QStringLiteral("load-visibility");
        {
            QSqlDatabase db = CheckConnection(name);
            if (db.open()) {
                QSqlQuery q(db);
                if (!pg_.empty()) q.exec(QStringLiteral("SET search_path TO ") + Q(schema_));
                q.exec(QStringLiteral("SELECT fseq, ftime, fwriter FROM object_changes"));
                while (q.next()) {
                    const QDateTime at = QDateTime::fromString(q.value(1).toString(), Qt::ISODateWithMs);
                    if (at.isValid())
                        changes[q.value(0).toLongLong()] = {at.toMSecsSinceEpoch(), q.value(2).toString().toStdString()};
                }
            }
        }
        QSqlDatabase::removeDatabase(name);
        for (const auto& c : consoles_)
            for (const auto& round : c.shown)
                for (auto it = changes.upper_bound(round.from); it != changes.end() && it->first <= round.upTo; ++it)
                    if (it->second.second != round.writer) out.push_back(static_cast<double>(round.atMs - it->second.first));
        return out;
    }

    void Problem(int& counter, const std::string& what) {
        ++counter;
        if (shown_++ < 20) std::printf("  %s\n", what.c_str());
    }

    struct Counts {
        int lost = 0, doubled = 0, wrongRefusals = 0, failed = 0, refusals = 0, overlapLost = 0;
        int sameOverlaps = 0, otherOverlaps = 0;
    };

    // A console's own objects of one kind: where they are and what they hold follow what it reported.
    void CheckOwn(std::size_t k, const Rows& rows, Counts& n) {
        const Kind& K = Kinds()[k];
        int ownRows = 0;
        for (const auto& c : consoles_)
            for (int r = 0; r < static_cast<int>(c.rounds.size()); ++r) {
                const KindOps& o = c.rounds[r].kinds[k];
                const std::string who = "console " + std::to_string(c.id) + " round " + std::to_string(r);
                for (const Op* op : {&o.create, &o.rename, &o.edit, &o.remove})
                    if (op->result == Result::Refused)
                        Problem(n.wrongRefusals, who + ": " + op->label + " of its own object refused: " + op->said);
                if (o.create.result != Result::Stored) continue;
                const std::string base = K.own + N(c.id, r), renamed = base + "改";
                const std::size_t count = rows.count(base) + rows.count(renamed);
                if (o.remove.result == Result::Stored) {
                    if (count != 0) Problem(n.doubled, who + ": " + base + " is still there after its delete");
                    continue;
                }
                ++ownRows;
                if (count > 1) Problem(n.doubled, who + ": " + base + " is there " + std::to_string(count) + " times");
                const std::string want = o.rename.result == Result::Stored ? renamed : base;
                auto it = rows.find(want);
                if (it == rows.end()) {
                    Problem(n.lost, who + ": " + want + " is missing");
                    continue;
                }
                if (o.edit.result != Result::Stored) continue;
                for (const Change& change : K.edit(N(c.id, r)))
                    if (it->second.at(change.column) != change.value)
                        Problem(n.lost, who + ": " + want + " lost its " + change.column + " " + change.value + " (" +
                                            it->second.at(change.column) + ")");
            }
        // Nothing the consoles did not report: every own object counted above.
        int own = 0;
        for (const auto& [name, row] : rows) own += name.rfind(K.own, 0) == 0;
        if (own != ownRows)
            Problem(n.doubled, std::to_string(own) + " own " + K.key + "s stored, " + std::to_string(ownRows) + " reported");
    }

    // The pairs' shared objects of one kind.
    void CheckShared(std::size_t k, const Rows& rows, Counts& n) {
        const Kind& K = Kinds()[k];
        for (const auto& lead : consoles_) {
            if (!lead.Leads()) continue;
            const Console& other = consoles_[lead.partner];
            const int rounds = static_cast<int>(std::min(lead.rounds.size(), other.rounds.size()));
            for (int r = 0; r < rounds; ++r) {
                const Op& made = lead.rounds[r].kinds[k].createShared;
                const Op &a = lead.rounds[r].kinds[k].editShared, &b = other.rounds[r].kinds[k].editShared;
                if (made.result != Result::Stored) continue;
                const std::string name = K.shared + N(lead.id, r);
                const std::string who = "pair " + std::to_string(lead.id) + " round " + std::to_string(r) + " (" + name + ")";
                // Under its name, or the one the partner gave it.
                std::vector<const Row*> found;
                for (const std::string& n2 : {name, name + "改"})
                    for (auto [it, end] = rows.equal_range(n2); it != end; ++it) found.push_back(&it->second);
                if (found.size() != 1) {
                    Problem(found.empty() ? n.lost : n.doubled, who + ": there " + std::to_string(found.size()) + " times");
                    continue;
                }
                const Row& row = *found.front();
                auto holds = [&](const Change& c) { return row.at(c.column) == c.value; };
                const Change mine = K.same(N(lead.id, r));
                const bool aOk = a.result == Result::Stored, bOk = b.result == Result::Stored;
                if (r % 2 == 0) {
                    ++n.sameOverlaps;
                    const Change theirs = K.same(N(other.id, r));
                    if (a.result == Result::Refused && b.result == Result::Refused)
                        Problem(n.wrongRefusals, who + ": both refused, one must be stored");
                    if (aOk && bOk)
                        Problem(n.overlapLost, who + ": both reported their " + mine.column + " stored; it holds " +
                                                   row.at(mine.column));
                    else if (aOk && !holds(mine))
                        Problem(n.lost, who + ": " + mine.value + " reported stored, it holds " + row.at(mine.column));
                    else if (bOk && !holds(theirs))
                        Problem(n.lost, who + ": " + theirs.value + " reported stored, it holds " + row.at(theirs.column));
                } else {
                    ++n.otherOverlaps;
                    const Change theirs = K.other(N(other.id, r), name);
                    for (const Op* op : {&a, &b})
                        if (op->result == Result::Refused)
                            Problem(n.wrongRefusals, who + ": refused though the fields differ: " + op->said);
                    for (const auto& [ok, change] : {std::pair{aOk, mine}, std::pair{bOk, theirs}})
                        if (ok && !holds(change))
                            Problem(n.overlapLost, who + ": the " + change.column + " " + change.value + " is gone (" +
                                                       row.at(change.column) + ")");
                }
            }
        }
    }

    int Check() {
        const std::vector<Rows> rows = StoredRows();
        Counts n;
        std::map<std::string, std::vector<double>> times;
        for (const auto& c : consoles_) {
            if (c.broken) Problem(n.failed, "console " + std::to_string(c.id) + " ended badly: " + c.error);
            for (const auto& why : c.offTrack) Problem(n.failed, "console " + std::to_string(c.id) + " " + why);
            for (int r = 0; r < static_cast<int>(c.rounds.size()); ++r)
                for (const KindOps& o : c.rounds[r].kinds)
                    for (const Op* op : {&o.create, &o.rename, &o.edit, &o.remove, &o.createShared, &o.editShared}) {
                        if (op->result == Result::Pending) continue;
                        if (op->result == Result::Failed)
                            Problem(n.failed, "console " + std::to_string(c.id) + " round " + std::to_string(r) + " " +
                                                  op->label + " failed: " + op->said);
                        if (op->result == Result::Refused) ++n.refusals;
                        times[op->label].push_back(op->ms);
                    }
        }
        for (std::size_t k = 0; k < Kinds().size(); ++k) {
            CheckOwn(k, rows[k], n);
            CheckShared(k, rows[k], n);
        }

        std::size_t ops = 0;
        std::printf("\n%d consoles, %.1f s, %s\n", static_cast<int>(consoles_.size()), wall_,
                    pg_.empty() ? "SQLite" : "PostgreSQL");
        std::printf("%-64s %6s %9s %9s %9s\n", "operation", "count", "p50 ms", "p95 ms", "max ms");
        for (auto& [label, v] : times) {
            std::sort(v.begin(), v.end());
            ops += v.size();
            auto at = [&v](double q) { return v[std::min(v.size() - 1, static_cast<std::size_t>(q * (v.size() - 1) + 0.5))]; };
            std::printf("%-64s %6zu %9.1f %9.1f %9.1f\n", label.c_str(), v.size(), at(0.5), at(0.95), v.back());
        }
        std::vector<double> seen = Visibility();
        if (seen.empty()) {
            std::printf("%-64s %6d\n", "other consoles' change shown (no navigator watched)", 0);
        } else {
            std::sort(seen.begin(), seen.end());
            auto at = [&seen](double q) {
                return seen[std::min(seen.size() - 1, static_cast<std::size_t>(q * (seen.size() - 1) + 0.5))];
            };
            std::printf("%-64s %6zu %9.1f %9.1f %9.1f\n", "another console's change shown (per console)", seen.size(),
                        at(0.5), at(0.95), seen.back());
        }
        const bool checked = strict_ || n.refusals > 0;
        std::printf("operations per second: %.1f\n", wall_ > 0 ? ops / wall_ : 0.0);
        std::printf("overlapping edits: %d same field, %d different fields; conflicts refused: %d\n", n.sameOverlaps,
                    n.otherOverlaps, n.refusals);
        std::printf("lost: %d, doubled: %d, refusals not a real conflict: %d, failed: %d\n", n.lost, n.doubled,
                    n.wrongRefusals, n.failed);
        std::printf("changes an overlapping edit overwrote: %d%s\n", n.overlapLost,
                    checked ? "" : " (not counted as a failure: this build refused no concurrent change)");
        if (checked) n.lost += n.overlapLost;
        return n.lost + n.doubled + n.wrongRefusals + n.failed > 0 ? 1 : 0;
    }

    QString exe_;
    int seconds_;
    std::string pg_, schema_;
    bool strict_, keep_, watch_;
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
    bool strict = false, keep = false, watch = true;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        const bool more = i + 1 < args.size();
        if (a == QLatin1String("--console") && more) exe = args[++i];
        else if (a == QLatin1String("--consoles") && more) count = args[++i].toInt();
        else if (a == QLatin1String("--seconds") && more) seconds = args[++i].toInt();
        else if (a == QLatin1String("--pg") && more) pg = args[++i].toStdString();
        else if (a == QLatin1String("--strict")) strict = true;
        else if (a == QLatin1String("--keep")) keep = true;
        else if (a == QLatin1String("--no-watch")) watch = false;
        else {
            std::fprintf(stderr, "usage: many_consoles --console EXE --consoles N --seconds S [--pg CONNECTION] [--strict] [--keep] [--no-watch]\n");
            return 2;
        }
    }
    if (exe.isEmpty() || count < 1 || seconds < 0) {
        std::fprintf(stderr, "many_consoles: --console EXE and --consoles N (at least 1) are needed\n");
        return 2;
    }
    return Harness(exe, count, seconds, pg, strict, keep, watch).Run();
}
