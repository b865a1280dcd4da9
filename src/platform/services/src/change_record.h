#pragma once
// What every write records of the objects it changed, in its own transaction, so that other
// consoles learn of it: one row per object with a sequence number, the writer (one id per
// opened Database), and the folders of the tree whose branch or list shows the object.
#include <cstdint>
#include <string>

#include "db_impl.h"
#include "quenta/contracts/other_users_changes.h"

namespace services {

using quenta::contracts::ChangeKind;

struct RecordedChange {
    ChangeKind kind = ChangeKind::Changed;
    std::string table;
    int32_t objectId = 0;
    std::string path, folderPath, oldFolderPath;
};

// The folder part of a full path ("" for a first-level object).
std::string FolderOfPath(const std::string& path);

// Adds a row to the change record; the caller holds the write transaction. The same object
// changed twice in one transaction is recorded once, and not as changed after it was created.
void RecordChange(Database::Impl& d, const RecordedChange& change);

// A tree record's change: the table and id are those of the object the record stands for (a
// rate system, a scheme, ...), else "tree" and its FPathID. The folder is the parent's path.
void RecordTreeChange(Database::Impl& d, ChangeKind kind, int32_t pathId, int32_t type, const std::string& tag,
                      const std::string& path, const std::string& oldFolderPath = {});
// The same for a record read by its id (scope 0 first); nothing when it is gone.
void RecordTreeChangeOf(Database::Impl& d, ChangeKind kind, int32_t pathId);

// Called by the outermost transaction just before it commits, and when it begins.
void ChangesBeforeCommit(Database::Impl& d);
void ChangesBegin(Database::Impl& d);

// The PostgreSQL channel the writes of one schema are announced on.
std::string ChangeChannel(Database::Impl& d);

}  // namespace services
