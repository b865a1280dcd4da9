/*
 * Builds the console's standard QMessageBox objects and the one-line log form of an error report,
 * returned unshown for the caller to run. Every label is a Chinese key passed through the caller's
 * translation function. Descriptions and sources go through MaskSecrets before they are shown or
 * logged.
 */
#include "framework/message_boxes.h"

#include <QMessageBox>
#include <QString>

#include <cstdio>

#include "framework/secrets.h"

namespace platform::framework {

namespace {
QString Q(const std::string& s) { return QString::fromStdString(s); }
// Without a translation function, the key itself is the label.
std::string T(const TextFn& text, const std::string& key) { return text ? text(key) : key; }
}  // namespace

std::string FormatErrorNumber(int32_t number) {
    char buf[48];
    // The unsigned cast prints the two's-complement bits, so -2147205104 gives 0x80044010, while
    // %d keeps the signed value. The longest result is 24 characters, well inside the buffer.
    std::snprintf(buf, sizeof buf, "0x%08X (%d)", static_cast<uint32_t>(number), number);
    return buf;
}

std::unique_ptr<QMessageBox> MakeErrorReport(const runtime::Error& error, const TextFn& text, QWidget* parent) {
    auto box = std::make_unique<QMessageBox>(parent);
    box->setObjectName("ErrorReport");
    box->setIcon(QMessageBox::Critical);
    box->setWindowTitle(Q(T(text, "错误")));
    // Plain text, so any markup in a description shows literally instead of being rendered.
    box->setTextFormat(Qt::PlainText);
    std::string description = MaskSecrets(error.Description());
    // A description that is empty after masking falls back to a translated key, so the box never
    // has empty main text.
    box->setText(Q(description.empty() ? T(text, "未知错误") : description));
    // The description is the box's main text; number and source go below it.
    std::string details = T(text, "错误号") + ": " + FormatErrorNumber(error.Number()) + "\n" + T(text, "来源") +
                          ": " + MaskSecrets(error.Source());
    box->setInformativeText(Q(details));
    box->setStandardButtons(QMessageBox::Ok);
    return box;
}

std::string ErrorReportLine(const runtime::Error& error, const TextFn& text) {
    std::string description = MaskSecrets(error.Description());
    if (description.empty()) description = T(text, "未知错误");
    // Full-width punctuation joins the translated keys, in keeping with the Chinese labels; the
    // same empty-description fallback applies.
    return T(text, "错误") + "：" + description + "（" + T(text, "错误号") + " " + FormatErrorNumber(error.Number()) +
           "，" + T(text, "来源") + " " + MaskSecrets(error.Source()) + "）";
}

std::unique_ptr<QMessageBox> MakeInformationBox(const std::string& message, const TextFn& text, QWidget* parent) {
    auto box = std::make_unique<QMessageBox>(parent);
    box->setObjectName("InformationBox");
    box->setIcon(QMessageBox::Information);
    box->setWindowTitle(Q(T(text, "提示")));
    box->setTextFormat(Qt::PlainText);
    box->setText(Q(message));
    box->setStandardButtons(QMessageBox::Ok);
    return box;
}

std::unique_ptr<QMessageBox> MakeQuestionBox(const std::string& question, const TextFn& text, QWidget* parent) {
    auto box = std::make_unique<QMessageBox>(parent);
    box->setObjectName("QuestionBox");
    box->setIcon(QMessageBox::Question);
    box->setWindowTitle(Q(T(text, "确认")));
    box->setTextFormat(Qt::PlainText);
    box->setText(Q(question));
    box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box->setDefaultButton(QMessageBox::No);
    box->setEscapeButton(QMessageBox::No);
    return box;
}

}  // namespace platform::framework
