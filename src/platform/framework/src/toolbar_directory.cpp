/*
 * Keeps weak references to toolbars, so tracking never keeps a bar alive, and finds the first live
 * bar whose band list holds the given band object.
 */
#include "framework/toolbar_directory.h"

#include <algorithm>

namespace platform::framework {

namespace w = quenta::contracts::widgets;

void ToolbarDirectory::Track(const std::shared_ptr<w::IToolbar>& bar) {
    // Expired entries are dropped on each Track; a bar tracked twice, or a null bar, adds nothing.
    std::erase_if(bars_, [](const std::weak_ptr<w::IToolbar>& b) { return b.expired(); });
    for (auto& b : bars_)
        if (b.lock() == bar) return;
    if (bar) bars_.push_back(bar);
}

std::shared_ptr<w::IToolbar> ToolbarDirectory::BarOfBand(const std::shared_ptr<w::IBand>& band) const {
    if (!band) return nullptr;
    for (auto& weak : bars_) {
        auto bar = weak.lock();
        if (!bar) continue;
        const auto& bands = bar->Bands();
        if (std::find(bands.begin(), bands.end(), band) != bands.end()) return bar;
    }
    return nullptr;
}

}  // namespace platform::framework
