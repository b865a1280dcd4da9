/*
 * Maps a platform id and a major and minor version to the code table in the header.
 * WindowsVersionCode gets the version from the module state's provider, and uses kPlatformOther
 * when no provider is set, which gives code 9.
 */
#include "quenta/foundation/windows_version.h"

namespace quenta::foundation {

int32_t WindowsVersionCodeOf(const std::optional<PlatformVersion>& version) {
    if (!version) return 0;
    const auto [platform, major, minor] = *version;
    switch (platform) {
        case kPlatformWin32s:
            return 0;
        case kPlatformWindows9x:
            if (major != 4) return 0;
            // Version 4 of the 9x platform splits by minor number: below 10 gives 1, exactly 10
            // gives 3, 90 and up gives 4, and 11 to 89 is unknown; e.g. 4.10 is code 3.
            if (minor < 10) return 1;
            if (minor == 10) return 3;
            if (minor >= 90) return 4;
            return 0;
        case kPlatformWindowsNT:
            if (major == 3) return 2;
            if (major == 4) return 5;
            if (major == 5) {
                if (minor == 0) return 6;
                if (minor == 1) return 7;
                if (minor == 2) return 8;
            }
            return 9;
        default:
            return 9;
    }
}

int32_t WindowsVersionCode() {
    std::optional<PlatformVersion> version;
    const VersionProvider& provider = State().versionProvider;
    if (!provider) {
        version = PlatformVersion{kPlatformOther, 0, 0};
    } else {
        try {
            version = provider();
        } catch (...) {
            version.reset();
        }
    }
    return WindowsVersionCodeOf(version);
}

}  // namespace quenta::foundation
