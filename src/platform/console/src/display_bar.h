#pragma once
// The attached bar as the frame's view sees it: everything is the bar's own, except that a
// click and a band opening go to the frame (which raises ToolBarClick and MenuBandOpen)
// instead of the bar's own events. And the one rule by which every view of the console shows
// a bar's toolbar bands.
#include <functional>
#include <memory>
#include <vector>

#include "quenta/contracts/widgets/toolbar.h"

namespace platform::console {

namespace w = quenta::contracts::widgets;

// The tools a child window shows for a bar, as one row: the visible toolbar bands merged, each
// command once. A bar often carries the same commands in several bands (one band per state
// of its window); a person expects one row with each command once, not two rows of the same
// buttons. So the first band that shows a tool (by name, letter case ignored) gives the
// instance that is shown; a tool that only a later band shows stands right after the tool it
// follows in that band (at the row's end when none of those is shown). Separators of the
// bands are kept between tools, never doubled, never at either end. Popup bands are menus,
// not rows. Separators are entries of the result.
std::vector<std::shared_ptr<w::ITool>> ShownToolRow(const w::IToolbar& bar);

class DisplayBar : public w::IToolbar {
public:
    using ClickFn = std::function<void(const std::shared_ptr<w::ITool>&)>;
    using OpenFn = std::function<void(const std::shared_ptr<w::IBand>&)>;

    DisplayBar(std::shared_ptr<w::IToolbar> bar, ClickFn click, OpenFn open)
        : bar_(std::move(bar)), click_(std::move(click)), open_(std::move(open)) {}

    const std::shared_ptr<w::IToolbar>& Inner() const { return bar_; }

    w::ToolbarEvents& Events() override { return bar_->Events(); }
    const std::vector<std::shared_ptr<w::IBand>>& Bands() const override { return bar_->Bands(); }
    std::shared_ptr<w::IBand> Band(std::string_view name) const override { return bar_->Band(name); }
    std::shared_ptr<w::IBand> AddBand(std::string_view name, w::BandKind kind) override {
        return bar_->AddBand(name, kind);
    }
    const std::vector<std::shared_ptr<w::ITool>>& MasterTools() const override { return bar_->MasterTools(); }
    std::shared_ptr<w::ITool> MasterTool(std::string_view name) const override { return bar_->MasterTool(name); }
    std::shared_ptr<w::ITool> AddMasterTool(std::string_view name, std::string_view caption) override {
        return bar_->AddMasterTool(name, caption);
    }
    std::shared_ptr<w::ITool> CreateTool(std::string_view name) const override { return bar_->CreateTool(name); }
    void Refresh() override { bar_->Refresh(); }
    bool OpenBand(const std::shared_ptr<w::IBand>& band) override {
        // A cancel from the handler has no effect on menus the console opens.
        if (open_) open_(band);
        return true;
    }
    void ClickTool(const std::shared_ptr<w::ITool>& tool) override {
        if (!tool || tool->IsSeparator() || !tool->Enabled()) return;
        if (click_) click_(tool);
    }
    int Subscribe(std::function<void()> changed) override { return bar_->Subscribe(std::move(changed)); }
    void Unsubscribe(int id) override { bar_->Unsubscribe(id); }

private:
    std::shared_ptr<w::IToolbar> bar_;
    ClickFn click_;
    OpenFn open_;
};

}  // namespace platform::console
