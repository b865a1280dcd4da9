/*
 * Shows a note in the console's note panel and gives the earlier text back when the window's timer
 * calls Expire. The panel is looked up afresh on every call through the console service.
 * ShowBriefly and Expire share note_, before_ and showing_, so the text is given back only while
 * the panel still holds the note.
 */
#include "quenta/navigator/parts/status_note.h"

#include "quenta/contracts/console.h"
#include "quenta/contracts/prog_ids.h"
#include "quenta/module_state.h"
#include "runtime/component_registry.h"
#include "runtime/error.h"

namespace quenta::navigator {

namespace {

// Null when the service, its status bar or the panel is missing; callers then do nothing.
std::shared_ptr<contracts::IStatusPanel> NotePanel() {
    auto service = runtime::CreateObject<contracts::IConsoleService>(contracts::progid::kConsoleService);
    auto bar = service ? service->StatusBar() : nullptr;
    return bar ? bar->Panels(kNotePanel) : nullptr;
}

}  // namespace

// The timer stays off until the first note and then runs 6000 ms per note.
StatusNote::StatusNote(contracts::widgets::ITimer& timer) : timer_(timer) {
    timer_.SetEnabled(false);
    timer_.SetInterval(kNoteMilliseconds);
}

void StatusNote::ShowBriefly(const std::string& text) {
    if (State().standaloneMode) return;
    runtime::IgnoreStep([&] {
        auto panel = NotePanel();
        if (!panel) return;
        // A second note while one shows keeps the text from before the first.
        if (!showing_) before_ = panel->Text();
        panel->Text(text);
        note_ = text;
        showing_ = true;
        // The time starts again with each note.
        timer_.SetEnabled(false);
        timer_.SetEnabled(true);
    });
}

void StatusNote::Expire() {
    runtime::IgnoreStep([&] { timer_.SetEnabled(false); });
    // A tick with no note showing only stops the timer. showing_ is cleared before the text is
    // given back, so a failed restore is not retried.
    if (!showing_) return;
    showing_ = false;
    runtime::IgnoreStep([&] {
        auto panel = NotePanel();
        if (panel && panel->Text() == note_) panel->Text(before_);
    });
}

}  // namespace quenta::navigator
