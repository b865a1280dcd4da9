#include "console/headless.h"

#include "console/child_window.h"
#include "runtime/text.h"
#include "widgets/model/toolkit.h"

namespace platform::console {

namespace text = runtime::text;

namespace {

// The console's child window at its usual size.
constexpr double kChildWidth = 12000;
constexpr double kChildHeight = 8400;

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
    if (destroyed_) return;
    destroyed_ = true;
    toolkit_.Unregister(handle_);
}

std::vector<std::string> HeadlessChildView::ShownTools() const {
    std::vector<std::string> out;
    if (!bar_) return out;
    for (const auto& band : bar_->Bands()) {
        if (band->Kind() != w::BandKind::Toolbar || !band->Visible()) continue;
        for (const auto& t : band->Tools())
            if (t->Visible() && !t->IsSeparator()) out.push_back(band->Name() + ":" + t->Name());
    }
    return out;
}

bool HeadlessChildView::ClickTool(const std::string& name) {
    // What a person can click: the toolbars of the attached bar, then the console's menu.
    for (const auto& bar : {bar_, consoleMenu_}) {
        if (!bar) continue;
        for (const auto& band : bar->Bands()) {
            if (!band->Visible() && band->Kind() == w::BandKind::Toolbar) continue;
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
    for (const auto& band : bar_->Bands()) {
        if (band->Kind() != w::BandKind::Toolbar || !band->Visible()) continue;
        auto t = ShownTool(*band, toolName);
        if (!t || t->SubBand().empty()) continue;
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
