// Text lookup by Chinese key: the cache, the loader's life, the language rules, and the two
// variants for templates and paths.
#include <gtest/gtest.h>

#include "fake_world.h"
#include "quenta/contracts/prog_ids.h"
#include "quenta/foundation/text_lookup.h"
#include "quenta/module_state.h"
#include "runtime/error.h"

using quenta::foundation::FormatText;
using quenta::foundation::LookupPathText;
using quenta::foundation::LookupText;

namespace {

// Translate adds an entry to the fake loader's table for one language. Loads counts the load calls
// the fake records, which tells cache hits apart from real lookups.
class TextLookupTest : public ::testing::Test {
protected:
    void Translate(const std::string& lang, const std::string& key, const std::string& text) {
        world.texts->translations[lang][key] = text;
    }
    int Loads() const { return static_cast<int>(world.texts->loads.size()); }

    quenta::fakes::FakeWorld world;
};

// A key that is empty or all spaces comes back as given, untrimmed, and creates neither a loader
// nor a cache entry.
TEST_F(TextLookupTest, BlankKeyComesBackUnchangedAndIsNotCached) {
    EXPECT_EQ(LookupText("   "), "   ");
    EXPECT_EQ(LookupText(""), "");
    EXPECT_TRUE(world.loaders.empty());
    EXPECT_TRUE(quenta::State().textCache.empty());
}

// In simplified Chinese, which the fake world uses when no language is set, the trimmed key is
// itself the text. It is cached under the trimmed key and no load happens, yet a "TRO" loader for
// "CHS" is still created.
TEST_F(TextLookupTest, SimplifiedChineseReturnsTrimmedKeyCachesItAndNeverLoads) {
    EXPECT_EQ(LookupText("  合并报表 "), "合并报表");
    EXPECT_EQ(quenta::State().textCache.at("合并报表"), "合并报表");
    EXPECT_EQ(Loads(), 0);
    ASSERT_EQ(world.loaders.size(), 1u);  // prepared all the same
    EXPECT_EQ(world.loaders[0]->ResFileBaseName(), "TRO");
    EXPECT_EQ(world.loaders[0]->LanguageID(), "CHS");
}

struct LanguageRuleCase {
    const char* language;
    const char* loaderText;
    const char* expected;
};

class LanguageRuleTest : public TextLookupTest, public ::testing::WithParamInterface<LanguageRuleCase> {};

// After loading, the text is rewritten only in its language. In English, compared upper-cased, any
// case of "project" becomes "Item" and a following "s" stays. In CHT "專案" becomes "項目". Other
// languages keep the loader's text.
TEST_P(LanguageRuleTest, ReplacesOnlyInItsLanguage) {
    const auto& c = GetParam();
    world.language->language = c.language;
    Translate(c.language, "项目", c.loaderText);
    EXPECT_EQ(LookupText("项目"), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LanguageRuleTest,
    ::testing::Values(LanguageRuleCase{"EN", "Project list", "Item list"},
                      LanguageRuleCase{"EN", "PROJECT and project and pRoJeCt", "Item and Item and Item"},
                      LanguageRuleCase{"en", "Projects", "Items"},  // the code is compared upper-cased
                      LanguageRuleCase{"EN", "專案", "專案"},
                      LanguageRuleCase{"CHT", "專案管理與專案", "項目管理與項目"},
                      LanguageRuleCase{"CHT", "Project", "Project"},
                      LanguageRuleCase{"JP", "Project 專案", "Project 專案"}));

// The second lookup is a cache hit, so there is one load. Passing true skips the cache and loads
// again through the same single loader.
TEST_F(TextLookupTest, RepeatedLookupIsServedFromTheCacheUnlessSkipped) {
    world.language->language = "EN";
    Translate("EN", "报表", "Report");
    EXPECT_EQ(LookupText("报表"), "Report");
    EXPECT_EQ(LookupText("报表"), "Report");
    EXPECT_EQ(Loads(), 1);
    Translate("EN", "报表", "Statement");
    EXPECT_EQ(LookupText("报表", true), "Statement");
    EXPECT_EQ(Loads(), 2);
    EXPECT_EQ(world.loaders.size(), 1u);
}

// The cache once folded letter case, so the second of two keys that differ only in case got
// the first one's text (two list remarks "abc" and "ABC" both showed "abc").
class KeyCaseTest : public TextLookupTest, public ::testing::WithParamInterface<const char*> {};

// In CHS each key comes back as written with no loads. In other languages "abc", "ABC" and " Abc "
// are three distinct keys, so there are three loads, and the second round is served from the cache
// per exact key.
TEST_P(KeyCaseTest, EachKeyKeepsItsOwnText) {
    const std::string language = GetParam();
    world.language->language = language;
    Translate(language, "abc", "first");
    Translate(language, "ABC", "second");
    const bool asWritten = language == "CHS";
    for (int round = 0; round < 2; ++round) {  // the second round is served from the cache
        SCOPED_TRACE(round);
        EXPECT_EQ(LookupText("abc"), asWritten ? "abc" : "first");
        EXPECT_EQ(LookupText("ABC"), asWritten ? "ABC" : "second");
        EXPECT_EQ(LookupText(" Abc "), "Abc");  // untranslated: the loader gives the key back
    }
    EXPECT_EQ(Loads(), asWritten ? 0 : 3);
}

INSTANTIATE_TEST_SUITE_P(Languages, KeyCaseTest, ::testing::Values("CHS", "EN"));

// An empty translation is stored in the cache but does not count as a hit, so two lookups cause
// two loads.
TEST_F(TextLookupTest, EmptyTranslationIsCachedButAsksTheLoaderAgain) {
    world.language->language = "EN";
    Translate("EN", "空白", "");
    EXPECT_EQ(LookupText("空白"), "");
    EXPECT_EQ(quenta::State().textCache.count("空白"), 1u);
    EXPECT_EQ(LookupText("空白"), "");
    EXPECT_EQ(Loads(), 2);
}

// Cached texts survive a language change: "文件" keeps its English text. A new key gets a second
// loader created for "CHT".
TEST_F(TextLookupTest, LanguageChangeReachesNewKeysOnly) {
    world.language->language = "EN";
    Translate("EN", "文件", "File");
    Translate("CHT", "文件", "檔案");
    Translate("CHT", "报表", "報表");
    EXPECT_EQ(LookupText("文件"), "File");

    world.language->language = "CHT";
    EXPECT_EQ(LookupText("文件"), "File");
    EXPECT_EQ(LookupText("报表"), "報表");
    ASSERT_EQ(world.loaders.size(), 2u);
    EXPECT_EQ(world.loaders[1]->LanguageID(), "CHT");
    EXPECT_EQ(world.loaders[1]->ResFileBaseName(), "TRO");
}

// When the language cannot be read, the trimmed key is returned and cached, and the error the
// caller already had pending is left exactly as it was.
TEST_F(TextLookupTest, FailureGivesTheKeyCachesItAndKeepsTheCallersError) {
    const runtime::Error callers(11, "Division by zero", "Caller", "x.chm", 7);
    runtime::PendingError() = callers;
    world.language->fail = true;
    EXPECT_EQ(LookupText(" 合并方案 "), "合并方案");
    ASSERT_TRUE(runtime::PendingError().has_value());
    EXPECT_EQ(*runtime::PendingError(), callers);

    // The key itself is now a cache hit, also once the language service works again.
    world.language->fail = false;
    // Because the failed lookup cached the key, a working language service and a new translation
    // no longer change its result.
    world.language->language = "EN";
    Translate("EN", "合并方案", "Schemes");
    EXPECT_EQ(LookupText("合并方案"), "合并方案");
    EXPECT_EQ(*runtime::PendingError(), callers);
    runtime::PendingError().reset();
}

// A failing load also gives back the key and leaves no pending error.
TEST_F(TextLookupTest, FailingLoaderGivesTheKey) {
    world.language->language = "EN";
    world.texts->failLoads = true;
    EXPECT_EQ(LookupText("汇率体系"), "汇率体系");
    EXPECT_FALSE(runtime::PendingError().has_value());
}

// With the loader component unregistered, the key is still returned.
TEST_F(TextLookupTest, MissingLoaderComponentGivesTheKey) {
    world.language->language = "EN";
    world.Remove(quenta::contracts::progid::kTextLoader);
    EXPECT_EQ(LookupText("汇率体系"), "汇率体系");
}

// FormatText looks up the whole template and then fills %1 and %2 by position, so a translation
// may put them in a different order.
TEST_F(TextLookupTest, FormatTextFillsTheLookedUpTemplate) {
    const std::string key = "您确信要删除名称为： %1 的 %2 吗？";
    EXPECT_EQ(FormatText(key, {"华东", "合并方案"}), "您确信要删除名称为： 华东 的 合并方案 吗？");

    // The reset is needed because the CHS call above cached the template as itself, which would
    // otherwise be served for English too.
    quenta::ResetStateForTests();  // a fresh cache for the other language
    world.language->language = "EN";
    Translate("EN", key, "Delete %2 named %1?");
    EXPECT_EQ(FormatText(key, {"East", "scheme"}), "Delete scheme named East?");
}

// When filling the translated template fails, FormatText retries with the untranslated key; the
// fake records both attempts in order. With two failures the error reaches the caller.
TEST_F(TextLookupTest, FormatTextFallsBackToTheUntranslatedTemplate) {
    world.language->language = "EN";
    Translate("EN", "删除 %1", "Delete %1");
    world.utilities->failFormats = 1;
    EXPECT_EQ(FormatText("删除 %1", {"A"}), "删除 A");
    ASSERT_EQ(world.utilities->formatted.size(), 2u);
    EXPECT_EQ(world.utilities->formatted[0], "Delete %1");
    EXPECT_EQ(world.utilities->formatted[1], "删除 %1");

    world.utilities->failFormats = 2;
    EXPECT_THROW(FormatText("删除 %1", {"A"}), runtime::Error);
}

// In CHS the path comes back untouched and no loader is created.
TEST_F(TextLookupTest, PathIsUnchangedInSimplifiedChinese) {
    EXPECT_EQ(LookupPathText("系统管理\\合并方案", "\\"), "系统管理\\合并方案");
    EXPECT_TRUE(world.loaders.empty());
}

// In other languages the path is split on the separator, which may be several characters long.
// Each part is looked up and the parts are joined again with the same separator.
TEST_F(TextLookupTest, PathPartsAreLookedUpInOtherLanguages) {
    world.language->language = "EN";
    Translate("EN", "系统管理", "System");
    Translate("EN", "合并方案", "Schemes");
    EXPECT_EQ(LookupPathText("系统管理\\合并方案", "\\"), "System\\Schemes");
    EXPECT_EQ(LookupPathText("系统管理::合并方案", "::"), "System::Schemes");
    EXPECT_EQ(LookupPathText("\\合并方案", "\\"), "\\Schemes");  // empty parts stay empty
}

// If the language cannot be read, the whole path is returned unchanged.
TEST_F(TextLookupTest, PathIsUnchangedWhenTheLanguageCannotBeRead) {
    world.language->fail = true;
    EXPECT_EQ(LookupPathText("系统管理\\合并方案", "\\"), "系统管理\\合并方案");
}

}  // namespace
