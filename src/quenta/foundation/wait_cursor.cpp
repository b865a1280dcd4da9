/*
 * Keeps one process-wide counter of WaitCursor objects in the module state. The constructor raises
 * it and shows the hourglass when it goes from 0 to 1. End lowers it once per object and puts the
 * default pointer back when it reaches 0. The destructor calls End unless it has already run, and
 * swallows End's error while an exception is unwinding.
 */
#include "quenta/foundation/wait_cursor.h"

#include <exception>

#include "quenta/library.h"
#include "quenta/module_state.h"
#include "runtime/error.h"

namespace quenta::foundation {

namespace {
using contracts::widgets::MousePointer;

constexpr int32_t kOverReleased = 1;

void SetPointer(MousePointer pointer) {
    // Without a screen in the module state the counter still moves, but no pointer is set.
    if (auto& screen = State().screen) screen->SetMousePointer(pointer);
}
}  // namespace

WaitCursor::WaitCursor() : uncaughtAtStart_(std::uncaught_exceptions()) {
    if (State().waitCursorCount++ == 0) SetPointer(MousePointer::Hourglass);
}

WaitCursor::~WaitCursor() noexcept(false) {
    if (ended_) return;
    if (std::uncaught_exceptions() > uncaughtAtStart_) {
        // Already unwinding: a second exception would end the process.
        try {
            End();
        } catch (...) {
        }
        return;
    }
    End();
}

void WaitCursor::End() {
    if (ended_) return;
    // Marked as ended before the check, so the destructor does not repeat a raising End.
    ended_ = true;
    int32_t& count = State().waitCursorCount;
    --count;
    if (count < 0)
        throw runtime::Error(kOverReleased, "Application-defined or object-defined error", kLibraryName);
    if (count == 0) SetPointer(MousePointer::Default);
}

int32_t WaitCursor::Count() { return State().waitCursorCount; }

}  // namespace quenta::foundation
