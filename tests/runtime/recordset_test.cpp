// Record set: filter and sort grammar, comparison rules, navigation, Find, clones,
// changes, indexes kept in step with changes, and errors that leave the set as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "runtime/error.h"
#include "runtime/recordset.h"

using namespace runtime;

namespace {

// Column order of every Fixture row; FieldIndex positions such as FFullPath at 6 follow it.
const std::vector<std::string> kColumns = {"FPathID", "FParentID", "FName",   "FDetail", "FShowType",
                                           "FTypeID", "FFullPath", "FDate",   "FAmount", "FNote"};

// L makes a Long (int32) and S an Integer (int16); strict Variant equality and the field type
// checks tell them apart.
Variant L(int v) { return Variant(static_cast<int32_t>(v)); }
Variant S(int v) { return Variant(static_cast<int16_t>(v)); }
// A Date Variant, at midnight unless an hour and minute are given.
Variant D(int y, int m, int d, int h = 0, int mi = 0) { return Variant(Date(y, m, d, h, mi)); }

// Nine records; FTypeID mixes numbers, numeric text, plain text and blanks on purpose.
RecordsetRef Fixture() {
    // Paths join names with a backslash. Record 9's path differs from the second-level path only
    // in the case of its first letter and a trailing "x". A prefix that folds case and has no
    // backslash after that level picks record 9 up; one with the backslash does not.
    const std::string root = "Z/5合并报表";
    const std::string sys = root + "\\系统管理";
    // FNote holds Null for 1 and 6, Empty for 3, and "sys" in two letter cases. FTypeID holds Long
    // 10, text "10", Double 10.0, text "abc", Empty and Null. Record 6 has no date.
    std::vector<std::vector<Variant>> rows = {
        {L(1), L(0), "Root", false, S(1), L(10), root, D(2024, 1, 31), 1.5, Variant::Null()},
        {L(2), L(1), "系统管理", false, S(1), "10", sys, D(2024, 3, 31), 2.0, "sys"},
        {L(3), L(2), "合并方案", false, S(2), L(11), sys + "\\合并方案", D(2024, 3, 31, 10, 30), -3.0, Variant()},
        {L(4), L(2), "O'Brien", true, S(1), L(12), sys + "\\O'Brien", D(2023, 12, 31), 0.0, "x"},
        {L(5), L(2), "50%", false, S(3), "abc", sys + "\\50%", D(2024, 6, 30), 100.0, "y"},
        {L(6), L(3), "a*b", false, S(1), 10.0, sys + "\\合并方案\\a*b", Variant(), 7.25, Variant::Null()},
        {L(7), L(3), "[x]", true, S(2), Variant(), sys + "\\合并方案\\[x]", D(2024, 3, 31), 2.0, "sys"},
        {L(8), L(1), "back\\slash", false, S(2), L(13), root + "\\back\\slash", D(2024, 2, 29), 10.0, "SYS"},
        {L(9), L(1), "root", true, S(1), Variant::Null(), "z/5合并报表\\系统管理x", D(2024, 1, 1), 1.5, "note"},
    };
    // Each row must have one value per column, or FromRows raises kBadArgument (see
    // RejectsBadShapes).
    return Recordset::FromRows(kColumns, std::move(rows));
}

// FPathID of every record of the view, from the first.
std::vector<int> Ids(Recordset& rs) {
    // The loop ends at EOF, so the cursor is left there; callers that read fields afterwards move
    // it first.
    std::vector<int> ids;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) ids.push_back(rs.Field("FPathID").ToLong());
    return ids;
}

// Returns the Error's number, or 0 when the call returned normally; exceptions of other types pass
// through.
int32_t ErrorNumber(const std::function<void()>& f) {
    try {
        f();
    } catch (const Error& e) {
        return e.Number();
    }
    return 0;
}

// A filter text and the FPathIDs it must select, in record order.
struct FilterCase {
    const char* filter;
    std::vector<int> ids;
};

// Lets gtest name a failing instance by its filter text instead of the struct's bytes.
void PrintTo(const FilterCase& c, std::ostream* os) { *os << c.filter; }

class FilterTest : public ::testing::TestWithParam<FilterCase> {};

// Filter() must return the text exactly as given, spaces and case included, not a normalised form.
TEST_P(FilterTest, SelectsExpectedRecords) {
    auto rs = Fixture();
    rs->SetFilter(GetParam().filter);
    EXPECT_EQ(Ids(*rs), GetParam().ids);
    EXPECT_EQ(rs->RecordCount(), static_cast<int64_t>(GetParam().ids.size()));
    EXPECT_EQ(rs->Filter(), GetParam().filter);
}

// Also run after every record was changed once, so that the indexes answer after updates.
TEST_P(FilterTest, SelectsTheSameAfterIndexesSawChanges) {
    // Writing each field back with its own value changes nothing but passes every record through
    // index upkeep. Doing it under the filter and then with no filter reaches records both inside
    // and outside the view. An index that drops or duplicates an entry on update then shows up as
    // wrong ids.
    auto rs = Fixture();
    rs->SetFilter(GetParam().filter);  // builds whatever index the filter uses
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
        for (const auto& f : kColumns) rs->SetField(f, rs->Field(f));
    }
    rs->SetFilter("");
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
        for (const auto& f : kColumns) rs->SetField(f, rs->Field(f));
    }
    rs->SetFilter(GetParam().filter);
    EXPECT_EQ(Ids(*rs), GetParam().ids);
}

// Column names match without case and may be bracketed, and And binds tighter than Or. For
// "FShowType>=2 And FDetail=0 Or FPathID=1" the And selects 3, 5 and 8 (7 is True), and the Or
// adds 1. A quoted '2', 2e0 and .5E1 compare with the Double column by value.
const FilterCase kGrammarCases[] = {
        FilterCase{"FPathID=5", {5}}, FilterCase{"  FPathID  =  5  ", {5}}, FilterCase{"fpathid=5", {5}},
        FilterCase{"[FPathID]=5", {5}}, FilterCase{"FPathID=99", {}},
        FilterCase{"FPathID > 3 AND FPathID <= 6", {4, 5, 6}}, FilterCase{"FPathID>=8", {8, 9}},
        FilterCase{"FPathID<2", {1}}, FilterCase{"FPathID<>5 And FParentID=3", {6, 7}},
        FilterCase{"FPathID != 1 and FParentID = 0", {}},
        FilterCase{"FParentID=2 And FDetail=0", {3, 5}},
        FilterCase{"FParentID=2 AND FDETAIL=0 and FShowType=2", {3}},
        FilterCase{"(FParentID=1 AND FDETAIL=0 AND FShowType=1) Or (FParentID=1 AND FDETAIL=0 AND FShowType=2)",
                   {2, 8}},
        FilterCase{"(FParentID=2 AND FDETAIL=0 AND FShowType=1) Or (FParentID=2 AND FDETAIL=0 AND FShowType=2)", {3}},
        FilterCase{"(FParentID=2 AND FShowType=1) OR (FParentID=2 AND FShowType=2)", {3, 4}},
        FilterCase{"FPathID=1 Or FPathID=2 And FDetail=1", {1}},  // And binds tighter than Or
        FilterCase{"(FPathID=1 Or FPathID=2) And FDetail=0", {1, 2}},
        FilterCase{"FShowType>=2 And FDetail=0 Or FPathID=1", {1, 3, 5, 8}},
        FilterCase{"((FPathID=3))", {3}},
        FilterCase{"FPathID=5 And FDetail = 0", {5}},
        FilterCase{"FPathID=4 And FDetail = 0", {}},
        FilterCase{"FPathID=-3 Or FAmount=-3", {3}}, FilterCase{"FAmount<0", {3}},
        FilterCase{"FAmount=1.5", {1, 9}}, FilterCase{"FAmount >= 2", {2, 5, 6, 7, 8}},
        FilterCase{"FAmount='2'", {2, 7}}, FilterCase{"FAmount=2e0", {2, 7}},
        FilterCase{"FAmount=.5E1 Or FAmount=7.25", {6}}};
INSTANTIATE_TEST_SUITE_P(Grammar, FilterTest, ::testing::ValuesIn(kGrammarCases));

// FTypeID='10' meets Long 10, text "10" and Double 10.0, but never Empty or Null. So FTypeID<>10
// selects 3, 4, 5 and 8 and leaves out blanks 7 and 9. FNote<>'sys' drops 2, 7 and 8 (case
// ignored) and the blanks 1, 3 and 6. Not (FNote='sys') does the same, so negation does not turn a
// blank into a match. #3/31/2024# reads month first. A date at midnight does not equal record 3's
// 10:30 date.
const FilterCase kSemanticsCases[] = {
        // booleans against 0, 1, -1, True, False and quoted forms
        FilterCase{"FDETAIL=0", {1, 2, 3, 5, 6, 8}}, FilterCase{"FDetail=False", {1, 2, 3, 5, 6, 8}},
        FilterCase{"FDetail=1", {4, 7, 9}}, FilterCase{"FDetail=-1", {4, 7, 9}}, FilterCase{"FDetail=true", {4, 7, 9}},
        FilterCase{"FDetail='True'", {4, 7, 9}}, FilterCase{"FDetail<>0", {4, 7, 9}},
        // a quoted number against numbers, numeric text and plain text
        FilterCase{"FTypeID='10'", {1, 2, 6}}, FilterCase{"FTypeID=10", {1, 2, 6}},
        FilterCase{"FTypeID='abc'", {5}}, FilterCase{"FTypeID='ABC'", {5}}, FilterCase{"FTypeID>11", {4, 8}},
        FilterCase{"FTypeID<>10", {3, 4, 5, 8}}, FilterCase{"FShowType='2'", {3, 7, 8}},
        // text is compared without case; quotes are doubled inside literals
        FilterCase{"FName='root'", {1, 9}}, FilterCase{"FName='O''Brien'", {4}}, FilterCase{"FName='o''brien'", {4}},
        FilterCase{"FName>'r'", {1, 2, 3, 9}}, FilterCase{"FFullPath = 'Z/5合并报表\\back\\slash'", {8}},
        FilterCase{"FNote='sys'", {2, 7, 8}}, FilterCase{"FName='50%'", {5}},
        // empty and null never meet a comparison, not even a negated one
        FilterCase{"FNote<>'sys'", {4, 5, 9}}, FilterCase{"Not (FNote='sys')", {4, 5, 9}},
        FilterCase{"FNote Is Null", {1, 3, 6}}, FilterCase{"FNote is not null", {2, 4, 5, 7, 8, 9}},
        FilterCase{"FNote = Null", {1, 3, 6}}, FilterCase{"Not FDetail=1", {1, 2, 3, 5, 6, 8}},
        FilterCase{"NOT (FPathID=1 OR FPathID=2)", {3, 4, 5, 6, 7, 8, 9}},
        // dates: #...# and quoted dates against a date field
        FilterCase{"FDate=#2024-03-31#", {2, 7}}, FilterCase{"FDate='2024-03-31'", {2, 7}},
        FilterCase{"FDate=#3/31/2024#", {2, 7}}, FilterCase{"FDate>=#2024-03-31#", {2, 3, 5, 7}},
        FilterCase{"FDate<'2024-01-31'", {4, 9}}, FilterCase{"FDate='2024-03-31 10:30:00'", {3}},
        FilterCase{"FDate>#2024-02-28# And FDate<#2024-03-01#", {8}}};
INSTANTIATE_TEST_SUITE_P(Semantics, FilterTest, ::testing::ValuesIn(kSemanticsCases));

