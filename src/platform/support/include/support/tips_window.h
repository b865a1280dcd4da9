#pragma once
// The tips window: a small non-modal window with the tips of a subsystem, one at a time,
// translated into the console's language. The user can turn it off for start-up (per-user
// setting Console/Tips/ShowAtStartup); Show(false, ...) respects that, Show(true, ...) shows
// it anyway.
#include <QPointer>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/message_boxes.h"
#include "quenta/contracts/tips.h"

class QDialog;

namespace platform::support {

inline constexpr int32_t kConsolidationSubsystem = 6450;

// Keys of the subsystem's tips (Simplified Chinese, looked up when shown); a subsystem
// without tips gets one line that says so.
std::vector<std::string> TipKeysFor(int32_t subsystem);

bool TipsAtStartup();
void SetTipsAtStartup(bool on);

// The console's one tips window, its texts in the console's language.
class TipsPresenter {
public:
    explicit TipsPresenter(framework::TextFn text = {});
    ~TipsPresenter();

    // A new subsystem's tips replace the open ones.
    void Show(bool force, int32_t subsystem);
    // The open tips window, or null.
    QDialog* Window() const;

private:
    framework::TextFn text_;
    QPointer<QDialog> window_;
};

class TipsWindow : public quenta::contracts::ITips {
public:
    explicit TipsWindow(std::shared_ptr<TipsPresenter> presenter) : presenter_(std::move(presenter)) {}
    void Show(bool force, int32_t subsystem) override { presenter_->Show(force, subsystem); }

private:
    std::shared_ptr<TipsPresenter> presenter_;
};

}  // namespace platform::support
