#pragma once
// The headless console the driver runs: built from the same parts as the Qt console, with the
// parts that would show a window replaced by recorders.
#include <QTemporaryDir>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "console/login.h"
#include "driver/driver.h"
#include "quenta/contracts/console.h"
#include "services/database.h"

namespace widgets::model {
class HeadlessToolkit;
}
namespace platform::console {
class Console;
class HeadlessWorkspace;
class PluginLibrary;
}  // namespace platform::console
namespace platform::controls {
struct ControlLog;
}
namespace platform::framework {
class ScriptedFrameworkServices;
}

namespace driver {

class RecordingTips;

class World {
public:
    // Raises runtime::Error when the database cannot be opened or the library not loaded.
    explicit World(const Options& options);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Publishes the login and makes the console's opening call, as the Qt console's start.
    void Start();
    bool Started() const { return started_; }
    // Publishes the login again (language switch).
    void Republish();

    platform::console::Login login;
    std::shared_ptr<widgets::model::HeadlessToolkit> toolkit;
    std::shared_ptr<platform::console::HeadlessWorkspace> workspace;
    std::shared_ptr<platform::framework::ScriptedFrameworkServices> framework;
    std::shared_ptr<platform::controls::ControlLog> controls;
    std::shared_ptr<platform::console::Console> console;
    std::shared_ptr<quenta::contracts::IBizConsole> app;
    std::vector<int> helpTopics;  // every help topic opened, in order
    // The restart the user accepted after a language change (the console has closed its
    // windows for it): the language and the functions a new process would open.
    struct Restart {
        std::string language;
        std::vector<int32_t> functions;
    };
    std::optional<Restart> restart;

private:
    std::unique_ptr<platform::console::PluginLibrary> library_;
    QTemporaryDir dir_;
    services::DatabaseRef db_;
    bool ownSchema_ = false;  // a schema made for this run, dropped with it
    std::shared_ptr<RecordingTips> tips_;
    bool started_ = false;
};

// Loads the library into `library`, hands it the toolkit and creates its Application; the one
// place that knows how.
std::shared_ptr<quenta::contracts::IBizConsole> ConnectQuenta(
    platform::console::PluginLibrary& library, const std::shared_ptr<widgets::model::HeadlessToolkit>& toolkit);

}  // namespace driver