// % and * both match any run, and a pattern with no wildcard must match the whole value, so 'roo'
// selects nothing. [%], [*] and [[] stand for the character itself, and backslash is ordinary.
// Numbers match by their text: FAmount values 1.5, 100, 10 and 1.5 start with 1, giving records 1,
// 5, 8 and 9.
const FilterCase kLikeCases[] = {
        FilterCase{"FName Like 'r%'", {1, 9}}, FilterCase{"FName like 'R*'", {1, 9}},
        FilterCase{"FName Like '%合并%'", {3}}, FilterCase{"FName Like '*slash'", {8}},
        FilterCase{"FName Like 'b%s%h'", {8}}, FilterCase{"FName Like 'b%x%h'", {}},
        FilterCase{"FName Like 'root'", {1, 9}}, FilterCase{"FName Like 'roo'", {}},
        FilterCase{"FName Like '%'", {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        FilterCase{"FName Like '%[%]'", {5}}, FilterCase{"FName Like '%[*]%'", {6}},
        FilterCase{"FName Like '[[]x]'", {7}}, FilterCase{"FName Like '[[]%'", {7}},
        FilterCase{"FName Not Like 'r%'", {2, 3, 4, 5, 6, 7, 8}},
        FilterCase{"FFullPath Like 'Z/5合并报表\\系统管理\\%'", {3, 4, 5, 6, 7}},
        FilterCase{"FFullPath Like 'z/5合并报表\\系统管理%'", {2, 3, 4, 5, 6, 7, 9}},
        FilterCase{"FFullPath Like 'Z/5合并报表\\系统管理\\合并方案\\%' And FDetail=0", {6}},
        FilterCase{"FFullPath Like 'Z/5%方案'", {3}}, FilterCase{"FFullPath Like 'Z/5合并报表\\%\\a[*]b'", {6}},
        FilterCase{"FFullPath Like 'Z/5合并报表\\系统管理\\%' Or FPathID=1", {1, 3, 4, 5, 6, 7}},
        FilterCase{"FAmount Like '1%'", {1, 5, 8, 9}}};
INSTANTIATE_TEST_SUITE_P(Like, FilterTest, ::testing::ValuesIn(kLikeCases));

// One set through every case, twice: expressions that differ only in their numbers share a
// compiled form, which must come out with the right numbers.
TEST(RecordsetFilterCache, OneSetThroughEveryCaseTwice) {
    // The second loop builds texts such as "FPathID=3 Or FParentID=103". If the first text's form
    // were reused with its numbers, every round would select record 1. Find searches the
    // one-record view from its record. FParentID=0 holds there only for record 1, while
    // FParentID=99 never holds.
    auto rs = Fixture();
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<FilterCase> all(std::begin(kGrammarCases), std::end(kGrammarCases));
        all.insert(all.end(), std::begin(kSemanticsCases), std::end(kSemanticsCases));
        all.insert(all.end(), std::begin(kLikeCases), std::end(kLikeCases));
        for (const FilterCase& c : all) {
            rs->SetFilter(c.filter);
            EXPECT_EQ(Ids(*rs), c.ids) << c.filter;
        }
        for (int id = 1; id <= 9; ++id) {
            rs->SetFilter("FPathID=" + std::to_string(id) + " Or FParentID=" + std::to_string(id + 100));
            EXPECT_EQ(Ids(*rs), std::vector<int>{id});
            rs->MoveFirst();
            EXPECT_TRUE(rs->Find("FParentID=" + std::to_string(id == 1 ? 0 : 99)) == (id == 1));
        }
    }
}

// A filter, then a sort set after it, and the FPathIDs the view must show.
struct SortCase {
    const char* filter;
    const char* sort;
    std::vector<int> ids;
};

void PrintTo(const SortCase& c, std::ostream* os) { *os << c.filter << " / " << c.sort; }

class SortTest : public ::testing::TestWithParam<SortCase> {};

// Clearing the filter and setting it again must keep the sort's order, so a sort outlives filter
// changes.
TEST_P(SortTest, OrdersTheView) {
    auto rs = Fixture();
    rs->SetFilter(GetParam().filter);
    rs->SetSort(GetParam().sort);
    EXPECT_EQ(Ids(*rs), GetParam().ids);
    EXPECT_EQ(rs->Sort(), GetParam().sort);
    // a filter set after the sort is shown in that order too
    rs->SetFilter("");
    rs->SetFilter(GetParam().filter);
    EXPECT_EQ(Ids(*rs), GetParam().ids);
}

// "FParentID Asc, FPathID Desc" groups parent 0 {1}, then 1 {9,8,2}, 2 {5,4,3}, 3 {7,6}. For
// FTypeID, blanks 7 and 9 come first in record order. Then come the numbers 10, 10.0, 11, 12 and
// 13, and last the texts "10" and "abc". In a sort, text "10" orders with the texts even though a
// filter finds it equal to 10. "FDetail, FAmount DESC" puts False before True ascending.
INSTANTIATE_TEST_SUITE_P(
    Keys, SortTest,
    ::testing::Values(
        SortCase{"", "FParentID Asc, FPathID Desc", {1, 9, 8, 2, 5, 4, 3, 7, 6}},
        SortCase{"", " FParentID,FPathID DESC ", {1, 9, 8, 2, 5, 4, 3, 7, 6}},
        // texts without case; ties keep the record order (Root before root)
        SortCase{"", "FName", {5, 7, 6, 8, 4, 1, 9, 3, 2}},
        // blanks first ascending, so last descending; ties stay in record order
        SortCase{"", "FNote Desc", {5, 4, 2, 7, 8, 9, 1, 3, 6}},
        SortCase{"", "FNote Asc, FPathID Desc", {6, 3, 1, 9, 8, 7, 2, 4, 5}},
        // mixed kinds: blanks, then numbers, then texts
        SortCase{"", "FTypeID Asc", {7, 9, 1, 6, 3, 4, 8, 2, 5}},
        SortCase{"", "FDate Desc, FPathID", {5, 3, 2, 7, 8, 1, 9, 4, 6}},
        SortCase{"", "FDetail, FAmount DESC", {5, 8, 6, 2, 1, 3, 7, 9, 4}},
        SortCase{"FParentID=2", "FPathID Desc", {5, 4, 3}},
        SortCase{"FParentID=2", "", {3, 4, 5}},
        // views already in the order asked for, or in it by their first key only
        SortCase{"", "FPathID Asc, FAmount Desc", {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        SortCase{"FParentID=2", "FParentID, FPathID Desc", {5, 4, 3}},
        SortCase{"FParentID=2 Or FParentID=3", "FParentID Desc, FPathID", {6, 7, 3, 4, 5}},
        SortCase{"FFullPath Like 'Z/5合并报表\\系统管理\\%'", "[FShowType] Asc, FName Asc", {6, 4, 7, 3, 5}}));

// A long list in the order a sort asks for, then a few records added at its end: the view
// must come out as a stable sort of all records does (ties in record order), checked against
// one done here on the values read back.
struct AddedToOrderedCase {
    // The text given to SetSort; keys spells the same order for the reference sort below.
    const char* sort;
    std::vector<std::pair<const char*, bool>> keys;  // field, descending
};

void PrintTo(const AddedToOrderedCase& c, std::ostream* os) { *os << c.sort; }

class AddedToOrderedTest : public ::testing::TestWithParam<AddedToOrderedCase> {};

// FPathID and FName of the first 100 rows are already in order, and FParentID is i/10 with ties of
// ten. The added rows repeat existing keys (50, "n050"), go before the first (0) and past the last
// (101). The sort must interleave them, and FKey, unique per row, shows where each tie landed.
TEST_P(AddedToOrderedTest, SortsAsAStableSortOfEveryRecord) {
    std::vector<std::vector<Variant>> rows;
    char name[8];
    for (int i = 1; i <= 100; ++i) {
        // "n%03d" needs at most 5 bytes with its terminator ("n100"), well inside name.
        std::snprintf(name, sizeof name, "n%03d", i);
        rows.push_back({L(i), L(i), L(i / 10), name});
    }
    auto rs = Recordset::FromRows({"FKey", "FPathID", "FParentID", "FName"}, rows);
    const std::vector<std::vector<Variant>> added = {
        {L(101), L(50), L(5), "n050"}, {L(102), L(0), L(0), "n000"}, {L(103), L(101), L(10), "n101"},
        {L(104), L(35), L(3), "n035x"}, {L(105), L(50), L(5), "n050"}, {L(106), L(1), L(0), "n001"}};
    for (const auto& r : added) rs->AddNew({"FKey", "FPathID", "FParentID", "FName"}, r);
    for (const auto& r : added) rows.push_back(r);
    std::vector<size_t> order(rows.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        for (const auto& [field, desc] : GetParam().keys) {
            const int c = rs->FieldIndex(field);
            const Variant &x = rows[a][static_cast<size_t>(c)], &y = rows[b][static_cast<size_t>(c)];
            // Texts compare by bytes and numbers by value. The names here are all lower-case
            // ASCII, so byte order agrees with the set's case-folded order.
            const int r = x.IsText() ? x.ToString().compare(y.ToString()) : (x.ToLong() > y.ToLong()) - (x.ToLong() < y.ToLong());
            if (r != 0) return desc ? r > 0 : r < 0;
        }
        return false;
    });
    std::vector<int> expected;
    for (size_t i : order) expected.push_back(rows[i][0].ToLong());
    rs->SetSort(GetParam().sort);
    std::vector<int> keys;
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) keys.push_back(rs->Field("FKey").ToLong());
    EXPECT_EQ(keys, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Sorts, AddedToOrderedTest,
    ::testing::Values(AddedToOrderedCase{"FPathID", {{"FPathID", false}}},
                      AddedToOrderedCase{"FParentID, FName", {{"FParentID", false}, {"FName", false}}},
                      AddedToOrderedCase{"FParentID", {{"FParentID", false}}},
                      AddedToOrderedCase{"FName Asc, FKey Desc", {{"FName", false}, {"FKey", true}}},
                      AddedToOrderedCase{"FPathID Desc", {{"FPathID", true}}}));

// An expression the set must refuse and the error number it must raise.
struct ErrorCase {
    const char* expression;
    int32_t number;
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.expression; }

class BadFilterTest : public ::testing::TestWithParam<ErrorCase> {};

// The view 5, 4, 3 with the cursor moved to 4 gives a state whose filter, sort, cursor and count
// can each be checked after the refusal. The description must quote the expression. Find must
// refuse the same text with the same number.
TEST_P(BadFilterTest, RaisesAndLeavesTheSetAsItWas) {
    auto rs = Fixture();
    rs->SetSort("FPathID Desc");
    rs->SetFilter("FParentID=2");
    rs->MoveNext();  // on record 4
    try {
        rs->SetFilter(GetParam().expression);
        FAIL() << "accepted";
    } catch (const Error& e) {
        EXPECT_EQ(e.Number(), GetParam().number);
        EXPECT_NE(e.Description().find(GetParam().expression), std::string::npos) << e.Description();
    }
    EXPECT_EQ(rs->Filter(), "FParentID=2");
    EXPECT_EQ(rs->Sort(), "FPathID Desc");
    EXPECT_EQ(rs->Field("FPathID").ToLong(), 4);
    EXPECT_EQ(rs->RecordCount(), 3);
    EXPECT_EQ(ErrorNumber([&] { rs->Find(GetParam().expression); }), GetParam().number);
}

// Syntax faults raise kBadArgument. Null is accepted only where a test for blank is written, so
// "Is 5" and "< Null" are refused. An unknown column raises kItemNotFound even inside an Or branch
// that record 1 would satisfy before reaching it.
INSTANTIATE_TEST_SUITE_P(
    Expressions, BadFilterTest,
    ::testing::Values(ErrorCase{"FPathID=", err::kBadArgument}, ErrorCase{"FPathID=5 And", err::kBadArgument},
                      ErrorCase{"(FPathID=5", err::kBadArgument}, ErrorCase{"FPathID=5)", err::kBadArgument},
                      ErrorCase{"FName='abc", err::kBadArgument}, ErrorCase{"FName='it''s", err::kBadArgument},
                      ErrorCase{"FPathID 5", err::kBadArgument}, ErrorCase{"FPathID==5", err::kBadArgument},
                      ErrorCase{"FName Like 5", err::kBadArgument}, ErrorCase{"FName Like '[ab'", err::kBadArgument},
                      ErrorCase{"FDate=#2024-13-45#", err::kBadArgument}, ErrorCase{"FDate=#2024-01-01", err::kBadArgument},
                      ErrorCase{"FPathID=5abc", err::kBadArgument}, ErrorCase{"And FPathID=5", err::kBadArgument},
                      ErrorCase{"FPathID=5 FParentID=2", err::kBadArgument}, ErrorCase{"FPathID=@", err::kBadArgument},
                      ErrorCase{"FPathID Is 5", err::kBadArgument}, ErrorCase{"FPathID < Null", err::kBadArgument},
                      ErrorCase{"()", err::kBadArgument}, ErrorCase{"[FPathID=5", err::kBadArgument},
                      ErrorCase{"Nope=1", err::kItemNotFound},
                      ErrorCase{"FPathID=1 Or (FDetail=0 And Nope Like 'a%')", err::kItemNotFound}));

class BadSortTest : public ::testing::TestWithParam<ErrorCase> {};

// Filter first and sort second give 5, 4, 3, and MoveNext lands on 4, the record the bad sort must
// leave current.
TEST_P(BadSortTest, RaisesAndLeavesTheSetAsItWas) {
    auto rs = Fixture();
    rs->SetFilter("FParentID=2");
    rs->SetSort("FPathID Desc");
    rs->MoveNext();
    EXPECT_EQ(ErrorNumber([&] { rs->SetSort(GetParam().expression); }), GetParam().number);
    EXPECT_EQ(rs->Sort(), "FPathID Desc");
    EXPECT_EQ(rs->Field("FPathID").ToLong(), 4);
    EXPECT_EQ(Ids(*rs), (std::vector<int>{5, 4, 3}));
}

// An unknown direction word, an empty key from a stray comma at either end, two directions on one
// key and a quoted name are all refused.
INSTANTIATE_TEST_SUITE_P(Expressions, BadSortTest,
                         ::testing::Values(ErrorCase{"Nope Asc", err::kItemNotFound},
                                           ErrorCase{"FPathID Up", err::kBadArgument},
                                           ErrorCase{"FPathID Asc,", err::kBadArgument},
                                           ErrorCase{",FPathID", err::kBadArgument},
                                           ErrorCase{"FPathID Asc Desc", err::kBadArgument},
                                           ErrorCase{"'FPathID'", err::kBadArgument}));

// ---- texts the compiled-form cache and the parser must refuse ----

// Texts that differ only in their integers share a compiled form, found by the text with each
// integer replaced by a 0x01 byte. A raw 0x01 of a malformed text once matched such a slot: the
// text took the form of another one with more numbers than it had, read past its own numbers
// and filtered with a garbage constant instead of raising.
TEST(RecordsetFilterCache, ARawSlotByteNeverBorrowsTheFormOfAnotherText) {
    // The slot byte and the escape byte named in the comment above.
    const std::string slot(1, '\x01'), escape(1, '\x02');
    struct Case {
        std::string primer, text;
    };
    // Each primer compiles a form with two or three integer slots. Each text holds raw slot bytes
    // where numbers would be, in the first and in the last place. The last case puts the escape
    // byte before a slot. Each must raise kBadArgument rather than take the primer's form.
    const Case cases[] = {
        {"FPathID=5 Or FPathID=7", "FPathID=" + slot + " Or FPathID=6"},
        {"FPathID=5 Or FPathID=7", "FPathID=6 Or FPathID=" + slot},
        {"FPathID=5 Or FPathID=7 Or FParentID=2", "FPathID=" + slot + " Or FPathID=" + slot + " Or FParentID=2"},
        {"FPathID=5 Or FPathID=7", "FPathID=" + escape + slot + " Or FPathID=6"},
    };
    for (const Case& c : cases) {
        for (const bool viaFind : {false, true}) {
            SCOPED_TRACE(c.text + (viaFind ? " (Find)" : " (Filter)"));
            auto rs = Fixture();
            rs->SetSort("FPathID Desc");
            // Priming through Find or SetFilter covers both ways an expression gets compiled.
            if (viaFind) rs->Find(c.primer);
            else rs->SetFilter(c.primer);
            // The view 5, 4, 3 with the cursor on 4 is what a refused text must leave untouched.
            rs->SetFilter("FParentID=2");
            rs->MoveNext();  // on record 4
            if (viaFind) EXPECT_EQ(ErrorNumber([&] { rs->Find(c.text); }), err::kBadArgument);
            else EXPECT_EQ(ErrorNumber([&] { rs->SetFilter(c.text); }), err::kBadArgument);
            EXPECT_EQ(rs->Filter(), "FParentID=2");
            EXPECT_EQ(rs->Field("FPathID").ToLong(), 4);
            EXPECT_EQ(Ids(*rs), (std::vector<int>{5, 4, 3}));
        }
    }
    // inside quotes those bytes are text like any other, and each text keeps its own form
    auto rs = Recordset::FromRows({"FID", "FName"}, {{L(1), "a" + slot}, {L(2), "a" + escape},
                                                     {L(3), "a" + escape + slot}, {L(4), "a" + slot + slot}});
    const std::vector<std::pair<std::string, std::vector<int>>> quoted = {
        {"FName='a" + slot + "' Or FID=9", {1}}, {"FName='a" + escape + "' Or FID=9", {2}},
        {"FName='a" + escape + slot + "' Or FID=9", {3}}, {"FName='a" + slot + slot + "' Or FID=9", {4}},
        {"FName='a" + slot + "' Or FID=4", {1, 4}}};
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& [text, ids] : quoted) {
            rs->SetFilter(text);
            std::vector<int> got;
            for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) got.push_back(rs->Field("FID").ToLong());
            EXPECT_EQ(got, ids) << "pass " << pass;
        }
    }
}

