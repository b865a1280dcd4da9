#pragma once
// Renders a toolbar model with Qt: toolbar bands as QToolBars, popup bands as QMenus. Clicks go
// back to the model (ClickTool); a band asks the model (OpenBand) before it opens; the toolbars
// are rebuilt when the model reports a change.
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "quenta/contracts/widgets/toolbar.h"

class QKeySequence;
class QMainWindow;
class QMenu;
class QPoint;
class QToolBar;

namespace widgets::qt {

namespace w = quenta::contracts::widgets;

// Fills a menu with the band's visible tools; sub-bands become sub-menus that open on demand.
void BuildMenu(const std::shared_ptr<w::IToolbar>& bar, const std::shared_ptr<w::IBand>& band, QMenu* menu);
// Fills a tool bar with the band's visible tools.
void BuildToolBar(const std::shared_ptr<w::IToolbar>& bar, const std::shared_ptr<w::IBand>& band, QToolBar* toolBar);
// Fills a tool bar with the given tools of the bar, in order (separators included).
void BuildToolBar(const std::shared_ptr<w::IToolbar>& bar, const std::vector<std::shared_ptr<w::ITool>>& tools,
                  QToolBar* toolBar);
// The keys of a menu shortcut code (Ctrl+letter 1 to 26, F keys with Ctrl and Shift, Insert,
// Delete, Alt+Backspace); empty for 0 and codes no key gives.
QKeySequence ShortcutKeys(int code);
// Pops a band up at a global position; returns after the menu closed (false when BandOpen
// cancelled or there is no such band).
bool PopupBand(const std::shared_ptr<w::IToolbar>& bar, std::string_view bandName, const QPoint& globalPos);

// Shows a bar's toolbar bands in a main window until detached; follows the model's changes.
// Without a row function each visible toolbar band is one tool bar; with one, the tools it
// picks form the window's single tool bar.
class ToolbarView {
public:
    using RowFn = std::function<std::vector<std::shared_ptr<w::ITool>>(const w::IToolbar&)>;
    explicit ToolbarView(QMainWindow* window, RowFn row = {});
    ~ToolbarView();
    void Attach(std::shared_ptr<w::IToolbar> bar);  // null detaches
    const std::shared_ptr<w::IToolbar>& Bar() const;

private:
    struct State;
    std::unique_ptr<State> d_;
};

}  // namespace widgets::qt
