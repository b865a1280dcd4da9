#pragma once
// A toolbar band rendered as a QMenu: visible tools in order, captions ("&" marks the
// mnemonic), tooltips, enabled and checked states, separators, and sub-bands as submenus
// that are opened (BandOpen) and filled each time they are about to show. Keep the BandMenu
// alive for as long as its menu is shown.
#include <memory>
#include <vector>

#include "quenta/contracts/widgets/toolbar.h"

class QAction;
class QMenu;

namespace platform::framework {

namespace w = quenta::contracts::widgets;

class BandMenu {
public:
    // bar resolves sub-band names and runs their BandOpen; without one, sub-bands stay empty.
    explicit BandMenu(std::shared_ptr<w::IToolbar> bar) : bar_(std::move(bar)) {}

    void Fill(QMenu& menu, const std::shared_ptr<w::IBand>& band);
    // The tool an action of this menu stands for; null for anything else.
    std::shared_ptr<w::ITool> ToolOf(const QAction* action) const;
    // The tool of the last action triggered in the menu or its submenus (by the user or by code).
    std::shared_ptr<w::ITool> Chosen() const { return chosen_; }

private:
    std::shared_ptr<w::IToolbar> bar_;
    std::shared_ptr<w::ITool> chosen_;
    std::vector<std::shared_ptr<w::ITool>> tools_;  // action data indexes into this
};

// Where a band's toolbar is found: the band model does not know its bar, so bars that are
// shown register here (weakly) and a popup looks its band up among them.
void TrackToolbar(const std::shared_ptr<w::IToolbar>& bar);
std::shared_ptr<w::IToolbar> ToolbarOfBand(const std::shared_ptr<w::IBand>& band);

}  // namespace platform::framework
