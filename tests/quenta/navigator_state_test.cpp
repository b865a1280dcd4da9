// Keys, selector tags, shown names and the filters built from data.
#include <gtest/gtest.h>

#include "navigator_fixture.h"
#include "quenta/navigator/model/navigator_model.h"
#include "quenta/navigator/model/tree_filters.h"

namespace quenta::navigator {
namespace {

// Unit checks of the navigator's free helpers: key ids, selector tag parsing and building, which
// names go through the translation lookup, reference path ids, and the path filters applied to a
// tree recordset. Most of them run without a window; DisplayNameTranslatesOnlySystemObjects builds
// a NavigatorWorld only to install a language and a translation table. TreeListBuilder produces
// the recordsets on which the helpers' filters and readers are tried.
TEST(NavigatorKeys, KeyIdIsTheNumberAfterTheDot) {
    EXPECT_EQ(GetKeyID("K.180"), 180);
    EXPECT_EQ(GetKeyID("K.10001"), 10001);
    EXPECT_EQ(GetKeyID("KS.5"), 5);
    EXPECT_EQ(GetKeyID(NodeKey(2550)), 2550);
}

TEST(NavigatorKeys, KeyWithoutDotOrNumberIsAnError) {
    try {
        // No dot gives runtime::Error with the subscript number; a non-number after the dot throws
        // as well.
        GetKeyID("K180");
        FAIL() << "no error";
    } catch (const runtime::Error& e) {
        EXPECT_EQ(e.Number(), runtime::err::kSubscript);
    }
    EXPECT_THROW(GetKeyID("K.abc"), runtime::Error);
}

struct TagCase {
    const char* tag;
    const char* kind;
    int32_t type, scheme, version;
    bool isClass, isSysAdmin;
};

class SelectorTagTest : public ::testing::TestWithParam<TagCase> {};

// Each number field is read by its leading digits: " 8x" gives 8, "12.5" gives 12, and "v2" or an
// empty field gives 0; the lowercase kind still counts as a class.
TEST_P(SelectorTagTest, FieldsReadByLeadingNumber) {
    const TagCase& c = GetParam();
    const SelectorTag t = ParseSelectorTag(c.tag);
    EXPECT_EQ(t.kind, c.kind);
    EXPECT_EQ(t.schemeTypeId, c.type);
    EXPECT_EQ(t.schemeId, c.scheme);
    EXPECT_EQ(t.version, c.version);
    EXPECT_EQ(t.IsClass(), c.isClass);
    EXPECT_EQ(t.IsSysAdmin(), c.isSysAdmin);
}

INSTANTIATE_TEST_SUITE_P(Tags, SelectorTagTest,
                         ::testing::Values(TagCase{"SYSADMIN|-1|-1|-1", "SYSADMIN", -1, -1, -1, false, true},
                                           TagCase{"CLASS|7|12|3", "CLASS", 7, 12, 3, true, false},
                                           TagCase{"class|7|12|", "class", 7, 12, 0, true, false},
                                           TagCase{"CLASS| 8x|12.5|v2", "CLASS", 8, 12, 0, true, false},
                                           TagCase{"", "", 0, 0, 0, false, false}));

TEST(SelectorTag, ClassTagJoinsTheTexts) {
    EXPECT_EQ(MakeClassTag("7", "12", "3"), "CLASS|7|12|3");
    // An empty version leaves the trailing bar.
    EXPECT_EQ(MakeClassTag("7", "12", ""), "CLASS|7|12|");
}

TEST(NavigatorNames, SystemObjectsAndTheRateTableGoThroughTheLookup) {
    // Ids below 10000 are looked up and 10000 is not, except for the rate-table name in the third
    // check.
    EXPECT_TRUE(NameIsLookedUp(9999, "x"));
    EXPECT_FALSE(NameIsLookedUp(10000, "x"));
    EXPECT_TRUE(NameIsLookedUp(20000, "中国人民银行外汇牌价"));
}

TEST(NavigatorNames, DisplayNameTranslatesOnlySystemObjects) {
    testing::NavigatorWorld nav;
    nav.world.language->language = "EN";
    nav.world.texts->translations["EN"] = {{"报表", "Reports"}, {"备注", "Remark"}};
    testing::TreeListBuilder b;
    b.Add(9999, 0, "报表").FRemark = "备注";
    b.Add(10000, 0, "报表").FRemark = "备注";
    auto rs = b.Build();
    // The filter leaves one row, and the display helpers read the current row.
    rs->SetFilter("FPathID=9999");
    EXPECT_EQ(DisplayName(*rs), "Reports");
    EXPECT_EQ(DisplayRemark(*rs), "Remark");
    rs->SetFilter("FPathID=10000");
    EXPECT_EQ(DisplayName(*rs), "报表");
    EXPECT_EQ(DisplayRemark(*rs), "备注");
}

TEST(NavigatorReferences, TargetIsTheNumberAfterTheFirstColon) {
    EXPECT_EQ(ReferencePathId("ByRef PathID:1234"), 1234);
    // Case is ignored, and text after the number is dropped.
    EXPECT_EQ(ReferencePathId("byref pathid:77:extra"), 77);
    EXPECT_EQ(ReferencePathId("1234"), std::nullopt);
    // A target that is not a number names nothing, whatever it would spell in a criterion.
    EXPECT_EQ(ReferencePathId("ByRef PathID:1 Or FPathID>0"), std::nullopt);
}

TEST(NavigatorFilters, PathsMatchOnlyThemselves) {
    testing::TreeListBuilder b;
    // A quote, a percent sign and a plain letter in the same place check that paths are matched
    // literally rather than as patterns.
    b.Add(1, 0, "Z/5合并报表");
    b.Add(2, 1, "a'b");
    b.Add(3, 2, "c");
    b.Add(4, 1, "a%");
    b.Add(5, 4, "d");
    b.Add(6, 1, "aXb");
    b.Add(7, 6, "e");
    auto rs = b.Build();
    // BelowPathFilter matches only descendants, here 3 under a'b, and a% does not reach 7 under
    // aXb; FullPathFilter matches only the node itself.
    rs->SetFilter(BelowPathFilter("Z/5合并报表\\a'b"));
    ASSERT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(rs->Field("FPathID").ToLong(), 3);
    rs->SetFilter(BelowPathFilter("Z/5合并报表\\a%"));
    ASSERT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(rs->Field("FPathID").ToLong(), 5);
    rs->SetFilter(FullPathFilter("Z/5合并报表\\a'b"));
    ASSERT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(rs->Field("FPathID").ToLong(), 2);
}

}  // namespace
}  // namespace quenta::navigator
