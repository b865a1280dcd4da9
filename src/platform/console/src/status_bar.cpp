/*
 * Keeps the texts of a fixed number of status panels, numbered from 1. It hands out panel objects
 * that read and write those texts through the bar, and every stored change reports the panel's
 * number to changed_.
 */
#include "console/status_bar.h"

#include "quenta/contracts/widgets/types.h"
#include "runtime/error.h"

namespace platform::console {

namespace {

class Panel : public quenta::contracts::IStatusPanel {
public:
    // The panel owns a reference to the bar, so it stays usable after the caller drops the bar.
    Panel(std::shared_ptr<StatusBar> bar, int index) : bar_(std::move(bar)), index_(index) {}
    std::string Text() const override { return bar_->Text(index_); }
    void Text(const std::string& text) override { bar_->SetText(index_, text); }

private:
    std::shared_ptr<StatusBar> bar_;
    int index_;
};

}  // namespace

StatusBar::StatusBar() : texts_(kPanelCount) {}

std::shared_ptr<quenta::contracts::IStatusPanel> StatusBar::Panels(int32_t index) {
    if (index < 1 || index > kPanelCount)
        throw runtime::Error(quenta::contracts::widgets::widget_err::kIndexOutOfBounds, "Index out of bounds",
                             "StatusBar.Panels");
    // shared_from_this requires that the bar is already owned by a shared_ptr.
    return std::make_shared<Panel>(shared_from_this(), index);
}

std::string StatusBar::Text(int index) const {
    return index >= 1 && index <= kPanelCount ? texts_[index - 1] : std::string();
}

void StatusBar::SetText(int index, const std::string& text) {
    // Unlike Panels, out-of-range numbers are ignored here rather than raised; the callback runs
    // after the text is stored.
    if (index < 1 || index > kPanelCount) return;
    texts_[index - 1] = text;
    if (changed_) changed_(index);
}

}  // namespace platform::console
