// The language components: every key the navigator looks up has a translation in both
// languages, the loader follows its language, the language service follows the console,
// and forms get the font of their language.
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QStringList>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "language/form_font_loader.h"
#include "language/language_service.h"
#include "language/register.h"
#include "language/text_loader.h"
#include "quenta/contracts/prog_ids.h"
#include "runtime/component_registry.h"
#include "widgets/model/toolkit.h"

namespace {

using platform::language::TextLoader;
namespace contracts = quenta::contracts;

// Reads QUENTA_KEYS_FILE one key per line and skips blank lines. A missing file gives an empty
// vector rather than an error, so the size check in the test is what catches it.
std::vector<std::string> Keys() {
    std::ifstream in(QUENTA_KEYS_FILE);
    std::vector<std::string> keys;
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) keys.push_back(line);
    return keys;
}

// Each call builds a fresh loader with base name "TRO". A language set in one test therefore never
// carries over into another.
std::unique_ptr<TextLoader> LoaderFor(const std::string& language) {
    auto loader = std::make_unique<TextLoader>();
    loader->ResFileBaseName("TRO");
    loader->LanguageID(language);
    return loader;
}

// Scans bytes rather than decoding. Continuation bytes lie in 0x80..0xBF and never match, so pure
// ASCII such as "Close" returns false, while any character from U+3000 to U+9FFF returns true.
bool HasHan(const std::string& s) {
    // UTF-8 lead bytes 0xE3..0xE9 start the CJK blocks (U+3000..U+9FFF).
    for (unsigned char c : s)
        if (c >= 0xE3 && c <= 0xE9) return true;
    return false;
}

// A multiset ignores order but counts repeats. "Are you sure you want to delete the %2 named: %1?"
// yields {%1, %2}, equal to the key's, while a dropped or doubled %1 makes the sets differ. "%10"
// is one token.
std::multiset<std::string> Placeholders(const std::string& s) {
    static const std::regex re("%[0-9]+");
    std::multiset<std::string> found;
    for (auto it = std::sregex_iterator(s.begin(), s.end(), re); it != std::sregex_iterator(); ++it)
        found.insert(it->str());
    return found;
}

// The parameter is the language ID passed to the loader.
class Translations : public ::testing::TestWithParam<const char*> {};

