#pragma once
// The tips window: a small non-modal window with the tips of a subsystem, one at a time,
// translated into the console's language. The user can turn it off for start-up (per-user
// setting Console/Tips/ShowAtStartup); Show(false, ...) respects that, Show(true, ...) shows
// it anyway.
#include <cstdint>
#include <string>
#include <vector>

#include "quenta/contracts/tips.h"

class QDialog;

namespace platform::support {

inline constexpr int32_t kConsolidationSubsystem = 6450;

// Keys of the subsystem's tips (Simplified Chinese, looked up when shown); a subsystem
// without tips gets one line that says so.
std::vector<std::string> TipKeysFor(int32_t subsystem);

bool TipsAtStartup();
void SetTipsAtStartup(bool on);

// The open tips window, or null.
QDialog* CurrentTipsWindow();

class TipsWindow : public quenta::contracts::ITips {
public:
    void Show(bool force, int32_t subsystem) override;
};

}  // namespace platform::support
