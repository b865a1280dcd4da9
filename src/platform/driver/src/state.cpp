// The observable state line: what a person sees of the console and the active navigator, and
// what appeared (messages, questions, errors, help, dialogs, popups) since the previous line.
#include <functional>

#include "console/console.h"
#include "console/headless.h"
#include "console/platform.h"
#include "controls/register.h"
#include "controls/stand_in.h"
#include "framework/scripted_services.h"
#include "framework/toolbar_directory.h"
#include "quenta/contracts/observation.h"
#include "console/change_watcher.h"
#include "services/changes.h"
#include "runner.h"
#include "widgets/model/toolkit.h"

namespace driver {

namespace {

using json::Array;
using json::Object;
using json::Value;

// Empty and Null both become JSON null, and Integer and Long widen to int64. Objects become the
// text "(object)", not their contents; every other type goes through ToString.
Value FromVariant(const runtime::Variant& v) {
    using T = runtime::Variant::Type;
    switch (v.GetType()) {
        case T::Empty:
        case T::Null: return Value();
        case T::Boolean: return Value(v.ToBool());
        case T::Integer:
        case T::Long: return Value(static_cast<int64_t>(v.ToLong()));
        case T::Double: return Value(v.ToDouble());
        case T::Object: return Value("(object)");
        default: return Value(v.ToString());
    }
}

Value Rect(const w::Rect& r) {
    return Object{{"left", r.left}, {"top", r.top}, {"width", r.width}, {"height", r.height}};
}

// Any mode other than the three named ones, report included, is shown as "report".
const char* ViewName(w::ListViewMode m) {
    switch (m) {
        case w::ListViewMode::LargeIcons: return "icons";
        case w::ListViewMode::SmallIcons: return "smallIcons";
        case w::ListViewMode::List: return "list";
        default: return "report";
    }
}

// The named fields of a dictionary, null when absent.
Value Fields(const runtime::ParamDictionaryRef& d, std::initializer_list<const char*> names) {
    Object o;
    // Every requested name is always present. A null dictionary gives all nulls, so the line keeps
    // the same shape when no navigator is observed.
    for (const char* n : names) o.emplace_back(n, d ? FromVariant(d->Item(n)) : Value());
    return o;
}

}  // namespace

// Walks depth-first, each node before its children, across all roots. Each node's path is the node
// texts joined by backslashes, so child "B" of root "A" has path "A\B". A null tree gives an empty
// array, where ListState gives null.
Value Runner::TreeState(w::ITreeView* tree) {
    Array nodes;
    if (!tree) return nodes;
    const w::TreeNode selected = tree->SelectedNode();
    // Held in std::function because the lambda calls itself; recursion depth equals tree depth.
    std::function<void(w::TreeNode, const std::string&)> walk = [&](w::TreeNode n, const std::string& prefix) {
        for (; n; n = n.Next()) {
            const std::string path = prefix.empty() ? n.Text() : prefix + "\\" + n.Text();
            nodes.push_back(Object{{"key", n.Key()},
                                   {"path", path},
                                   {"text", n.Text()},
                                   {"expanded", n.Expanded()},
                                   {"selected", selected && n == selected}});
            walk(n.FirstChild(), path);
        }
    };
    walk(tree->FirstRoot(), "");
    return nodes;
}

// A null list gives null. Each row's columns are the item text followed by subitems
// 1..ColumnCount−1.
Value Runner::ListState(w::IListView* list) {
    if (!list) return Value();
    Array items;
    const w::ListItem selected = list->SelectedItem();
    for (std::size_t i = 0; i < list->Count(); ++i) {
        w::ListItem item = list->ItemAt(i);
        Array columns;
        columns.emplace_back(item.Text());
        for (int c = 1; c < list->ColumnCount(); ++c) columns.emplace_back(item.SubItem(c));
        items.push_back(Object{{"key", item.Key()},
                               {"text", item.Text()},
                               {"columns", std::move(columns)},
                               {"selected", selected && item == selected}});
    }
    return Object{{"visible", list->Visible()}, {"view", ViewName(list->View())}, {"items", std::move(items)}};
}

// Null unless there is a window, a form and a control named "Control".
Value Runner::HostedState(const std::shared_ptr<platform::console::ChildWindow>& window, w::IForm* form) {
    if (!window || !form || !form->Control("Control")) return Value();
    // The latest stand-in shown in this window's frame is the one in the pane.
    const auto& created = world_.controls->created;
    // Scans newest first and takes the first FunctionControl whose latest Show went to this
    // window's frame. instance is its 1-based position among created controls. context is null
    // when that show carried none.
    for (std::size_t i = created.size(); i-- > 0;) {
        auto control = std::dynamic_pointer_cast<platform::controls::FunctionControl>(created[i]);
        if (!control || control->Shows().empty()) continue;
        const platform::controls::ShowCall& last = control->Shows().back();
        if (last.frame != window->Frame()) continue;
        Object context;
        for (const auto& [k, v] : last.entries) context.emplace_back(k, v);
        return Object{{"progId", control->ProgId()},
                      {"instance", static_cast<int64_t>(i + 1)},
                      {"shows", static_cast<int64_t>(control->Shows().size())},
                      {"context", last.hasContext ? Value(std::move(context)) : Value()}};
    }
    return Value();
}

// Each of the four named controls gives its rectangle, or null when the form lacks it.
Value Runner::Geometry(w::IForm* form) {
    auto of = [form](const char* name) -> Value {
        w::IControl* c = form ? form->Control(name) : nullptr;
        return c ? Rect(c->Geometry()) : Value();
    };
    return Object{{"tree", of("TV")}, {"list", of("LV")}, {"splitter", of("sbImg")}, {"hosted", of("Control")}};
}

// The find field's drop-down while it is shown: each match's key, name and shown path.
Value Runner::FoundState(w::IForm* form) {
    Array found;
    auto* list = form ? dynamic_cast<w::IListView*>(form->Control("lvFound")) : nullptr;
    // When the lvFound list is absent or hidden, an empty array is returned and its items are not
    // reported. Each match's path is taken from subitem 1.
    if (!list || !list->Visible()) return found;
    for (std::size_t i = 0; i < list->Count(); ++i) {
        w::ListItem item = list->ItemAt(i);
        found.push_back(Object{{"key", item.Key()}, {"text", item.Text()}, {"path", item.SubItem(1)}});
    }
    return found;
}

// Builds one line with a fixed key order and consumes what piled up since the previous line. key_,
// dialogs_ and firedFaults_ are emptied, and each *Seen counter advances to the end of its log. So
// each message, question, error, help topic, popup, dialog and watcher round appears on exactly
// one line, and a second call with nothing new gives empty arrays.
Value Runner::State(int step, const Command& command, bool ok, const std::string& why) {
    auto window = ActiveWindow();
    // With no active window, form and view are null. Every part below then writes null or an empty
    // array.
    w::IForm* form = window ? world_.toolkit->FormByHandle(window->CarriedHandle()) : nullptr;
    auto* view = window ? dynamic_cast<platform::console::HeadlessChildView*>(window->View()) : nullptr;
    auto label = [form](const char* name) -> Value {
        auto* l = form ? dynamic_cast<w::ILabel*>(form->Control(name)) : nullptr;
        return l ? Value(l->Caption()) : Value();
    };

    Object s;
    s.emplace_back("step", step);
    s.emplace_back("line", command.line);
    s.emplace_back("command", command.text);
    s.emplace_back("ok", ok);
    // "why" is present only when the step failed.
    if (!ok) s.emplace_back("why", why);

    Array windows;
    // Only windows with a headless view contribute a caption; others are skipped.
    for (const auto& win : world_.console->Windows())
        if (auto* v = dynamic_cast<platform::console::HeadlessChildView*>(win->View())) windows.emplace_back(v->Caption());
    s.emplace_back("windows", std::move(windows));
    s.emplace_back("caption", view ? Value(view->Caption()) : Value());
    s.emplace_back("leftCaption", label("sslbLeftCaption"));
    s.emplace_back("rightCaption", label("sslbRightCaption"));

    runtime::ParamDictionaryRef fields;
    // The navigator fields come only from a listener that offers INavigatorObservation; otherwise
    // "current" and "selected" are all nulls.
    if (window)
        if (auto observed = std::dynamic_pointer_cast<quenta::contracts::INavigatorObservation>(window->Listener()))
            fields = observed->NavigatorFields();
    s.emplace_back("current",
                   Fields(fields, {"CurPathKey", "CurPathName", "CurPathTag", "CurPathReadOnly", "SelectionSource"}));
    s.emplace_back("selected", Fields(fields, {"SelectedKey", "SelectedTypeID", "SelectedTag", "SelectedReadOnly"}));

    Value selector;
    if (auto* combo = form ? dynamic_cast<w::IImageCombo*>(form->Control("cboClass")) : nullptr) {
        Array items;
        for (int i = 0; i < combo->Count(); ++i) items.emplace_back(combo->ItemText(i));
        const int chosen = combo->SelectedIndex();
        // "chosen" is null while SelectedIndex is negative.
        selector = Object{{"items", std::move(items)}, {"chosen", chosen >= 0 ? Value(combo->ItemText(chosen)) : Value()}};
    }
    s.emplace_back("selector", std::move(selector));
    s.emplace_back("tree", TreeState(form ? dynamic_cast<w::ITreeView*>(form->Control("TV")) : nullptr));
    s.emplace_back("list", ListState(form ? dynamic_cast<w::IListView*>(form->Control("LV")) : nullptr));
    s.emplace_back("found", FoundState(form));
    s.emplace_back("hosted", HostedState(window, form));

    // Every tool of the attached bar whose own visible flag is set, whatever the band shows.
    Array tools;
    // A tool is listed by its own visible flag and named "band:tool". Only toolbar bands are read,
    // and separators are skipped.
    if (view && view->Bar())
        for (const auto& band : view->Bar()->Bands()) {
            if (band->Kind() != w::BandKind::Toolbar) continue;
            for (const auto& t : band->Tools())
                if (t->Visible() && !t->IsSeparator()) tools.emplace_back(band->Name() + ":" + t->Name());
        }
    s.emplace_back("toolbar", std::move(tools));
    s.emplace_back("geometry", Geometry(form));
    // key_ is moved out, then reset to null explicitly, so a key's result shows on one line only.
    s.emplace_back("key", std::move(key_));
    key_ = Value();

    Array panels;
    // The panels are numbered from 1 up to kPanelCount.
    for (int i = 1; i <= platform::console::StatusBar::kPanelCount; ++i) panels.emplace_back(world_.console->Status()->Text(i));
    s.emplace_back("statusBar", std::move(panels));

    // What appeared since the previous line.
    const auto& fw = *world_.framework;
    Array messages, questions, errors, help, popups;
    // These loops advance the member counters, so entries already reported are not repeated.
    for (; messagesSeen_ < fw.Messages().size(); ++messagesSeen_) messages.emplace_back(fw.Messages()[messagesSeen_]);
    for (; questionsSeen_ < fw.Questions().size(); ++questionsSeen_) {
        const auto& q = fw.Questions()[questionsSeen_];
        questions.push_back(Object{{"text", q.text}, {"answer", q.answer ? "yes" : "no"}});
    }
    for (; errorsSeen_ < fw.Errors().size(); ++errorsSeen_) {
        const auto& e = fw.Errors()[errorsSeen_];
        errors.push_back(Object{{"number", static_cast<int64_t>(e.Number())}, {"description", e.Description()}});
    }
    for (; helpSeen_ < world_.helpTopics.size(); ++helpSeen_) help.emplace_back(world_.helpTopics[helpSeen_]);
    for (; popupsSeen_ < fw.Popups().size(); ++popupsSeen_) {
        const std::string& name = fw.Popups()[popupsSeen_];
        Array entries;
        // A band of no bar the console was given shows no menu, as in the Qt console.
        if (auto band = fw.PoppedBands()[popupsSeen_].lock())
            if (world_.console->Platform().Toolbars().BarOfBand(band))
                for (const auto& t : band->Tools())
                    if (t->Visible() && !t->IsSeparator())
                        entries.push_back(Object{{"name", t->Name()}, {"caption", t->Caption()}});
        popups.push_back(Object{{"band", name}, {"entries", std::move(entries)}});
    }
    // Copied, then cleared, so each dialog caption is reported once.
    Array dialogs(dialogs_.begin(), dialogs_.end());
    dialogs_.clear();
    s.emplace_back("messages", std::move(messages));
    s.emplace_back("questions", std::move(questions));
    s.emplace_back("errors", std::move(errors));
    s.emplace_back("help", std::move(help));
    s.emplace_back("dialogs", std::move(dialogs));
    s.emplace_back("popups", std::move(popups));
    s.emplace_back("injected", Array(firedFaults_->begin(), firedFaults_->end()));
    // Once accepted, the restart a console would make now.
    Value restart;
    // Null until world_.restart is set.
    if (world_.restart) {
        Array functions;
        for (int32_t id : world_.restart->functions) functions.emplace_back(static_cast<int64_t>(id));
        restart = Object{{"language", world_.restart->language}, {"functions", std::move(functions)}};
    }
    s.emplace_back("restart", std::move(restart));
    // Other users' changes this console has handed to its navigators so far.
    Value others;
    // Null when the console has no watcher.
    if (auto* watcher = world_.console->Watcher()) {
        // The rounds since the previous line: the sequences read (after `from`, up to `upTo`) and
        // when they were shown.
        Array handed;
        for (; handedSeen_ < watcher->Log().size(); ++handedSeen_) {
            const auto& h = watcher->Log()[handedSeen_];
            // Each round is written as the array [from, upTo, atMs].
            handed.push_back(Array{h.from, h.upTo, h.atMs});
        }
        others = Object{{"watching", watcher->Watching()},
                        {"rounds", static_cast<int64_t>(watcher->Rounds())},
                        {"changes", static_cast<int64_t>(watcher->Changes())},
                        {"handed", std::move(handed)},
                        {"writer", services::WriterOf(*world_.console->Platform().Database())}};
    }
    s.emplace_back("othersChanges", std::move(others));
    // The vector is cleared in place rather than replaced, so any holder of the shared pointer
    // keeps filling the same vector this line reads.
    firedFaults_->clear();
    return s;
}

}  // namespace driver
