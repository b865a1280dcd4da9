#pragma once
// The console's framework library: messages, error report, popup menus, combo selection,
// placeholder formatting and the per-user settings store. Keyed parameter sets are
// runtime::ParamDictionary.
#include <cstdint>
#include <memory>
#include <string>

#include "runtime/error.h"
#include "runtime/object.h"
#include "runtime/variant.h"

namespace quenta::contracts::widgets {
class IBand;
class IComboBox;
}  // namespace quenta::contracts::widgets

namespace quenta::contracts {

// progid::kFrameworkServices; one object for the process.
class IFrameworkServices : public runtime::Object {
public:
    // Shows the standard error report and returns; args is always empty here.
    virtual void ReportError(const runtime::Error& error, const runtime::VariantArray& args) = 0;
    // Information box; returns when the user closes it.
    virtual void ShowMessage(const std::string& text) = 0;
    // Question box; true when the user confirms. style is 0 at every call site.
    virtual bool AskQuestion(const std::string& text, int32_t style) = 0;
    // Shows the band as a popup menu at the mouse position; returns when it closes.
    virtual void PopupBand(const std::shared_ptr<widgets::IBand>& band) = 0;
    // Selects the item whose item data equals value, when there is one (both flags true here).
    virtual void SelectComboItem(widgets::IComboBox& combo, const runtime::Variant& value, bool flag1,
                                 bool flag2) = 0;
};

// Per-user settings, kept across runs (application "CR", section "ControlPanel").
class ISettingsStore : public runtime::Object {
public:
    // The stored value, or defaultValue when there is none.
    virtual runtime::Variant ReadSetting(const std::string& application, const std::string& section,
                                         const std::string& key, const runtime::Variant& defaultValue) = 0;
    virtual void WriteSetting(const std::string& application, const std::string& section, const std::string& key,
                              const runtime::Variant& value) = 0;
};

// progid::kCommonUtilities; one object for the process.
class ICommonUtilities : public runtime::Object {
public:
    // text with each "%n" replaced by the n-th value of args, counting from 1.
    virtual std::string FormatPlaceholders(const std::string& text, const runtime::VariantArray& args) = 0;
    virtual std::shared_ptr<ISettingsStore> SettingsStore() = 0;
};

}  // namespace quenta::contracts
