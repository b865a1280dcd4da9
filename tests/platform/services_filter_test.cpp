// The readers that choose an index for a filter: they may only narrow to candidates that hold
// every match, so a misread must give no range rather than a wrong one.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "path_filter.h"
#include "tree_store.h"

namespace {

struct PrefixCase {
    const char* filter;
    // One row: a filter text and the lower-case literal start LikePrefix must read from it, or
    // nullopt where any range could leave out a match.
    std::optional<std::string> prefix;
};

// Prints only the filter text, so gtest names a failing row by the filter it was given.
std::ostream& operator<<(std::ostream& os, const PrefixCase& c) { return os << c.filter; }

class LikePrefixTest : public ::testing::TestWithParam<PrefixCase> {};

TEST_P(LikePrefixTest, ReadsTheLiteralStart) {
    // The field is asked for as FFullPath; the rows show that field name and keyword match in any
    // case and that the prefix comes back lower-cased, e.g. 'A\%' gives "a\".
    EXPECT_EQ(services::LikePrefix(GetParam().filter, "FFullPath"), GetParam().prefix);
}

// Brackets quote one character ([%] reads as %, [[] as [), a doubled quote is one quote, and
// reading stops at the first % or *; an Or, an And, another field, another operator, an unclosed
// bracket or an unclosed quote all give nullopt.
INSTANTIATE_TEST_SUITE_P(
    Shapes, LikePrefixTest,
    ::testing::Values(
        PrefixCase{"FFullPath Like 'Z/5合并报表\\系统管理\\%'", std::string("z/5合并报表\\系统管理\\")},
        PrefixCase{"  ffullpath LIKE 'A\\%'  ", std::string("a\\")},
        PrefixCase{"([FFullPath] Like 'A\\%')", std::string("a\\")},
        PrefixCase{"FFullPath Like 'O''Brien\\%'", std::string("o'brien\\")},
        PrefixCase{"FFullPath Like '50[%]\\%'", std::string("50%\\")},
        PrefixCase{"FFullPath Like '[[]x]\\%'", std::string("[x]\\")},
        PrefixCase{"FFullPath Like '合[并]\\%'", std::string("合并\\")},
        PrefixCase{"FFullPath Like 'ab*cd'", std::string("ab")},
        PrefixCase{"FFullPath Like 'exact'", std::string("exact")},
        PrefixCase{"FFullPath Like '%x'", std::nullopt},
        PrefixCase{"FFullPath Like '50[%\\%'", std::nullopt},
        PrefixCase{"FFullPath Like 'A\\%' Or FType=1", std::nullopt},
        PrefixCase{"(FFullPath Like 'A\\%') Or (FFullPath Like 'B\\%')", std::nullopt},
        PrefixCase{"FFullPath Like 'A\\%' And FDetail=0", std::nullopt},
        PrefixCase{"FName Like 'A\\%'", std::nullopt},
        PrefixCase{"FFullPathX Like 'A\\%'", std::nullopt},
        PrefixCase{"FFullPath Likely 'A\\%'", std::nullopt},
        PrefixCase{"FFullPath = 'A'", std::nullopt},
        PrefixCase{"FFullPath Like 'A\\%", std::nullopt}));

// Outer parentheses, blanks and the field's case are allowed; 12345678901 is above the int32
// maximum of 2147483647, so it is refused rather than wrapped.
TEST(EqualsIntegerTest, ReadsOnlyALoneComparison) {
    EXPECT_EQ(services::EqualsInteger("FPathID=45", "FPathID"), 45);
    EXPECT_EQ(services::EqualsInteger(" fpathid = -7 ", "FPathID"), -7);
    EXPECT_EQ(services::EqualsInteger("(FPathID=1)", "FPathID"), 1);
    EXPECT_EQ(services::EqualsInteger("FPathID=45 Or FPathID=46", "FPathID"), std::nullopt);
    EXPECT_EQ(services::EqualsInteger("FPathID='45'", "FPathID"), std::nullopt);
    EXPECT_EQ(services::EqualsInteger("FPathID=4.5", "FPathID"), std::nullopt);
    EXPECT_EQ(services::EqualsInteger("FPathID=12345678901", "FPathID"), std::nullopt);
    EXPECT_EQ(services::EqualsInteger("FParentID=45", "FPathID"), std::nullopt);
}

// PrefixEnd is the exclusive upper key for everything starting with the prefix: "p\" ends at "p]"
// because ']' follows '\'; a last byte of 0xFF cannot be raised, so it is dropped and the byte
// before it is raised, giving "b" for "a\xff".
TEST(PrefixEndTest, IsThePrefixWithItsLastByteRaised) {
    EXPECT_EQ(services::PrefixEnd("p\\"), "p]");
    EXPECT_EQ(services::PrefixEnd(std::string("a\xff")), "b");
    EXPECT_EQ(services::PathKey("Z/5合并报表\\ABC"), "z/5合并报表\\abc");
}

}  // namespace
