#pragma once
// The console's framework objects as the library uses them everywhere: one error report,
// one message service, the settings store, the event pump.
#include <memory>
#include <string>
#include <string_view>

#include "quenta/contracts/framework.h"
#include "runtime/error.h"

namespace quenta::session {

// Where the library keeps its per-user settings.
inline constexpr std::string_view kSettingsApp = "CR";
inline constexpr std::string_view kSettingsSection = "ControlPanel";
inline constexpr std::string_view kSettingCycleID = "CycleID";
inline constexpr std::string_view kSettingLastDate = "LastDate";
inline constexpr std::string_view kSettingFrameworkID = "FrameworkID";

// Created on first use and kept for the process; raise when they cannot be created.
contracts::IFrameworkServices& FrameworkServices();
contracts::ICommonUtilities& CommonUtilities();

// The settings store of the console's common utilities.
runtime::Variant ReadSetting(std::string_view key, const runtime::Variant& defaultValue);
void WriteSetting(std::string_view key, const runtime::Variant& value);

// Shows the standard error report for an error with an empty argument list.
void ReportError(const runtime::Error& error);
// The reporter user-facing operations end with (see runtime::ReportAtBoundary).
runtime::ErrorReporter ErrorReport();

// Lets pending window events run; nothing without a host screen.
void DoEvents();

// The platform's error for using an object that is not there.
[[noreturn]] void ThrowObjectNotSet(std::string_view what);

template <class T>
T& Require(const std::shared_ptr<T>& p, std::string_view what) {
    if (!p) ThrowObjectNotSet(what);
    return *p;
}

}  // namespace quenta::session