// The parser recurses once per parenthesis and Not, and so does every walk of the tree it
// builds: some kilobytes of nesting used to overflow the stack and end the process.
TEST(RecordsetFilterDepth, DeepNestingRaisesInsteadOfOverflowingTheStack) {
    // Must agree with the limit the library enforces, which its message also names as 200.
    constexpr int kLimit = 200;  // levels the header allows
    struct Case {
        const char* open;
        const char* close;
        int levelsEach;
    };
    // levelsEach is the depth one repetition adds: "NOT (" and "(Not " add a Not and a
    // parenthesis, so 100 repetitions reach exactly 200.
    const Case cases[] = {{"(", ")", 1}, {"Not ", "", 1}, {"NOT (", ")", 2}, {"(Not ", ")", 2}};
    const auto nest = [](const Case& c, int times) {
        std::string text;
        for (int i = 0; i < times; ++i) text += c.open;
        text += "FPathID=5";
        for (int i = 0; i < times; ++i) text += c.close;
        return text;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.open);
        auto rs = Fixture();
        // 200 "Not " and 100 of each two-level form are even counts of Not, so they cancel and
        // record 5 is still selected.
        const std::string atLimit = nest(c, kLimit / c.levelsEach);  // an even number of Not
        rs->SetFilter(atLimit);
        EXPECT_EQ(Ids(*rs), std::vector<int>{5});
        rs->SetFilter("");
        EXPECT_TRUE(rs->Find(atLimit));
        EXPECT_EQ(rs->Field("FPathID").ToLong(), 5);
        // One level past the limit and 20000 repetitions must both raise kBadArgument. The filter
        // set just before must stay in place.
        for (const int times : {kLimit / c.levelsEach + 1, 20000}) {
            const std::string deep = nest(c, times);
            rs->SetFilter("FParentID=2");
            try {
                rs->SetFilter(deep);
                ADD_FAILURE() << times << " accepted";
            } catch (const Error& e) {
                EXPECT_EQ(e.Number(), err::kBadArgument);
                EXPECT_NE(e.Description().find("deeper than 200 levels"), std::string::npos) << e.Description().substr(0, 200);
            }
            EXPECT_EQ(rs->Filter(), "FParentID=2");
            EXPECT_EQ(ErrorNumber([&] { rs->Find(deep); }), err::kBadArgument);
        }
    }
    // the limit is on depth, not on length: thousands of terms side by side are fine
    std::string wide = "FPathID=1";
    for (int i = 2; i <= 5000; ++i) wide += " Or (FPathID=" + std::to_string(i) + ")";
    auto rs = Fixture();
    rs->SetFilter(wide);
    EXPECT_EQ(rs->RecordCount(), 9);
}

// ---- navigation and fields ----

TEST(RecordsetNavigation, WalksBothWaysAndReportsPositions) {
    // A new filter puts the cursor on the view's first record at position 1. Stepping before it
    // gives Bof with position 0. Moving on, reading, writing or deleting there then raises
    // kNoCurrentRecord, and the same holds at EOF. MoveNext from Bof enters the first record.
    auto rs = Fixture();
    rs->SetFilter("FParentID=2");
    EXPECT_FALSE(rs->Bof());
    EXPECT_EQ(rs->AbsolutePosition(), 1);
    rs->MoveLast();
    EXPECT_EQ(rs->Field("FPathID").ToLong(), 5);
    EXPECT_EQ(rs->AbsolutePosition(), 3);
    rs->MovePrevious();
    EXPECT_EQ(rs->Field("FPathID").ToLong(), 4);
    rs->MovePrevious();
    rs->MovePrevious();
    EXPECT_TRUE(rs->Bof());
    EXPECT_FALSE(rs->Eof());
    EXPECT_EQ(rs->AbsolutePosition(), 0);
    EXPECT_EQ(ErrorNumber([&] { rs->MovePrevious(); }), err::kNoCurrentRecord);
    EXPECT_EQ(ErrorNumber([&] { rs->Field("FName"); }), err::kNoCurrentRecord);
    rs->MoveNext();  // from BOF onto the first record
    EXPECT_EQ(rs->Field("FPathID").ToLong(), 3);
    rs->MoveLast();
    rs->MoveNext();
    EXPECT_TRUE(rs->Eof());
    EXPECT_EQ(ErrorNumber([&] { rs->MoveNext(); }), err::kNoCurrentRecord);
    EXPECT_EQ(ErrorNumber([&] { rs->Field(0); }), err::kNoCurrentRecord);
    EXPECT_EQ(ErrorNumber([&] { rs->SetField("FName", "x"); }), err::kNoCurrentRecord);
    EXPECT_EQ(ErrorNumber([&] { rs->Delete(); }), err::kNoCurrentRecord);
}

TEST(RecordsetNavigation, EmptyViewIsAtBothEnds) {
    // A view with no records is at both ends at once, whether filtered empty or created empty.
    auto rs = Fixture();
    rs->SetFilter("FPathID=99");
    EXPECT_TRUE(rs->Eof());
    EXPECT_TRUE(rs->Bof());
    EXPECT_EQ(rs->RecordCount(), 0);
    auto empty = Recordset::Create({"A", "B"});
    EXPECT_TRUE(empty->Eof() && empty->Bof());
    EXPECT_EQ(empty->FieldCount(), 2);
}

// FieldIndex answers -1 for an unknown name, but Field, FieldName and SetField raise
// kItemNotFound. Values keep the types given to FromRows, so Long and Integer stay distinct.
TEST(RecordsetFields, ByNameWithoutCaseAndByIndexKeepingTypes) {
    auto rs = Fixture();
    EXPECT_EQ(rs->FieldIndex("ffullpath"), 6);
    EXPECT_EQ(rs->FieldIndex("Missing"), -1);
    EXPECT_EQ(rs->FieldName(2), "FName");
    EXPECT_EQ(ErrorNumber([&] { rs->FieldName(10); }), err::kItemNotFound);
    EXPECT_EQ(rs->Field("fname").ToString(), "Root");
    EXPECT_EQ(rs->Field(0).GetType(), Variant::Type::Long);
    EXPECT_EQ(rs->Field("FShowType").GetType(), Variant::Type::Integer);
    EXPECT_EQ(rs->Field("FDetail"), Variant(false));
    EXPECT_EQ(rs->Field("FDate"), D(2024, 1, 31));
    EXPECT_TRUE(rs->Field("FNote").IsNull());
    EXPECT_EQ(rs->Field("FAmount").ToDouble(), 1.5);
    EXPECT_EQ(ErrorNumber([&] { rs->Field("Nope"); }), err::kItemNotFound);
    EXPECT_EQ(ErrorNumber([&] { rs->Field(-1); }), err::kItemNotFound);
    EXPECT_EQ(ErrorNumber([&] { rs->SetField("Nope", 1); }), err::kItemNotFound);
}

// A row shorter than the columns and two column names that differ only in case both raise
// kBadArgument.
TEST(RecordsetFields, RejectsBadShapes) {
    EXPECT_EQ(ErrorNumber([] { Recordset::FromRows({"A", "B"}, {{L(1)}}); }), err::kBadArgument);
    EXPECT_EQ(ErrorNumber([] { Recordset::Create({"A", "a"}); }), err::kBadArgument);
}

// ---- Find ----

