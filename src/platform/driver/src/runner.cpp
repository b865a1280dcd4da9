/*
 * Drives a headless Quenta console from script commands the way a user would. Carry turns each
 * command into clicks, keys, typing and menu picks on the active window's controls, found by name;
 * Execute then lets queued Qt events run. Modal dialogs do not block: the toolkit's modal fallback
 * hands each one to ModalAction, which pops the next queued fill or on-period action, or else
 * cancels or confirms it. Fail replaces a registered component's factory so that one creation, or
 * one tree-service member call, throws once. A script error stored by any action outranks the
 * running command's own result.
 */
#include "runner.h"

#include <cstdlib>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include "console/change_watcher.h"
#include "console/console.h"
#include "console/headless.h"
#include "console/platform.h"
#include "controls/register.h"
#include "controls/stand_in.h"
#include "framework/scripted_services.h"
#include "framework/toolbar_directory.h"
#include "language/language_service.h"
#include "quenta/contracts/tree_services.h"
#include "runtime/component_registry.h"
#include "runtime/error.h"
#include "runtime/text.h"
#include "widgets/model/toolkit.h"
#include "widgets/model/user.h"

namespace driver {

namespace user = widgets::model::user;
namespace contracts = quenta::contracts;

namespace {

// Case-insensitive equality, used for option words, member names and tool names.
bool Same(std::string_view a, std::string_view b) { return runtime::text::EqualsNoCase(a, b); }

std::string Trimmed(std::string_view s) { return runtime::text::Trim(std::string(s)); }

// Splits at the first '='; without one, npos + 1 wraps to 0, so both halves are the whole text:
// "abc" gives {"abc", "abc"}.
std::pair<std::string, std::string> SplitPair(const std::string& arg) {
    const std::size_t eq = arg.find('=');
    return {arg.substr(0, eq), arg.substr(eq + 1)};
}

// A value of a raw dictionary: whole numbers as numbers, anything else as text.
runtime::Variant DictionaryValue(const std::string& text) {
    // Up to nine characters fit a long parse; the number is taken only when the parse consumed
    // every character, so "42" gives 42 and "4x" stays text.
    if (!text.empty() && text.size() < 10) {
        char* end = nullptr;
        long n = std::strtol(text.c_str(), &end, 10);
        if (*end == 0) return runtime::Variant(static_cast<int32_t>(n));
    }
    // Ten or more characters are parsed as long long and kept as a number only inside int32 range:
    // "-2147483648" becomes a number, "2147483648" stays text.
    if (!text.empty() && text.size() >= 10) {
        char* end = nullptr;
        long long n = std::strtoll(text.c_str(), &end, 10);
        if (*end == 0 && n >= INT32_MIN && n <= INT32_MAX) return runtime::Variant(static_cast<int32_t>(n));
    }
    return runtime::Variant(text);
}

// --- Fault injection ----------------------------------------------------------------------------

constexpr int32_t kInjected = static_cast<int32_t>(0x80004005);  // E_FAIL

// One fault, shared by the replaced factory and every proxy it hands out, so the first call that
// fires disarms it for all of them.
struct Injection {
    std::string progId, member;  // member empty: the next creation fails
    bool armed = false;
    std::shared_ptr<std::vector<std::string>> fired;  // the runner's list of faults that went off
    // Disarms before throwing so exactly one call fails, and records progId or progId.member in
    // the runner's list when one is attached.
    void Raise() {
        armed = false;
        const std::string name = progId + (member.empty() ? "" : "." + member);
        if (fired) fired->push_back(name);
        throw runtime::Error(kInjected, "injected failure of " + name, progId);
    }
    // Fires only for the armed member, matched case-insensitively; with an empty member no call
    // matches, since that fault fires at creation instead.
    void Check(const char* name) {
        if (armed && Same(member, name)) Raise();
    }
};

// Proxy for the tree information service: each method checks the fault before forwarding, so a
// firing fault throws without the real object being called.
class FailingTreeInfo : public contracts::ITreeViewInfo {
public:
    FailingTreeInfo(std::shared_ptr<contracts::ITreeViewInfo> real, std::shared_ptr<Injection> fault)
        : real_(std::move(real)), fault_(std::move(fault)) {}
    runtime::RecordsetRef GetClassList(const std::string& props, runtime::Date reportDate) override {
        fault_->Check("GetClassList");
        return real_->GetClassList(props, reportDate);
    }
    bool GetClassRight(const std::string& props, int32_t& schemeId) override {
        fault_->Check("GetClassRight");
        return real_->GetClassRight(props, schemeId);
    }
    runtime::RecordsetRef GetTreeList(const std::string& props, runtime::ParamDictionaryRef& params) override {
        fault_->Check("GetTreeList");
        return real_->GetTreeList(props, params);
    }
    runtime::RecordsetRef GetTypeList(const std::string& props) override {
        fault_->Check("GetTypeList");
        return real_->GetTypeList(props);
    }
    runtime::ParamDictionaryRef GetDetail(const std::string& props, const std::string& criterion) override {
        fault_->Check("GetDetail");
        return real_->GetDetail(props, criterion);
    }

private:
    std::shared_ptr<contracts::ITreeViewInfo> real_;
    std::shared_ptr<Injection> fault_;
};

// Proxy for the tree update service, with the same check-then-forward rule for Update.
class FailingTreeUpdate : public contracts::ITreeViewUpdate {
public:
    FailingTreeUpdate(std::shared_ptr<contracts::ITreeViewUpdate> real, std::shared_ptr<Injection> fault)
        : real_(std::move(real)), fault_(std::move(fault)) {}
    runtime::Variant Update(const std::string& props, int32_t pathId, runtime::ParamDictionaryRef& values) override {
        fault_->Check("Update");
        return real_->Update(props, pathId, values);
    }

private:
    std::shared_ptr<contracts::ITreeViewUpdate> real_;
    std::shared_ptr<Injection> fault_;
};

// Member names each proxy offers, for the why of a member it does not have.
bool OffersMember(const runtime::ObjectRef& obj, const std::string& member) {
    // A null object, as when the probe's creation threw, matches neither interface and so offers
    // no member.
    if (std::dynamic_pointer_cast<contracts::ITreeViewInfo>(obj))
        for (const char* m : {"GetClassList", "GetClassRight", "GetTreeList", "GetTypeList", "GetDetail"})
            if (Same(m, member)) return true;
    if (std::dynamic_pointer_cast<contracts::ITreeViewUpdate>(obj)) return Same("Update", member);
    return false;
}

// Until the file exists, events running meanwhile; false when it does not within `seconds`.
bool WaitForFile(widgets::model::HeadlessToolkit& toolkit, const std::string& file, int seconds) {
    QElapsedTimer clock;
    clock.start();
    // The file is looked for before the clock is checked, so a file already present returns true
    // at once.
    while (!QFileInfo::exists(QString::fromStdString(file))) {
        if (clock.elapsed() > seconds * 1000LL) return false;
        // The toolkit's own queued events run too, so headless forms keep reacting while the
        // script waits.
        toolkit.DoEvents();
        // Qt's own events too: the watcher's timer and notifications run on them.
        QCoreApplication::processEvents();
        QThread::msleep(20);
    }
    return true;
}

}  // namespace

// --- The runner ---------------------------------------------------------------------------------

Runner::Runner(World& world) : world_(world) {
    // Every modal form the toolkit would show is answered through ModalAction instead of blocking
    // the script.
    world_.toolkit->SetModalFallback([this](w::IForm& form) { return ModalAction(form); });
    // A dialog open on top keeps the navigators as they are until it closes.
    if (auto* watcher = world_.console->Watcher()) watcher->HoldWhile([this] { return !openDialogs_.empty(); });
}

// Both hooks capture this, so they are removed before the runner goes away.
Runner::~Runner() {
    if (auto* watcher = world_.console->Watcher()) watcher->HoldWhile(nullptr);
    world_.toolkit->SetModalFallback(nullptr);
}

// Picks the window a user would be working in: one first seen or whose headless view counted a new
// activation since the last call, else the remembered one if not closed, else the last window in
// the list.
std::shared_ptr<platform::console::ChildWindow> Runner::ActiveWindow() {
    const auto& windows = world_.console->Windows();
    std::shared_ptr<platform::console::ChildWindow> active = active_.lock();
    if (active && active->Closed()) active = nullptr;
    for (const auto& win : windows) {
        auto* view = dynamic_cast<platform::console::HeadlessChildView*>(win->View());
        // A window without a headless view counts zero activations, so it becomes active only when
        // first seen.
        const int count = view ? view->Activations() : 0;
        auto it = activations_.find(win->Id());
        // When several windows are new or reactivated in one look, the last of them in the list
        // wins.
        if (it == activations_.end() || it->second != count) {
            activations_[win->Id()] = count;
            active = win;  // new, or activated since the last look
        }
    }
    if (!active && !windows.empty()) active = windows.back();
    active_ = active;
    return active;
}

w::IForm* Runner::ActiveForm() {
    auto win = ActiveWindow();
    return win ? world_.toolkit->FormByHandle(win->CarriedHandle()) : nullptr;
}

// Navigator controls are found by name on the active form: TV for the tree, LV for the list,
// cboClass for the scheme selector; a missing or differently typed control gives null.
w::ITreeView* Runner::Tree() {
    w::IForm* f = ActiveForm();
    return f ? dynamic_cast<w::ITreeView*>(f->Control("TV")) : nullptr;
}

w::IListView* Runner::List() {
    w::IForm* f = ActiveForm();
    return f ? dynamic_cast<w::IListView*>(f->Control("LV")) : nullptr;
}

w::IImageCombo* Runner::Selector() {
    w::IForm* f = ActiveForm();
    return f ? dynamic_cast<w::IImageCombo*>(f->Control("cboClass")) : nullptr;
}

// Resolves a path only as a user could see it: the tree must be visible and every ancestor
// expanded; otherwise why names the nearest collapsed ancestor.
w::TreeNode Runner::ShownNode(const std::string& path, std::string& why) {
    w::ITreeView* tree = Tree();
    if (!tree || !tree->Visible()) {
        why = "no navigator tree is shown";
        return {};
    }
    w::TreeNode node = user::NodeByPath(*tree, path);
    if (!node) {
        why = "no node " + path + " is shown";
        return {};
    }
    for (w::TreeNode p = node.Parent(); p; p = p.Parent())
        if (!p.Expanded()) {
            why = "node " + path + " is inside the collapsed node " + p.Text();
            return {};
        }
    return node;
}

bool Runner::Execute(const Command& c, std::string& why) {
    // Events are processed after Carry whether or not it succeeded.
    const bool ok = Carry(c, why);
    // Between two actions a console runs what came meanwhile, as the Qt console's event loop
    // does: the watcher's timer and notifications among it.
    QCoreApplication::processEvents();
    // A script error raised during this command, even inside a dialog callback, replaces the
    // result and why and marks the step failed.
    if (scriptError_.empty()) return ok;
    why = scriptError_;
    return false;
}

bool Runner::Touch(const std::string& file, std::string& why) {
    QFile f(QString::fromStdString(file));
    // Append mode creates a missing file and leaves an existing file's contents as they are.
    if (f.open(QIODevice::WriteOnly | QIODevice::Append)) return true;
    why = "cannot create " + file;
    return false;
}

// The same polling as WaitForFile, but through LetTimePass and with the timeout reported in why.
bool Runner::WaitFor(const std::string& file, int seconds, std::string& why) {
    // Other consoles' scripts signal with `touch`; events keep running meanwhile.
    QElapsedTimer clock;
    clock.start();
    while (!QFileInfo::exists(QString::fromStdString(file))) {
        if (clock.elapsed() > seconds * 1000LL) {
            why = file + " did not appear within " + std::to_string(seconds) + " s";
            return false;
        }
        LetTimePass();
    }
    return true;
}

void Runner::LetTimePass() {
    world_.toolkit->DoEvents();
    // Qt's own events too: the watcher's timer and notifications run on them.
    QCoreApplication::processEvents();
    QThread::msleep(20);
}

// Succeeds once the watcher has shown everything others had written when the wait began and its
// change count exceeds the count at the previous successful wait.
bool Runner::WaitChange(int seconds, std::string& why) {
    auto* watcher = world_.console->Watcher();
    if (!watcher || !watcher->Watching()) {
        why = "other users' changes are not watched: the option is off or no navigator is open";
        return false;
    }
    // Everything other consoles had written when the wait began, and something new since the
    // last wait.
    const int64_t target = watcher->NewestByOthers();
    QElapsedTimer clock;
    clock.start();
    // Example: with changesWaitedFor_ at 3, the loop ends only when Changes() is at least 4 and
    // ShownUpTo() has reached target.
    while (watcher->ShownUpTo() < target || watcher->Changes() <= changesWaitedFor_) {
        if (clock.elapsed() > seconds * 1000LL) {
            why = "no change by another console was shown within " + std::to_string(seconds) + " s";
            return false;
        }
        LetTimePass();
    }
    // Remembered so the next wait-change needs yet another change, not one already waited for.
    changesWaitedFor_ = watcher->Changes();
    return true;
}

bool Runner::Carry(const Command& c, std::string& why) {
    const std::string& n = c.name;
    const auto& a = c.args;
    if (n == "user" || n == "login" || n == "lang") {
        if (n == "lang") {
            // Its own texts follow, the library reads it anew; after the subsystem has shown
            // anything the user is offered a restart (`answer` answers it).
            world_.console->SetLanguage(a[0]);
            // Once started, only lang is still allowed; the change is published anew to what is
            // already shown.
            if (world_.Started()) world_.Republish();
            return true;
        }
        if (world_.Started()) {
            why = "the login is made at start-up; " + n + " must come before every other command";
            return false;
        }
        // user replaces the user name; login appends each key=value argument as an extra login
        // field, in order.
        if (n == "user") world_.login.user = a[0];
        else
            for (const auto& arg : a) world_.login.extra.push_back(SplitPair(arg));
        return true;
    }
    // Any command other than the login ones starts the world, after which user and login are
    // refused.
    world_.Start();
    if (n == "open") {
        // The function number is written to status panel 1 and parsed with atoi, so text that is
        // not a number opens function 0.
        world_.console->Status()->SetText(1, a[0]);
        world_.console->OpenFunction(std::atoi(a[0].c_str()));
        return true;
    }
    // Each key=value argument becomes a dictionary entry, whole numbers stored as numbers by
    // DictionaryValue.
    if (n == "callfunc") {
        auto dict = runtime::ParamDictionary::Create();
        for (const auto& arg : a) {
            auto [k, v] = SplitPair(arg);
            dict->Item(k, DictionaryValue(v));
        }
        world_.app->CallFunc(dict, world_.console);
        return true;
    }
    if (n == "on-period") {
        // All arguments but the last are field=value pairs for the next period dialog; the last,
        // lowercased, names the button.
        periodActions_.push_back(PeriodAction({a.begin(), a.end() - 1}, runtime::text::ToLowerAscii(a.back())));
        return true;
    }
    if (n == "touch") return Touch(a[0], why);
    // Timeouts default to 60 seconds for wait-for and meet, and to 10 for wait-change.
    if (n == "wait-for") return WaitFor(a[0], a.size() > 1 ? std::atoi(a[1].c_str()) : 60, why);
    if (n == "meet") {
        // A meeting is only stored here; the next fill carries it out inside its dialog.
        meeting_ = Meeting{a[0], a[1], a.size() > 2 ? std::atoi(a[2].c_str()) : 60};
        return true;
    }
    if (n == "wait-change") return WaitChange(a.empty() ? 10 : std::atoi(a[0].c_str()), why);
    // For others and reopen, any word but on, in any case, turns the option off.
    if (n == "others") {
        world_.console->SetShowOthersChanges(Same(a[0], "on"));
        return true;
    }
    if (n == "reopen") {
        platform::console::Console::SetReopenWhereLeft(Same(a[0], "on"));
        return true;
    }
    if (n == "fill") {
        // The fill is queued, not run: the next modal dialog other than the period dialog takes
        // it.
        Action fill = FillAction({a.begin(), a.end() - 1}, runtime::text::ToLowerAscii(a.back()), c.line);
        // std::exchange clears the pending meeting, so one meet applies to exactly one following
        // fill.
        if (auto meeting = std::exchange(meeting_, std::nullopt))
            fill = [this, fill, meeting = *meeting, line = c.line](w::IForm& f) {
                // The dialog has read its record; the other console's has too once we meet.
                if (!Meet(meeting) && scriptError_.empty())
                    scriptError_ = "meet (before the fill of line " + std::to_string(line) + "): " + meeting.theirs +
                                   " did not appear within " + std::to_string(meeting.seconds) + " s";
                // The fill goes ahead even after a failed meeting; the stored script error then
                // fails the command that was running.
                fill(f);
            };
        fillActions_.push_back(std::move(fill));
        return true;
    }
    if (n == "answer") {
        // Queues a yes or no for the framework's next question; any word but yes counts as no.
        world_.framework->QueueAnswer(Same(a[0], "yes"));
        return true;
    }
    if (n == "scheme") {
        w::IImageCombo* combo = Selector();
        if (!combo || !combo->Visible()) {
            why = "no scheme selector is shown";
            return false;
        }
        // Entries match by trimmed text, case included, and the first match is chosen.
        for (int i = 0; i < combo->Count(); ++i)
            if (Trimmed(combo->ItemText(i)) == Trimmed(a[0])) {
                user::Choose(*combo, i);
                return true;
            }
        why = "the selector shows no entry " + a[0];
        return false;
    }
    if (n == "click" || n == "expand" || n == "collapse" || n == "drag") return TreeCommand(c, why);
    if (n == "select") return Select(a[0], why);
    if (n == "item" || n == "dblclick") return Item(c, why);
    if (n == "tool") {
        auto win = ActiveWindow();
        auto* view = win ? dynamic_cast<platform::console::HeadlessChildView*>(win->View()) : nullptr;
        if (!view) {
            why = "no window is open";
            return false;
        }
        // The tool is looked up by name in the active window's headless child view, not on the
        // form.
        if (view->ClickTool(a[0])) return true;
        why = "no tool " + a[0] + " is shown";
        return false;
    }
    if (n == "popup") return Popup(c, why);
    if (n == "key") {
        w::IForm* form = ActiveForm();
        if (!form) {
            why = "no navigator window is open";
            return false;
        }
        // The key's outcome is kept in key_ for the state rather than reported as a failed step.
        int code = 0, shift = 0;
        ParseKey(a[0], code, shift);
        // Which control had the focus, and whether the key reached it or the window took it.
        w::IControl* focused = form->ActiveControl();
        const std::string focus = focused ? focused->Name() : std::string();
        const bool passed = user::PressKey(*form, code, shift);
        key_ = json::Object{{"passed", passed}, {"focus", focus.empty() ? json::Value() : json::Value(focus)}};
        return true;
    }
    if (n == "splitter") return Splitter(std::atof(a[0].c_str()), why);
    if (n == "notify") return Notify(c, why);
    if (n == "find" || n == "find-go") return Find(c, why);
    if (n == "fail") return Fail(c, why);
    if (n == "close") {
        auto win = ActiveWindow();
        if (!win) {
            why = "no window is open";
            return false;
        }
        win->Close();
        return true;
    }
    // Any name not matched above also reaches this line and succeeds without effect.
    return true;  // state, expect: nothing to do
}

bool Runner::TreeCommand(const Command& c, std::string& why) {
    w::TreeNode node = ShownNode(c.args[0], why);
    if (!node) return false;
    // Tree() is not null here, since ShownNode returned a node only after finding the tree.
    w::ITreeView& tree = *Tree();
    if (c.name == "click") user::ClickNode(tree, node);
    else if (c.name == "expand") user::ExpandNode(tree, node);
    else if (c.name == "collapse") user::CollapseNode(tree, node);
    else {
        w::TreeNode onto = ShownNode(c.args[1], why);
        if (!onto) return false;
        user::DragNode(tree, node, onto);
    }
    return true;
}

// Moves the selection with the Home, Up and Down keys, as a user would, instead of setting it
// directly.
bool Runner::Select(const std::string& path, std::string& why) {
    w::TreeNode target = ShownNode(path, why);
    if (!target) return false;
    w::ITreeView& tree = *Tree();
    // The rows a person can reach with the arrow keys, top to bottom.
    std::vector<w::NodeId> rows;
    // Depth-first over expanded nodes only, giving the visible rows in screen order.
    std::function<void(w::TreeNode)> add = [&](w::TreeNode n) {
        for (; n; n = n.Next()) {
            rows.push_back(n.Id());
            if (n.Expanded()) add(n.FirstChild());
        }
    };
    add(tree.FirstRoot());
    // Row index of a node in that order; -1 for a null node or one not in a visible row.
    auto index = [&](w::TreeNode n) -> long {
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (n && rows[i] == n.Id()) return static_cast<long>(i);
        return -1;
    };
    tree.SetFocus();
    long at = index(tree.SelectedNode());
    const long goal = index(target);
    // Example: with no selection, Home selects row 0; a target at row 2 then takes two Down
    // presses.
    if (at < 0) {
        // Nothing selected yet: the first key selects the top row.
        user::PressKey(tree.Form(), w::vk::kHome);
        at = index(tree.SelectedNode());
        if (at < 0) {
            why = "the tree does not move its selection with the keyboard";
            return false;
        }
    }
    // At most rows + 1 presses, and each must move the selection, so a tree that ignores the keys
    // fails at once.
    for (long guard = static_cast<long>(rows.size()) + 1; at != goal && guard > 0; --guard) {
        user::PressKey(tree.Form(), goal > at ? w::vk::kDown : w::vk::kUp);
        const long now = index(tree.SelectedNode());
        if (now == at) {
            why = "the tree does not move its selection with the keyboard";
            return false;
        }
        at = now;
    }
    return at == goal;
}

bool Runner::Item(const Command& c, std::string& why) {
    w::IListView* list = List();
    if (!list || !list->Visible()) {
        why = "no list is shown";
        return false;
    }
    // The first item whose text equals the argument exactly, case included, is clicked or
    // double-clicked.
    for (std::size_t i = 0; i < list->Count(); ++i) {
        w::ListItem item = list->ItemAt(i);
        if (item.Text() != c.args[0]) continue;
        if (c.name == "item") user::ClickItem(*list, item);
        else user::DoubleClickItem(*list, item);
        return true;
    }
    why = "the list shows no item " + c.args[0];
    return false;
}

// Raises a context menu with a right click and walks the named entries through it; the handler is
// queued before the click so it receives the band the click opens.
bool Runner::Popup(const Command& c, std::string& why) {
    w::IForm* form = ActiveForm();
    if (!form) {
        why = "no navigator window is open";
        return false;
    }
    // Any first argument other than tree, in any case, means the list.
    const bool onTree = Same(c.args[0], "tree");
    w::IControl* control = onTree ? static_cast<w::IControl*>(Tree()) : static_cast<w::IControl*>(List());
    if (!control || !control->Visible()) {
        why = std::string("the ") + (onTree ? "tree" : "list") + " is not shown";
        return false;
    }
    // Where the user presses the right button: on the selected node or item, else the corner.
    double x = 60, y = 60;
    // The list is always pressed at (60, 60); the tree at the middle of the selected node when its
    // bounds have a width.
    if (onTree) {
        if (w::TreeNode sel = Tree()->SelectedNode()) {
            w::Rect r = Tree()->NodeBounds(sel);
            if (r.width > 0) x = r.left + r.width / 2, y = r.top + r.height / 2;
        }
    }
    // Shared with the queued handler: it runs at most once, and it is disarmed after the click so
    // a later popup cannot trigger it.
    auto armed = std::make_shared<bool>(true);
    std::vector<std::string> names(c.args.begin() + 1, c.args.end());
    auto outcome = std::make_shared<std::string>();
    // The remaining arguments name menu entries in order, each looked up in the band the previous
    // one opened.
    world_.framework->QueuePopupAction([this, armed, names, outcome](const std::shared_ptr<w::IBand>& band) {
        if (!*armed) return;
        *armed = false;
        // The band's bar is found the way the Qt console's popups find it: in the console's
        // directory of the bars its frames were given, whichever bar the frame shows now.
        std::shared_ptr<w::IToolbar> bar = world_.console->Platform().Toolbars().BarOfBand(band);
        // A menu shows what its band-open rules leave visible, as the Qt framework's menus do.
        if (bar && !bar->OpenBand(band)) {
            // A band whose open rules refuse it fails only when entries were asked for; a bare
            // popup still succeeds.
            if (!names.empty()) *outcome = "the menu " + band->Name() + " did not open";
            return;
        }
        std::shared_ptr<w::IBand> current = band;
        for (const auto& name : names) {
            std::shared_ptr<w::ITool> tool;
            // Visible, non-separator tools are matched case-insensitively; since the loop does not
            // stop, the last match in the band wins.
            for (const auto& t : current->Tools())
                if (t->Visible() && !t->IsSeparator() && Same(t->Name(), name)) tool = t;
            if (!tool) {
                *outcome = "menu " + current->Name() + " shows no entry " + name;
                return;
            }
            // An entry whose sub-band opens moves the walk into that band instead of being
            // clicked.
            if (!tool->SubBand().empty() && bar) {
                auto sub = bar->Band(tool->SubBand());
                if (sub && bar->OpenBand(sub)) {
                    current = sub;
                    continue;
                }
            }
            if (!bar) {
                *outcome = "the menu " + band->Name() + " belongs to no toolbar the console was given";
                return;
            }
            // A clicked entry leaves current unchanged, so a following name is looked up in the
            // same band.
            bar->ClickTool(tool);
        }
    });
    user::MouseDown(*control, w::button::kRight, 0, x, y);
    user::MouseUp(*control, w::button::kRight, 0, x, y);
    // popped is true only when the handler ran during the mouse events above.
    const bool popped = !*armed;
    *armed = false;
    if (!outcome->empty()) {
        why = *outcome;
        return false;
    }
    // A right click that raised no menu is fine unless entries were to be clicked.
    if (!popped && !names.empty()) {
        why = "no menu opened, so no entry could be clicked";
        return false;
    }
    return true;
}

// x is the absolute left position wanted for the handle sbImg; the drag moves by x minus its
// current left, so going from 200 to 250 is a move of 50.
bool Runner::Splitter(double x, std::string& why) {
    w::IForm* form = ActiveForm();
    w::IControl* handle = form ? form->Control("sbImg") : nullptr;
    if (!handle || !handle->Visible()) {
        why = "no splitter is shown";
        return false;
    }
    const double from = handle->Geometry().left;
    user::MouseDown(*handle, w::button::kLeft, 0, 0, 0);
    // Mouse coordinates are relative to the handle, so the press is at its origin and the move
    // carries the offset.
    user::MouseMove(*handle, w::button::kLeft, 0, x - from, 0);
    user::MouseUp(*handle, w::button::kLeft, 0, x - from, 0);
    return true;
}

bool Runner::Notify(const Command& c, std::string& why) {
    w::IForm* form = ActiveForm();
    if (!form || !form->Control("Control")) {
        why = "no control is hosted";
        return false;
    }
    // The stand-in the navigator hosts last: the newest one whose navigator is still open.
    std::shared_ptr<platform::controls::FunctionControl> hosted;
    // Walks the registry's created controls newest first and takes the first FunctionControl whose
    // navigator is still open.
    for (auto it = world_.controls->created.rbegin(); it != world_.controls->created.rend() && !hosted; ++it) {
        auto control = std::dynamic_pointer_cast<platform::controls::FunctionControl>(*it);
        if (control && control->Navigator() && control->Navigator()->Open()) hosted = control;
    }
    if (!hosted) {
        why = "the hosted control was handed no handle to notify the navigator through";
        return false;
    }
    // Values are the arguments after the notification name; LoadDefineRpt, matched
    // case-insensitively, uses only the first value, or an empty text when there is none.
    const std::vector<std::string> values(c.args.begin() + 1, c.args.end());
    // What the navigator answers (an error included) shows in the state, not as a failed action.
    if (runtime::text::EqualsNoCase(c.args[0], "LoadDefineRpt"))
        hosted->AskReportView(values.empty() ? std::string() : values[0]);
    else
        hosted->Send(c.args[0], values);
    return true;
}

bool Runner::Find(const Command& c, std::string& why) {
    w::IForm* form = ActiveForm();
    if (!form || !form->Control("TV")) {
        why = "no navigator window is open";
        return false;
    }
    // The field must be visible and hold the focus afterwards, which shows the key opened it.
    user::PressKey(*form, 'F', w::shift::kCtrl);
    auto* box = dynamic_cast<w::ITextBox*>(form->Control("txtFind"));
    if (!box || !box->Visible() || !box->HasFocus()) {
        why = "Ctrl+F opened no find field";
        return false;
    }
    // Ctrl+F selects what the field holds: typing replaces it, a backspace empties it.
    user::Type(*box, c.args[0].empty() ? std::string("\b") : c.args[0]);
    if (c.name == "find") return true;
    auto* found = dynamic_cast<w::IListView*>(form->Control("lvFound"));
    const std::size_t shown = found && found->Visible() ? found->Count() : 0;
    // Example: with three matches shown, a count of 3 clicks the third and 4 fails; a hidden found
    // list counts as no matches.
    const std::size_t n = std::stoul(c.args[1]);
    if (n > shown) {
        why = "the find field lists " + std::to_string(shown) + " match(es), not " + c.args[1];
        return false;
    }
    user::ClickItem(*found, found->ItemAt(n - 1));
    return true;
}

// Arms a one-shot failure: with only a progId, the next creation throws; with a member, the next
// call of that member on a tree service created while armed throws.
bool Runner::Fail(const Command& c, std::string& why) {
    auto& registry = runtime::ComponentRegistry::Instance();
    const std::string progId = c.args[0];
    const std::string member = c.args.size() > 1 ? c.args[1] : std::string();
    // The current factory is kept and called by the replacement, so everything that does not fail
    // behaves as before.
    auto original = registry.Lookup(progId);
    if (!original) {
        why = "no component " + progId + " is registered";
        return false;
    }
    // A member fault needs a probe object to see which tree interface the component offers; a
    // probe whose creation throws offers none.
    if (!member.empty()) {
        runtime::ObjectRef probe;
        try {
            probe = original();
        } catch (const runtime::Error&) {
        }
        if (!OffersMember(probe, member)) {
            why = "member failures are offered for the tree services' members only, not " + progId + "." + member;
            return false;
        }
    }
    auto fault = std::make_shared<Injection>();
    fault->progId = progId;
    fault->member = member;
    fault->armed = true;
    // The fault appends to the list shared with the runner when it goes off.
    fault->fired = firedFaults_;
    // The replacement stays registered after firing; once disarmed it returns what the original
    // factory makes, unwrapped.
    registry.Register(progId, [original, fault]() -> runtime::ObjectRef {
        if (fault->armed && fault->member.empty()) fault->Raise();
        runtime::ObjectRef real = original();
        if (!fault->armed) return real;
        // While armed, a tree service is wrapped so that its member calls check the fault.
        if (auto info = std::dynamic_pointer_cast<contracts::ITreeViewInfo>(real))
            return std::make_shared<FailingTreeInfo>(info, fault);
        if (auto update = std::dynamic_pointer_cast<contracts::ITreeViewUpdate>(real))
            return std::make_shared<FailingTreeUpdate>(update, fault);
        return real;
    });
    return true;
}

// --- Dialogs --------------------------------------------------------------------------------------

Runner::Action Runner::ModalAction(w::IForm& form) {
    // A dialog's caption is recorded once, the first time the form is seen; while openDialogs_ is
    // non-empty the watcher is held.
    if (openDialogs_.insert(&form).second) dialogs_.push_back(form.Caption());
    Action action;
    // The period dialog is recognised by its form name and has its own queue; every other modal
    // form takes fill actions.
    const bool period = Same(form.Name(), "frmPeriod");
    std::deque<Action>& queue = period ? periodActions_ : fillActions_;
    // Queued actions run first in, first out; with none queued, the period dialog is confirmed and
    // any other dialog cancelled.
    if (!queue.empty()) {
        action = std::move(queue.front());
        queue.pop_front();
    } else if (period) {
        action = PeriodAction({}, "ok");  // confirmed as shown
    } else {
        action = FillAction({}, "cancel");  // nothing queued: the user cancels
    }
    return [this, action, period](w::IForm& f) {
        action(f);
        // A dialog that stayed open refused what was filled in (its message says why): the
        // user gives up on it, so the next `fill` answers the next dialog, not this one again.
        if (!period && f.Visible() && f.Loaded()) FillAction({}, "cancel")(f);
        // Once hidden or unloaded, the dialog no longer counts as open, which releases the
        // watcher's hold when it was the last.
        if (!f.Visible() || !f.Loaded()) openDialogs_.erase(&f);
    };
}

namespace {

// Clicks the named button, or throws error 5 naming the dialog when no such button exists.
void ClickButton(w::IForm& form, const char* name) {
    if (auto* b = dynamic_cast<w::IButton*>(form.Control(name))) user::Click(*b);
    else throw runtime::Error(5, std::string("the dialog has no button ") + name, form.Name());
}

// Replaces the box's text key by key, then leaves it.
void Retype(w::ITextBox& box, const std::string& text) {
    // Selecting the whole text first makes the typing replace it, as a user's keystrokes would.
    box.SetFocus();
    box.SetSelection(0, static_cast<int>(box.Text().size()));
    user::Type(box, text.empty() ? std::string("\b") : text);  // nothing typed over a selection keeps it
    user::Leave(box);
}

// Chooses the first entry equal to text after trimming both, with focus before and leave after; no
// match throws error 5 naming the list.
void ChooseText(w::IComboBox& combo, const std::string& text) {
    for (int i = 0; i < combo.Count(); ++i)
        if (Trimmed(combo.ItemText(i)) == Trimmed(text)) {
            combo.SetFocus();
            user::Choose(combo, i);
            user::Leave(combo);
            return;
        }
    throw runtime::Error(5, "the list " + combo.Name() + " holds no entry " + text, combo.Name());
}

}  // namespace

// Creates this console's file, then waits for the other console's, with events pumped meanwhile.
bool Runner::Meet(const Meeting& meeting) {
    QFile(QString::fromStdString(meeting.mine)).open(QIODevice::WriteOnly | QIODevice::Append);
    return WaitForFile(*world_.toolkit, meeting.theirs, meeting.seconds);
}

// Builds the answer for one period dialog: scheme-type goes to cboFramework, cycle to cboCycle,
// date to datRptDate, year to txtYear, any other key to txtPeriod; a missing control is skipped
// without error.
Runner::Action Runner::PeriodAction(const std::vector<std::string>& fields, const std::string& button) {
    return [fields, button](w::IForm& f) {
        for (const auto& field : fields) {
            auto [key, value] = SplitPair(field);
            key = runtime::text::ToLowerAscii(key);
            if (key == "scheme-type" || key == "cycle") {
                auto* combo = dynamic_cast<w::IComboBox*>(f.Control(key == "cycle" ? "cboCycle" : "cboFramework"));
                if (combo) ChooseText(*combo, value);
            } else if (key == "date") {
                if (auto* picker = dynamic_cast<w::IDatePicker*>(f.Control("datRptDate"))) {
                    int y = 0, m = 0, d = 0;
                    // Dates are read as year-month-day numbers; parts that do not parse stay 0.
                    std::sscanf(value.c_str(), "%d-%d-%d", &y, &m, &d);
                    picker->SetFocus();
                    user::PickDate(*picker, runtime::Date(y, m, d));
                    user::Leave(*picker);
                }
            } else if (auto* box = dynamic_cast<w::ITextBox*>(f.Control(key == "year" ? "txtYear" : "txtPeriod"))) {
                Retype(*box, value);
            }
        }
        // ok and cancel click their buttons; any other button word presses Escape on the dialog.
        if (button == "ok") ClickButton(f, "cmdOK");
        else if (button == "cancel") ClickButton(f, "cmdCancel");
        else user::PressKey(f, w::vk::kEscape);  // the hidden system-management command
    };
}

Runner::Action Runner::FillAction(const std::vector<std::string>& fields, const std::string& button, int line) {
    // A record field "FName" is set by the control named after it without the "F": a text box
    // "txtName", a check box "chkName", a list "cboName" or a date picker "datName".
    return [this, fields, button, line](w::IForm& f) {
        for (const auto& field : fields) {
            auto [key, value] = SplitPair(field);
            // Example: FName and fName both give the stem Name; a one-letter key F is kept as F.
            const std::string stem = key.size() > 1 && (key[0] == 'F' || key[0] == 'f') ? key.substr(1) : key;
            // Controls are tried in this order: text box, check box, list, date picker; the first
            // one present with the right type is used.
            if (auto* box = dynamic_cast<w::ITextBox*>(f.Control("txt" + stem))) {
                Retype(*box, value);
            } else if (auto* check = dynamic_cast<w::ICheckBox*>(f.Control("chk" + stem))) {
                // Only 1 means checked; any other value means unchecked, and a click is made only
                // when the state differs.
                const bool want = value == "1";
                const bool is = check->Value() == w::CheckState::Checked;
                if (want != is) user::Click(*check);
            } else if (auto* combo = dynamic_cast<w::IComboBox*>(f.Control("cbo" + stem))) {
                ChooseText(*combo, value);
            } else if (auto* picker = dynamic_cast<w::IDatePicker*>(f.Control("dat" + stem))) {
                int y = 0, m = 0, d = 0;
                std::sscanf(value.c_str(), "%d-%d-%d", &y, &m, &d);
                user::PickDate(*picker, runtime::Date(y, m, d));
            } else {
                // A renamed or missing control must not pass unnoticed: the script no longer
                // says what the user fills in. Nothing half-filled is stored.
                if (scriptError_.empty())
                    scriptError_ = "fill (line " + std::to_string(line) + "): the dialog " + f.Name() + " (" +
                                   f.Caption() + ") has no field " + key + " (txt" + stem + ", chk" + stem + ", cbo" +
                                   stem + " or dat" + stem + ")";
                // The dialog is cancelled, or hidden when it has no cancel button, and the
                // remaining fields are not filled.
                if (f.Control("cmdCancel")) ClickButton(f, "cmdCancel");
                else f.Hide();
                return;
            }
        }
        // The ok button is clicked only when asked for and present; otherwise the dialog is
        // cancelled, or hidden when it has no cancel button.
        if (button == "ok" && f.Control("cmdOK")) ClickButton(f, "cmdOK");
        else if (f.Control("cmdCancel")) ClickButton(f, "cmdCancel");
        else f.Hide();
    };
}

}  // namespace driver
