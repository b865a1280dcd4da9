#pragma once
// The console's status bar as a model: numbered panels with texts. Views (the Qt status bar)
// follow it through a change callback; the library writes panel 4 through the main service.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "quenta/contracts/console.h"

namespace platform::console {

class StatusBar : public quenta::contracts::IStatusBar, public std::enable_shared_from_this<StatusBar> {
public:
    static constexpr int kPanelCount = 5;

    StatusBar();
    // 1-based; raises error 35600 outside 1..kPanelCount.
    std::shared_ptr<quenta::contracts::IStatusPanel> Panels(int32_t index) override;

    std::string Text(int index) const;  // 1-based, empty outside the range
    void SetText(int index, const std::string& text);
    // Called with the panel number after every change of a text.
    void OnChanged(std::function<void(int)> callback) { changed_ = std::move(callback); }

private:
    std::vector<std::string> texts_;
    std::function<void(int)> changed_;
};

// The main service "RoDava.RODavaService": gives the console's status bar.
class ConsoleService : public quenta::contracts::IConsoleService {
public:
    explicit ConsoleService(std::shared_ptr<platform::console::StatusBar> bar) : bar_(std::move(bar)) {}
    std::shared_ptr<quenta::contracts::IStatusBar> StatusBar() override { return bar_; }

private:
    std::shared_ptr<platform::console::StatusBar> bar_;
};

}  // namespace platform::console