TEST(RecordsetFind, SearchesForwardFromTheCurrentRecord) {
    // Find tests the current record before those after it. The loop therefore must MoveNext after
    // each hit, or it would find the same record forever. When nothing is left it stops at EOF.
    auto rs = Fixture();
    std::vector<int> hits;
    rs->MoveFirst();
    while (rs->Find("FTypeID='10'")) {
        hits.push_back(rs->Field("FPathID").ToLong());
        rs->MoveNext();
    }
    EXPECT_EQ(hits, (std::vector<int>{1, 2, 6}));
    EXPECT_TRUE(rs->Eof());
    EXPECT_EQ(ErrorNumber([&] { rs->Field("FPathID"); }), err::kNoCurrentRecord);
}

// A sort, the record the search starts on, the criterion, and the record it must land on.
struct FindCase {
    const char* sort;
    int startAt;  // FPathID of the record the search starts on
    const char* criterion;
    int found;  // 0 = EOF
};

void PrintTo(const FindCase& c, std::ostream* os) { *os << c.sort << " / " << c.startAt << " / " << c.criterion; }

class FindTest : public ::testing::TestWithParam<FindCase> {};

// Walks the sorted view to the start record, then Find must either land on the expected record or
// return false at EOF.
TEST_P(FindTest, PositionsOnTheMatchOrAtEof) {
    auto rs = Fixture();
    rs->SetSort(GetParam().sort);
    rs->MoveFirst();
    while (rs->Field("FPathID").ToLong() != GetParam().startAt) rs->MoveNext();
    const bool found = rs->Find(GetParam().criterion);
    EXPECT_EQ(found, GetParam().found != 0);
    if (GetParam().found) EXPECT_EQ(rs->Field("FPathID").ToLong(), GetParam().found);
    else EXPECT_TRUE(rs->Eof());
}

// Starting on 7 finds 7 itself, and from 8 nothing lies ahead. In FPathID Desc order from 9, the
// first '10' is 6, and from 5 it is 2. In FName order 5,7,6,8,4,1,9,3,2, the first record from 5
// with parent 1 and Detail True is 9, since 8 is False.
INSTANTIATE_TEST_SUITE_P(
    Criteria, FindTest,
    ::testing::Values(FindCase{"", 1, "FPathID=7", 7}, FindCase{"", 7, "FPathID=7", 7}, FindCase{"", 8, "FPathID=7", 0},
                      FindCase{"", 3, "FTypeID=10", 6}, FindCase{"", 1, "FAmount > 5", 5},
                      FindCase{"", 6, "FAmount > 50", 0}, FindCase{"", 1, "FName Like '[[]%'", 7},
                      FindCase{"FPathID Desc", 9, "FTypeID='10'", 6}, FindCase{"FPathID Desc", 5, "FTypeID='10'", 2},
                      FindCase{"FPathID Desc", 9, "FPathID=3", 3}, FindCase{"FPathID Desc", 2, "FPathID=3", 0},
                      FindCase{"FName", 5, "FParentID=1 And FDetail=1", 9}));

// ---- clones ----

TEST(RecordsetClone, SharesRowsButNotCursorFilterOrSort) {
    // The clone starts with no filter or sort, on record 1, counting all nine. rs stands on 5, the
    // first of 5,4,3. So a rename through the clone shows at rs's cursor and in later filters on
    // rs, which match it without case.
    auto rs = Fixture();
    rs->SetFilter("FParentID=2");
    rs->SetSort("FPathID Desc");
    auto copy = rs->Clone();
    EXPECT_EQ(copy->Filter(), "");
    EXPECT_EQ(copy->Sort(), "");
    EXPECT_EQ(copy->RecordCount(), 9);
    EXPECT_EQ(copy->Field("FPathID").ToLong(), 1);
    copy->SetFilter("FPathID=5");
    copy->SetField("FName", "renamed");
    EXPECT_EQ(rs->Field("FName").ToString(), "renamed");  // rs is on record 5 too
    EXPECT_EQ(Ids(*rs), (std::vector<int>{5, 4, 3}));
    EXPECT_EQ(rs->Filter(), "FParentID=2");
    rs->SetFilter("FName='RENAMED'");
    EXPECT_EQ(Ids(*rs), std::vector<int>{5});
}

// Deleting 4 through rs removes it from the clone's view. The count drops to 2, and the clone's
// cursor stays on the gap where 4 stood. MoveNext goes on to 5, and a fresh clone counts 8.
TEST(RecordsetClone, DeletionsLeaveEveryView) {
    auto rs = Fixture();
    auto copy = rs->Clone();
    copy->SetFilter("FParentID=2");
    copy->MoveNext();  // on record 4
    rs->SetFilter("FPathID=4");
    rs->Delete();
    EXPECT_EQ(copy->RecordCount(), 2);
    EXPECT_EQ(ErrorNumber([&] { copy->Field("FName"); }), err::kNoCurrentRecord);  // its record is gone
    copy->MoveNext();
    EXPECT_EQ(copy->Field("FPathID").ToLong(), 5);
    EXPECT_EQ(Ids(*copy), (std::vector<int>{3, 5}));
    EXPECT_EQ(copy->Clone()->RecordCount(), 8);
}

// The record added through rs joins the end of the view whose filter it meets and stays out of the
// other.
TEST(RecordsetClone, RecordsAddedElsewhereJoinViewsTheyMeet) {
    auto rs = Fixture();
    auto children = rs->Clone();
    children->SetFilter("FParentID=2");
    auto others = rs->Clone();
    others->SetFilter("FParentID=3");
    rs->AddNew({"FPathID", "FParentID"}, {L(20), L(2)});
    EXPECT_EQ(Ids(*children), (std::vector<int>{3, 4, 5, 20}));
    EXPECT_EQ(Ids(*others), (std::vector<int>{6, 7}));
}

// ---- changes ----

TEST(RecordsetChanges, AddNewMakesTheRecordCurrentAndFiltersSeeIt) {
    // AddNew makes a blank record current. Update with a name and value stores the value and ends
    // the edit. Names match without case. A record added to a filtered view stays shown even when
    // it fails the filter (parent 9), until the filter is set again.
    auto rs = Fixture();
    rs->SetFilter("FParentID=3");
    rs->AddNew();
    EXPECT_TRUE(rs->Field("FName").IsEmpty());
    rs->SetField("FPathID", L(30));
    rs->Update("FParentID", L(3));
    rs->SetField("FName", "新");
    rs->Update();
    EXPECT_EQ(rs->Field("FPathID").ToLong(), 30);
    EXPECT_EQ(rs->RecordCount(), 3);
    rs->AddNew({"FPathID", "fparentid", "FName"}, {L(31), L(9), "z"});  // shown until the filter is set again
    EXPECT_EQ(Ids(*rs), (std::vector<int>{6, 7, 30, 31}));
    rs->SetFilter("FParentID=3");
    EXPECT_EQ(Ids(*rs), (std::vector<int>{6, 7, 30}));
    rs->SetFilter("FName='新'");
    EXPECT_EQ(Ids(*rs), std::vector<int>{30});
}

// An unknown name and a value count that differs from the name count both raise before anything is
// stored.
TEST(RecordsetChanges, BadAddNewAddsNothing) {
    auto rs = Fixture();
    EXPECT_EQ(ErrorNumber([&] { rs->AddNew({"FPathID", "Nope"}, {L(1), L(2)}); }), err::kItemNotFound);
    EXPECT_EQ(ErrorNumber([&] { rs->AddNew({"FPathID"}, {L(1), L(2)}); }), err::kBadArgument);
    EXPECT_EQ(rs->RecordCount(), 9);
}

// After Delete the cursor stays on the gap: not at EOF, with reads and a second Delete raising.
// MoveNext goes to the record after it (5, now position 2) and MovePrevious to the one before (3).
TEST(RecordsetChanges, DeleteLeavesTheCursorOnTheGapUntilItMoves) {
    auto rs = Fixture();
    rs->SetFilter("FParentID=2");
    rs->MoveNext();  // record 4
    rs->Delete();
    EXPECT_FALSE(rs->Eof());
    EXPECT_EQ(ErrorNumber([&] { rs->Field("FName"); }), err::kNoCurrentRecord);
    EXPECT_EQ(ErrorNumber([&] { rs->Delete(); }), err::kNoCurrentRecord);
    EXPECT_EQ(rs->RecordCount(), 2);
    rs->MoveNext();
    EXPECT_EQ(rs->Field("FPathID").ToLong(), 5);
    EXPECT_EQ(rs->AbsolutePosition(), 2);
    rs->MovePrevious();
    EXPECT_EQ(rs->Field("FPathID").ToLong(), 3);
}

// Delete then MoveNext walks off the end of the view. Once its last record is gone the view is
// empty and so at Bof as well.
TEST(RecordsetChanges, DeletingAWholeViewInALoop) {
    auto rs = Fixture();
    rs->SetFilter("FFullPath Like 'Z/5合并报表\\系统管理\\%'");
    rs->MoveFirst();
    while (!rs->Eof()) {
        rs->Delete();
        rs->MoveNext();
    }
    EXPECT_EQ(rs->RecordCount(), 0);
    EXPECT_TRUE(rs->Bof());
    rs->SetFilter("");
    EXPECT_EQ(Ids(*rs), (std::vector<int>{1, 2, 8, 9}));
    rs->SetFilter("FParentID=2 Or FParentID=3");
    EXPECT_EQ(rs->RecordCount(), 0);
}

// ---- indexes follow changes ----

TEST(RecordsetIndexes, EqualityFollowsSetFieldAddNewAndDelete) {
    // After 5 becomes 50 the old key finds nothing and the new one finds the record. Record 2's
    // text "10" becomes Long 99 and leaves both the text and the number keys for 10. A record
    // added with text "10" is found by the number 10. Deleting record 1 removes it from the index.
    auto rs = Fixture();
    rs->SetFilter("FPathID=5");  // builds the FPathID index
    rs->SetField("FPathID", L(50));
    rs->SetFilter("FPathID=5");
    EXPECT_EQ(rs->RecordCount(), 0);
    rs->SetFilter("FPathID=50");
    EXPECT_EQ(Ids(*rs), std::vector<int>{50});
    rs->SetFilter("FTypeID='10'");
    rs->SetFilter("FPathID=2");
    rs->SetField("FTypeID", L(99));  // the text "10" becomes the number 99
    rs->SetFilter("FTypeID='10'");
    EXPECT_EQ(Ids(*rs), (std::vector<int>{1, 6}));
    rs->SetFilter("FTypeID=99");
    EXPECT_EQ(Ids(*rs), std::vector<int>{2});
    rs->AddNew({"FPathID", "FTypeID"}, {L(40), "10"});
    rs->SetFilter("FTypeID=10");
    EXPECT_EQ(Ids(*rs), (std::vector<int>{1, 6, 40}));
    rs->MoveFirst();
    rs->Delete();
    rs->SetFilter("FTypeID=10");
    EXPECT_EQ(Ids(*rs), (std::vector<int>{6, 40}));
}

// Odd i from 1 to 199 go under base, giving 100 records, and even i go under "Other\\". With 6
// moved away, base% holds 7 plus those 100, which is 101. base1% holds 1, then 11 to 19 (5 odd),
// then 101 to 199 (50 odd), which is 56.
TEST(RecordsetIndexes, PathPrefixFollowsSetFieldAddNewAndDelete) {
    auto rs = Fixture();
    const std::string base = "Z/5合并报表\\系统管理\\合并方案\\";
    rs->SetFilter("FFullPath Like '" + base + "%'");  // builds the prefix index
    EXPECT_EQ(Ids(*rs), (std::vector<int>{6, 7}));
    for (int i = 0; i < 200; ++i)
        rs->AddNew({"FPathID", "FFullPath"}, {L(100 + i), (i % 2 ? base : std::string("Other\\")) + std::to_string(i)});
    rs->SetFilter("FPathID=6");
    rs->SetField("FFullPath", "Moved\\a*b");
    rs->SetFilter("FFullPath Like '" + base + "%'");
    EXPECT_EQ(rs->RecordCount(), 101);
    rs->MoveFirst();
    EXPECT_EQ(rs->Field("FPathID").ToLong(), 7);
    rs->SetFilter("FFullPath Like '" + base + "1%'");  // 1, 11, 13, ..., 199
    EXPECT_EQ(rs->RecordCount(), 1 + 5 + 50);
    rs->SetFilter("FFullPath Like 'moved\\%'");
    EXPECT_EQ(Ids(*rs), std::vector<int>{6});
    rs->MoveFirst();
    rs->Delete();
    rs->SetFilter("FFullPath Like 'Moved%'");
    EXPECT_EQ(rs->RecordCount(), 0);
}

