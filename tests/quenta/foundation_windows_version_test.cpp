// Windows version codes from an injected version source.
#include <gtest/gtest.h>

#include "quenta/foundation/windows_version.h"
#include "quenta/module_state.h"
#include "runtime/error.h"

using quenta::PlatformVersion;
using quenta::foundation::WindowsVersionCode;

namespace {

// A nullopt version means the source could not be read; code is the value WindowsVersionCode must
// return for it.
struct VersionCase {
    const char* name;
    std::optional<PlatformVersion> version;
    int32_t code;
};

class WindowsVersionCodeTest : public ::testing::TestWithParam<VersionCase> {
protected:
    void SetUp() override { quenta::ResetStateForTests(); }
    void TearDown() override { quenta::ResetStateForTests(); }
};

TEST_P(WindowsVersionCodeTest, ClassifiesTheReportedVersion) {
    const auto version = GetParam().version;
    // Each case installs its own provider, copying the optional into the lambda, so the provider
    // outlives GetParam.
    quenta::State().versionProvider = [version] { return version; };
    EXPECT_EQ(WindowsVersionCode(), GetParam().code);
}

// The arguments are in the order platform, major, minor.
PlatformVersion V(int32_t platform, int32_t major, int32_t minor) { return {platform, major, minor}; }

INSTANTIATE_TEST_SUITE_P(
    Table, WindowsVersionCodeTest,
    ::testing::Values(VersionCase{"Unreadable", std::nullopt, 0},
                      VersionCase{"Win32s", V(0, 3, 1), 0},
                      VersionCase{"Win95", V(1, 4, 0), 1},
                      VersionCase{"Win95Osr", V(1, 4, 9), 1},
                      VersionCase{"Win98", V(1, 4, 10), 3},
                      VersionCase{"Win9xMinor11", V(1, 4, 11), 0},
                      VersionCase{"Win9xMinor89", V(1, 4, 89), 0},
                      VersionCase{"WinMe", V(1, 4, 90), 4},
                      VersionCase{"WinMeLater", V(1, 4, 95), 4},
                      VersionCase{"Win9xOtherMajor", V(1, 5, 0), 0},
                      VersionCase{"NT3", V(2, 3, 51), 2},
                      VersionCase{"NT4", V(2, 4, 0), 5},
                      VersionCase{"Win2000", V(2, 5, 0), 6},
                      VersionCase{"WinXP", V(2, 5, 1), 7},
                      VersionCase{"Server2003", V(2, 5, 2), 8},
                      VersionCase{"NT5OtherMinor", V(2, 5, 3), 9},
                      VersionCase{"Vista", V(2, 6, 0), 9},
                      VersionCase{"Win10", V(2, 10, 0), 9},
                      VersionCase{"OtherPlatform", V(3, 5, 1), 9},
                      VersionCase{"NotWindows", V(quenta::foundation::kPlatformOther, 0, 0), 9}),
    [](const auto& info) { return std::string(info.param.name); });

class WindowsVersionSourceTest : public ::testing::Test {
protected:
    void SetUp() override { quenta::ResetStateForTests(); }
    void TearDown() override { quenta::ResetStateForTests(); }
};

TEST_F(WindowsVersionSourceTest, WithoutAProviderThisBuildReportsNine) {
    // With no provider installed, this build reports code 9, the same as an unlisted platform.
    EXPECT_EQ(WindowsVersionCode(), 9);
}

TEST_F(WindowsVersionSourceTest, AFailingProviderCountsAsUnreadable) {
    // A raise from the provider is treated as an unreadable version and gives 0 instead of
    // propagating.
    quenta::State().versionProvider = []() -> std::optional<PlatformVersion> {
        throw runtime::Error(5, "no version");
    };
    EXPECT_EQ(WindowsVersionCode(), 0);
}

}  // namespace
