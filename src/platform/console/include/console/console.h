#pragma once
// The console's main object (`oRODava`): opens child windows for the library (ShowForm),
// keeps them, owns the status bar, and calls the loaded library's IBizConsole.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "console/child_window.h"
#include "console/platform.h"
#include "console/status_bar.h"
#include "console/workspace.h"
#include "quenta/contracts/console.h"

namespace widgets::model {
class HeadlessToolkit;
}

namespace platform::console {

class ChangeWatcher;

// Panel of the status bar that shows the report period.
inline constexpr int kPeriodPanel = 4;

class Console : public quenta::contracts::IConsoleMain, public std::enable_shared_from_this<Console> {
public:
    // The toolkit is the one the library's windows are made with (memory or Qt): the console
    // finds the windows its child controls carry through it. The console owns the platform's
    // objects (a fresh set without a database when none is given).
    Console(std::shared_ptr<widgets::model::HeadlessToolkit> toolkit, std::shared_ptr<IWorkspace> workspace,
            std::unique_ptr<console::Platform> platform = nullptr);
    ~Console() override;

    // --- IConsoleMain ---
    // One window per form id: an open one is closed and opened anew when bRefresh is set,
    // else activated and its control returned without calling the listener. An empty form id
    // always opens a new window.
    runtime::ObjectRef ShowForm(std::string& title, std::string& sCtrlProgID, std::string& sFormID, bool& bGlobal,
                                std::string& sTitle, bool& bRefresh,
                                std::shared_ptr<quenta::contracts::ILoadCtrlListener>& oEvnt) override;
    void RefreshSystem() override;

    // --- The library ---
    // The console owns the application; the application keeps only a weak reference back.
    void SetApplication(std::shared_ptr<quenta::contracts::IBizConsole> app) { app_ = std::move(app); }
    const std::shared_ptr<quenta::contracts::IBizConsole>& Application() const { return app_; }
    // "OpenSystem" = "OpenSystem": the console's opening call.
    void OpenSystem();
    // Opens a function of the subsystem by its FUNCID.
    void OpenFunction(int32_t funcId);

    // --- Windows and status bar ---
    const std::shared_ptr<StatusBar>& Status() const { return status_; }
    const std::vector<std::shared_ptr<ChildWindow>>& Windows() const { return windows_; }
    std::shared_ptr<ChildWindow> FindByFormId(const std::string& formId) const;
    // Closes every window; false when one refused.
    bool CloseAll();
    IWorkspace& Workspace() { return *workspace_; }
    console::Platform& Platform() { return *platform_; }
    widgets::model::HeadlessToolkit& Toolkit() { return *toolkit_; }
    int RefreshCount() const { return refreshes_; }
    void OnRefresh(std::function<void()> fn) { onRefresh_ = std::move(fn); }

    // Switches the console's language: its own texts follow at once (Qt widgets through the
    // application's language-change event), the library reads it anew for what it builds next.
    // The login that carries the language is the caller's to publish.
    //
    // The library keeps every text it has looked up for the life of the process, so once it has
    // shown anything its windows stay partly in the old language. Then the user is told so in
    // the new language and offered a restart; an accepted offer closes the windows and hands
    // the restart handler what the new process needs. False when that happened.
    bool SetLanguage(const std::string& code);

    // What a restart brings back: the language and the functions whose windows were open, in
    // the order they were opened.
    struct RestartRequest {
        std::string language;
        std::vector<int32_t> functions;
    };
    // Without a handler no restart is offered.
    void OnRestart(std::function<void(const RestartRequest&)> restart) { onRestart_ = std::move(restart); }
    // The functions whose windows are open, each once, in the order they were opened.
    std::vector<int32_t> OpenFunctions() const;
    // The console's own texts of every window in the current language.
    void Retranslate();

    // The option that makes the navigator reopen where the user left it (off by default),
    // kept in the per-user settings store the library reads. Raises when it cannot be kept.
    static bool ReopenWhereLeft();
    static void SetReopenWhereLeft(bool on);

    // The option that shows other users' changes in the open navigators (on by default), kept
    // per user beside the one above. Off, nothing is watched. Setting it raises when it cannot
    // be kept, and starts or stops the watching at once.
    static bool ShowOthersChanges();
    void SetShowOthersChanges(bool on);
    // What watches other users' changes; null without a database.
    ChangeWatcher* Watcher() { return watcher_.get(); }

    // Called by a window that closed.
    void Forget(const ChildWindow& window);

private:
    runtime::ParamDictionaryRef BaseDictionary() const;
    // Watches while the option is on and a navigator is open.
    void WatchChanges();

    std::unique_ptr<console::Platform> platform_;  // first in, last out: the components need it to the end
    std::shared_ptr<widgets::model::HeadlessToolkit> toolkit_;
    std::shared_ptr<IWorkspace> workspace_;
    std::shared_ptr<StatusBar> status_ = std::make_shared<StatusBar>();
    std::shared_ptr<quenta::contracts::IBizConsole> app_;
    std::vector<std::shared_ptr<ChildWindow>> windows_;
    int nextId_ = 1;
    int refreshes_ = 0;
    std::function<void()> onRefresh_;
    std::function<void(const RestartRequest&)> onRestart_;
    // The function being opened, and the function each window was opened for.
    int32_t opening_ = 0;
    std::vector<std::pair<const ChildWindow*, int32_t>> functionOf_;
    bool subsystemShown_ = false;
    std::unique_ptr<ChangeWatcher> watcher_;  // after the platform: it reads the platform's database
};

}  // namespace platform::console
