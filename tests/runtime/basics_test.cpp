// Variant, Date, Error helpers, text helpers, ParamDictionary and ComponentRegistry.
#include <gtest/gtest.h>

#include <cmath>

#include "runtime/component_registry.h"
#include "runtime/date.h"
#include "runtime/error.h"
#include "runtime/param_dictionary.h"
#include "runtime/text.h"
#include "runtime/variant.h"

using namespace runtime;

namespace {

// One input for text::LeadingNumber and the number expected from the numeric part at its start.
struct LeadingCase {
    const char* text;
    double value;
};

class LeadingNumberTest : public ::testing::TestWithParam<LeadingCase> {};

// The input text is streamed into the failure message so that a failing instance names its case.
TEST_P(LeadingNumberTest, ReadsLeadingNumericPart) {
    EXPECT_DOUBLE_EQ(text::LeadingNumber(GetParam().text), GetParam().value) << GetParam().text;
}

// Leading blanks and tabs are skipped and a sign or a leading dot is accepted. An exponent counts
// only with digits after it ("1e" gives 1) and a trailing dot is dropped. A comma ends the number
// ("10,5" gives 10). Text with no digits at its start, the empty text and a lone "-" give 0.
INSTANTIATE_TEST_SUITE_P(Texts, LeadingNumberTest,
                         ::testing::Values(LeadingCase{"", 0}, LeadingCase{"abc", 0}, LeadingCase{"12abc", 12},
                                           LeadingCase{"  42", 42}, LeadingCase{"-7.5x", -7.5},
                                           LeadingCase{"+3", 3}, LeadingCase{".5", 0.5}, LeadingCase{"1e3", 1000},
                                           LeadingCase{"1e", 1}, LeadingCase{"-", 0}, LeadingCase{"3.", 3},
                                           LeadingCase{"\t 10,5", 10}));

// One double for text::ToInt32 and the int32 it must round to.
struct RoundCase {
    double in;
    int32_t out;
};

class RoundHalfEvenTest : public ::testing::TestWithParam<RoundCase> {};

// Halves go to the even neighbour: 2004.5 gives 2004 but 2005.5 gives 2006, and -2.5 gives -2 but
// -3.5 gives -4; other fractions round to nearest (2.4999 gives 2).
TEST_P(RoundHalfEvenTest, RoundsHalvesToEven) { EXPECT_EQ(text::ToInt32(GetParam().in), GetParam().out); }

// 2147483647.0 is the largest value that converts; the overflow test below shows the next one up
// raises.
INSTANTIATE_TEST_SUITE_P(Values, RoundHalfEvenTest,
                         ::testing::Values(RoundCase{2004.5, 2004}, RoundCase{2005.5, 2006}, RoundCase{0.5, 0},
                                           RoundCase{1.5, 2}, RoundCase{-2.5, -2}, RoundCase{2.4999, 2},
                                           RoundCase{-3.5, -4}, RoundCase{2147483647.0, 2147483647}));

// One past each end of the int32 range, a value far beyond it and NaN must each raise Error with
// err::kOverflow; FAIL() is reached only when nothing was thrown.
TEST(TextTest, Int32OverflowRaisesError6) {
    for (double v : {2147483648.0, -2147483649.0, 1e20, std::nan("")}) {
        try {
            text::ToInt32(v);
            FAIL() << v;
        } catch (const Error& e) {
            EXPECT_EQ(e.Number(), err::kOverflow);
        }
    }
}

// FindNoCase from offset 3 skips the match at offset 2 and returns the next one at 15.
// ReplaceNoCase leaves bytes outside ASCII as they are while still folding "AND".
TEST(TextTest, CaseInsensitiveHelpersFoldAsciiOnly) {
    EXPECT_TRUE(text::EqualsNoCase("GotoFunction", "gotofunction"));
    EXPECT_FALSE(text::EqualsNoCase("abc", "abcd"));
    EXPECT_TRUE(text::ContainsNoCase("FType=2 AND x", "and"));
    EXPECT_EQ(text::FindNoCase("xxLanguage=CHT;Language=EN", "language=", 3), 15u);
    EXPECT_EQ(text::ReplaceNoCase("A and B AND c", "and", "&"), "A & B & c");
    EXPECT_EQ(text::ReplaceNoCase("合并AND报表", "and", "+"), "合并+报表");
    EXPECT_LT(text::CompareNoCase("apple", "Banana"), 0);
    EXPECT_TRUE(text::StartsWithNoCase("K.12", "k."));
}

// "a\\\\b\\" is a, separator, separator, b, separator: each adjacent pair and the trailing
// separator yield an empty part. An empty input yields one empty part, not none.
TEST(TextTest, SplitKeepsEmptyParts) {
    EXPECT_EQ(text::Split("a\\\\b\\", '\\'), (std::vector<std::string>{"a", "", "b", ""}));
    EXPECT_EQ(text::Split("", '\\'), (std::vector<std::string>{""}));
}

// True converts to -1, text is trimmed before it is read, and 2.5 rounds half-even to 2. Whole
// doubles print with no fraction and False prints as "False". Empty and Null both print as empty
// text. Dates print year-month-day, and text with a time parses into a full Date.
TEST(VariantTest, ConversionsFollowThePlatform) {
    EXPECT_EQ(Variant(true).ToLong(), -1);
    EXPECT_EQ(Variant("  12 ").ToLong(), 12);
    EXPECT_EQ(Variant(2.5).ToLong(), 2);
    EXPECT_EQ(Variant(int16_t{7}).ToDouble(), 7.0);
    EXPECT_EQ(Variant(1.5).ToString(), "1.5");
    EXPECT_EQ(Variant(3.0).ToString(), "3");
    EXPECT_EQ(Variant(false).ToString(), "False");
    EXPECT_EQ(Variant().ToString(), "");
    EXPECT_EQ(Variant::Null().ToString(), "");
    EXPECT_TRUE(Variant("true").ToBool());
    EXPECT_FALSE(Variant("0").ToBool());
    EXPECT_EQ(Variant(Date(2024, 3, 31)).ToString(), "2024-03-31");
    EXPECT_EQ(Variant("2024-03-31 10:11:12").ToDate(), Date(2024, 3, 31, 10, 11, 12));
    EXPECT_TRUE(Variant("1.5").IsNumeric());
    EXPECT_FALSE(Variant("12abc").IsNumeric());
}

// The generic lambda reports a failure when the call returns normally and otherwise requires
// err::kTypeMismatch. ToObject and ToInteger are only required to raise some Error; 40000 does not
// fit the int16_t that Integer values hold.
TEST(VariantTest, BadConversionsRaiseTypeMismatch) {
    auto expectMismatch = [](auto fn) {
        try {
            fn();
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_EQ(e.Number(), err::kTypeMismatch);
        }
    };
    expectMismatch([] { (void)Variant("12abc").ToLong(); });
    expectMismatch([] { (void)Variant("abc").ToBool(); });
    expectMismatch([] { (void)Variant("not a date").ToDate(); });
    expectMismatch([] { (void)Variant(1).ToArray(); });
    EXPECT_THROW((void)Variant(1).ToObject(), Error);
    EXPECT_THROW((void)Variant(40000.0).ToInteger(), Error);
}

// Equality is strict: a Long 1 and a Double 1.0 differ. Objects are equal only when they are the
// same shared instance. Arrays compare element by element.
TEST(VariantTest, EqualityIsStrictAndObjectsCompareByIdentity) {
    auto a = std::make_shared<Object>();
    EXPECT_EQ(Variant(a), Variant(a));
    EXPECT_FALSE(Variant(a) == Variant(std::make_shared<Object>()));
    EXPECT_FALSE(Variant(1) == Variant(1.0));
    EXPECT_EQ(Variant(VariantArray{1, "x"}), Variant(VariantArray{1, "x"}));
}

// Parse accepts one-digit months and slash separators. It returns an empty result for an
// impossible day, trailing text or mixed separators. AddMonths clamps 31 January to 29 February in
// leap 2024. Serial counts days from 1899-12-30 as 0, so 1900-01-01 is 2 and the day before the
// epoch is -1. Constructing 29 February 2023 raises because 2023 is not a leap year.
TEST(DateTest, FormatsAndParses) {
    Date d(2026, 2, 28, 23, 59, 1);
    EXPECT_EQ(d.ToDateString(), "2026-02-28");
    EXPECT_EQ(d.ToDateTimeString(), "2026-02-28 23:59:01");
    EXPECT_EQ(Date::Parse("2026-2-28"), Date(2026, 2, 28));
    EXPECT_EQ(Date::Parse("2026/02/28 23:59"), Date(2026, 2, 28, 23, 59));
    EXPECT_FALSE(Date::Parse("2026-02-30"));
    EXPECT_FALSE(Date::Parse("2026-02-28x"));
    EXPECT_FALSE(Date::Parse("abc"));
    EXPECT_FALSE(Date::Parse("2026-02/28"));
    EXPECT_EQ(Date(2024, 1, 31).AddMonths(1), Date(2024, 2, 29));
    EXPECT_EQ(Date(1899, 12, 30).Serial(), 0.0);
    EXPECT_EQ(Date(1900, 1, 1).Serial(), 2.0);
    EXPECT_EQ(Date(1899, 12, 29).Serial(), -1.0);
    EXPECT_EQ(Date(1899, 12, 29).Day(), 29);
    EXPECT_EQ(Date(2026, 12, 13).DayOfWeek(), 1);  // a Sunday
    EXPECT_EQ(Date::Today(), Date::Now().DateOnly());
    EXPECT_THROW(Date(2023, 2, 29), Error);
}

// ReportAtBoundary runs the body and hands a thrown Error to the reporter exactly once. It then
// returns false, and nothing after the throw runs. The Error reaches the reporter with its number
// and source intact. With a null reporter and a body that does not throw, it returns true.
TEST(ErrorHelpersTest, BoundaryReportsOnceAndEnds) {
    int reported = 0, after = 0;
    Error seen;
    bool ok = ReportAtBoundary([&](const Error& e) { ++reported, seen = e; }, [&] {
        throw Error(err::kNoRight, "no right", "Security");
        ++after;
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(reported, 1);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(seen.Number(), err::kNoRight);
    EXPECT_EQ(seen.Source(), "Security");
    EXPECT_TRUE(ReportAtBoundary(nullptr, [] {}));
}

// IgnoreStep swallows even a std::runtime_error so the next step still runs.
TEST(ErrorHelpersTest, IgnoreStepGoesOnAndPreservingKeepsPendingError) {
    int steps = 0;
    IgnoreStep([&] { ++steps; throw std::runtime_error("x"); });
    IgnoreStep([&] { ++steps; });
    EXPECT_EQ(steps, 2);

    PendingError() = Error(5, "caller's", "Src", "help.chm", 42);
    // Preserving returns the fallback 7 when the body throws. It restores the pending error as it
    // stood before the call, all five fields included, discarding what the body stored there.
    int v = Preserving(7, [] () -> int {
        PendingError() = Error(9, "inner");
        throw Error(9, "inner");
    });
    EXPECT_EQ(v, 7);
    ASSERT_TRUE(PendingError().has_value());
    EXPECT_EQ(*PendingError(), Error(5, "caller's", "Src", "help.chm", 42));
    // Clearing it keeps this pending error from reaching later tests.
    PendingError().reset();
}

// Keys match without case: "funcid" replaces the value stored under "FUNCID", but Keys keeps the
// first spelling and insertion order. A missing key reads as Empty, and GetValue returns its
// default only for a missing key. Clone copies the entries, so later changes to the clone do not
// reach the original. Object values in the clone still point at the same object.
TEST(ParamDictionaryTest, KeysIgnoreCaseAndCloneIsIndependent) {
    auto d = ParamDictionary::Create();
    auto obj = std::make_shared<Object>();
    d->Item("FUNCID", 64500101);
    d->Item("funcid", 64500102);  // replaces
    d->Item("Ctx", obj);
    EXPECT_EQ(d->Count(), 2u);
    EXPECT_EQ(d->Item("FuncId"), Variant(64500102));
    EXPECT_TRUE(d->Item("missing").IsEmpty());
    EXPECT_EQ(d->GetValue("missing", "dflt"), Variant("dflt"));
    EXPECT_EQ(d->GetValue("FUNCID", 0), Variant(64500102));

    auto c = d->Clone();
    c->Item("FUNCID", 1);
    c->Item("New", true);
    EXPECT_EQ(d->Item("FUNCID"), Variant(64500102));
    EXPECT_FALSE(d->Exists("New"));
    EXPECT_EQ(c->Item("ctx").As<Object>(), obj);  // object values stay references
    EXPECT_EQ(c->Keys(), (std::vector<std::string>{"FUNCID", "Ctx", "New"}));
}

// An Object subclass whose id value shows that the registered factory's object came back.
struct Widget : Object {
    int id = 3;
};
struct Other : Object {};

// Lookup ignores case. A missing id raises kCannotCreateObject with the id named in the
// description. A registered id whose object is not the requested type makes CreateObject raise.
TEST(ComponentRegistryTest, CreatesByIdIgnoringCaseAndNamesMissingIds) {
    ScopedRegistration reg("Lib.Widget", [] { return std::make_shared<Widget>(); });
    EXPECT_EQ(CreateObject<Widget>("lib.WIDGET")->id, 3);
    try {
        ComponentRegistry::Instance().Create("Lib.Missing");
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.Number(), err::kCannotCreateObject);
        EXPECT_NE(e.Description().find("Lib.Missing"), std::string::npos);
    }
    EXPECT_THROW(CreateObject<Other>("Lib.Widget"), Error);
}

// A ScopedRegistration for an id registered under another case replaces that factory for its scope
// and puts it back at scope exit. For an id with no earlier factory it unregisters at exit. A
// factory that returns a null object makes Create raise.
TEST(ComponentRegistryTest, ScopedRegistrationRestoresPrevious) {
    auto& r = ComponentRegistry::Instance();
    r.Register("Lib.Thing", [] { return std::make_shared<Widget>(); });
    {
        ScopedRegistration fake("LIB.THING", [] { return std::make_shared<Other>(); });
        EXPECT_TRUE(std::dynamic_pointer_cast<Other>(r.Create("Lib.Thing")));
    }
    EXPECT_TRUE(std::dynamic_pointer_cast<Widget>(r.Create("Lib.Thing")));
    r.Unregister("lib.thing");
    {
        ScopedRegistration fake("Lib.Only", [] { return std::make_shared<Other>(); });
    }
    EXPECT_FALSE(r.IsRegistered("Lib.Only"));
    ScopedRegistration nullFactory("Lib.Null", [] { return ObjectRef(); });
    EXPECT_THROW(r.Create("Lib.Null"), Error);
}

}  // namespace