// The Double 55.5 is matched through its text "55.5", so the prefix index must also cover values
// that are not texts.
TEST(RecordsetIndexes, PrefixSearchStillSeesNonTextValues) {
    auto rs = Fixture();
    rs->SetFilter("FFullPath Like '5%'");
    EXPECT_EQ(rs->RecordCount(), 0);
    rs->SetFilter("FPathID=1");
    rs->SetField("FFullPath", 55.5);
    rs->SetFilter("FFullPath Like '5%'");
    EXPECT_EQ(Ids(*rs), std::vector<int>{1});
}

// Indexes are built from a whole column at once; on a column large enough that its keys fill a
// table far beyond a handful of slots (wrapping round its end), every filter an index answers
// must select what a scan selects, before and after the column changes.
TEST(RecordsetIndexes, BuiltOverALargeColumnTheyAnswerAsAScanDoes) {
    // By i%7, FName holds a Long, a text with a leading zero, "Name" or "NAME" plus i%300, Empty,
    // or a path. FFullPath ends with i, so every path is unique.
    constexpr int kRecords = 40000;
    std::vector<std::vector<Variant>> rows;
    for (int i = 1; i <= kRecords; ++i) {
        Variant value;  // names repeat in other letter cases, some read as numbers, some are not texts
        switch (i % 7) {
            case 0: value = Variant(static_cast<int32_t>(i % 50)); break;
            case 1: value = Variant(std::string("0") + std::to_string(i % 50)); break;
            case 2: value = Variant(std::string(i % 2 ? "Name" : "NAME") + std::to_string(i % 300)); break;
            case 3: value = Variant(); break;
            default: value = Variant("报表\\" + std::to_string(i)); break;
        }
        rows.push_back({Variant(static_cast<int32_t>(i)), Variant(static_cast<int32_t>(i / 9)), value,
                        Variant("根\\" + std::to_string(i % 13) + "\\" + std::to_string(i % 131) + "\\" + std::to_string(i))});
    }
    auto rs = Recordset::FromRows({"FPathID", "FParentID", "FName", "FFullPath"}, rows);
    std::vector<std::string> filters = {
        "FName='name7'", "FName='NAME8'", "FName='报表\\39995'", "FName='报表\\4'", "FName=7", "FName='07'",
        "FName=49", "FName='0'", "FName='nothing'", "FParentID=0", "FParentID=4444", "FParentID=20000",
        "FFullPath='根\\3\\40\\39990'", "FFullPath='根\\3\\40\\1'", "FFullPath Like '根\\3\\%'",
        "FFullPath Like '根\\12\\130\\%'", "FPathID=40000", "FPathID=1 Or FName='name5'"};
    // "Not Not (f)" selects the same records but no index answers it, so it serves as the scan
    // each indexed answer is compared with.
    const auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        for (const auto& f : filters) {
            SCOPED_TRACE(f);
            const std::vector<int> scanned = [&] {
                rs->SetFilter("Not Not (" + f + ")");
                return Ids(*rs);
            }();
            rs->SetFilter(f);
            EXPECT_EQ(Ids(*rs), scanned);
        }
        // Every path is a key of its own: each finds its record and no other.
        int wrong = 0;
        for (int i = 1; i <= kRecords; ++i) {
            // Record 4444 is deleted before the second check.
            if (i == 4444) continue;
            // FilterLiteral quotes the path and doubles any quote, so every path becomes a valid
            // literal.
            rs->SetFilter("FFullPath=" + FilterLiteral(rows[static_cast<size_t>(i - 1)][3].ToString()));
            const std::vector<int> found = Ids(*rs);
            if (found != std::vector<int>{i}) ++wrong;
        }
        EXPECT_EQ(wrong, 0);
    };
    check("built");
    // Changes through the indexes: a name becomes another's in other case, a record goes, one comes.
    rs->SetFilter("FPathID=39995");
    rs->SetField("FName", "name7");
    rs->SetFilter("FPathID=4444");
    rs->Delete();
    rs->AddNew({"FPathID", "FParentID", "FName", "FFullPath"}, {L(50000), L(4444), "07", "根\\3\\40\\1"});
    // Enough different paths, asked for only after the changes, that the prefix index goes from
    // filing the paths asked for to filing every row.
    for (int k = 0; k < 13; ++k) {
        // The prefix filters are added after the changes, so the prefix index first meets them on
        // an already changed column.
        filters.push_back("FFullPath Like '根\\" + std::to_string(k) + "\\%'");
        filters.push_back("FFullPath Like '根\\" + std::to_string(k) + "\\" + std::to_string(k * 10 + 1) + "\\%'");
    }
    check("changed");
}

TEST(RecordsetIndexes, AddNewWithAFieldNamedTwiceKeepsTheLastValueOnly) {
    // With a name given twice the last value wins. The index holds 41 only, not 40 and not both.
    auto rs = Fixture();
    rs->SetFilter("FPathID=1");  // the index exists before the record comes
    rs->AddNew({"FPathID", "FName", "fpathid"}, {L(40), "a", L(41)});
    EXPECT_EQ(rs->Field("FPathID").ToLong(), 41);
    rs->SetFilter("FPathID=40");
    EXPECT_EQ(rs->RecordCount(), 0);
    rs->SetFilter("FPathID=41");
    EXPECT_EQ(Ids(*rs), std::vector<int>{41});
}

// ---- a view is worked out when first read ----
//
// Setting a filter or a sort selects nothing yet. Whatever changes the rows before the view is
// read (through another cursor) must leave it as it would be had it been read at once: the
// records it holds and their order are decided when the filter or sort is set.

// FPathID of the current record; -1 when it has been deleted, 0 at either end.
int Current(Recordset& rs) {
    // At either end there is no record to read, so 0. On a deleted record Field raises, so -1.
    if (rs.Eof() || rs.Bof()) return 0;
    try {
        return rs.Field("FPathID").ToLong();
    } catch (const Error&) {
        return -1;
    }
}

struct LateReadCase {
    const char* name;
    // Each callback receives the recordset to act on: set shapes the view under test, and change
    // acts through the other cursor.
    std::function<void(Recordset&)> set;    // the view's filter and sort
    std::function<void(Recordset&)> change;  // through another cursor, before the view is read
    int current;                             // where the view stands afterwards
    std::vector<int> ids;                    // the view from its first record
};

void PrintTo(const LateReadCase& c, std::ostream* os) { *os << c.name; }

class LateReadTest : public ::testing::TestWithParam<LateReadCase> {};

// RecordCount works the view out before the change in the first pass, and in the second the view
// is first read after it. Both passes must show the same current record and ids.
TEST_P(LateReadTest, ShowsWhatTheViewReadAtOnceShows) {
    for (const bool readAtOnce : {true, false}) {
        SCOPED_TRACE(readAtOnce ? "read at once" : "read after the change");
        auto rs = Fixture();
        auto other = rs->Clone();
        GetParam().set(*rs);
        if (readAtOnce) rs->RecordCount();
        GetParam().change(*other);
        EXPECT_EQ(Current(*rs), GetParam().current);
        EXPECT_EQ(Ids(*rs), GetParam().ids);
        EXPECT_EQ(rs->RecordCount(), static_cast<int64_t>(GetParam().ids.size()));
    }
}

// Leaves rs filtered to the single record just written.
void Rename(Recordset& rs, int id, const char* field, Variant value) {
    rs.SetFilter("FPathID=" + std::to_string(id));
    rs.SetField(field, std::move(value));
}

// Record 4 leaves parent 2 but stays, because membership was settled when the filter was set.
// Record "A" would sort first by name but joins the end. After record 3 is deleted the cursor
// stays on its gap, hence -1. Renaming record 1 or lowering record 5's FAmount moves neither, and
// record 7 stays although its FDetail no longer meets the filter.
INSTANTIATE_TEST_SUITE_P(
    Changes, LateReadTest,
    ::testing::Values(
        LateReadCase{"a record changed so that it leaves the filter stays",
                     [](Recordset& rs) { rs.SetFilter("FParentID=2"); },
                     [](Recordset& o) { Rename(o, 4, "FParentID", L(9)); }, 3, {3, 4, 5}},
        LateReadCase{"a record changed so that it meets the filter stays out",
                     [](Recordset& rs) { rs.SetFilter("FParentID=3"); },
                     [](Recordset& o) { Rename(o, 8, "FParentID", L(3)); }, 6, {6, 7}},
        LateReadCase{"a record added joins the end of a sorted view",
                     [](Recordset& rs) {
                         rs.SetSort("FName");
                         rs.SetFilter("FParentID=2");
                     },
                     [](Recordset& o) { o.AddNew({"FPathID", "FParentID", "FName"}, {L(20), L(2), "A"}); }, 5,
                     {5, 4, 3, 20}},
        LateReadCase{"a record written by a writer joins the end of a sorted view",
                     [](Recordset& rs) {
                         rs.SetFilter("FParentID=3");
                         rs.SetSort("FPathID Desc");
                     },
                     [](Recordset& o) {
                         // Ten values in column order: FPathID 30, parent 3, names, Detail,
                         // ShowType, blanks, FAmount 0 and a null FNote.
                         o.Append().Long(30).Long(3).Text("w").Boolean(false).Long(1).Null().Text("w").Null()
                             .Double(0).Null().EndRecord();
                     },
                     7, {7, 6, 30}},
        LateReadCase{"the first record deleted leaves the cursor on its gap",
                     [](Recordset& rs) { rs.SetFilter("FParentID=2"); },
                     [](Recordset& o) {
                         o.SetFilter("FPathID=3");
                         o.Delete();
                     },
                     -1, {4, 5}},
        LateReadCase{"the whole set sorted keeps its order when a name changes",
                     [](Recordset& rs) { rs.SetSort("FName Desc"); },
                     [](Recordset& o) { Rename(o, 1, "FName", "aaa"); }, 2, {2, 3, 1, 9, 4, 8, 6, 7, 5}},
        LateReadCase{"a cleared filter keeps the sort's order when a sort key changes",
                     [](Recordset& rs) {
                         rs.SetFilter("FParentID=2");
                         rs.SetSort("FAmount");
                         rs.SetFilter("");
                     },
                     [](Recordset& o) { Rename(o, 5, "FAmount", -10.0); }, 3, {3, 4, 1, 9, 2, 7, 6, 8, 5}},
        LateReadCase{"a sort set on a view whose filter waits sorts what the filter selected",
                     [](Recordset& rs) {
                         rs.SetFilter("FDetail=1");
                         rs.SetSort("FPathID Desc");
                     },
                     [](Recordset& o) { Rename(o, 7, "FDetail", false); }, 9, {9, 7, 4}}));

// ---- indexes kept across changes ----
//
// An index files what it is first asked for (a key, a path and the paths above it, a column of
// ids counted at once) and keeps it; every later change must reach what it filed. Each case asks
// every filter once, so that each index holds its keys, makes one kind of change, then asks
// again: each filter must select what a scan (Not Not, which no index answers) selects.
struct KeptIndexCase {
    // A label and a change made through the set, its clone or both.
    const char* name;
    std::function<void(Recordset& first, Recordset& clone)> change;
};

void PrintTo(const KeptIndexCase& c, std::ostream* os) { *os << c.name; }

class KeptIndexTest : public ::testing::TestWithParam<KeptIndexCase> {};

const std::string kSys = "Z/5合并报表\\系统管理";

const std::vector<std::string> kKeptFilters = {
    "FPathID=5", "FPathID=50", "FParentID=2 And FDetail=0", "FParentID=3 And FDetail=0",
    "(FParentID=3 AND FDETAIL=0 AND FShowType=1) Or (FParentID=3 AND FDETAIL=0 AND FShowType=2)",
    "FName='合并方案'", "FName='新的'", "FTypeID='10'", "FTypeID=10", "FFullPath = '" + kSys + "\\50%'",
    "FFullPath = '" + kSys + "\\新的'", "FFullPath Like 'Z/5合并报表\\%'", "FFullPath Like '" + kSys + "\\%'",
    "FFullPath Like '" + kSys + "\\合并方案\\%'", "FFullPath Like '" + kSys + "\\新的\\%'"};

