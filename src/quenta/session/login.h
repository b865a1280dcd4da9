#pragma once
// The login context every part of the library works in: the console's login property string,
// the system context, the rights check and the current consolidation scheme type.
#include <cstdint>
#include <memory>
#include <string>

#include "quenta/contracts/consolidation.h"

namespace quenta::session {

// Subsystem numbers under which the security service keeps the rights and the tips window
// its tips.
inline constexpr int32_t kRightsSubsystem = 64500;
inline constexpr int32_t kTipsSubsystem = 6450;
inline constexpr const char* kHelpFileName = "Quenta.CHM";

// Access kinds of a rights check.
inline constexpr int32_t kAccessOpen = 1;
inline constexpr int32_t kAccessCreate = 2;
inline constexpr int32_t kAccessChange = 4;
inline constexpr int32_t kAccessDelete = 8;

// The console's login property string of this process, read anew at each call.
std::string GetLoginProps();

// True when the login holds the right; with raiseOnDenial a missing right raises the
// security service's no-right error instead. Failures reach the caller.
bool CheckRight(const std::string& props, int32_t right, int32_t kind, bool raiseOnDenial = true);

// The system context, null before the first start-up.
contracts::SystemContextRef SystemContext();
// The login property string of the system context (what every rights check passes).
std::string ContextProps();

// The current scheme type, a new empty one when there is none yet.
std::shared_ptr<contracts::ISchemeType> CurrentSchemeType();
void SetCurrentSchemeType(std::shared_ptr<contracts::ISchemeType> type);
// A new, empty scheme type: the navigator then opens in system-management mode.
std::shared_ptr<contracts::ISchemeType> NewEmptySchemeType();

}  // namespace quenta::session