TEST_P(Translations, EveryKeyHasATranslationKeepingPlaceholdersAndMnemonics) {
    auto keys = Keys();
    ASSERT_GT(keys.size(), 100u) << "key list not found or cut short: " << QUENTA_KEYS_FILE;
    auto loader = LoaderFor(GetParam());
    // Stops before the key loop when the loader has no translation for this language, so the
    // failure is reported once rather than for every key.
    ASSERT_TRUE(loader->HasTranslation());
    for (const auto& key : keys) {
        auto text = loader->Lookup(key);
        // Lookup has no value when the key is absent. ASSERT ends this language's run at the first
        // missing key, while the EXPECTs below collect every mismatch.
        ASSERT_TRUE(text.has_value()) << GetParam() << " lacks " << key;
        EXPECT_FALSE(text->empty()) << key;
        EXPECT_EQ(Placeholders(*text), Placeholders(key)) << key << " -> " << *text;
        // A key carrying a "(&" mnemonic needs an '&' somewhere in its translation.
        if (key.find("(&") != std::string::npos) {
            EXPECT_NE(text->find('&'), std::string::npos) << key;
        }
        // Only English is checked for leftover Han text; Traditional Chinese legitimately contains
        // it.
        if (std::string(GetParam()) == "EN") {
            EXPECT_FALSE(HasHan(*text)) << key << " -> " << *text;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, Translations, ::testing::Values("CHT", "EN"));

TEST(Translations, KeepTheWordsTheLookupReplaces) {
    // The navigator turns these into "Item" and "項目" itself; the loader must hand them over as they are.
    const std::string key = "当前数据项为只读属性，不允许删除！";
    // LoadString returns the stored translation without substituting "Project".
    EXPECT_NE(LoaderFor("EN")->LoadString(key).find("Project"), std::string::npos);
    EXPECT_NE(LoaderFor("CHT")->LoadString(key).find("專案"), std::string::npos);
}

struct LoadCase {
    const char* language;
    std::string key;
    std::string expected;
};
class LoaderLanguage : public ::testing::TestWithParam<LoadCase> {};

TEST_P(LoaderLanguage, LoadsTheTextOfItsLanguage) {
    const auto& c = GetParam();
    EXPECT_EQ(LoaderFor(c.language)->LoadString(c.key), c.expected);
}

// Lowercase "en" finds the English file. An unknown key, an unknown language ("FR") and an empty
// language all return the key itself, and so does CHS, whose text is the key. The placeholder row
// shows the translation may reorder %1 and %2.
INSTANTIATE_TEST_SUITE_P(
    Table, LoaderLanguage,
    ::testing::Values(LoadCase{"EN", "系统管理", "System Management"}, LoadCase{"en", "系统管理", "System Management"},
                      LoadCase{"CHT", "系统管理", "系統管理"}, LoadCase{"CHS", "系统管理", "系统管理"},
                      LoadCase{"EN", "您确信要删除名称为： %1 的 %2 吗？", "Are you sure you want to delete the %2 named: %1?"},
                      LoadCase{"EN", "没有这个键", "没有这个键"}, LoadCase{"FR", "系统管理", "系统管理"},
                      LoadCase{"", "系统管理", "系统管理"}));

// The same loader object follows later LanguageID and ResFileBaseName calls instead of keeping the
// first translation it loaded.
TEST(Loader, FollowsALanguageChangeOnTheSameObject) {
    auto loader = LoaderFor("EN");
    EXPECT_EQ(loader->LoadString("刷新"), "Refresh");
    loader->LanguageID("CHT");
    EXPECT_EQ(loader->LoadString("刷新"), "重新整理");
    loader->ResFileBaseName("OTHER");  // no such translation: keys come back
    EXPECT_EQ(loader->LoadString("刷新"), "刷新");
}

struct PathCase {
    std::string base, language, expected;
};
class ResourcePaths : public ::testing::TestWithParam<PathCase> {};
// The language is trimmed and lowercased: " en " gives ":/i18n/TRO_en.qm". Any ".." or "/" in
// either part, or an empty part, gives "".
TEST_P(ResourcePaths, OnlyPlainNamesBecomePaths) {
    EXPECT_EQ(TextLoader::ResourcePath(GetParam().base, GetParam().language), GetParam().expected);
}
INSTANTIATE_TEST_SUITE_P(Table, ResourcePaths,
                         ::testing::Values(PathCase{"TRO", "CHT", ":/i18n/TRO_cht.qm"}, PathCase{"TRO", " en ", ":/i18n/TRO_en.qm"},
                                           PathCase{"../TRO", "EN", ""}, PathCase{"TRO", "en/../x", ""},
                                           PathCase{"", "EN", ""}, PathCase{"TRO", "", ""}));

// A console's language and fonts, registered as the console registers them.
class LanguageServiceTest : public ::testing::Test {
protected:
    // Registering here and unregistering in the destructor gives every test its own setting and
    // fonts. The destructor also clears QUENTA_LANG so a test's environment does not reach the
    // next one.
    LanguageServiceTest() { platform::language::RegisterLanguage(language, fonts); }
    ~LanguageServiceTest() override {
        platform::language::UnregisterLanguage();
        unsetenv("QUENTA_LANG");
    }
    std::shared_ptr<platform::language::LanguageSetting> language =
        std::make_shared<platform::language::LanguageSetting>();
    std::shared_ptr<platform::language::FormFonts> fonts = std::make_shared<platform::language::FormFonts>();
};

// The environment value is trimmed and uppercased (" cht " becomes "CHT"). With the variable unset
// the default is "CHS".
TEST_F(LanguageServiceTest, DefaultComesFromTheEnvironmentThenChs) {
    setenv("QUENTA_LANG", " cht ", 1);
    EXPECT_EQ(platform::language::DefaultLanguage(), "CHT");
    unsetenv("QUENTA_LANG");
    EXPECT_EQ(platform::language::DefaultLanguage(), "CHS");
}

// The service is made through the component registry and reads the registered setting on every
// call. A blank setting falls back to the default, and an unregistered LanguageSetting has no
// effect on it.
TEST_F(LanguageServiceTest, ServiceReadsTheConsolesLanguageAnewAtEachCall) {
    auto service = runtime::CreateObject<contracts::ILanguageService>(contracts::progid::kLanguageService);
    language->Set("en");
    EXPECT_EQ(service->CurrentLanguage(), "EN");
    language->Set("CHT");
    EXPECT_EQ(service->CurrentLanguage(), "CHT");
    language->Set("  ");  // back to the default
    EXPECT_EQ(service->CurrentLanguage(), "CHS");
    // Another console's language is its own.
    platform::language::LanguageSetting other;
    other.Set("EN");
    EXPECT_EQ(service->CurrentLanguage(), "CHS");
}

TEST_F(LanguageServiceTest, RegisteredLoaderAndConsoleTranslateFollowTheLanguage) {
    auto loader = runtime::CreateObject<contracts::ITextLoader>(contracts::progid::kTextLoader);
    loader->ResFileBaseName("TRO");
    loader->LanguageID("EN");
    EXPECT_EQ(loader->LoadString("关闭"), "Close");
    // The translator shares the setting, so a Set after construction changes what it returns.
    platform::language::Translator translate(language);
    language->Set("EN");
    EXPECT_EQ(translate("错误号"), "Error number");
    language->Set("CHS");
    EXPECT_EQ(translate("错误号"), "错误号");
}

// charset is the value the form must end with; chinese means the family must be an installed one
// rather than "Arial".
struct FontCase {
    const char* language;
    int charset;
    bool chinese;
};
class FormFonts : public ::testing::TestWithParam<FontCase> {};

// The form starts bold at 9 points with charset 134. The loader may change only family and
// charset; "cht" checks that the language is matched case-insensitively.
TEST_P(FormFonts, SetsFamilyAndCharsetKeepingSize) {
    auto toolkit = std::make_shared<widgets::model::HeadlessToolkit>();
    auto form = toolkit->CreateForm("frmPeriod");
    form->SetFont({"宋体", 9, true, false, 134});
    platform::language::FormFontLoader loader;
    loader.SetFrmFont(*form, GetParam().language);
    const auto& font = form->GetFont();
    EXPECT_EQ(font.charset, GetParam().charset);
    EXPECT_EQ(font.size, 9);
    EXPECT_TRUE(font.bold);
    if (!GetParam().chinese) {
        EXPECT_EQ(font.name, "Arial");
        return;
    }
    // A family that is really installed when any Chinese one is (fonts-wqy-microhei on Debian).
    bool anyChinese = !QFontDatabase::families(QFontDatabase::SimplifiedChinese).isEmpty();
    if (anyChinese) {
        EXPECT_TRUE(QFontDatabase::families().contains(QString::fromStdString(font.name))) << font.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, FormFonts,
                         ::testing::Values(FontCase{"CHS", 134, true}, FontCase{"cht", 136, true}, FontCase{"EN", 0, false}));

TEST(FormFonts, OtherLanguagesLeaveTheFontAlone) {
    auto toolkit = std::make_shared<widgets::model::HeadlessToolkit>();
    auto form = toolkit->CreateForm("frmCRSub");
    form->SetFont({"Arial", 9, false, false, 0});
    platform::language::FormFontLoader().SetFrmFont(*form, "FR");
    // The whole font is compared, so FR must change no field at all.
    EXPECT_EQ(form->GetFont(), (contracts::widgets::Font{"Arial", 9, false, false, 0}));
}

}  // namespace
