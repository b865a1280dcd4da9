#pragma once
// The console's per-user settings store on QSettings: organisation "Quenta", the application
// as given (the library uses "CR"), one group per section; values are kept as text.
#include <string>

#include "quenta/contracts/framework.h"

namespace platform::framework {

class QSettingsStore : public quenta::contracts::ISettingsStore {
public:
    explicit QSettingsStore(std::string organisation = "Quenta");

    runtime::Variant ReadSetting(const std::string& application, const std::string& section,
                                 const std::string& key, const runtime::Variant& defaultValue) override;
    // Written through at once, so another store object (or a later run) reads it back.
    // Raises error 75 when the settings file cannot be written.
    void WriteSetting(const std::string& application, const std::string& section, const std::string& key,
                      const runtime::Variant& value) override;

private:
    std::string organisation_;
};

}  // namespace platform::framework
