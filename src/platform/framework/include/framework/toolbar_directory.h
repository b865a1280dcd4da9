#pragma once
// Where a band's toolbar is found: the band model does not know its bar, so the bars that are
// shown register here (weakly) and a popup looks its band up among them.
#include <memory>

#include "quenta/contracts/widgets/toolbar.h"

namespace platform::framework {

void TrackToolbar(const std::shared_ptr<quenta::contracts::widgets::IToolbar>& bar);
// The live tracked bar that holds this very band object; null when none does.
std::shared_ptr<quenta::contracts::widgets::IToolbar> ToolbarOfBand(
    const std::shared_ptr<quenta::contracts::widgets::IBand>& band);

}  // namespace platform::framework
