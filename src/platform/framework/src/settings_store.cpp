/*
 * Reads and writes per-user settings through a short-lived QSettings, opened for each call in the
 * native format. The organisation comes from construction and the application from the caller; the
 * section is the group. Values are stored and read back as strings.
 */
#include "framework/settings_store.h"

#include <QCoreApplication>
#include <QSettings>
#include <QString>

#include "runtime/error.h"

namespace platform::framework {

namespace {
constexpr int32_t kPathFileAccessError = 75;

QString Q(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

QSettingsStore::QSettingsStore(std::string organisation) : organisation_(std::move(organisation)) {}

runtime::Variant QSettingsStore::ReadSetting(const std::string& application, const std::string& section,
                                             const std::string& key, const runtime::Variant& defaultValue) {
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, Q(organisation_), Q(application));
    settings.beginGroup(Q(section));
    // An absent key returns the caller's default unchanged; a present one always comes back as
    // text, whatever type was written.
    if (!settings.contains(Q(key))) return defaultValue;
    return runtime::Variant(settings.value(Q(key)).toString().toStdString());
}

void QSettingsStore::WriteSetting(const std::string& application, const std::string& section,
                                  const std::string& key, const runtime::Variant& value) {
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, Q(organisation_), Q(application));
    settings.beginGroup(Q(section));
    settings.setValue(Q(key), Q(value.ToString()));
    settings.endGroup();
    // sync writes at once and updates status, which is why the check comes after it; a failure
    // raises error 75 naming section/key.
    settings.sync();
    if (settings.status() != QSettings::NoError)
        // In the console's language, as its other texts.
        throw runtime::Error(kPathFileAccessError,
                             QCoreApplication::translate("Console", "无法保存设置 %1：设置文件不能写入。")
                                 .arg(Q(section + "/" + key))
                                 .toStdString(),
                             "SettingsStore");
}

}  // namespace platform::framework
