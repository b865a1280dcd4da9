/*
 * Watches the database for changes made by other users and hands each round to the open
 * navigators. Prepare makes a ChangeReader once and records how far the shown state goes. Update
 * starts or stops a QTimer, depending on the option, the database and whether any navigator is
 * open. Look reads a round, gives it to every navigator and logs it. When the reader announces
 * news, notices drive Poll through the event loop and the timer is only a slower safety net;
 * otherwise the timer checks at the regular interval, and HoldWhile can defer reading with one
 * pending retry.
 */
#include "console/change_watcher.h"

#include <QDateTime>
#include <QTimer>

#include "runtime/error.h"
#include "services/changes.h"

namespace platform::console {

struct ChangeWatcher::Impl {
    services::DatabaseRef db;
    std::function<Navigators()> navigators;
    // Returns true while reading must wait, for example while a dialog is up.
    std::function<bool()> held;
    std::unique_ptr<services::ChangeReader> reader;
    std::unique_ptr<QTimer> timer;
    // Number of rounds handed to navigators, and the total changes across those rounds.
    int rounds = 0, changes = 0;
    // The reader's LastSeen after the latest read that succeeded.
    int64_t shownUpTo = 0;
    // Set while navigators are being refreshed, so a Look started from inside a refresh returns 0.
    bool polling = false;
    // Keeps at most one deferred retry scheduled at a time.
    bool retryPending = false;
    // One entry per handed round: the position before the read, the position after it, and the
    // wall-clock time in milliseconds.
    std::vector<Handed> log;
};

ChangeWatcher::ChangeWatcher(services::DatabaseRef db, std::function<Navigators()> navigators)
    : d_(std::make_unique<Impl>()) {
    d_->db = std::move(db);
    d_->navigators = std::move(navigators);
}

ChangeWatcher::~ChangeWatcher() = default;

void ChangeWatcher::Prepare(bool optionOn) {
    // A reader that already exists is kept, so repeated calls do not move its position.
    if (!optionOn || !d_->db || d_->reader) return;
    // A database that cannot be read now leaves the navigators as they are.
    runtime::IgnoreStep([&] {
        d_->reader = std::make_unique<services::ChangeReader>(d_->db);
        // Everything up to this point counts as already shown; later reads deliver only newer
        // changes.
        d_->shownUpTo = d_->reader->LastSeen();
    });
}

void ChangeWatcher::Update(bool optionOn) {
    const bool wanted = optionOn && d_->db && !d_->navigators().empty();
    if (!wanted) {
        // Dropping the reader too means the next Prepare starts again from a new reader's
        // LastSeen.
        d_->timer.reset();
        d_->reader.reset();
        return;
    }
    Prepare(true);
    // An existing timer means watching is already on; a missing reader means the database could
    // not be read, so no timer starts.
    if (!d_->reader || d_->timer) return;
    d_->timer = std::make_unique<QTimer>();
    const bool announced = d_->reader->Announced();
    // The interval is chosen once, when the timer is created.
    d_->timer->setInterval(announced ? kSafetyNetMs : kCheckMs);
    // The safety net reads without a notice: one may have been lost with a connection.
    QObject::connect(d_->timer.get(), &QTimer::timeout, [this, announced] { Look(announced); });
    d_->timer->start();
    if (d_->reader->Announced()) {
        // Read from the event loop, not inside the notification's own handling.
        QTimer* timer = d_->timer.get();
        // The single shot uses the timer as its context, so it is dropped if the timer has been
        // destroyed before it fires.
        d_->reader->OnNews([this, timer] { QTimer::singleShot(0, timer, [this] { Poll(); }); });
    }
}

bool ChangeWatcher::Watching() const { return d_->timer != nullptr; }

void ChangeWatcher::HoldWhile(std::function<bool()> held) { d_->held = std::move(held); }

int ChangeWatcher::Poll() { return Look(false); }

// Returns the number of changes handed; 0 when there is no reader, on re-entry, while held, when
// the read fails or when there is nothing new. With `anyway` set, the MayHaveNews check is
// skipped.
int ChangeWatcher::Look(bool anyway) {
    if (!d_->reader || d_->polling) return 0;
    if (d_->held && d_->held()) {
        // A notice that came meanwhile is not repeated: look again once the dialog may be gone.
        if (d_->timer && d_->reader->Announced() && !d_->retryPending) {
            d_->retryPending = true;
            QTimer::singleShot(kRetryMs, d_->timer.get(), [this] {
                d_->retryPending = false;
                Look(false);
            });
        }
        return 0;
    }
    services::ChangeRound round;
    bool read = false;
    // Taken before the read so the log entry shows the range that this round covered.
    const int64_t from = d_->reader->LastSeen();
    runtime::IgnoreStep([&] {
        if (!anyway && !d_->reader->MayHaveNews()) return;
        round = d_->reader->Read();
        read = true;
    });
    // A failed read hands nothing and leaves shownUpTo where it was.
    if (!read) return 0;
    d_->shownUpTo = d_->reader->LastSeen();
    // A round with no changes still goes out when missedSome is set, and carries that flag.
    if (round.changes.empty() && !round.missedSome) return 0;
    d_->polling = true;
    for (const auto& navigator : d_->navigators())
        // A navigator that cannot refresh stays as it was; the others still get the round.
        runtime::IgnoreStep([&] { navigator->OtherUsersChanged(round.changes, round.missedSome); });
    d_->polling = false;
    d_->log.push_back({from, d_->shownUpTo, QDateTime::currentMSecsSinceEpoch()});
    ++d_->rounds;
    d_->changes += static_cast<int>(round.changes.size());
    return static_cast<int>(round.changes.size());
}

const std::vector<ChangeWatcher::Handed>& ChangeWatcher::Log() const { return d_->log; }
int ChangeWatcher::Rounds() const { return d_->rounds; }
int ChangeWatcher::Changes() const { return d_->changes; }
int64_t ChangeWatcher::ShownUpTo() const { return d_->shownUpTo; }

int64_t ChangeWatcher::NewestByOthers() {
    int64_t newest = 0;
    // Stays 0 when there is no reader or the read fails.
    if (d_->reader) runtime::IgnoreStep([&] { newest = d_->reader->NewestByOthers(); });
    return newest;
}

}  // namespace platform::console
