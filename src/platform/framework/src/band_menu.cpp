/*
 * Renders a band into a QMenu and keeps, beside it, the tools its plain actions stand for. Each
 * action carries its index into tools_, so ToolOf maps an action back to its tool, and a triggered
 * action records its tool as chosen. Sub-bands become submenus that clear and refill themselves
 * from the bar on every aboutToShow, which is why the BandMenu must outlive the menu. The free
 * functions keep one process-wide weak list of toolbars for finding a band's bar.
 */
#include "framework/band_menu.h"

#include <QAction>
#include <QMenu>
#include <QString>
#include <QVariant>

#include <algorithm>

namespace platform::framework {

namespace {
constexpr int kMaxSubBandDepth = 16;  // a band that names itself as its own sub-band stops here

// Counts QMenu ancestors: a submenu made by addMenu is a child of its menu, so a top-level menu
// gives 0 and its first submenu gives 1.
int MenuDepth(const QMenu* menu) {
    int depth = 0;
    for (auto* p = menu ? menu->parent() : nullptr; p; p = p->parent())
        if (qobject_cast<QMenu*>(p)) ++depth;
    return depth;
}

// A function-local static, so the list is made on first use and shared by every caller in the
// process.
std::vector<std::weak_ptr<w::IToolbar>>& TrackedBars() {
    static std::vector<std::weak_ptr<w::IToolbar>> bars;
    return bars;
}
}  // namespace

void BandMenu::Fill(QMenu& menu, const std::shared_ptr<w::IBand>& band) {
    menu.setToolTipsVisible(true);
    if (!band) return;
    for (const auto& tool : band->Tools()) {
        if (!tool || !tool->Visible()) continue;
        if (tool->IsSeparator()) {
            menu.addSeparator();
            continue;
        }
        QString caption = QString::fromStdString(tool->Caption());
        if (!tool->SubBand().empty()) {
            QMenu* sub = menu.addMenu(caption);
            sub->menuAction()->setEnabled(tool->Enabled());
            sub->menuAction()->setToolTip(QString::fromStdString(tool->ToolTip()));
            std::string subName = tool->SubBand();
            // The submenu is refilled on every show, so the bar's BandOpen runs and the tools'
            // current states are used. Past 16 levels the depth check leaves a sub-band that names
            // itself empty, and a false OpenBand also leaves it empty.
            QObject::connect(sub, &QMenu::aboutToShow, sub, [this, sub, subName] {
                sub->clear();
                if (!bar_ || MenuDepth(sub) > kMaxSubBandDepth) return;
                auto subBand = bar_->Band(subName);
                if (subBand && bar_->OpenBand(subBand)) Fill(*sub, subBand);
            });
            continue;
        }
        QAction* action = menu.addAction(caption);
        action->setToolTip(QString::fromStdString(tool->ToolTip()));
        action->setStatusTip(QString::fromStdString(tool->Description()));
        action->setEnabled(tool->Enabled());
        // Only checked tools become checkable, so an unchecked tool shows no check mark at all.
        if (tool->Checked()) {
            action->setCheckable(true);
            action->setChecked(true);
        }
        // tools_ only grows, so indices handed out earlier stay valid: an action added while
        // tools_ holds 2 tools gets data 2 and maps to tools_[2].
        action->setData(qulonglong(tools_.size()));
        tools_.push_back(tool);
        QObject::connect(action, &QAction::triggered, action, [this, tool] { chosen_ = tool; });
    }
}

std::shared_ptr<w::ITool> BandMenu::ToolOf(const QAction* action) const {
    if (!action) return nullptr;
    bool ok = false;
    qulonglong index = action->data().toULongLong(&ok);
    // Submenu actions and actions of other menus carry no number, so the conversion fails and null
    // comes back.
    if (!ok || index >= tools_.size()) return nullptr;
    return tools_[size_t(index)];
}

void TrackToolbar(const std::shared_ptr<w::IToolbar>& bar) {
    auto& bars = TrackedBars();
    // Dead bars are pruned on each call so the list does not keep growing; a bar already present,
    // or a null one, adds nothing.
    std::erase_if(bars, [](const std::weak_ptr<w::IToolbar>& b) { return b.expired(); });
    for (auto& b : bars)
        if (b.lock() == bar) return;
    if (bar) bars.push_back(bar);
}

std::shared_ptr<w::IToolbar> ToolbarOfBand(const std::shared_ptr<w::IBand>& band) {
    if (!band) return nullptr;
    for (auto& weak : TrackedBars()) {
        auto bar = weak.lock();
        if (!bar) continue;
        const auto& bands = bar->Bands();
        // The match is by object identity, so only the very band object counts, and the first
        // tracked bar holding it wins.
        if (std::find(bands.begin(), bands.end(), band) != bands.end()) return bar;
    }
    return nullptr;
}

}  // namespace platform::framework
