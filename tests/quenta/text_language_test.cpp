// Entries of the login property string, the language font of forms and the system
// character set.
#include <gtest/gtest.h>

#include <cstdlib>

#include "fake_world.h"
#include "quenta/foundation/charset.h"
#include "quenta/foundation/language.h"
#include "quenta/module_state.h"

using quenta::foundation::ApplyLanguageFont;
using quenta::foundation::CharsetOfLocale;
using quenta::foundation::GetLoginProperty;
using quenta::foundation::SystemCharset;

namespace {

// Fixture that only owns the fake world, so each test starts with fresh fake property, language,
// font and toolkit services.
class LanguageTest : public ::testing::Test {
protected:
    quenta::fakes::FakeWorld world;
};

struct PropertyCase {
    const char* props;
    const char* key;
    const char* expected;
};

class LoginPropertyTest : public LanguageTest, public ::testing::WithParamInterface<PropertyCase> {};

// GetLoginProperty scans the ";"-separated "name=value" entries and returns the value of the first
// entry whose name ends with the key, ignoring letter case. A missing key, a missing "=" or an
// empty value gives "". A trailing ";" is optional.
TEST_P(LoginPropertyTest, ReadsTheFirstMatchingEntry) {
    world.properties->value = GetParam().props;
    EXPECT_EQ(GetLoginProperty(GetParam().key), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LoginPropertyTest,
    ::testing::Values(PropertyCase{"Server=db;Language=EN;", "Language", "EN"},
                      PropertyCase{"Server=db;language=CHT", "Language", "CHT"},  // no closing ";"
                      PropertyCase{"Language=EN;User=sa", "USER", "sa"},
                      PropertyCase{"XLanguage=JP;Language=EN;", "Language", "JP"},  // a suffix matches too
                      PropertyCase{"Server=db;", "Language", ""},
                      PropertyCase{"LanguageEN;", "Language", ""},  // no "="
                      PropertyCase{"Language=;User=sa;", "Language", ""},
                      PropertyCase{";;;", "Language", ""}));

// An empty property string falls back to the console language for any key, so even "Server"
// answers "CHT".
TEST_F(LanguageTest, EmptyLoginStringAnswersTheConsoleLanguageForAnyKey) {
    world.properties->value = "";
    world.language->language = "CHT";
    EXPECT_EQ(GetLoginProperty("Language"), "CHT");
    EXPECT_EQ(GetLoginProperty("Server"), "CHT");
}

// If the property store fails, the console language is returned. If the language service fails
// too, the result is "" and no exception is thrown.
TEST_F(LanguageTest, FailingStoresGiveWhatTheStepsReached) {
    world.properties->fail = true;
    world.language->language = "EN";
    EXPECT_EQ(GetLoginProperty("Language"), "EN");
    world.language->fail = true;
    EXPECT_EQ(GetLoginProperty("Language"), "");
}

// ApplyLanguageFont passes the form name and login language to the font service. The language is
// read once and reused, so the second call still uses "CHT" and the property store records a
// single read.
TEST_F(LanguageTest, FormFontUsesTheLoginLanguageReadOnce) {
    world.properties->value = "Server=db;Language=CHT;";
    auto form = world.toolkit->CreateForm("frmPeriod");
    ApplyLanguageFont(*form);
    world.properties->value = "Server=db;Language=EN;";
    ApplyLanguageFont(*form);
    ASSERT_EQ(world.formFonts->calls.size(), 2u);
    EXPECT_EQ(world.formFonts->calls[0], std::make_pair(std::string("frmPeriod"), std::string("CHT")));
    EXPECT_EQ(world.formFonts->calls[1].second, "CHT");
    EXPECT_EQ(world.properties->calls.size(), 1u);
}

// A failing font service is not swallowed; ApplyLanguageFont throws runtime::Error.
TEST_F(LanguageTest, FormFontFailureReachesTheCaller) {
    world.formFonts->fail = true;
    auto form = world.toolkit->CreateForm("frmPeriod");
    EXPECT_THROW(ApplyLanguageFont(*form), runtime::Error);
}

struct LocaleCase {
    const char* locale;
    int32_t charset;
};

class LocaleCharsetTest : public ::testing::TestWithParam<LocaleCase> {};

// Per these cases, CharsetOfLocale ignores letter case, treats "-" like "_", and ignores any
// codeset after "." or modifier after "@". Only zh_TW, zh_CN, ja_JP and ru_RU map to non-zero
// numbers; other Chinese territories, bare "zh", "C", "" and en_US give 0.
TEST_P(LocaleCharsetTest, Maps) { EXPECT_EQ(CharsetOfLocale(GetParam().locale), GetParam().charset); }

INSTANTIATE_TEST_SUITE_P(Cases, LocaleCharsetTest,
                         ::testing::Values(LocaleCase{"zh_TW.UTF-8", 136}, LocaleCase{"zh_TW", 136},
                                           LocaleCase{"zh-TW", 136}, LocaleCase{"zh_TW.Big5@stroke", 136},
                                           LocaleCase{"zh_CN.UTF-8", 134}, LocaleCase{"ZH_cn.GB2312", 134},
                                           LocaleCase{"zh_HK.UTF-8", 0}, LocaleCase{"zh_SG", 0},
                                           LocaleCase{"zh", 0}, LocaleCase{"en_US.UTF-8", 0},
                                           LocaleCase{"C", 0}, LocaleCase{"", 0}, LocaleCase{"ja_JP.UTF-8", 128},
                                           LocaleCase{"ru_RU.KOI8-R", 204}));

// After a non-zero result SystemCharset keeps its answer, so the provider is called once and a
// later locale change is not seen.
TEST_F(LanguageTest, SystemCharsetIsRememberedOnceNonZero) {
    int reads = 0;
    std::string locale = "zh_TW.UTF-8";
    quenta::State().localeProvider = [&] {
        ++reads;
        return locale;
    };
    EXPECT_EQ(SystemCharset(), 136);
    locale = "zh_CN.UTF-8";
    EXPECT_EQ(SystemCharset(), 136);
    EXPECT_EQ(reads, 1);
}

// A zero result is not kept: the next call reads the locale again, here moving from 0 to 134 after
// two provider reads.
TEST_F(LanguageTest, SystemCharsetOfZeroIsComputedAgain) {
    int reads = 0;
    std::string locale = "en_US.UTF-8";
    quenta::State().localeProvider = [&] {
        ++reads;
        return locale;
    };
    EXPECT_EQ(SystemCharset(), 0);
    locale = "zh_CN";
    EXPECT_EQ(SystemCharset(), 134);
    EXPECT_EQ(reads, 2);
}

// An exception from the locale provider becomes 0 rather than reaching the caller.
TEST_F(LanguageTest, UnreadableLocaleGivesZero) {
    quenta::State().localeProvider = []() -> std::string { throw std::runtime_error("no locale"); };
    EXPECT_EQ(SystemCharset(), 0);
}

// With no provider installed, SystemCharset reads the locale from the environment, so setting
// LC_ALL is enough here.
TEST_F(LanguageTest, SystemCharsetReadsTheEnvironmentByDefault) {
    const char* old = std::getenv("LC_ALL");
    // The old value is copied because a later setenv may overwrite the storage that getenv's
    // pointer refers to.
    const std::string saved = old ? old : "";
    setenv("LC_ALL", "zh_TW.UTF-8", 1);
    const int32_t charset = SystemCharset();
    // LC_ALL is restored right after the call and before any check, so later tests see the
    // original environment.
    if (old)
        setenv("LC_ALL", saved.c_str(), 1);
    else
        unsetenv("LC_ALL");
    EXPECT_EQ(charset, 136);
}

}  // namespace
