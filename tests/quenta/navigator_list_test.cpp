// The list pane: columns, the child and rate-system fills, help topics, clicks.
#include <gtest/gtest.h>

#include "navigator_fixture.h"
#include "quenta/navigator/parts/list_pane.h"
#include "widgets/model/user.h"

namespace quenta::navigator {
namespace {

namespace user = widgets::model::user;
using testing::NavigatorWorld;
using Keys = std::vector<std::string>;

// Collects the column keys in display order, so one vector comparison checks a header's whole
// layout. A header with no columns gives an empty vector.
std::vector<std::string> ColumnKeys(const w::IListView& lv) {
    std::vector<std::string> keys;
    for (int i = 0; i < lv.ColumnCount(); ++i) keys.push_back(lv.ColumnKey(i));
    return keys;
}

// Each test gets a fresh NavigatorWorld. frm() dereferences nav.frm, so it can only be used after
// nav.Open() has made the form. Item looks up a list row by the key NodeKey gives the same id in
// the tree. When no row has that key it returns an item that tests as false.
class NavigatorList : public ::testing::Test {
protected:
    FrmCRSub& frm() { return *nav.frm; }
    w::ListItem Item(int32_t id) { return frm().LV().Item(NodeKey(id)); }
    NavigatorWorld nav;
};

// Header kind 0 gives the six object columns and kind 1 the five rate-system columns. Any other
// kind, 2 here, gives none. Each call replaces the previous layout rather than adding to it, which
// is why the count falls to zero after kind 2.
TEST_F(NavigatorList, HeaderKindsChooseTheColumns) {
    nav.Open();
    w::IListView& lv = frm().LV();
    frm().InitLVHeader(0);
    EXPECT_EQ(ColumnKeys(lv), (Keys{"FName", "FNumber", "FType", "FDate", "FProperty", "FRemark"}));
    EXPECT_EQ(lv.ColumnCaption(3), "修改时间");
    EXPECT_EQ(lv.ColumnWidth(5), 3000);
    EXPECT_EQ(lv.View(), w::ListViewMode::Report);
    frm().InitLVHeader(1);
    EXPECT_EQ(ColumnKeys(lv), (Keys{"FName", "FNumber", "FBaseCurrencyName", "FBaseCurrencyNumber", "FOperator"}));
    EXPECT_EQ(lv.ColumnCaption(2), "本位币名称");
    EXPECT_EQ(lv.ColumnWidth(2), 3500);
    frm().InitLVHeader(2);
    EXPECT_EQ(lv.ColumnCount(), 0);
}

// Every record hangs under path 240, so they are all candidates for 240's list. Which of them
// appear is decided by FShowType and FDetail, checked below.
TEST_F(NavigatorList, ChildItemsCarryTheRecordsTexts) {
    auto& t = nav.treeInfo->tree;
    auto& a = t.Add(10500, 240, "方案甲");
    a.FNumber = 17;
    a.FTypeName = "合并方案";
    a.FTag = "CLASS-5";
    a.FRemark = "备注";
    a.FIconName = "HBFA";
    a.FDate = runtime::Date(2024, 3, 4, 5, 6, 7);
    a.FVisible = false;
    a.FReadOnly = true;
    auto& d = t.Add(10501, 240, "公司乙");
    d.FDetail = true;  // details are listed too
    d.FIconName = "HYGS";
    t.Add(10502, 240, "不列出").FShowType = 0;
    t.Add(10503, 240, "第二种").FShowType = 2;  // both shown kinds are listed
    t.Add(10504, 240, "第三种").FShowType = 3;
    nav.Open();
    // Expanding 5 loads its child level; only then can nav.Node(240) be found and clicked, and the
    // click fills the list.
    user::ExpandNode(frm().TV(), nav.Node(5));
    user::ClickNode(frm().TV(), nav.Node(240));
    // SortedListKeys ignores display order. 10502 (show type 0) and 10504 (show type 3) are left
    // out, while the detail 10501 and show type 2 are kept.
    EXPECT_EQ(nav.SortedListKeys(), (Keys{"K.10500", "K.10501", "K.10503"}));
    w::ListItem item = Item(10500);
    EXPECT_EQ(item.Text(), "方案甲");
    // The icon key is the record's FIconName with a "K" in front, so "HBFA" becomes "KHBFA". The
    // same key serves as both the large and the small icon.
    EXPECT_EQ(item.Icon(), "KHBFA");
    EXPECT_EQ(item.SmallIcon(), "KHBFA");
    EXPECT_EQ(item.Tag(), "CLASS-5");
    // Sub-items follow the kind-0 header. Column 1 holds the number 17 as text and column 3 the
    // date as yyyy-MM-dd HH:mm:ss. Column 4 holds the flags: FVisible false plus FReadOnly true
    // gives "HR".
    EXPECT_EQ(item.SubItem(1), "17");
    EXPECT_EQ(item.SubItem(2), "合并方案");
    EXPECT_EQ(item.SubItem(3), "2024-03-04 05:06:07");
    EXPECT_EQ(item.SubItem(4), "HR");
    EXPECT_EQ(item.SubItem(5), "备注");
    // 10501 keeps the default visibility and write flags, and these give no flags at all, so its
    // property column is empty.
    EXPECT_EQ(Item(10501).SubItem(4), "");
    EXPECT_TRUE(frm().LV().Sorted());
    EXPECT_EQ(frm().LV().Arrange(), w::IconArrange::AutoTop);
}

// A field that cannot be read as text empties only its own column (or the tag); the record is
// still listed with everything else it holds.
TEST_F(NavigatorList, AnUnreadableFieldLeavesOnlyItsColumnEmpty) {
    // One record under 240 has a value in every listed field except FDate. That field keeps the
    // fake's default, which the expected row shows as "2024-01-02 03:04:05".
    auto& a = nav.treeInfo->tree.Add(10500, 240, "方案甲");
    a.FNumber = 17;
    a.FTypeName = "合并方案";
    a.FTag = "5";
    a.FRemark = "备注";
    a.FVisible = false;
    nav.Open();
    // Column 0 is the item's own text, so slot 0 of each case and of the expected row stands for
    // the tag.
    const int kTag = 0;  // the tag in place of a column
    struct Case {
        const char* field;
        int column;
    };
    const std::vector<Case> cases = {
        {"FTag", kTag}, {"FNumber", 1}, {"FTypeName", 2}, {"FDate", 3}, {"FVisible", 4}, {"FRemark", 5},
    };
    // Maps a case's column to what the list shows there, reading Tag() for kTag and SubItem
    // otherwise.
    auto shown = [&](const w::ListItem& item, int column) {
        return column == kTag ? item.Tag() : item.SubItem(column);
    };
    // Each case builds a new recordset, so only one field at a time holds the object value. The
    // filter narrows the recordset to record 10500, so SetField can only change that record.
    for (const Case& c : cases) {
        runtime::RecordsetRef list = nav.treeInfo->tree.Build();
        list->SetFilter("FPathID=10500");
        // A value that is no text, number, date or flag: an object.
        list->SetField(c.field, runtime::Variant(runtime::ParamDictionary::Create()));
        // The recordset goes straight into Model().TreeList and FillList(240) runs directly, so
        // the object value reaches the fill untouched by the loader.
        frm().Model().TreeList = list;
        frm().List().FillList(240);
        const w::ListItem item = Item(10500);
        ASSERT_TRUE(item) << c.field;
        EXPECT_EQ(item.Text(), "方案甲") << c.field;
        EXPECT_EQ(shown(item, c.column), "") << c.field;
        // These are the texts each slot shows when its field is readable. FVisible false alone
        // gives "H".
        const std::vector<std::string> expected = {"5", "17", "合并方案", "2024-01-02 03:04:05", "H", "备注"};
        // Every other slot must still show its own value, so one unreadable field cannot blank its
        // neighbours.
        for (int column = 0; column <= 5; ++column) {
            if (column == c.column) continue;
            EXPECT_EQ(shown(item, column), expected[column]) << c.field << " " << column;
        }
    }
}

struct FlagCase {
    bool visible, readOnly;
    const char* flags;
};
class NavigatorListFlags : public ::testing::TestWithParam<FlagCase> {};
// The four combinations show that hidden adds H and read-only adds R, with H written before R when
// both apply.
TEST_P(NavigatorListFlags, HiddenThenReadOnly) {
    EXPECT_EQ(PropertyFlags(GetParam().visible, GetParam().readOnly), GetParam().flags);
}
INSTANTIATE_TEST_SUITE_P(Flags, NavigatorListFlags,
                         ::testing::Values(FlagCase{true, false, ""}, FlagCase{false, false, "H"},
                                           FlagCase{true, true, "R"}, FlagCase{false, true, "HR"}));

// Both an empty Variant and a null one give an empty text. A date is written with zero-padded
// fields and a 24-hour clock, for example 23:00:09.
TEST(NavigatorListDates, EmptyDatesGiveEmptyText) {
    EXPECT_EQ(ListDate(runtime::Variant()), "");
    EXPECT_EQ(ListDate(runtime::Variant::Null()), "");
    EXPECT_EQ(ListDate(runtime::Date(2004, 5, 31, 23, 0, 9)), "2004-05-31 23:00:09");
}

// The tag "ByRef PathID:1234" points record 10600 at record 1234. While 1234 is not loaded, the
// fill leaves 10600 out. The target added later has FShowType 0, so it does not need to be listed
// itself for the reference to appear.
TEST_F(NavigatorList, ReferenceItemListedOnlyWhileItsTargetExists) {
    nav.treeInfo->tree.Add(10600, 240, "引用").FTag = "ByRef PathID:1234";
    nav.Open();
    frm().List().FillList(240);
    EXPECT_FALSE(Item(10600));
    nav.treeInfo->tree.Add(1234, 5, "目标").FShowType = 0;
    // Adding 1234 to the fake data is not enough on its own. ReloadSubtree(5) has to load it
    // before the next fill can find the target.
    frm().Loader().ReloadSubtree(5);
    frm().List().FillList(240);
    ASSERT_TRUE(Item(10600));
    EXPECT_EQ(Item(10600).Text(), "引用");
}

// With language EN, records 9999 and 10000 carry the same translatable name, but only 9999 is
// translated, so the id decides. 10001 is translated because its name is the rate table's,
// "中国人民银行外汇牌价".
TEST_F(NavigatorList, NamesAreTranslatedForSystemObjectsAndTheRateTable) {
    nav.world.language->language = "EN";
    nav.world.texts->translations["EN"] = {{"甲", "A"}, {"中国人民银行外汇牌价", "PBOC rates"}};
    auto& t = nav.treeInfo->tree;
    t.Add(9999, 240, "甲");
    t.Add(10000, 240, "甲");
    t.Add(10001, 240, "中国人民银行外汇牌价");
    nav.Open();
    frm().List().FillList(240);
    EXPECT_EQ(Item(9999).Text(), "A");
    EXPECT_EQ(Item(10000).Text(), "甲");
    EXPECT_EQ(Item(10001).Text(), "PBOC rates");
}

// The tree record 116 shows that the rate-system fill lists only what the rate service returns:
// one rate, 501.
TEST_F(NavigatorList, RateSystemsComeFromTheRateService) {
    nav.rateInfo->rates = {{501, "中国人民银行外汇牌价", 9, "R01", "人民币", "RMB", "直接"}};
    nav.treeInfo->tree.Add(116, 115, "不列出");
    nav.Open();
    frm().LV().Add("K.501", "x");  // what the list held before: the fill starts empty
    frm().List().FillList(ids::kRateSystems);
    EXPECT_EQ(nav.ListKeys(), (Keys{"K.501"}));
    w::ListItem item = Item(501);
    // A rate item gets a fixed icon key and its third field, 9, as the tag. Sub-items 1 to 4 take
    // the remaining fields in order. The fill also switches the header to kind 1, which the column
    // check confirms.
    EXPECT_EQ(item.Icon(), "KXTWJJ");
    EXPECT_EQ(item.Tag(), "9");
    EXPECT_EQ(item.SubItem(1), "R01");
    EXPECT_EQ(item.SubItem(2), "人民币");
    EXPECT_EQ(item.SubItem(3), "RMB");
    EXPECT_EQ(item.SubItem(4), "直接");
    EXPECT_EQ(ColumnKeys(frm().LV())[2], "FBaseCurrencyName");
    // The rate service is asked with the console's default login props.
    EXPECT_EQ(nav.rateInfo->propsSeen, (Keys{fakes::kDefaultProps}));

    // When the rate service fails, the error leaves FillList as runtime::Error; it is not
    // swallowed.
    nav.rateInfo->fail = true;
    EXPECT_THROW(frm().List().FillList(ids::kRateSystems), runtime::Error);
}

struct TopicCase {
    int32_t pathId;
    int32_t topic;
};
class NavigatorHelpTopic : public ::testing::TestWithParam<TopicCase> {};
// Each mapped path gives its own help topic. Paths without a mapping, such as 5 and 10500, fall
// back to 70001.
TEST_P(NavigatorHelpTopic, ListedPathChoosesTheTopic) { EXPECT_EQ(HelpTopicForPath(GetParam().pathId), GetParam().topic); }
INSTANTIATE_TEST_SUITE_P(Paths, NavigatorHelpTopic,
                         ::testing::Values(TopicCase{115, 70121}, TopicCase{140, 70052}, TopicCase{170, 70123},
                                           TopicCase{180, 70059}, TopicCase{1700, 70065}, TopicCase{1800, 70237},
                                           TopicCase{5, 70001}, TopicCase{10500, 70001}));

// Path 240 has no entry in the table above, yet clicking it gives 70052. Clicking 5 afterwards
// gives 70001 again, so the topic is worked out anew on every click.
TEST_F(NavigatorList, BelowTheSchemeFolderTheTopicDependsOnTheShownPath) {
    nav.treeInfo->tree.Add(10500, 240, "方案甲");
    nav.Open();
    user::ExpandNode(frm().TV(), nav.Node(5));
    user::ClickNode(frm().TV(), nav.Node(240));
    EXPECT_EQ(frm().Model().HelpContextID, 70052);
    user::ClickNode(frm().TV(), nav.Node(5));
    EXPECT_EQ(frm().Model().HelpContextID, 70001);
}

// Compared with the test above, only the language and one translation differ. The same click on
// 240 now falls back to 70001.
TEST_F(NavigatorList, InAnotherLanguageTheSchemeFolderTopicIsTheGeneralOne) {
    nav.world.language->language = "EN";
    nav.world.texts->translations["EN"] = {{"系统管理", "System"}};
    nav.Open();
    user::ExpandNode(frm().TV(), nav.Node(5));
    user::ClickNode(frm().TV(), nav.Node(240));
    EXPECT_EQ(frm().Model().HelpContextID, 70001);
}

// A single click on a list item copies the record's id, type, type name, detail, read-only flag
// and tag into the form's selection and marks the list as the source. Drawing is not left
// suspended afterwards.
TEST_F(NavigatorList, ItemClickSelectsTheObjectAndLeavesTheCursorOnTheNode) {
    auto& r = nav.treeInfo->tree.Add(10500, 240, "方案甲");
    r.FType = 10002;
    r.FTypeName = "合并方案";
    r.FDetail = true;
    r.FReadOnly = true;
    r.FTag = "5";
    nav.Open();
    user::ExpandNode(frm().TV(), nav.Node(5));
    user::ClickNode(frm().TV(), nav.Node(240));
    user::ClickItem(frm().LV(), Item(10500));
    EXPECT_EQ(frm().SelectedKey, 10500);
    EXPECT_EQ(frm().SelectedTypeID, 10002);
    EXPECT_EQ(frm().SelectedTypeName, "合并方案");
    EXPECT_TRUE(frm().SelectedDetail);
    EXPECT_TRUE(frm().SelectedReadOnly);
    EXPECT_EQ(frm().SelectedTag, "5");
    EXPECT_EQ(frm().Model().SelectionSource, kListItemSelection);
    // The tree recordset's current record stays on node 240, not on the clicked item 10500.
    EXPECT_EQ(frm().Model().TreeList->Field("FPathID").ToLong(), 240);
    EXPECT_FALSE(frm().Form().DrawingSuspended());
}

// Double-clicking folder 180 in 5's list makes 180 current, selects K.180 in the tree and refills
// the list with 180's children, 120 and 121.
TEST_F(NavigatorList, DoubleClickOnAFolderMovesTheTreeThere) {
    nav.Open();
    user::ClickNode(frm().TV(), nav.Node(5));
    user::DoubleClickItem(frm().LV(), Item(180));
    EXPECT_EQ(frm().CurPathKey, 180);
    EXPECT_EQ(frm().TV().SelectedNode().Key(), "K.180");
    EXPECT_EQ(nav.SortedListKeys(), (Keys{"K.120", "K.121"}));
    EXPECT_EQ(frm().Model().SelectionSource, kListItemSelection);
}

// Double-clicking a detail record keeps 240 as the current path, and drawing is resumed
// afterwards.
TEST_F(NavigatorList, DoubleClickOnAnObjectLeavesTheTreeAlone) {
    nav.treeInfo->tree.Add(10500, 240, "方案甲").FDetail = true;
    nav.Open();
    user::ExpandNode(frm().TV(), nav.Node(5));
    user::ClickNode(frm().TV(), nav.Node(240));
    user::DoubleClickItem(frm().LV(), Item(10500));
    EXPECT_EQ(frm().CurPathKey, 240);
    EXPECT_FALSE(frm().Form().DrawingSuspended());
}

// Node 170 lists nothing, so LV_DblClick is called directly, as there is no item to click. Neither
// the path nor the drawing state changes.
TEST_F(NavigatorList, DoubleClickOnAnEmptyListChangesNothing) {
    nav.Open();
    user::ClickNode(frm().TV(), nav.Node(170));
    ASSERT_EQ(frm().LV().Count(), 0u);
    frm().List().LV_DblClick();
    EXPECT_EQ(frm().CurPathKey, 170);
    EXPECT_FALSE(frm().Form().DrawingSuspended());
}

}  // namespace
}  // namespace quenta::navigator