// RecordCount after each filter works the view out, so every index files its keys before the
// change. Both the set and its clone must then answer as the scan does.
TEST_P(KeptIndexTest, AnswersAsAScanAfterTheChange) {
    auto rs = Fixture();
    auto clone = rs->Clone();
    for (const auto& f : kKeptFilters) {
        rs->SetFilter(f);
        rs->RecordCount();
    }
    GetParam().change(*rs, *clone);
    for (const auto& f : kKeptFilters) {
        SCOPED_TRACE(f);
        rs->SetFilter("Not Not (" + f + ")");
        const std::vector<int> scanned = Ids(*rs);
        rs->SetFilter(f);
        EXPECT_EQ(Ids(*rs), scanned);
        clone->SetFilter(f);
        EXPECT_EQ(Ids(*clone), scanned);
    }
}

// AddNew with these names leaves FDate, FAmount and FNote blank.
const std::vector<std::string> kNewRecordFields = {"FPathID", "FParentID", "FName", "FDetail", "FShowType",
                                                   "FTypeID", "FFullPath"};

INSTANTIATE_TEST_SUITE_P(
    Changes, KeptIndexTest,
    ::testing::Values(
        KeptIndexCase{"records added meet every filter",
                      [](Recordset& rs, Recordset&) {
                          rs.AddNew(kNewRecordFields, {L(5), L(3), "合并方案", false, S(2), "10", kSys + "\\新的"});
                          rs.AddNew(kNewRecordFields,
                                    {L(50), L(2), "新的", false, S(1), L(10), kSys + "\\新的\\合并方案\\x"});
                      }},
        KeptIndexCase{"records written by a writer meet every filter",
                      [](Recordset& rs, Recordset&) {
                          rs.Append().Long(50).Long(3).Text("新的").Boolean(false).Long(1).Text("10")
                              .Text(kSys + "\\合并方案\\新的").Null().Double(0).Null().EndRecord();
                      }},
        KeptIndexCase{"records deleted",
                      [](Recordset& rs, Recordset&) {
                          for (int id : {3, 5, 6}) {
                              rs.SetFilter("FPathID=" + std::to_string(id));
                              rs.Delete();
                          }
                      }},
        KeptIndexCase{"indexed fields edited away from their keys",
                      [](Recordset& rs, Recordset&) {
                          Rename(rs, 3, "FParentID", L(7));
                          Rename(rs, 5, "FPathID", L(50));
                          Rename(rs, 50, "FFullPath", "Other\\50%");
                          Rename(rs, 2, "FTypeID", "x");
                          Rename(rs, 6, "FTypeID", true);
                          Rename(rs, 6, "FFullPath", kSys + "\\别的\\a*b");
                          Rename(rs, 3, "FName", "x");
                      }},
        KeptIndexCase{"indexed fields edited onto keys, twice over",
                      [](Recordset& rs, Recordset&) {
                          Rename(rs, 8, "FParentID", L(2));
                          Rename(rs, 8, "FParentID", L(3));
                          Rename(rs, 9, "FPathID", L(50));
                          Rename(rs, 1, "FName", "新的");
                          Rename(rs, 4, "FTypeID", L(10));
                          Rename(rs, 4, "FFullPath", kSys + "\\新的\\4");
                          Rename(rs, 7, "FFullPath", kSys + "\\新的");
                      }},
        KeptIndexCase{"changes through a clone, filters and sorts set between",
                      [](Recordset& rs, Recordset& clone) {
                          rs.SetSort("FName Desc");
                          rs.SetFilter("FParentID=2");
                          clone.SetFilter("FTypeID='10'");
                          clone.SetSort("FPathID Desc");
                          clone.MoveFirst();
                          // The clone's view '10' sorted by FPathID Desc is 6, 2, 1, so its first
                          // record is 6.
                          clone.SetField("FParentID", L(3));  // record 6
                          clone.SetFilter("FPathID=2");
                          clone.SetField("FFullPath", kSys + "\\新的\\2");
                          clone.AddNew(kNewRecordFields, {L(51), L(3), "新的", false, S(1), "10", kSys + "\\新的"});
                          rs.SetFilter("FFullPath Like '" + kSys + "\\%'");
                          // rs is sorted by FName Desc, so this deletes whichever record under the
                          // path sorts last.
                          rs.MoveLast();
                          rs.Delete();
                          rs.SetSort("");
                          clone.SetSort("");
                      }}));

// Views of the whole table share one list of rows that grows in place while no view holds it
// and keeps deleted rows, which every view skips.
TEST(RecordsetWholeTableViews, CountAndStartOnLiveRecordsAfterDeletionsAndAdditions) {
    // A clone made after record 1's deletion starts on record 2 at position 1 and counts 8. Clones
    // made before and after the additions all show the same live records, 20 and 21 included. With
    // no view left, a later clone counts 11 and ends at 22. A deletion through rs drops its count
    // to 10.
    auto rs = Fixture();
    auto early = rs->Clone();
    rs->SetFilter("FPathID=1");
    rs->Delete();
    auto afterDelete = rs->Clone();  // its first row is the deleted one
    EXPECT_EQ(afterDelete->Field("FPathID").ToLong(), 2);
    EXPECT_EQ(afterDelete->RecordCount(), 8);
    EXPECT_EQ(afterDelete->AbsolutePosition(), 1);
    rs->AddNew({"FPathID"}, {L(20)});  // while two clones hold the list
    rs->AddNew({"FPathID"}, {L(21)});
    auto third = rs->Clone();  // the list the first two hold must not grow under them
    const std::vector<int> all = {2, 3, 4, 5, 6, 7, 8, 9, 20, 21};
    EXPECT_EQ(Ids(*early), all);
    EXPECT_EQ(Ids(*afterDelete), all);
    EXPECT_EQ(Ids(*third), all);
    early.reset();
    afterDelete.reset();
    third.reset();
    rs->AddNew({"FPathID"}, {L(22)});  // now no view holds it
    auto late = rs->Clone();
    EXPECT_EQ(late->RecordCount(), 11);
    late->MoveLast();
    EXPECT_EQ(late->Field("FPathID").ToLong(), 22);
    EXPECT_EQ(late->AbsolutePosition(), 11);
    rs->SetFilter("");
    EXPECT_EQ(rs->Field("FPathID").ToLong(), 2);  // not on deleted record 1
    EXPECT_EQ(rs->RecordCount(), 11);
    rs->Delete();  // record 2, seen through the shared list
    EXPECT_EQ(late->RecordCount(), 10);
    EXPECT_EQ(Ids(*late), (std::vector<int>{3, 4, 5, 6, 7, 8, 9, 20, 21, 22}));
}

// ---- a branch replaced again and again ----
//
// What the navigator does to its tree list after a change: every record below a path is
// deleted and the branch is appended afresh, round after round. After each round every
// filter must answer as on a fresh set of the same records in the same order, and as a scan
// (Not Not, which no index answers) does: no deleted record, none missed, same order.

struct BranchRecord {
    // index is stored in FIndex; parent 0 marks the root.
    int id, parent, index;
    std::string name;
};

const std::vector<std::string> kBranchColumns = {"FPathID", "FParentID", "FName", "FFullPath", "FIndex"};

// Joins names from the root down by following parents. An id not in the list yields "?", so a
// record whose parent is gone gets a path starting with "?".
std::string PathOf(int id, const std::vector<BranchRecord>& all) {
    for (const auto& r : all)
        if (r.id == id) return r.parent == 0 ? r.name : PathOf(r.parent, all) + "\\" + r.name;
    return "?";
}

// Values in kBranchColumns order, with the path worked out from all.
std::vector<Variant> RowOf(const BranchRecord& r, const std::vector<BranchRecord>& all) {
    return {L(r.id), L(r.parent), r.name, PathOf(r.id, all), L(r.index)};
}

// Root 1, branch A (2) with children 10, 12, 14 and grandchildren 20, 22 below 10; branch B
// (3) with children 11, 13, 15, whose ids interleave with A's.
std::vector<BranchRecord> BaseTree() {
    return {{1, 0, 0, "R"},   {2, 1, 1, "A"},   {3, 1, 2, "B"},   {10, 2, 2, "a10"}, {12, 2, 1, "a12"},
            {14, 2, 1, "a14"}, {20, 10, 0, "x"}, {22, 10, 0, "y"}, {11, 3, 1, "b11"}, {13, 3, 0, "b13"},
            {15, 3, 1, "b15"}};
}

struct ReloadCase {
    const char* name;
    // The records below A that the service returns in each round, in its order.
    std::vector<std::vector<BranchRecord>> rounds;
};

void PrintTo(const ReloadCase& c, std::ostream* os) { *os << c.name; }

class BranchReloadTest : public ::testing::TestWithParam<ReloadCase> {};

// Sets the filter and then the sort, leaving both on rs.
std::vector<int> IdsOf(Recordset& rs, const std::string& filter, const std::string& sort) {
    rs.SetFilter(filter);
    rs.SetSort(sort);
    return Ids(rs);
}

// Each round removes from the model every record whose path starts with "R\\A\\" (A itself stays)
// and appends the fresh ones. In the set it deletes the whole branch by walking its view with
// Delete and MoveNext, then adds the fresh records in the service's order. freshSet is a copy made
// after the changes, so it answers with no history of them.
TEST_P(BranchReloadTest, EveryFilterAnswersAsOnAFreshSet) {
    std::vector<BranchRecord> tree = BaseTree();
    std::vector<std::vector<Variant>> rows;
    for (const auto& r : tree) rows.push_back(RowOf(r, tree));
    auto list = Recordset::FromRows(kBranchColumns, rows);
    // Round 0 only queries: it builds the indexes that the later rounds must keep right.
    for (size_t round = 0; round <= GetParam().rounds.size(); ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        if (round > 0) {
            const auto& fresh = GetParam().rounds[round - 1];
            tree.erase(std::remove_if(tree.begin(), tree.end(), [&](const BranchRecord& r) {
                           // rfind from position 0 returns 0 only when the path starts with the
                           // prefix.
                           return PathOf(r.id, tree).rfind("R\\A\\", 0) == 0;
                       }),
                       tree.end());
            tree.insert(tree.end(), fresh.begin(), fresh.end());
            list->SetFilter("FFullPath Like 'R\\A\\%'");
            for (list->MoveFirst(); !list->Eof(); list->MoveNext()) list->Delete();
            // Paths are worked out after the fresh records join tree, so a parent among them
            // resolves.
            for (const auto& r : fresh) list->AddNew(kBranchColumns, RowOf(r, tree));
        }
        std::vector<std::string> filters = {"FFullPath Like 'R\\A\\%'", "FFullPath Like 'R\\B\\%'", "FFullPath Like 'r\\%'"};
        for (const auto& r : tree) {
            filters.push_back("FPathID=" + std::to_string(r.id));
            filters.push_back("FParentID=" + std::to_string(r.id));
            filters.push_back("(FParentID=" + std::to_string(r.id) + " AND FIndex=1) Or (FParentID=" +
                              std::to_string(r.id) + " AND FIndex=2)");
            filters.push_back("FFullPath = " + FilterLiteral(PathOf(r.id, tree)));
        }
        // Ids that are absent in some rounds, so filters for missing records must select nothing.
        for (int gone : {12, 14, 16, 20, 22, 24}) filters.push_back("FPathID=" + std::to_string(gone));
        list->SetFilter("");
        list->SetSort("");
        auto freshSet = list->Copy();
        for (const std::string sort : {"", "FIndex Asc, FPathID ASC"}) {
            for (const auto& f : filters) {
                SCOPED_TRACE(f + " / " + sort);
                const std::vector<int> expected = IdsOf(*freshSet, f, sort);
                EXPECT_EQ(IdsOf(*list, f, sort), expected);
                EXPECT_EQ(IdsOf(*list, "Not Not (" + f + ")", sort), expected);
            }
            // the whole list with the filter cleared, as a refresh leaves it
            list->SetFilter("FPathID=1");
            list->SetSort(sort);
            list->SetFilter("");
            EXPECT_EQ(Ids(*list), IdsOf(*freshSet, "", sort));
        }
        // The count must equal the model's size: no deleted record counted and none twice.
        EXPECT_EQ(list->RecordCount(), static_cast<int64_t>(tree.size()));
    }
}

