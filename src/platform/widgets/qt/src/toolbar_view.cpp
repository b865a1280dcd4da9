/*
 * Turns a toolbar model's bands and tools into Qt actions, menus and tool bars, and keeps a
 * window's tool bars in step with the model. MakeAction copies a tool's caption, picture, tips and
 * state into a QAction whose trigger calls back into the bar through a weak pointer. BuildMenu and
 * BuildToolBar lay the tools out, and attach sub-menus that are filled again each time they open,
 * once the bar's OpenBand agrees. ToolbarView subscribes to the bar and renders again on a queued
 * call, either as one tool bar from the row function or as one per visible toolbar band.
 */
#include "widgets/qt/toolbar_view.h"

#include <QAction>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QPoint>
#include <QToolBar>

#include <vector>

#include "internal.h"

namespace widgets::qt {
namespace {

// The action holds only a weak pointer to the bar, so a trigger after the bar is gone does
// nothing.
QAction* MakeAction(const std::shared_ptr<w::IToolbar>& bar, const std::shared_ptr<w::ITool>& tool, QObject* parent) {
    auto* a = new QAction(ToolIcon(tool->Name()), Q(tool->Caption()), parent);
    if (QKeySequence keys = ShortcutKeys(tool->Shortcut()); !keys.isEmpty()) {
        // Shown in menus only: the key itself reaches the command through the window's key
        // preview, which looks the code up on the console's bar.
        a->setShortcut(keys);
        a->setShortcutContext(Qt::WidgetShortcut);
    }
    a->setToolTip(Q(tool->ToolTip()));
    a->setStatusTip(Q(tool->Description()));
    a->setEnabled(tool->Enabled());
    // A tool that is not checked at build time gives an action that is not checkable at all.
    a->setCheckable(tool->Checked());
    a->setChecked(tool->Checked());
    std::weak_ptr<w::IToolbar> weakBar = bar;
    QObject::connect(a, &QAction::triggered, a, [weakBar, tool] {
        if (auto b = weakBar.lock()) b->ClickTool(tool);
    });
    return a;
}

}  // namespace

void BuildMenu(const std::shared_ptr<w::IToolbar>& bar, const std::shared_ptr<w::IBand>& band, QMenu* menu) {
    menu->clear();
    for (const auto& tool : band->Tools()) {
        if (!tool->Visible()) continue;
        if (tool->IsSeparator()) {
            menu->addSeparator();
            continue;
        }
        // A tool naming a sub-band that the bar lacks is added as a plain action.
        if (auto sub = tool->SubBand().empty() ? nullptr : bar->Band(tool->SubBand())) {
            QMenu* child = menu->addMenu(Q(tool->Caption()));
            std::weak_ptr<w::IToolbar> weakBar = bar;
            // Sub-menus ask the model when they open, so its band-open rules run first.
            QObject::connect(child, &QMenu::aboutToShow, child, [weakBar, sub, child] {
                auto b = weakBar.lock();
                if (!b) return;
                if (b->OpenBand(sub))
                    BuildMenu(b, sub, child);
                else
                    child->clear();
            });
            continue;
        }
        // The actions are parented to the menu and go away with it on the next clear.
        menu->addAction(MakeAction(bar, tool, menu));
    }
}

QKeySequence ShortcutKeys(int code) {
    // Code 1 gives Ctrl+A and code 26 gives Ctrl+Z.
    if (code >= 1 && code <= 26) return QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_A + code - 1));
    if (code == 37) return QKeySequence(Qt::Key_F12);  // F11 shares 36 with F10
    if (code >= 27 && code <= 72) {
        // F1..F10 from 27, plus 12 with Ctrl and 24 with Shift.
        const int group = (code - 27) / 12, f = (code - 27) % 12;
        // The 11th and 12th slots of each group have no key: code 38 (f 11) gives an empty
        // sequence.
        if (f >= 10) return {};
        Qt::KeyboardModifiers mods;
        if (group & 1) mods |= Qt::ControlModifier;
        if (group & 2) mods |= Qt::ShiftModifier;
        return QKeySequence(QKeyCombination(mods, Qt::Key(Qt::Key_F1 + f)));
    }
    switch (code) {
    case 75: return QKeySequence(Qt::CTRL | Qt::Key_Insert);
    case 76: return QKeySequence(Qt::SHIFT | Qt::Key_Insert);
    case 77: return QKeySequence(Qt::Key_Delete);
    case 78: return QKeySequence(Qt::SHIFT | Qt::Key_Delete);
    case 79: return QKeySequence(Qt::ALT | Qt::Key_Backspace);
    default: return {};
    }
}

