// The navigator on the demo database in English: every tree node of every scheme and of system
// management, and every list it fills, shows no Chinese except the demo's own data, which is
// shown as entered in every language.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "e2e_fixture.h"
#include "quenta/contracts/widgets/combo_box.h"
#include "quenta/contracts/widgets/list_view.h"
#include "quenta/contracts/widgets/tree_view.h"
#include "runtime/text.h"

namespace e2e {
namespace {

namespace user = widgets::model::user;

// Names and remarks that users enter (schemes, companies, rate systems, templates...): shown
// as they are. Everything else the navigator shows passes through the lookup and has an
// English text.
const std::set<std::string> kUserData = {
    // scheme types and schemes
    "事业部合并", "股份公司合并", "制造事业部合并", "华东区域合并", "华南区域合并", "历史合并方案",
    "装备制造子方案", "集团合并",
    // companies
    "上海华信实业有限公司", "中国华信控股集团有限公司", "华信精密机械有限公司", "华信重工装备有限公司",
    "广州华信贸易有限公司", "江苏华信科技有限公司", "深圳华信电子合营公司",
    // rate systems, their currencies and quotation, currency translation schemes
    "集团内部汇率", "香港子公司汇率", "人民币", "港币", "直接标价法", "间接标价法", "时态法", "期末汇率折算法",
    "现行汇率法", "资产负债按期末汇率折算",
    // report templates, industries, a scheme's own reports and report packages
    "合并资产负债表模板", "合并利润表模板", "个别资产负债表模板", "个别现金流量表模板", "钢铁产业", "电子信息产业",
    "现代物流产业", "合并资产负债表", "合并所有者权益变动表", "资产负债表附注", "合并利润表", "现金流量表",
    "集团月度报表包", "集团合并资产负债表", "事业部季度报表包"};

bool HasCjk(const std::string& s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        char32_t cp = b;
        int len = 1;
        if (b >= 0xF0) cp = b & 0x07, len = 4;
        else if (b >= 0xE0) cp = b & 0x0F, len = 3;
        else if (b >= 0xC0) cp = b & 0x1F, len = 2;
        for (int k = 1; k < len && i + k < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        i += len;
        if ((cp >= 0x3000 && cp <= 0x303F) || (cp >= 0x3400 && cp <= 0x9FFF) || (cp >= 0xFF00 && cp <= 0xFFEF)) return true;
    }
    return false;
}

class EnglishNavigator : public ::testing::Test {
protected:
    EnglishNavigator() {
        world.console->Platform().Language().Set("EN");
        platform::console::Login login;
        login.database = world.db->Name();
        login.user = "admin";
        login.language = "EN";
        world.console->Platform().PublishLogin(login);
    }

    void Check(const std::string& text, const std::string& where) {
        if (!HasCjk(text)) return;
        if (kUserData.count(text)) {
            userDataSeen.insert(text);
            return;
        }
        untranslated.insert(where + ": " + text);
    }

    void CheckList() {
        for (std::size_t i = 0; i < list->Count(); ++i) {
            w::ListItem item = list->ItemAt(i);
            Check(item.Text(), "list item");
            for (int n = 1; n <= 5; ++n) Check(list->ItemSubItem(item.Id(), n), "list sub-item");
        }
        for (int c = 0; c < list->ColumnCount(); ++c) Check(list->ColumnCaption(c), "list column");
    }

    // Every node: its text, and the list or function its click opens.
    void Walk() {
        WalkTree(*tree, [this](w::TreeNode node) {
            Check(node.Text(), "tree node " + node.Key());
            ++nodes;
            user::ClickNode(*tree, node);
            CheckList();
        });
    }

    ConsoleWorld world;
    w::ITreeView* tree = nullptr;
    w::IListView* list = nullptr;
    std::set<std::string> untranslated, userDataSeen;
    int nodes = 0;
};

TEST_F(EnglishNavigator, ShowsNoChineseButTheDemosOwnData) {
    world.WhenPeriodDialogTakesTheFirstSchemeType();
    world.console->OpenFunction(64500101);
    ASSERT_EQ(world.console->Windows().size(), 1u);
    w::IForm* nav = world.CarriedForm();
    ASSERT_NE(nav, nullptr);
    tree = dynamic_cast<w::ITreeView*>(nav->Control("TV"));
    list = dynamic_cast<w::IListView*>(nav->Control("LV"));
    auto* selector = dynamic_cast<w::IImageCombo*>(nav->Control("cboClass"));
    ASSERT_TRUE(tree && list && selector);

    ASSERT_GT(selector->Count(), 1);
    for (int i = 0; i < selector->Count(); ++i) {
        // A scheme shows as its type's name and its own, joined by a point.
        const std::string item = selector->ItemText(i);
        const auto point = item.find('.');
        Check(item.substr(0, point), "scheme selector");
        if (point != std::string::npos) Check(item.substr(point + 1), "scheme selector");
        user::Choose(*selector, i);
        Walk();
    }
    EXPECT_GT(nodes, 100);
    EXPECT_TRUE(untranslated.empty()) << [&] {
        std::string all;
        for (const auto& u : untranslated) all += "\n  " + u;
        return all;
    }();
    // The data is there, shown as entered: the exception above is not an empty promise.
    EXPECT_TRUE(userDataSeen.count("集团合并"));
    EXPECT_TRUE(userDataSeen.count("中国华信控股集团有限公司"));
}

// The console's own commands of an open window follow its language at once, both ways.
TEST(ConsoleLanguage, OwnCommandsOfAnOpenWindowFollowAtOnce) {
    ConsoleWorld world;
    world.WhenPeriodDialog("cmdOK");
    world.console->OpenFunction(64500101);
    ASSERT_EQ(world.console->Windows().size(), 1u);
    auto captions = [&] {
        std::vector<std::string> out;
        for (const auto& t : world.console->Windows()[0]->Frame()->ConsoleMenu()->Bands().at(0)->Tools())
            if (!t->IsSeparator()) out.push_back(t->Caption());
        return out;
    };
    const auto chinese = captions();
    ASSERT_FALSE(chinese.empty());
    for (const auto& c : chinese) EXPECT_TRUE(HasCjk(c)) << c;

    world.console->SetLanguage("EN");
    const auto english = captions();
    ASSERT_EQ(english.size(), chinese.size());
    for (const auto& c : english) EXPECT_FALSE(HasCjk(c)) << c;
    // Still the same commands: a click goes where it went.
    EXPECT_TRUE(world.View().ClickTool("mnubarfolder"));

    world.console->SetLanguage("CHS");
    EXPECT_EQ(captions(), chinese);
}

}  // namespace
}  // namespace e2e
