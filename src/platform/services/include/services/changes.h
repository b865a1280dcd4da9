#pragma once
// Reading what other consoles wrote: the change record past the last sequence this reader
// has seen, its own writer's entries left out. "May there be news?" is cheap: SQLite's
// data_version moved, or a PostgreSQL notification arrived (delivered by the Qt event loop
// of the thread that made the reader). No Qt in this header.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "quenta/contracts/other_users_changes.h"
#include "services/database.h"

namespace services {

struct ChangeRound {
    std::vector<quenta::contracts::ObjectChange> changes;  // oldest first
    // Entries past the last one seen were pruned before they were read.
    bool missedSome = false;
};

class ChangeReader {
public:
    // Starts after the newest entry already recorded: what the console reads at its start
    // is current. On PostgreSQL it listens on a connection of its own.
    explicit ChangeReader(DatabaseRef db);
    ~ChangeReader();
    ChangeReader(const ChangeReader&) = delete;
    ChangeReader& operator=(const ChangeReader&) = delete;

    // False only when nothing can have been written by another connection since the last
    // Read: the cheap check a timer makes.
    bool MayHaveNews();
    // Other writers' entries past the last one seen, oldest first; moves the mark past them.
    ChangeRound Read();
    int64_t LastSeen() const;
    // The newest entry another writer has recorded (0 without any): what a wait aims at.
    int64_t NewestByOthers();
    // PostgreSQL: runs when another console's write is announced. Never on SQLite.
    void OnNews(std::function<void()> news);
    // Other consoles' writes are announced to it (PostgreSQL with an event loop at hand),
    // not only found when it is asked.
    bool Announced() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

// This opened database's writer id, as the change record names it.
std::string WriterOf(const Database& db);

// Entries kept in the record; older ones go, a few at a time, inside later writes.
inline constexpr int64_t kChangesKept = 10000;
// Tests: keep fewer.
void SetChangesKept(Database& db, int64_t kept);

}  // namespace services
