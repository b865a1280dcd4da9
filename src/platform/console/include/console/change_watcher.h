#pragma once
// Watches what other consoles write while a navigator is open and the option is on: SQLite by
// a cheap check on a timer about once a second, PostgreSQL by the write's notification (and a
// slow timer besides). Each round of other users' changes goes to every open navigator. A
// console's own writes never come back: it has shown them already. No Qt in this header.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "quenta/contracts/other_users_changes.h"
#include "services/database.h"

namespace services {
class ChangeReader;
}

namespace platform::console {

class ChangeWatcher {
public:
    using Navigators = std::vector<std::shared_ptr<quenta::contracts::IOtherUsersChanges>>;
    // `navigators` lists the open windows that show other users' changes.
    ChangeWatcher(services::DatabaseRef db, std::function<Navigators()> navigators);
    ~ChangeWatcher();
    ChangeWatcher(const ChangeWatcher&) = delete;
    ChangeWatcher& operator=(const ChangeWatcher&) = delete;

    // Before a window opens: with the option on, starts reading from now, so that nothing
    // written while the window loads is lost.
    void Prepare(bool optionOn);
    // Watches while the option is on and a navigator is open; else stops (no timer, no
    // listening connection).
    void Update(bool optionOn);
    bool Watching() const;

    // One look, as the timer makes it: when there may be news, reads other users' changes and
    // hands them to the navigators. Returns how many it handed. A round waits while `held`.
    int Poll();
    void HoldWhile(std::function<bool()> held);

    // What has been handed out: rounds, changes, and the last sequence read.
    int Rounds() const;
    int Changes() const;
    int64_t ShownUpTo() const;
    // Each round handed out: the sequences it read and when the navigators had shown it
    // (milliseconds since the epoch), for measuring how long a change takes to show.
    struct Handed {
        int64_t from = 0;  // the round read the sequences after this one
        int64_t upTo = 0;
        int64_t atMs = 0;
    };
    const std::vector<Handed>& Log() const;
    // The newest entry other consoles have recorded (0 when not watching).
    int64_t NewestByOthers();

    static constexpr int kCheckMs = 1000;        // SQLite's check
    static constexpr int kSafetyNetMs = 15000;   // PostgreSQL, should a notification be lost
    static constexpr int kRetryMs = 250;         // PostgreSQL, news held back by a dialog

private:
    int Look(bool anyway);

    struct Impl;
    std::unique_ptr<Impl> d_;
};

}  // namespace platform::console