// Hidden tools are filtered out before the tool list overload lays out the rest.
void BuildToolBar(const std::shared_ptr<w::IToolbar>& bar, const std::shared_ptr<w::IBand>& band, QToolBar* toolBar) {
    std::vector<std::shared_ptr<w::ITool>> tools;
    for (const auto& tool : band->Tools())
        if (tool->Visible()) tools.push_back(tool);
    BuildToolBar(bar, tools, toolBar);
}

void BuildToolBar(const std::shared_ptr<w::IToolbar>& bar, const std::vector<std::shared_ptr<w::ITool>>& tools,
                  QToolBar* toolBar) {
    toolBar->clear();
    toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    for (const auto& tool : tools) {
        if (!tool->Visible()) continue;
        if (tool->IsSeparator()) {
            toolBar->addSeparator();
            continue;
        }
        QAction* a = MakeAction(bar, tool, toolBar);
        // A tool with a sub-band keeps its own action and gets a drop-down menu refilled on each
        // opening.
        if (auto sub = tool->SubBand().empty() ? nullptr : bar->Band(tool->SubBand())) {
            auto* menu = new QMenu(toolBar);
            std::weak_ptr<w::IToolbar> weakBar = bar;
            QObject::connect(menu, &QMenu::aboutToShow, menu, [weakBar, sub, menu] {
                if (auto b = weakBar.lock()) {
                    if (b->OpenBand(sub))
                        BuildMenu(b, sub, menu);
                    else
                        menu->clear();
                }
            });
            a->setMenu(menu);
        }
        toolBar->addAction(a);
    }
}

// Returns false when there is no bar, no band of that name, or OpenBand refuses. Otherwise it
// shows a modal menu at the screen point and returns true after the menu closes.
bool PopupBand(const std::shared_ptr<w::IToolbar>& bar, std::string_view bandName, const QPoint& globalPos) {
    auto band = bar ? bar->Band(bandName) : nullptr;
    if (!band || !bar->OpenBand(band)) return false;
    QMenu menu;
    BuildMenu(bar, band, &menu);
    menu.exec(globalPos);
    return true;
}

struct ToolbarView::State {
    QMainWindow* window;
    RowFn row;
    std::shared_ptr<w::IToolbar> bar;
    int subscription = 0;
    std::vector<QToolBar*> toolBars;
    bool pending = false;

    void Clear() {
        for (QToolBar* t : toolBars) {
            window->removeToolBar(t);
            delete t;  // renders run queued, never inside one of these tool bars' own signals
        }
        toolBars.clear();
    }
    // Clearing pending first makes a render queued earlier do nothing. A row function, when set,
    // replaces the per-band layout with a single "tools" bar, and with none when it returns no
    // tools.
    void Render() {
        pending = false;
        Clear();
        if (!bar) return;
        if (row) {
            auto tools = row(*bar);
            if (tools.empty()) return;
            auto* t = window->addToolBar(QStringLiteral("tools"));
            t->setObjectName(QStringLiteral("tools"));
            t->setMovable(false);
            BuildToolBar(bar, tools, t);
            toolBars.push_back(t);
            return;
        }
        for (const auto& band : bar->Bands()) {
            if (band->Kind() != w::BandKind::Toolbar || !band->Visible()) continue;
            auto* t = window->addToolBar(Q(band->Name()));
            t->setObjectName(Q(band->Name()));
            BuildToolBar(bar, band, t);
            toolBars.push_back(t);
        }
    }
};

ToolbarView::ToolbarView(QMainWindow* window, RowFn row) : d_(std::make_unique<State>()) {
    d_->window = window;
    d_->row = std::move(row);
}

// Detaching unsubscribes, so the bar stops calling into State before it is destroyed. The render
// with no bar removes the tool bars.
ToolbarView::~ToolbarView() { Attach(nullptr); }

void ToolbarView::Attach(std::shared_ptr<w::IToolbar> bar) {
    // The old subscription is removed while its bar is still at hand.
    if (d_->bar) d_->bar->Unsubscribe(d_->subscription);
    d_->bar = std::move(bar);
    if (d_->bar) {
        State* s = d_.get();
        // Many changes in a row (a band's tools shown one by one) render once.
        d_->subscription = d_->bar->Subscribe([s] {
            if (s->pending) return;
            s->pending = true;
            // The render is queued on the window, so it runs from the event loop and never inside
            // a tool bar's own signal.
            QMetaObject::invokeMethod(s->window, [s] { if (s->pending) s->Render(); }, Qt::QueuedConnection);
        });
    }
    // Renders at once, so the window shows the new bar without waiting for a change.
    d_->Render();
}

const std::shared_ptr<w::IToolbar>& ToolbarView::Bar() const { return d_->bar; }

}  // namespace widgets::qt
