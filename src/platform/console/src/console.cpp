/*
 * Owns the console's child windows and its calls into the library's application. ShowForm builds a
 * window, its view, the control created from the ProgID and a container, then hands them to the
 * listener. OpenFunction and OpenSystem call the application with a parameter dictionary; windows
 * opened during OpenFunction are recorded against that function so a restart after a language
 * change can reopen them. A closing window calls Forget, which drops it from both lists and
 * re-evaluates change watching. Watching runs only while a navigator window is open and the
 * library option is on.
 */
#include "console/console.h"
#include "console/change_watcher.h"
#include "console/console_text.h"

#include <QtGlobal>

#include <algorithm>
#include <utility>

#include "language/language_service.h"
#include "quenta/contracts/framework.h"
#include "quenta/contracts/other_users_changes.h"
#include "quenta/contracts/prog_ids.h"
#include "runtime/component_registry.h"
#include "runtime/param_dictionary.h"
#include "support/property_store.h"
#include "widgets/model/toolkit.h"

namespace platform::console {

namespace c = quenta::contracts;

namespace {
constexpr const char* kRestartOffer =
    QT_TRANSLATE_NOOP("Console", "控制台已切换到新的语言。子系统的窗口要在重新启动后才完全显示新的语言。"
                                 "现在重新启动吗？数据库、用户和打开的功能都会恢复。");
}  // namespace

// With no platform given, a default one is made; the watcher exists only when the platform has a
// database.
Console::Console(std::shared_ptr<widgets::model::HeadlessToolkit> toolkit, std::shared_ptr<IWorkspace> workspace,
                 std::unique_ptr<console::Platform> platform)
    : platform_(platform ? std::move(platform) : std::make_unique<console::Platform>()),
      toolkit_(std::move(toolkit)),
      workspace_(std::move(workspace)) {
    if (platform_->Database())
        watcher_ = std::make_unique<ChangeWatcher>(platform_->Database(), [this] {
            ChangeWatcher::Navigators out;
            for (const auto& w : windows_)
                if (auto navigator = std::dynamic_pointer_cast<c::IOtherUsersChanges>(w->Listener()); navigator && !w->Closed())
                    out.push_back(std::move(navigator));
            return out;
        });
}

Console::~Console() {
    // The watcher goes first so no timer fires while windows are being detached.
    watcher_.reset();
    // Windows point back at the console; they go first.
    for (auto& w : windows_) w->Frame()->Detach();
}

std::shared_ptr<ChildWindow> Console::FindByFormId(const std::string& formId) const {
    // An empty form id never matches, so such forms always open a new window.
    if (formId.empty()) return nullptr;
    for (const auto& w : windows_)
        if (w->FormId() == formId && !w->Closed()) return w;
    return nullptr;
}

runtime::ObjectRef Console::ShowForm(std::string& title, std::string& sCtrlProgID, std::string& sFormID, bool& bGlobal,
                                     std::string& sTitle, bool& bRefresh,
                                     std::shared_ptr<c::ILoadCtrlListener>& oEvnt) {
    (void)bGlobal;  // one workspace: every window is the console's
    if (auto open = FindByFormId(sFormID)) {
        // An open window is reused unless a refresh was asked and it agrees to close; a refused
        // close also just activates the existing window.
        if (!bRefresh || !open->Close()) {
            if (open->View()) open->View()->Activate();
            return open->Control();
        }
    }

    // The reader's starting point is set before the window is built, so changes arriving meanwhile
    // come in the first round.
    if (watcher_) watcher_->Prepare(ShowOthersChanges());
    auto window = std::make_shared<ChildWindow>(*this, nextId_++, sFormID, sCtrlProgID);
    window->SetView(workspace_->CreateChildView(*window));
    windows_.push_back(window);
    subsystemShown_ = true;
    // opening_ is nonzero only inside OpenFunction; other windows are not recorded for a restart.
    if (opening_) functionOf_.emplace_back(window.get(), opening_);
    // A non-empty sTitle takes precedence over title.
    const std::string caption = sTitle.empty() ? title : sTitle;
    try {
        runtime::ObjectRef control = runtime::ComponentRegistry::Instance().Create(sCtrlProgID);
        if (auto* sited = dynamic_cast<ISitedControl*>(control.get())) sited->SetSite(window);
        window->SetControl(control);
        auto container = std::make_shared<ControlContainer>(window, control);
        window->SetContainer(container);
        window->Frame()->SetWindowCaption(caption);
        window->View()->ShowConsoleMenu(window->Frame()->ConsoleMenu());
        window->View()->Activate();
        if (oEvnt) {
            window->SetListener(oEvnt);
            // A failed attach closes the window and returns null instead of the control.
            if (!oEvnt->AttachObject(container, window->Frame())) {
                // The control did not show: the window has nothing to offer.
                window->Close();
                return nullptr;
            }
            oEvnt->AfterShow();
        }
        // Called after the listener is set, so the new window counts as a navigator.
        WatchChanges();
        return control;
    } catch (...) {
        window->Close();
        throw;
    }
}

void Console::RefreshSystem() {
    // The period panel is the library's to write (its own period switch uses another
    // Application object), so a refresh leaves it alone.
    ++refreshes_;
    if (onRefresh_) onRefresh_();
}

runtime::ParamDictionaryRef Console::BaseDictionary() const {
    auto dict = runtime::ParamDictionary::Create();
    // The login the call belongs to: the database identity service compares its "Database".
    dict->Item("PropsString",
               platform_->Properties().Masked(platform::support::CurrentProcessId(), platform::support::kLoginPropsName));
    return dict;
}

void Console::OpenSystem() {
    if (!app_) return;
    auto dict = BaseDictionary();
    dict->Item("OpenSystem", std::string("OpenSystem"));
    app_->CallFunc(dict, shared_from_this());
}

void Console::OpenFunction(int32_t funcId) {
    if (!app_) return;
    auto dict = BaseDictionary();
    dict->Item("FUNCID", funcId);
    // Even a function that shows no window of its own may have looked up texts.
    subsystemShown_ = true;
    // The outer id is saved for nested calls and restored on both the normal and the throwing
    // path.
    const int32_t outer = std::exchange(opening_, funcId);
    try {
        app_->CallFunc(dict, shared_from_this());
    } catch (...) {
        opening_ = outer;
        throw;
    }
    opening_ = outer;
}

// Function ids of windows still open, each id once, in the order first recorded.
std::vector<int32_t> Console::OpenFunctions() const {
    std::vector<int32_t> out;
    for (const auto& [window, funcId] : functionOf_)
        if (!window->Closed() && std::find(out.begin(), out.end(), funcId) == out.end()) out.push_back(funcId);
    return out;
}

bool Console::CloseAll() {
    auto copy = windows_;
    bool all = true;
    // Closes the newest first; Close is evaluated before `&& all`, so later windows are still
    // tried after a refusal.
    for (auto it = copy.rbegin(); it != copy.rend(); ++it) all = (*it)->Close() && all;
    return all;
}

// Returns false only when a restart is going ahead; in every other case the console stays, and
// true comes back.
bool Console::SetLanguage(const std::string& code) {
    const std::string before = platform_->Language().Current();
    platform_->Language().Set(code);
    const std::string now = platform_->Language().Current();
    UseConsoleLanguage(now);
    Retranslate();
    // No offer when the language did not change, no subsystem window was ever shown, or no restart
    // handler is set.
    if (now == before || !subsystemShown_ || !onRestart_) return true;

    // Asked through the framework services, so that a run no one answers answers it as it
    // answers every other box.
    const bool restart = runtime::CreateObject<c::IFrameworkServices>(c::progid::kFrameworkServices)
                             ->AskQuestion(ConsoleTextUtf8(kRestartOffer), 0);
    if (!restart) return true;
    // Captured before CloseAll, because closing a window makes the console forget its function.
    RestartRequest request{now, OpenFunctions()};
    // A window that refuses to close keeps the console as it is.
    if (!CloseAll()) return true;
    onRestart_(request);
    return false;
}

namespace {

// Where the library keeps its settings, and the option's key there.
constexpr const char* kLibrarySettings = "CR";
constexpr const char* kLibrarySection = "ControlPanel";
constexpr const char* kReopenKey = "ReopenWhereLeft";
constexpr const char* kOthersChangesKey = "ShowOthersChanges";

quenta::contracts::ISettingsStore& LibrarySettings() {
    auto utilities = runtime::CreateObject<quenta::contracts::ICommonUtilities>(quenta::contracts::progid::kCommonUtilities);
    auto store = utilities->SettingsStore();
    if (!store) throw runtime::Error(runtime::err::kObjectRequired, "No settings store", "Console");
    return *store;
}

}  // namespace

bool Console::ReopenWhereLeft() {
    bool on = false;
    // Any read failure leaves the option off.
    runtime::IgnoreStep([&] { on = LibrarySettings().ReadSetting(kLibrarySettings, kLibrarySection, kReopenKey, false).ToBool(); });
    return on;
}

void Console::SetReopenWhereLeft(bool on) {
    // Unlike the read, a failed write raises to the caller.
    LibrarySettings().WriteSetting(kLibrarySettings, kLibrarySection, kReopenKey, on);
}

bool Console::ShowOthersChanges() {
    bool on = true;
    // Any read failure leaves the option on, its default.
    runtime::IgnoreStep([&] {
        on = LibrarySettings().ReadSetting(kLibrarySettings, kLibrarySection, kOthersChangesKey, true).ToBool();
    });
    return on;
}

void Console::SetShowOthersChanges(bool on) {
    LibrarySettings().WriteSetting(kLibrarySettings, kLibrarySection, kOthersChangesKey, on);
    WatchChanges();
}

void Console::WatchChanges() {
    if (watcher_) watcher_->Update(ShowOthersChanges());
}

void Console::Retranslate() {
    for (const auto& w : windows_) w->Frame()->Retranslate();
}

void Console::Forget(const ChildWindow& window) {
    // The caller keeps the window alive, so `window` stays valid after its shared pointer leaves
    // windows_.
    functionOf_.erase(std::remove_if(functionOf_.begin(), functionOf_.end(),
                                     [&](const auto& entry) { return entry.first == &window; }),
                      functionOf_.end());
    windows_.erase(std::remove_if(windows_.begin(), windows_.end(),
                                  [&](const std::shared_ptr<ChildWindow>& w) { return w.get() == &window; }),
                   windows_.end());
    // With no navigator window left, Update drops the timer and the reader.
    WatchChanges();
}

}  // namespace platform::console
