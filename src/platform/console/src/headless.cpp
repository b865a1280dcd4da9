/*
 * Gives a child window a view with no screen of its own: a foreign window of the toolkit at the
 * console's usual child size, unregistered once on Destroy or destruction. Its queries and clicks
 * go through ShownToolRow, the same row every view shows, so what it reports and clicks matches
 * what a person would see.
 */
#include "console/headless.h"

#include <algorithm>

#include "console/child_window.h"
#include "display_bar.h"
#include "runtime/text.h"
#include "widgets/model/toolkit.h"

namespace platform::console {

namespace text = runtime::text;

namespace {

// The console's child window at its usual size.
constexpr double kChildWidth = 12000;
constexpr double kChildHeight = 8400;

// Finds the first visible, non-separator tool of one band by name, letter case ignored; null when
// none matches.
std::shared_ptr<w::ITool> ShownTool(const w::IBand& band, const std::string& name) {
    for (const auto& t : band.Tools()) {
        if (!t->Visible() || t->IsSeparator()) continue;
        if (text::EqualsNoCase(t->Name(), name)) return t;
    }
    return nullptr;
}

}  // namespace

HeadlessChildView::HeadlessChildView(widgets::model::HeadlessToolkit& toolkit, ChildWindow& window)
    : toolkit_(toolkit), window_(window), handle_(toolkit.CreateForeignWindow(kChildWidth, kChildHeight)) {}

HeadlessChildView::~HeadlessChildView() { Destroy(); }

void HeadlessChildView::Destroy() {
    // The guard lets Destroy and the destructor both run while the handle is unregistered only
    // once.
    if (destroyed_) return;
    destroyed_ = true;
    toolkit_.Unregister(handle_);
}

namespace {
// Lists the shown row as band:tool, with "|" for each separator when asked; a tool is labelled by
// the first band of the bar that holds that very instance, so a row merged from several bands
// still names where the shown tool came from.
std::vector<std::string> RowEntries(const std::shared_ptr<w::IToolbar>& bar, bool separators) {
    std::vector<std::string> out;
    if (!bar) return out;
    for (const auto& t : ShownToolRow(*bar)) {
        if (t->IsSeparator()) {
            if (separators) out.push_back("|");
            continue;
        }
        for (const auto& band : bar->Bands()) {
            const auto& tools = band->Tools();
            if (std::find(tools.begin(), tools.end(), t) != tools.end()) {
                out.push_back(band->Name() + ":" + t->Name());
                break;
            }
        }
    }
    return out;
}
}  // namespace

std::vector<std::string> HeadlessChildView::ShownTools() const { return RowEntries(bar_, false); }

std::string HeadlessChildView::ShownRow() const {
    std::string out;
    for (const auto& e : RowEntries(bar_, true)) out += (out.empty() ? "" : " ") + e;
    return out;
}

bool HeadlessChildView::ClickTool(const std::string& name) {
    // What a person can click: the row of tools, then the menus of the attached bar, then the
    // console's own menu.
    if (bar_)
        for (const auto& t : ShownToolRow(*bar_))
            if (!t->IsSeparator() && text::EqualsNoCase(t->Name(), name)) {
                bar_->ClickTool(t);
                return true;
            }
    for (const auto& bar : {bar_, consoleMenu_}) {
        if (!bar) continue;
        for (const auto& band : bar->Bands()) {
            // Only bands other than toolbar ones are searched here; toolbar bands were already
            // covered through the shown row above.
            if (band->Kind() == w::BandKind::Toolbar) continue;
            if (auto t = ShownTool(*band, name)) {
                bar->ClickTool(t);
                return true;
            }
        }
    }
    return false;
}

bool HeadlessChildView::OpenMenu(const std::string& toolName) {
    if (!bar_) return false;
    for (const auto& t : ShownToolRow(*bar_)) {
        // Only a shown tool with a sub-band can open a menu; the first such match decides, and a
        // sub-band the bar does not have fails rather than trying later tools.
        if (t->IsSeparator() || !text::EqualsNoCase(t->Name(), toolName) || t->SubBand().empty()) continue;
        auto sub = bar_->Band(t->SubBand());
        if (!sub) return false;
        return bar_->OpenBand(sub);
    }
    return false;
}

std::unique_ptr<IChildView> HeadlessWorkspace::CreateChildView(ChildWindow& window) {
    return std::make_unique<HeadlessChildView>(*toolkit_, window);
}

}  // namespace platform::console
