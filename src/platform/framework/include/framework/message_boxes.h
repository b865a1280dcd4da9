#pragma once
// The console's standard boxes, built ready to show: error report, information and question.
// Texts for the labels go through a translation function (identity when none is given).
#include <functional>
#include <memory>
#include <string>

#include "runtime/error.h"

class QMessageBox;
class QWidget;

namespace platform::framework {

using TextFn = std::function<std::string(const std::string&)>;

// Shows number (hexadecimal and decimal), description and source of the error; secrets in the
// description or source are masked.
std::unique_ptr<QMessageBox> MakeErrorReport(const runtime::Error& error, const TextFn& text, QWidget* parent);
std::unique_ptr<QMessageBox> MakeInformationBox(const std::string& message, const TextFn& text, QWidget* parent);
// Yes/No; No is the default and the escape button.
std::unique_ptr<QMessageBox> MakeQuestionBox(const std::string& question, const TextFn& text, QWidget* parent);

// The error report as one line for a log: description, number and source, secrets masked.
std::string ErrorReportLine(const runtime::Error& error, const TextFn& text);

// "0x80044010 (-2147205104)"
std::string FormatErrorNumber(int32_t number);

}  // namespace platform::framework
