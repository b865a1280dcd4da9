#pragma once
// Other consoles' writes, as the console hands them to an open navigator. The services record
// every write in the same transaction; the console learns of them (a notification or a cheap
// check on a timer), leaves out its own and passes each round to the listener that embeds a
// navigator. Reach it with dynamic_cast from that listener, as INavigatorObservation.
#include <cstdint>
#include <string>
#include <vector>

namespace quenta::contracts {

enum class ChangeKind { Created, Changed, Moved, Deleted };

// One object another user's write created, changed, moved or deleted.
struct ObjectChange {
    int64_t seq = 0;  // the change record's sequence number; rounds come oldest first
    ChangeKind kind = ChangeKind::Changed;
    std::string table;     // where the object is kept ("tree", "rate_systems", ...)
    int32_t objectId = 0;  // FPathID of an object of the tree, else the id in its table
    // FFullPath of the object after the write; for a delete, as it was.
    std::string path;
    // FFullPath of the folder whose children (tree branch or list) show the object; for a
    // move, the folder it went to. Empty when no folder of the tree shows it.
    std::string folderPath;
    // For a move: the folder it left. Empty otherwise.
    std::string oldFolderPath;
    std::string writer;  // the console that wrote it
};

class IOtherUsersChanges {
public:
    virtual ~IOtherUsersChanges() = default;
    // One round of other users' changes, oldest first. missedSome: the record was pruned past
    // what this console last saw, so some changes are unknown and everything shown is
    // refreshed.
    virtual void OtherUsersChanged(const std::vector<ObjectChange>& changes, bool missedSome) = 0;
};

}  // namespace quenta::contracts
