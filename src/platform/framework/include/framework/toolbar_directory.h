#pragma once
// Where a band's toolbar is found: the band model does not know its bar, so the bars that are
// shown are tracked here (weakly) and a popup looks its band up among them. One directory per
// console: it tracks the bars its child frames show.
#include <memory>
#include <vector>

#include "quenta/contracts/widgets/toolbar.h"

namespace platform::framework {

class ToolbarDirectory {
public:
    void Track(const std::shared_ptr<quenta::contracts::widgets::IToolbar>& bar);
    // The live tracked bar that holds this very band object; null when none does.
    std::shared_ptr<quenta::contracts::widgets::IToolbar> BarOfBand(
        const std::shared_ptr<quenta::contracts::widgets::IBand>& band) const;

private:
    std::vector<std::weak_ptr<quenta::contracts::widgets::IToolbar>> bars_;
};

}  // namespace platform::framework
