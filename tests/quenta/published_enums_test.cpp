// The published enumerations: names, values and published order.
#include <gtest/gtest.h>

#include <set>
#include <type_traits>

#include "quenta/published/enums.h"

using namespace quenta::published;

namespace {

const PublishedEnumeration& Find(std::string_view name) {
    for (const auto& e : PublishedEnumerations())
        if (e.name == name) return e;
    throw std::runtime_error("no enumeration " + std::string(name));
}

TEST(PublishedEnumsTest, ZeroAndMinusOneMembers) {
    EXPECT_EQ(static_cast<int32_t>(ENUM_Status::sNo), -1);
    EXPECT_EQ(static_cast<int32_t>(ENUM_Status::sEdit), 0);
    EXPECT_EQ(static_cast<int32_t>(enumRptType::enmAllReport), -1);
    EXPECT_EQ(static_cast<int32_t>(enumRptType::enmSelfDefReport), 0);
}

TEST(PublishedEnumsTest, InterestTypeKeepsItsPublishedOrder) {
    std::vector<int32_t> values;
    for (const auto& m : Find("enumInterestType").members) values.push_back(m.value);
    EXPECT_EQ(values, (std::vector<int32_t>{1, 5, 2, 6, 3, 4, 7, 8, 9}));
}

TEST(PublishedEnumsTest, StatusColoursAreBgrValues) {
    EXPECT_EQ(static_cast<int32_t>(ENUM_StatusColor::scNo), 0xFFFFFF);
    EXPECT_EQ(static_cast<int32_t>(ENUM_StatusColor::scEdit), 0xCCCCFF);
    EXPECT_EQ(static_cast<int32_t>(ENUM_StatusColor::scHolden), 0x1099FF);
    const auto& sc = Find("ENUM_StatusColor").members;
    ASSERT_EQ(sc.size(), 6u);
    EXPECT_EQ(sc[4].name, "scCheck");
}

TEST(PublishedEnumsTest, SchemaTypeLeavesTheGap) {
    std::set<int32_t> values;
    for (const auto& m : Find("enumSchemaType").members) values.insert(m.value);
    for (int v = 106; v <= 119; ++v) EXPECT_EQ(values.count(v), 0u) << v;
    EXPECT_EQ(values.size(), 18u);
}

TEST(PublishedEnumsTest, CatalogueHasEveryEnumerationOnceWithUniqueMembers) {
    const auto& all = PublishedEnumerations();
    EXPECT_EQ(all.size(), 37u);
    std::set<std::string_view> names;
    size_t members = 0;
    for (const auto& e : all) {
        EXPECT_TRUE(names.insert(e.name).second) << e.name;
        std::set<std::string_view> inner;
        for (const auto& m : e.members) EXPECT_TRUE(inner.insert(m.name).second) << e.name << "." << m.name;
        members += e.members.size();
    }
    EXPECT_EQ(members, 181u);
    EXPECT_EQ(all.front().name, "enumFileType");
    EXPECT_EQ(all.back().name, "enumCompanyInClassType");
}

TEST(PublishedEnumsTest, EnumsCannotBeCreated) {
    EXPECT_FALSE(std::is_default_constructible_v<Enums>);
}

}  // namespace
