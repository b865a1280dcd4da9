#pragma once
// Short notes in the console's status bar (its first panel, where the console says it is
// ready): the note replaces the panel's text and, after a few seconds, gives the text back,
// unless something else wrote the panel meanwhile. Nothing shows in standalone mode, which
// has no console.
#include <string>

#include "quenta/contracts/widgets/timer.h"
#include "quenta/navigator/parts/ports.h"

namespace quenta::navigator {

inline constexpr int kNotePanel = 1;
inline constexpr int kNoteMilliseconds = 6000;

class StatusNote : public IStatusNote {
public:
    // The timer is the window's own; its Tick must reach Expire.
    explicit StatusNote(contracts::widgets::ITimer& timer);

    void ShowBriefly(const std::string& text) override;
    // The note's time is up.
    void Expire();

private:
    contracts::widgets::ITimer& timer_;
    std::string note_;    // the text shown, while shown
    std::string before_;  // the panel's text before the first note
    bool showing_ = false;
};

}  // namespace quenta::navigator
