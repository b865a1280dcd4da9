// Splitting backslash paths into parts.
#include <gtest/gtest.h>

#include "quenta/foundation/path_parse.h"
#include "runtime/error.h"

using quenta::foundation::CPathParse;

namespace {

// The level is a 1-based position among the backslash-separated parts; a forward slash is not a
// separator.
struct SubPathCase {
    const char* path;
    int32_t level;
    const char* expected;
};

class SubPathTest : public ::testing::TestWithParam<SubPathCase> {};

TEST_P(SubPathTest, GivesThePartAtThatPosition) {
    CPathParse p;
    p.PathName(GetParam().path);
    EXPECT_EQ(p.SubPath(GetParam().level), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, SubPathTest,
    ::testing::Values(SubPathCase{"Z/5合并报表\\系统管理\\合并方案", 1, "Z/5合并报表"},
                      SubPathCase{"Z/5合并报表\\系统管理\\合并方案", 2, "系统管理"},
                      SubPathCase{"Z/5合并报表\\系统管理\\合并方案", 3, "合并方案"},
                      SubPathCase{"Z/5合并报表\\系统管理\\合并方案", 4, ""},
                      SubPathCase{"Z/5合并报表\\系统管理\\合并方案", 0, ""},
                      SubPathCase{"Z/5合并报表\\系统管理\\合并方案", -1, ""},
                      SubPathCase{"a\\\\c", 2, ""},  // an empty part still counts
                      SubPathCase{"a\\\\c", 3, "c"},
                      SubPathCase{"single", 1, "single"},
                      SubPathCase{"", 1, ""}));

TEST(CPathParseTest, EndPathIsTheLastPart) {
    CPathParse p;
    p.PathName("Z/5合并报表\\系统管理\\合并方案");
    EXPECT_EQ(p.EndPath(), "合并方案");
    EXPECT_EQ(p.PartCount(), 3);
}

// A trailing backslash adds an empty third part, so PartCount counts it and EndPath returns it as
// "".
TEST(CPathParseTest, TrailingBackslashGivesAnEmptyLastPart) {
    CPathParse p;
    p.PathName("Z/5合并报表\\系统管理\\");
    EXPECT_EQ(p.PartCount(), 3);
    EXPECT_EQ(p.EndPath(), "");
    EXPECT_EQ(p.SubPath(2), "系统管理");
}

// Unlike SubPath, EndPath raises when there are no parts, both on a fresh object and after an
// empty path is set.
TEST(CPathParseTest, EndPathOfAPathWithoutPartsRaises) {
    CPathParse never;
    EXPECT_THROW(never.EndPath(), runtime::Error);
    CPathParse empty;
    empty.PathName("");
    EXPECT_THROW(empty.EndPath(), runtime::Error);
}

// Setting a new path discards the old parts, so level 2 of "x" is empty, not "b".
TEST(CPathParseTest, WritingAgainReplacesTheParts) {
    CPathParse p;
    p.PathName("a\\b\\c");
    p.PathName("x");
    EXPECT_EQ(p.PathName(), "x");
    EXPECT_EQ(p.EndPath(), "x");
    EXPECT_EQ(p.SubPath(2), "");
}

}  // namespace
