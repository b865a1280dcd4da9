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

#include "framework/band_menu.h"
#include "framework/combo_select.h"
#include "runtime/text.h"

namespace platform::framework {

namespace w = quenta::contracts::widgets;

QtFrameworkServices::QtFrameworkServices(TextFn text) : text_(std::move(text)), resolver_(ToolbarOfBand) {}

std::optional<bool> QtFrameworkServices::AutoAnswer() {
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) return std::nullopt;
    const char* v = std::getenv("QUENTA_AUTO_ANSWER");
    if (!v) return std::nullopt;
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
            if (!button) button = box->button(QMessageBox::Ok);
            if (button) button->click();
            return;
        }
        target->close();
    });
}

void QtFrameworkServices::ReportError(const runtime::Error& error, const runtime::VariantArray&) {
    auto box = MakeErrorReport(error, text_, QApplication::activeWindow());
    ArmHook(*box);
    box->exec();
}

void QtFrameworkServices::ShowMessage(const std::string& text) {
    auto box = MakeInformationBox(text, text_, QApplication::activeWindow());
    ArmHook(*box);
    box->exec();
}

bool QtFrameworkServices::AskQuestion(const std::string& text, int32_t) {
    auto box = MakeQuestionBox(text, text_, QApplication::activeWindow());
    ArmHook(*box);
    box->exec();
    return box->clickedButton() == box->button(QMessageBox::Yes);
}

void QtFrameworkServices::PopupBand(const std::shared_ptr<w::IBand>& band) {
    if (!band) return;
    auto bar = resolver_ ? resolver_(band) : nullptr;
    if (bar && !bar->OpenBand(band)) return;
    BandMenu builder(bar);  // outlives the menu: submenus fill through it
    QMenu menu;
    menu.setObjectName(QString::fromStdString(band->Name()));
    builder.Fill(menu, band);
    if (menu.isEmpty()) return;
    ArmHook(menu);
    menu.exec(QCursor::pos());
    auto tool = builder.Chosen();
    if (tool && bar) bar->ClickTool(tool);
}

void QtFrameworkServices::SelectComboItem(w::IComboBox& combo, const runtime::Variant& value, bool, bool) {
    SelectComboByItemData(combo, value);
}

}  // namespace platform::framework
