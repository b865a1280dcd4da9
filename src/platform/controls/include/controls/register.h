#pragma once
// Registers a stand-in under every programmatic id of a control the library hosts or has the
// console load. Headless stand-ins only record; the Qt ones also show a panel with their id,
// the context they received and the messages they got.
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace widgets::model {
class HeadlessToolkit;
}

namespace platform::controls {

class Record;

// Every control made through the registry, in order of creation (for tests).
struct ControlLog {
    std::vector<std::shared_ptr<Record>> created;
    // Called after each control is added to `created`.
    std::function<void(const std::shared_ptr<Record>&)> onCreated;
    // The latest control of that id (case ignored), or null.
    std::shared_ptr<Record> Latest(std::string_view progId) const;
};

// Ids of the controls hosted in the navigator's pane.
std::span<const std::string_view> HostedControlIds();
// Ids of the controls the console loads into a window of their own.
std::span<const std::string_view> ConsoleControlIds();

// Headless stand-ins; a log, when given, receives every control made.
void RegisterControls(std::shared_ptr<ControlLog> log = nullptr);
// Qt stand-ins: they find the pane's host of the navigator window through the toolkit.
void RegisterQtControls(std::shared_ptr<widgets::model::HeadlessToolkit> toolkit,
                        std::shared_ptr<ControlLog> log = nullptr);
void UnregisterControls();

}  // namespace platform::controls
