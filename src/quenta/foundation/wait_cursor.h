#pragma once
// Shows the hourglass for as long as a WaitCursor lives. Objects nest through one
// process-wide counter: the first shows the hourglass, the last puts the default back.
#include <cstdint>

namespace quenta::foundation {

class WaitCursor {
public:
    WaitCursor();
    // Ends the object unless End() did already. Raises error 1 when more objects end than
    // were counted, unless an exception is already unwinding through it.
    ~WaitCursor() noexcept(false);
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

    // Ends the object before its scope does; a second call does nothing. Raises error 1 when
    // the counter goes below 0, leaving the pointer as it is.
    void End();

    // Objects alive, as counted.
    static int32_t Count();

private:
    bool ended_ = false;
    int uncaughtAtStart_;
};

}  // namespace quenta::foundation
