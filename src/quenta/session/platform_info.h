#pragma once
// Facts about the running process that the start-up needs.
#include <cstdint>
#include <string>

namespace quenta::session {

// The id of this process; 0 when it cannot be read.
int32_t CurrentProcessId();

// The folder of the file this library was loaded from; empty when it cannot be found.
std::string LibraryFolder();

}  // namespace quenta::session
