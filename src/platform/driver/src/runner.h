#pragma once
// Runs parsed script commands on a World and collects the state line after each.
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "driver/json.h"
#include "driver/script.h"
#include "quenta/contracts/widgets/toolkit.h"
#include "world.h"

namespace platform::console {
class ChildWindow;
}

namespace driver {

namespace w = quenta::contracts::widgets;

class Runner {
public:
    explicit Runner(World& world);
    ~Runner();

    // Carries out one command; false with why when the user action could not be done.
    bool Execute(const Command& command, std::string& why);
    // A fault of the script found while a queued answer ran (a `fill` field that the dialog
    // has no control for); empty while there is none. The run ends at it.
    const std::string& ScriptError() const { return scriptError_; }
    // The state line after a command; what appeared since the previous line is in it.
    json::Value State(int step, const Command& command, bool ok, const std::string& why);

private:
    struct Outcome {
        bool ok = true;
        std::string why;
    };
    using Action = std::function<void(w::IForm&)>;

    // --- Finding what the user sees ---
    std::shared_ptr<platform::console::ChildWindow> ActiveWindow();
    w::IForm* ActiveForm();
    w::ITreeView* Tree();
    w::IListView* List();
    w::IImageCombo* Selector();
    // The node shown at that path (every ancestor expanded), or why not.
    w::TreeNode ShownNode(const std::string& path, std::string& why);

    // --- Commands ---
    bool Carry(const Command& c, std::string& why);
    // `touch FILE` and `wait-for FILE`, also inside a dialog that `fill` answers.
    bool Touch(const std::string& file, std::string& why);
    bool WaitFor(const std::string& file, int seconds, std::string& why);
    // `wait-change`: until this console has shown every change other consoles had written
    // when it began, one at least since the previous wait. False on time-out.
    bool WaitChange(int seconds, std::string& why);
    // Runs the toolkit's and Qt's events, then gives the other processes a moment.
    void LetTimePass();
    bool TreeCommand(const Command& c, std::string& why);
    bool Item(const Command& c, std::string& why);
    bool Select(const std::string& path, std::string& why);
    bool Popup(const Command& c, std::string& why);
    bool Splitter(double x, std::string& why);
    bool Fail(const Command& c, std::string& why);
    bool Notify(const Command& c, std::string& why);
    bool Find(const Command& c, std::string& why);

    // --- Dialogs ---
    Action ModalAction(w::IForm& form);
    Action PeriodAction(const std::vector<std::string>& fields, const std::string& button);
    // `line`: the script line of the `fill`, named when a field has no control.
    Action FillAction(const std::vector<std::string>& fields, const std::string& button, int line = 0);
    // Before a dialog's button: touches `mine` and waits until `theirs` exists. False on time-out.
    struct Meeting {
        std::string mine, theirs;
        int seconds = 60;
    };
    bool Meet(const Meeting& meeting);

    // --- State ---
    json::Value TreeState(w::ITreeView* tree);
    json::Value ListState(w::IListView* list);
    json::Value HostedState(const std::shared_ptr<platform::console::ChildWindow>& window, w::IForm* form);
    json::Value Geometry(w::IForm* form);
    json::Value FoundState(w::IForm* form);

    World& world_;
    std::weak_ptr<platform::console::ChildWindow> active_;
    std::map<int, int> activations_;  // window id -> activations seen
    std::deque<Action> periodActions_, fillActions_;
    std::optional<Meeting> meeting_;  // for the next `fill`
    std::set<w::IForm*> openDialogs_;
    std::vector<std::string> dialogs_;  // captions since the last line
    json::Value key_;                   // what became of the key a `key` command pressed
    std::string scriptError_;
    int changesWaitedFor_ = 0;
    std::size_t handedSeen_ = 0;  // rounds of other users' changes already on a line  // other users' changes shown at the end of the last wait-change
    // Injected faults that went off since the last line ("progId" or "progId.member").
    std::shared_ptr<std::vector<std::string>> firedFaults_ = std::make_shared<std::vector<std::string>>();
    std::size_t messagesSeen_ = 0, questionsSeen_ = 0, errorsSeen_ = 0, helpSeen_ = 0, popupsSeen_ = 0;
};

}  // namespace driver
