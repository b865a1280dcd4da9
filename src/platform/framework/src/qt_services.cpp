/*
 * Implements the framework services over Qt. Each box comes from message_boxes, goes through
 * ArmHook and runs modally with exec; with an unattended log set, the same text becomes one log
 * line and no widget is made. ArmHook queues a zero-time callback on the shown widget that runs
 * inside exec's event loop and either calls the test hook or, offscreen, answers from
 * QUENTA_AUTO_ANSWER.
 */
#include "framework/qt_services.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <cstdlib>

#include "framework/combo_select.h"
#include "framework/toolbar_directory.h"
#include "widgets/qt/toolbar_view.h"
#include "runtime/text.h"

namespace platform::framework {

namespace w = quenta::contracts::widgets;

QtFrameworkServices::QtFrameworkServices(TextFn text, std::shared_ptr<const ToolbarDirectory> toolbars)
    : text_(std::move(text)) {
    // With no directory, the resolver stays empty until SetToolbarResolver is called, and
    // PopupBand shows nothing.
    if (toolbars)
        resolver_ = [toolbars](const std::shared_ptr<w::IBand>& band) { return toolbars->BarOfBand(band); };
}

std::optional<bool> QtFrameworkServices::AutoAnswer() {
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) return std::nullopt;
    const char* v = std::getenv("QUENTA_AUTO_ANSWER");
    if (!v) return std::nullopt;
    // Trimmed and lower-cased, so " YES " counts as yes; any other value gives nothing, as if the
    // variable were unset.
    std::string s = runtime::text::ToLowerAscii(runtime::text::Trim(v));
    if (s == "yes" || s == "1" || s == "true") return true;
    if (s == "no" || s == "0" || s == "false") return false;
    return std::nullopt;
}

// The hook runs from the event loop of the box or menu, i.e. once it is really shown.
void QtFrameworkServices::ArmHook(QWidget& shown) {
    QPointer<QWidget> target(&shown);
    if (hook_) {
        auto hook = hook_;
        // The widget is the timer's context, so the callback is dropped if the widget goes first.
        // A set hook takes the place of the auto-answer.
        QTimer::singleShot(0, &shown, [target, hook] {
            if (target) hook(*target);
        });
        return;
    }
    auto answer = AutoAnswer();
    if (!answer) return;
    bool yes = *answer;
    QTimer::singleShot(0, &shown, [target, yes] {
        if (!target) return;
        if (auto* box = qobject_cast<QMessageBox*>(target.data())) {
            auto* button = box->button(yes ? QMessageBox::Yes : QMessageBox::No);
            // Error and information boxes have only Ok, so they are closed with Ok whatever answer
            // is set.
            if (!button) button = box->button(QMessageBox::Ok);
            if (button) button->click();
            return;
        }
        // A menu is just closed, so exec returns with no action chosen.
        target->close();
    });
}

void QtFrameworkServices::ReportError(const runtime::Error& error, const runtime::VariantArray&) {
    if (unattended_) return unattended_(ErrorReportLine(error, text_));
    auto box = MakeErrorReport(error, text_, QApplication::activeWindow());
    ArmHook(*box);
    box->exec();
}

void QtFrameworkServices::ShowMessage(const std::string& text) {
    if (unattended_) return unattended_((text_ ? text_("提示") : std::string("提示")) + "：" + text);
    auto box = MakeInformationBox(text, text_, QApplication::activeWindow());
    ArmHook(*box);
    box->exec();
}

bool QtFrameworkServices::AskQuestion(const std::string& text, int32_t) {
    if (unattended_) {
        const char* env = std::getenv("QUENTA_AUTO_ANSWER");
        // The variable is read here without the offscreen check. Any value other than yes, 1 or
        // true, or no value at all, answers No.
        const std::string given = env ? runtime::text::ToLowerAscii(runtime::text::Trim(env)) : std::string();
        const bool yes = given == "yes" || given == "1" || given == "true";
        auto label = [this](const char* key) { return text_ ? text_(key) : std::string(key); };
        unattended_(label("确认") + "：" + text + " → " + label(yes ? "是" : "否"));
        return yes;
    }
    auto box = MakeQuestionBox(text, text_, QApplication::activeWindow());
    ArmHook(*box);
    box->exec();
    // Escape or closing the window clicks no Yes, so both count as No.
    return box->clickedButton() == box->button(QMessageBox::Yes);
}

void QtFrameworkServices::PopupBand(const std::shared_ptr<w::IBand>& band) {
    if (!band) return;
    auto bar = resolver_ ? resolver_(band) : nullptr;
    if (!bar) {
        // Without its bar a choice could reach nobody, so showing the menu would only mislead.
        qWarning("PopupBand: band %s belongs to no tracked toolbar", band->Name().c_str());
        return;
    }
    // A false OpenBand is the bar's cancel, so no menu is built.
    if (!bar->OpenBand(band)) return;
    QMenu menu;
    menu.setObjectName(QString::fromStdString(band->Name()));
    menu.setToolTipsVisible(true);
    // The Qt toolkit's rendering: a chosen tool goes to the bar's ClickTool, sub-bands open on demand.
    widgets::qt::BuildMenu(bar, band, &menu);
    // A band with nothing visible would pop up an empty menu, so nothing is shown.
    if (menu.isEmpty()) return;
    ArmHook(menu);
    menu.exec(QCursor::pos());
}

void QtFrameworkServices::SelectComboItem(w::IComboBox& combo, const runtime::Variant& value, bool, bool) {
    // Both flags are ignored; only the item data decides the selection.
    SelectComboByItemData(combo, value);
}

}  // namespace platform::framework
