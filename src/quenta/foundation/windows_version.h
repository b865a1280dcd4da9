#pragma once
// Classifies the operating system for the one refusal the console entry makes
// (Windows 98 with the Traditional Chinese character set).
#include <cstdint>
#include <optional>

#include "quenta/module_state.h"

namespace quenta::foundation {

// Platform ids as the version information reports them.
inline constexpr int32_t kPlatformWin32s = 0;
inline constexpr int32_t kPlatformWindows9x = 1;
inline constexpr int32_t kPlatformWindowsNT = 2;
// Reported by this build's own provider: the library itself never asks a Windows API,
// so a host that runs on Windows injects a provider (ModuleState::versionProvider).
inline constexpr int32_t kPlatformOther = -1;

// Codes: 0 unknown, 1 Windows 95, 2 NT 3, 3 Windows 98, 4 Windows Me, 5 NT 4, 6 Windows 2000,
// 7 XP, 8 Server 2003, 9 anything later or not Windows.
inline constexpr int32_t kWindows98 = 3;

// The code for a reported version; empty means the version could not be read.
int32_t WindowsVersionCodeOf(const std::optional<PlatformVersion>& version);

// The code for this process, from the module state's provider. A provider that fails
// counts as a version that cannot be read.
int32_t WindowsVersionCode();

}  // namespace quenta::foundation