// Ids 16, 18 and 24 fall between branch B's 11, 13 and 15. The last case empties the branch in its
// middle round and refills it after.
INSTANTIATE_TEST_SUITE_P(
    Rounds, BranchReloadTest,
    ::testing::Values(
        ReloadCase{"the same records again",
                   {{{10, 2, 2, "a10"}, {12, 2, 1, "a12"}, {14, 2, 1, "a14"}, {20, 10, 0, "x"}, {22, 10, 0, "y"}},
                    {{10, 2, 2, "a10"}, {12, 2, 1, "a12"}, {14, 2, 1, "a14"}, {20, 10, 0, "x"}, {22, 10, 0, "y"}},
                    {{10, 2, 2, "a10"}, {12, 2, 1, "a12"}, {14, 2, 1, "a14"}, {20, 10, 0, "x"}, {22, 10, 0, "y"}}}},
        ReloadCase{"records moved between parents and renamed",
                   {{{10, 2, 2, "a10"}, {12, 2, 1, "a12"}, {14, 10, 3, "a14"}, {20, 12, 0, "x"}, {22, 10, 0, "y"}},
                    {{10, 2, 1, "a10b"}, {12, 10, 1, "a12"}, {14, 2, 2, "a14"}, {20, 12, 0, "x"}, {22, 14, 0, "z"}}}},
        ReloadCase{"records added with ids between the other branch's",
                   {{{10, 2, 2, "a10"}, {12, 2, 1, "a12"}, {14, 2, 1, "a14"}, {20, 10, 0, "x"}, {22, 10, 0, "y"},
                     {16, 2, 1, "a16"}, {24, 16, 2, "w"}},
                    {{16, 2, 1, "a16"}, {10, 2, 2, "a10"}, {24, 16, 2, "w"}, {12, 2, 1, "a12"}, {14, 2, 1, "a14"},
                     {20, 10, 0, "x"}, {22, 10, 0, "y"}, {18, 2, 0, "a18"}}}},
        ReloadCase{"records removed, then the branch emptied, then back",
                   {{{10, 2, 2, "a10"}, {20, 10, 0, "x"}},
                    {},
                    {{14, 2, 1, "a14"}, {12, 2, 1, "a12"}, {22, 12, 0, "y"}}}}));

// ---- bulk writing and copies ----

// Every value of every record of the view, with its type, from the first record.
std::vector<std::vector<std::string>> Dump(Recordset& rs) {
    // Empty and Null both give empty text, so only the type number tells them apart.
    std::vector<std::vector<std::string>> out;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        std::vector<std::string> row;
        for (int i = 0; i < rs.FieldCount(); ++i) {
            const Variant v = rs.Field(i);
            row.push_back(std::to_string(static_cast<int>(v.GetType())) + ":" + (v.IsEmpty() || v.IsNull() ? "" : v.ToString()));
        }
        out.push_back(std::move(row));
    }
    return out;
}

// The writer takes one record's values in column order and stores them at EndRecord. The clone's
// filter index exists before any record does and must still pick up what the writer stores.
TEST(RecordsetWriter, StoresWhatFromRowsStoresAndJoinsViewsAndIndexes) {
    auto expected = Fixture();
    auto rs = Recordset::Create(kColumns);
    auto children = rs->Clone();
    children->SetFilter("FParentID=2");  // builds an index before any record exists
    {
        auto w = rs->Append(2);
        for (expected->MoveFirst(); !expected->Eof(); expected->MoveNext()) {
            for (int i = 0; i < expected->FieldCount(); ++i) w.Value(expected->Field(i));
            w.EndRecord();
        }
    }
    EXPECT_EQ(Dump(*rs), Dump(*expected));
    EXPECT_EQ(Ids(*children), (std::vector<int>{3, 4, 5}));
    rs->SetSort("FName Desc");
    rs->SetFilter("FFullPath Like 'Z/5合并报表\\系统管理\\%'");
    // Folded, "o'brien" sorts above "a*b", which sorts above "[x]" and "50%". Without folding,
    // "O'Brien" would sort below "a*b".
    EXPECT_EQ(Ids(*rs), (std::vector<int>{3, 4, 6, 7, 5}));  // texts compare folded to lower case

    // the typed calls store the same as Variants of those types
    auto typed = Recordset::Create({"A", "B", "C", "D", "E", "F"});
    // Long, Boolean, Double, Text, Date and Null, one for each of the six columns.
    typed->Append().Long(7).Boolean(true).Double(2.5).Text("名").Date(Date(2024, 6, 30)).Null().EndRecord();
    auto variants = Recordset::FromRows({"A", "B", "C", "D", "E", "F"},
                                        {{L(7), true, 2.5, "名", D(2024, 6, 30), Variant::Null()}});
    EXPECT_EQ(Dump(*typed), Dump(*variants));
}

// Every 1000th name is 70000 or more characters long, and every seventh is empty. After reading
// back, one text grows to 100000 characters and another empties, and every other name must read as
// before.
TEST(RecordsetWriter, ManyAndLongTextsReadBackExactly) {
    auto rs = Recordset::Create({"FPathID", "FName"});
    std::vector<std::string> names;
    auto w = rs->Append();
    for (int i = 0; i < 6000; ++i) {
        // short and empty texts, and some longer than a whole store block
        std::string name = i % 1000 == 999 ? std::string(70000 + i, static_cast<char>('a' + i % 26))
                                           : (i % 7 == 0 ? std::string() : "名称" + std::to_string(i));
        w.Long(i).Text(name).EndRecord();
        names.push_back(std::move(name));
    }
    ASSERT_EQ(rs->RecordCount(), 6000);
    size_t i = 0;
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext(), ++i) ASSERT_EQ(rs->Field("FName").ToString(), names[i]) << i;
    // replacing texts keeps the others intact
    rs->SetFilter("FPathID=3");
    rs->SetField("FName", std::string(100000, 'z'));
    rs->SetFilter("FPathID=4");
    rs->SetField("FName", "");
    rs->SetFilter("");
    names[3] = std::string(100000, 'z');
    names[4].clear();
    i = 0;
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext(), ++i) ASSERT_EQ(rs->Field("FName").ToString(), names[i]) << i;
}

// The failed EndRecord drops the lone 1, since 2 then starts a fresh record. A third value raises
// and drops 2 and "x", since 4 and "four" then form a complete record. Only that record is stored.
TEST(RecordsetWriter, ARecordOfTheWrongSizeIsNotStored) {
    auto rs = Recordset::Create({"A", "B"});
    auto w = rs->Append();
    w.Long(1);
    EXPECT_EQ(ErrorNumber([&] { w.EndRecord(); }), err::kBadArgument);
    w.Long(2).Text("x");
    EXPECT_EQ(ErrorNumber([&] { w.Long(3); }), err::kBadArgument);
    w.Long(4).Text("four").EndRecord();
    EXPECT_EQ(Dump(*rs), Dump(*Recordset::FromRows({"A", "B"}, {{L(4), "four"}})));
}

// Reading a view record by record without the cursor: each value as Field reads it, in the
// view's order, deleted records left out and records added through a clone joined.
TEST(RecordsetReadRecords, ReadsWhatTheCursorReads) {
    // Record 4 is deleted and record 20 added through another cursor after the view is set. The
    // field list ends with -1, a column that does not exist. That column reads as empty text, 0
    // and false, which is the "00" the expected rows end with. ReadRecords must not move the
    // cursor.
    struct View {
        const char* filter;
        const char* sort;
    };
    for (const View& v : {View{"", ""}, View{"FParentID=2 Or FParentID=3", "FName Desc"}, View{"FDetail=0", "FPathID Desc"}}) {
        SCOPED_TRACE(v.filter);
        auto rs = Fixture();
        auto other = rs->Clone();
        other->SetFilter("FPathID=4");
        other->Delete();
        rs->SetFilter(v.filter);
        rs->SetSort(v.sort);
        other->AddNew({"FPathID", "FParentID", "FName", "FDetail", "FTypeID"}, {L(20), L(3), "新", false, 12.0});
        const std::vector<int> fields = {rs->FieldIndex("FPathID"), rs->FieldIndex("FName"), rs->FieldIndex("FTypeID"),
                                         rs->FieldIndex("FDetail"), rs->FieldIndex("FShowType"), -1};
        std::vector<std::string> read, expected;
        rs->MoveLast();
        const int64_t at = rs->AbsolutePosition();
        ASSERT_GT(at, 1);
        rs->ReadRecords(fields, [&](const Recordset::RecordReader& r) {
            read.push_back(std::to_string(r.Long(0)) + "|" + r.String(1) + "|" + std::string(r.Text(1)) + "|" +
                           r.String(2) + "|" + (r.IsText(2) ? "t" : "n") + "|" + (r.Boolean(3) ? "1" : "0") + "|" +
                           std::to_string(r.Long(4)) + "|" + r.String(5) + std::to_string(r.Long(5)) +
                           (r.Boolean(5) ? "1" : "0"));
        });
        EXPECT_EQ(rs->AbsolutePosition(), at);  // the cursor stayed where it was
        for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
            expected.push_back(std::to_string(rs->Field("FPathID").ToLong()) + "|" + rs->Field("FName").ToString() + "|" +
                               rs->Field("FName").ToString() + "|" + rs->Field("FTypeID").ToString() + "|" +
                               (rs->Field("FTypeID").IsText() ? "t" : "n") + "|" +
                               (rs->Field("FDetail").ToBool() ? "1" : "0") + "|" +
                               std::to_string(rs->Field("FShowType").ToLong()) + "|00");
        EXPECT_EQ(read, expected);
    }
}

// After 5 is deleted the copy holds 10, 4, 3 in the view's order, with no filter or sort. Object
// values still point at the same object. Its texts outlive rs, and its own filters work on what it
// holds.
TEST(RecordsetCopy, HoldsTheViewInItsOrderAndSharesNothing) {
    auto rs = Fixture();
    auto payload = Recordset::Create({"X"});
    rs->AddNew({"FPathID", "FParentID", "FNote"}, {L(10), L(2), Variant(std::static_pointer_cast<Object>(payload))});
    rs->SetFilter("FParentID=2");
    rs->SetSort("FPathID Desc");
    rs->MoveFirst();
    rs->MoveNext();  // record 5
    rs->Delete();
    auto copy = rs->Copy();
    EXPECT_EQ(copy->Filter(), "");
    EXPECT_EQ(copy->Sort(), "");
    EXPECT_EQ(Ids(*copy), (std::vector<int>{10, 4, 3}));
    copy->MoveFirst();
    EXPECT_EQ(copy->Field("FNote").ToObject().get(), payload.get());
    copy->MoveNext();
    EXPECT_EQ(copy->Field("FName").ToString(), "O'Brien");
    copy->SetField("FName", "changed");
    rs.reset();  // the copy's texts are its own
    EXPECT_EQ(copy->Field("FName").ToString(), "changed");
    copy->MoveNext();
    EXPECT_EQ(copy->Field("FFullPath").ToString(), "Z/5合并报表\\系统管理\\合并方案");
    copy->SetFilter("FFullPath Like '%合并方案'");
    EXPECT_EQ(Ids(*copy), std::vector<int>{3});
}

// A copy of an empty view keeps every column and is at both ends.
TEST(RecordsetCopy, OfAnEmptyViewIsAnEmptySetWithTheFields) {
    auto rs = Fixture();
    rs->SetFilter("FPathID=99");
    auto copy = rs->Copy();
    EXPECT_EQ(copy->FieldCount(), static_cast<int>(kColumns.size()));
    EXPECT_TRUE(copy->Eof());
    EXPECT_TRUE(copy->Bof());
    EXPECT_EQ(copy->RecordCount(), 0);
}

// ---- columns stored by what their blocks hold ----
//
// A column keeps a block of cells narrow while its cells are alike (one value repeated, Booleans,
// whole numbers, texts, numbers of one kind) and widens it when a cell of another kind is stored
// into it. Each case fills more than two blocks' worth of records with one kind of value, asks its
// filters (so that their indexes exist), deletes a few records, stores values of other kinds
// through a clone and adds records. Then every value must read back as stored (through Field,
// ReadRecords, a clone and a copy), and every filter answer as a scan does, through the indexes
// built before the changes and through a copy's, built after them.
constexpr int kWideRecords = 2 * 16384 + 300;  // the third block partly filled
// The first record of the second block when blocks hold 16384 records.
constexpr int kSecond = 16384;                  // the first record of the second block
constexpr int kLast = kWideRecords - 1;
// One deleted record in each of the three blocks.
const std::vector<int> kWideDeleted = {2, kSecond + 20, kWideRecords - 2};  // records deleted, from 0

