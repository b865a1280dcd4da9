#include "control_text.h"

#include <QCoreApplication>
#include <QString>

namespace platform::controls {

namespace {
constexpr const char* kContext = "Controls";
}

QString ControlText(const char* source) { return QCoreApplication::translate(kContext, source); }

std::string ControlTextUtf8(const char* source) { return ControlText(source).toStdString(); }

std::string ControlFormat(const char* source, std::initializer_list<std::string> args) {
    QString text = ControlText(source);
    // Each arg call fills the lowest-numbered remaining placeholder, so {"A","B"} turns "%1 to %2"
    // into "A to B".
    for (const auto& a : args) text = text.arg(QString::fromStdString(a));
    return text.toStdString();
}

}  // namespace platform::controls
