#pragma once
// Counts the library's objects that clients hold, so the console knows when it may unload
// the library.
#include <cstdint>

namespace quenta::host {

class LiveObject {
public:
    LiveObject() { ++Count(); }
    LiveObject(const LiveObject&) { ++Count(); }
    LiveObject& operator=(const LiveObject&) = default;
    ~LiveObject() { --Count(); }

    // Outside the module state on purpose: objects may outlive a reset of it in tests.
    static int32_t& Count();
};

}  // namespace quenta::host