struct WidenCase {
    const char* name;
    // fill gives the original value, sets the values stored afterwards, added the records
    // appended, and filters is the list to check.
    std::function<Variant(int)> fill;           // the value of record i (from 0)
    std::vector<std::pair<int, Variant>> sets;  // record (from 0) and the value stored into it
    std::vector<Variant> added;                 // values of the records added afterwards
    std::vector<std::string> filters;
};

void PrintTo(const WidenCase& c, std::ostream* os) { *os << c.name; }

class WidenTest : public ::testing::TestWithParam<WidenCase> {};

// Strict: the same type and value, the sign of a zero included.
bool SameValue(const Variant& a, const Variant& b) {
    if (!(a == b)) return false;
    return a.GetType() != Variant::Type::Double || std::signbit(a.ToDouble()) == std::signbit(b.ToDouble());
}

std::string Describe(const Variant& v) {
    return std::string(TypeName(v.GetType())) + " " + (v.IsEmpty() || v.IsNull() ? "" : v.ToString());
}

// The view (FPathID, V) from its first record holds the model's records, in order.
void ExpectRecords(Recordset& rs, const std::vector<std::pair<int, Variant>>& model, const char* through) {
    SCOPED_TRACE(through);
    size_t k = 0;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext(), ++k) {
        ASSERT_LT(k, model.size());
        const Variant v = rs.Field(1);
        ASSERT_EQ(rs.Field(0).ToLong(), model[k].first) << "record " << k;
        ASSERT_TRUE(SameValue(v, model[k].second))
            << "FPathID " << model[k].first << ": " << Describe(v) << " for " << Describe(model[k].second);
    }
    EXPECT_EQ(k, model.size());
}

// Each case is loaded once through FromRows and once through a writer. Its filters are worked out,
// and records are deleted and values stored through a clone. Records are then added. The set, the
// clone, a copy and ReadRecords must all match the model. Every filter must answer as a scan does,
// through old and fresh indexes.
TEST_P(WidenTest, EveryValueReadsBackAndEveryFilterAnswersAsAScan) {
    const WidenCase& c = GetParam();
    for (const bool writer : {false, true}) {
        SCOPED_TRACE(writer ? "loaded by a writer" : "loaded from rows");
        std::vector<std::pair<int, Variant>> model;
        for (int i = 0; i < kWideRecords; ++i) model.emplace_back(i + 1, c.fill(i));
        RecordsetRef rs;
        // Texts go through the writer's own call, which shares the bytes of repeated ones.
        const auto write = [](Recordset::Writer& w, int id, const Variant& v) {
            w.Long(id);
            if (v.IsText()) w.Text(v.ToString());
            else w.Value(v);
            w.EndRecord();
        };
        if (writer) {
            rs = Recordset::Create({"FPathID", "V"});
            auto w = rs->Append(kWideRecords);
            for (const auto& [id, v] : model) write(w, id, v);
        } else {
            std::vector<std::vector<Variant>> rows;
            for (const auto& [id, v] : model) rows.push_back({L(id), v});
            rs = Recordset::FromRows({"FPathID", "V"}, std::move(rows));
        }
        auto other = rs->Clone();
        for (const auto& f : c.filters) {
            rs->SetFilter(f);
            rs->RecordCount();
        }
        for (int i : kWideDeleted) {
            other->SetFilter("FPathID=" + std::to_string(i + 1));
            other->Delete();
        }
        for (const auto& [i, v] : c.sets) {
            other->SetFilter("FPathID=" + std::to_string(i + 1));
            other->SetField("V", v);
            model[static_cast<size_t>(i)].second = v;
        }
        // Real ids start at 1, so 0 marks a deleted record for the erase that follows.
        for (int i : kWideDeleted) model[static_cast<size_t>(i)].first = 0;
        model.erase(std::remove_if(model.begin(), model.end(), [](const auto& m) { return m.first == 0; }), model.end());
        for (size_t j = 0; j < c.added.size(); ++j) {
            const int id = kWideRecords + 1 + static_cast<int>(j);
            // Even j go through AddNew and odd j through a writer, so both ways of adding reach a
            // widened column.
            if (j % 2 == 0) {
                rs->AddNew({"FPathID", "V"}, {L(id), c.added[j]});
            } else {
                auto w = rs->Append();
                write(w, id, c.added[j]);
            }
            model.emplace_back(id, c.added[j]);
        }
        rs->SetFilter("");
        ExpectRecords(*rs, model, "the set");
        other->SetFilter("");
        ExpectRecords(*other, model, "a clone");
        auto copy = rs->Copy();
        ExpectRecords(*copy, model, "a copy");
        std::vector<std::string> read, expected;
        rs->ReadRecords({0, 1}, [&](const Recordset::RecordReader& r) {
            read.push_back(std::to_string(r.Long(0)) + (r.IsText(1) ? " text " : " ") + r.String(1));
        });
        for (const auto& [id, v] : model) expected.push_back(std::to_string(id) + (v.IsText() ? " text " : " ") + v.ToString());
        EXPECT_EQ(read, expected);
        for (const auto& f : c.filters) {
            SCOPED_TRACE(f);
            rs->SetFilter("Not Not (" + f + ")");
            const std::vector<int> scanned = Ids(*rs);
            rs->SetFilter(f);
            EXPECT_EQ(Ids(*rs), scanned) << "indexes built before the changes";
            copy->SetFilter(f);
            EXPECT_EQ(Ids(*copy), scanned) << "indexes built after them";
        }
    }
}

// In the range case, odd i hold INT32_MAX-i and even i hold INT32_MIN+i, so "V=2147483646" meets
// record i=1. A -0.0 stored there must read back negative through SameValue while V=0 still
// selects it.
INSTANTIATE_TEST_SUITE_P(
    Columns, WidenTest,
    ::testing::Values(
        WidenCase{"whole numbers take a fraction, a text, a blank and a Boolean",
                  [](int i) { return L(i % 1000); },
                  {{5, 2.5}, {kSecond + 7, "7x"}, {kLast, Variant::Null()}, {100, true}, {kSecond + 8, L(-3)}},
                  {S(3), Variant(), L(7)},
                  {"V=7", "V=2.5", "V='7x'", "V Is Null", "V=True", "V=-3", "V=3", "V>995"}},
        WidenCase{"whole numbers at both ends of their range take doubles of whole values and a short integer",
                  [](int i) { return L(i % 2 ? INT32_MAX - i : INT32_MIN + i); },
                  {{10, 3.0}, {kSecond + 6, S(4)}, {2 * kSecond + 4, -0.0}, {11, L(0)}},
                  {4.0, L(INT32_MIN)},
                  {"V=3", "V=4", "V=0", "V=-2147483648", "V=2147483646", "V<0"}},
        WidenCase{"Booleans take numbers and a text",
                  [](int i) { return Variant(i % 3 == 0); },
                  {{1, L(2)}, {kSecond + 1, "true"}, {kLast, false}, {2 * kSecond + 9, 0.5}},
                  {L(-1), true},
                  {"V=True", "V=False", "V=2", "V=-1", "V='true'", "V=0.5"}},
        WidenCase{"one repeated number takes another, then a text",
                  [](int) { return L(0); },
                  {{7, L(1)}, {kSecond + 3, "0"}, {kLast, L(0)}, {2 * kSecond + 1, S(0)}},
                  {L(5), Variant()},
                  {"V=0", "V=1", "V=5", "V='0'", "V Is Null"}},
        WidenCase{"blanks take values",
                  [](int i) { return i < kSecond ? Variant() : Variant::Null(); },
                  {{3, "a"}, {kSecond + 1, L(1)}, {2 * kSecond + 1, Variant()}},
                  {"a", Variant::Null()},
                  {"V='a'", "V=1", "V Is Null", "V Is Not Null"}},
        WidenCase{"a repeated short text takes others, a number and its own value",
                  [](int) { return Variant("BBWJJ"); },
                  {{4, "other"}, {kSecond + 4, L(12)}, {kLast, "bbwjj"}, {2 * kSecond + 2, "BBWJJ"}},
                  {"BBWJJ", Variant::Null(), "x"},
                  {"V='bbwjj'", "V='other'", "V=12", "V Like 'BB%'", "V Like 'x%'"}},
        WidenCase{"a few texts in turn take a long text, a number and a date",
                  [](int i) { return Variant(i % 3 == 0 ? "报表" : (i % 3 == 1 ? "BBWJJ" : "")); },
                  {{6, std::string(70000, 'p')}, {kSecond + 9, L(6)}, {kLast, D(2024, 1, 2)}},
                  {"报表", ""},
                  {"V='报表'", "V=''", "V=6", "V=#2024-01-02#", "V Like 'pp%'"}},
        WidenCase{"paths take a number and a date",
                  [](int i) { return Variant("根\\" + std::to_string(i % 13) + "\\" + std::to_string(i)); },
                  {{6, L(6)}, {kSecond + 9, D(2024, 1, 2)}, {kLast, "根\\1\\x"}},
                  {"根\\1\\y", 7.5},
                  {"V='根\\1\\14'", "V=6", "V Like '根\\1\\%'", "V=#2024-01-02#", "V=7.5"}},
        WidenCase{"dates take a blank, a number and a text",
                  [](int i) { return D(2024, 1, 1 + i % 28); },
                  {{8, Variant()}, {kSecond + 2, 2.5}, {kLast, "2024-01-05"}},
                  {D(2024, 2, 29)},
                  {"V=#2024-01-05#", "V Is Null", "V=2.5", "V>=#2024-01-27#"}},
        WidenCase{"doubles take a whole number and a negative zero",
                  [](int i) { return Variant(0.5 * i); },
                  {{2 * kSecond + 2, L(1)}, {kSecond + 1, -0.0}, {9, S(2)}},
                  {0.0},
                  {"V=1", "V=0.5", "V=0", "V=2"}}));

// ---- filter literals ----

TEST(RecordsetLiteral, QuotesAndEscapes) {
    // Quotes are doubled. With true, %, * and [ are wrapped in brackets for Like, while backslash
    // stays as it is.
    EXPECT_EQ(FilterLiteral("O'Brien"), "'O''Brien'");
    EXPECT_EQ(FilterLiteral("50%*[x]"), "'50%*[x]'");
    EXPECT_EQ(FilterLiteral("50%*[x]", true), "'50[%][*][[]x]'");
    EXPECT_EQ(FilterLiteral("a\\b", true), "'a\\b'");
}

TEST(RecordsetLiteral, EveryNameMatchesOnlyItself) {
    // The names include near misses of one another: quotes single and doubled, wildcards,
    // brackets, backslashes.
    const std::vector<std::string> names = {"O'Brien", "O''Brien", "OBrien", "50%",  "50",   "500", "5*",
                                            "5x",      "[a]",      "a",      "[",    "a\\b", "a\\\\b", "%",
                                            "*",       "'",        "''",     "x_y",  "xay",  "[%]"};
    std::vector<std::vector<Variant>> rows;
    for (size_t i = 0; i < names.size(); ++i)
        rows.push_back({L(static_cast<int>(i)), names[i], "root\\" + names[i]});
    auto rs = Recordset::FromRows({"FPathID", "FName", "FFullPath"}, rows);
    for (size_t i = 0; i < names.size(); ++i) {
        const std::vector<int> self = {static_cast<int>(i)};
        rs->SetFilter("FName = " + FilterLiteral(names[i]));
        EXPECT_EQ(Ids(*rs), self) << names[i];
        rs->SetFilter("FName Like " + FilterLiteral(names[i], true));
        EXPECT_EQ(Ids(*rs), self) << names[i];
        std::string prefix = FilterLiteral("root\\" + names[i], true);
        // The % goes before the closing quote, giving a prefix pattern. The equality keeps names
        // that only start alike, such as "50" and "500", apart.
        rs->SetFilter("FFullPath Like " + prefix.insert(prefix.size() - 1, "%") + " And FName=" + FilterLiteral(names[i]));
        EXPECT_EQ(Ids(*rs), self) << names[i];
    }
}

}  // namespace
