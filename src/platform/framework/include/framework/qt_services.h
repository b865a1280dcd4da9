#pragma once
// The console's framework services on Qt Widgets: modal boxes, the error report, band popups
// at the mouse and combo selection through the widget port.
//
// Nobody can answer a box in a headless run, so two ways close them: a hook that gets every box
// or popup right after it is shown (tests press a button or trigger an action there), and, with
// QT_QPA_PLATFORM=offscreen, the environment variable QUENTA_AUTO_ANSWER ("yes" or "no"), which
// answers every box that way and closes popups without a choice.
//
// A run meant to end by itself (no one at the screen) shows no box at all: with a log set,
// every error, message and question goes to it as one line and the run goes on; a question
// takes QUENTA_AUTO_ANSWER's answer, or else the box's default, No.
#include <functional>
#include <memory>
#include <optional>

#include "framework/message_boxes.h"
#include "quenta/contracts/framework.h"
#include "quenta/contracts/widgets/toolbar.h"

class QWidget;

namespace platform::framework {

class ToolbarDirectory;

class QtFrameworkServices : public quenta::contracts::IFrameworkServices {
public:
    using ModalHook = std::function<void(QWidget& shown)>;
    using ToolbarResolver =
        std::function<std::shared_ptr<quenta::contracts::widgets::IToolbar>(
            const std::shared_ptr<quenta::contracts::widgets::IBand>&)>;

    // A popup finds its band's bar among the toolbars of the directory (none without one).
    explicit QtFrameworkServices(TextFn text = {}, std::shared_ptr<const ToolbarDirectory> toolbars = nullptr);

    void ReportError(const runtime::Error& error, const runtime::VariantArray& args) override;
    void ShowMessage(const std::string& text) override;
    bool AskQuestion(const std::string& text, int32_t style) override;
    // Runs the bar's BandOpen first (a cancel keeps the menu closed); a chosen tool reaches the
    // bar's ToolClick. The band's bar is found through the resolver; a band of no known bar
    // shows nothing.
    void PopupBand(const std::shared_ptr<quenta::contracts::widgets::IBand>& band) override;
    void SelectComboItem(quenta::contracts::widgets::IComboBox& combo, const runtime::Variant& value, bool flag1,
                         bool flag2) override;

    void SetModalHook(ModalHook hook) { hook_ = std::move(hook); }
    using Log = std::function<void(const std::string& line)>;
    // Boxes go to the log instead of the screen; nullptr shows them again.
    void SetUnattendedLog(Log log) { unattended_ = std::move(log); }
    // Replaces the lookup in the directory given at construction.
    void SetToolbarResolver(ToolbarResolver resolver) { resolver_ = std::move(resolver); }

    // "yes"/"no" from QUENTA_AUTO_ANSWER when running offscreen; nothing otherwise.
    static std::optional<bool> AutoAnswer();

private:
    void ArmHook(QWidget& shown);
    TextFn text_;
    ModalHook hook_;
    Log unattended_;
    ToolbarResolver resolver_;
};

}  // namespace platform::framework
