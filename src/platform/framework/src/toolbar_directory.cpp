#include "framework/toolbar_directory.h"

#include <algorithm>
#include <vector>

namespace platform::framework {

namespace w = quenta::contracts::widgets;

namespace {
std::vector<std::weak_ptr<w::IToolbar>>& TrackedBars() {
    static std::vector<std::weak_ptr<w::IToolbar>> bars;
    return bars;
}
}  // namespace

void TrackToolbar(const std::shared_ptr<w::IToolbar>& bar) {
    auto& bars = TrackedBars();
    std::erase_if(bars, [](const std::weak_ptr<w::IToolbar>& b) { return b.expired(); });
    for (auto& b : bars)
        if (b.lock() == bar) return;
    if (bar) bars.push_back(bar);
}

std::shared_ptr<w::IToolbar> ToolbarOfBand(const std::shared_ptr<w::IBand>& band) {
    if (!band) return nullptr;
    for (auto& weak : TrackedBars()) {
        auto bar = weak.lock();
        if (!bar) continue;
        const auto& bands = bar->Bands();
        if (std::find(bands.begin(), bands.end(), band) != bands.end()) return bar;
    }
    return nullptr;
}

}  // namespace platform::framework
