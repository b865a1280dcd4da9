// The published enumerations: every member's name and value, in published order, as the
// type library shows them to the sibling components.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "quenta/published/enums.h"

using namespace quenta::published;

namespace {

// Member is one row of the comparison: the enumeration and member as text, the value expected in
// the published list, and what the C++ enumerator holds. Rows built from PublishedEnumerations()
// carry the published value in both numeric fields, so only kPublished rows can differ between
// value and compiled.
struct Member {
    std::string enumeration, name;
    int32_t value;     // the published value
    int32_t compiled;  // what the C++ enumerator of that name holds
    bool operator==(const Member& o) const {
        // Equality leaves compiled out, so the ordered comparison fails only when a published
        // name, value or position differs. A C++ enumerator that drifts from its published value
        // is reported separately, by the last loop of the first test, which names the member.
        return enumeration == o.enumeration && name == o.name && value == o.value;
    }
};

// gtest finds this PrintTo by argument-dependent lookup and uses it in EXPECT_EQ failure messages.
// A mismatch then prints as, for example, enumState.enum_All = 2 rather than as raw bytes.
void PrintTo(const Member& m, std::ostream* os) { *os << m.enumeration << "." << m.name << " = " << m.value; }

// The published table, enumeration by enumeration, members in published order (which is not
// always the order of the values: enumInterestType, enumImportState, enumState...).
#define M(E, name, value) Member{#E, #name, value, static_cast<int32_t>(E::name)}
// M turns each entry into a Member: #E and #name give the strings, value is the published number,
// and static_cast<int32_t>(E::name) reads the compiled enumerator. Because E::name must exist, a
// member missing from the C++ enumeration, or renamed there, stops this file from compiling
// instead of failing at run time. Names that recur across enumerations, such as enumManual,
// enumInterest, enmOther, enmGroup, enum_All and enumElse, stay apart because each is qualified by
// its own enumeration. Entries must follow published order even where values are not ascending;
// enumState, for example, runs 2, 1, 0.
const std::vector<Member> kPublished = {
    M(enumFileType, enumSample, 1),
    M(enumFileType, enumReport, 2),
    M(enumFileType, enumINISample, 3),
    M(enumFileType, enuminiReport, 4),
    M(enumFileType, enumFileElse, 5),
    M(ENUM_StatusColor, scNo, 16777215),
    M(ENUM_StatusColor, scEdit, 13421823),
    M(ENUM_StatusColor, scSubmit, 10084863),
    M(ENUM_StatusColor, scAccept, 10079334),
    M(ENUM_StatusColor, scCheck, 10092288),
    M(ENUM_StatusColor, scHolden, 1087999),
    M(ENUM_Status, sNo, -1),
    M(ENUM_Status, sEdit, 0),
    M(ENUM_Status, sSubmit, 1),
    M(ENUM_Status, sAccept, 2),
    M(ENUM_Status, sHolden, 3),
    M(enumBaseData, enumCRRptFramework, 1),
    M(enumBaseData, enumCRCompanyClass, 2),
    M(enumBaseData, enumCRCompanyClassVer, 3),
    M(enumBaseData, enumCRCompanyInClass, 4),
    M(enumBaseData, enumCRCompany, 5),
    M(enumBaseData, enumCRCurrency, 6),
    M(enumBaseData, enumCRCycle, 7),
    M(enumBaseData, enumCRRptItem, 8),
    M(enumBaseData, enumCRItemDiff, 9),
    M(enumBaseData, enumCRRelation, 10),
    M(enumBaseData, enumCRRelationAssign, 11),
    M(enumBaseData, enumCRRpt, 12),
    M(enumBaseData, enumCRRptMemo, 13),
    M(enumBaseData, enumCRReportSampleList, 14),
    M(enumBaseData, enumCRReportFrameworkList, 15),
    M(enumBaseData, enumCRReportCompanyList, 16),
    M(enumBaseData, enumCRDataType, 17),
    M(enumBaseData, enumCRRelationAssignFull, 18),
    M(enumBaseData, enumCRSysParam, 19),
    M(enumImportState, enumAdd, 1),
    M(enumImportState, enumModify, 2),
    M(enumImportState, enumReceive, 3),
    M(enumImportState, enumHolden, 4),
    M(enumImportState, enumNotExists, 5),
    M(enumImportState, enumElse, 0),
    M(enumBalanceType, enumK, 4),
    M(enumBalanceType, enumW, 5),
    M(enumBalanceType, enumM, 7),
    M(enumDebitCredit, enmDebit, 1),
    M(enumDebitCredit, enmCredit, 0),
    M(enumRptItemType, enmRight, 1),
    M(enumRptItemType, enmExchange, 2),
    M(enumRptItemType, enmTrade, 3),
    M(enumRptItemType, enmOther, 4),
    M(enumGetDirection, dLocalRecordset, 0),
    M(enumGetDirection, dDatabase, 1),
    M(enumGroupType, AllReport, 0),
    M(enumGroupType, MergeReport, 1),
    M(enumGroupType, SumReport, 2),
    M(enumGroupCycle, YearReport, 1),
    M(enumGroupCycle, MonthReport, 2),
    M(enumGroupCycle, HalfYearReport, 3),
    M(enumGroupCycle, DayReport, 4),
    M(enumGroupCycle, SeasonReport, 5),
    M(enumGroupBaseStyle, Linear, 1),
    M(enumGroupBaseStyle, Dim2, 2),
    M(enumGroupBaseStyle, Dynamic, 3),
    M(enumItemDataType, enmAll, 0),
    M(enumItemDataType, enmYearBeginAmount, 1),
    M(enumItemDataType, enmAmount, 2),
    M(enumItemDataType, enmEndAmount, 3),
    M(enumItemDataType, enmYearAccuAmount, 4),
    M(enumItemDataType, enmOther, 5),
    M(enumItemDataClass, enmSingleData, 0),
    M(enumItemDataClass, enmMergeData, 1),
    M(enumItemDataClass, enmSumData, 2),
    M(enumItemDataClass, enmEliminationData, 3),
    M(enumInterestType, enumInvest, 1),
    M(enumInterestType, enumInvestNegative, 5),
    M(enumInterestType, enumInterest, 2),
    M(enumInterestType, enumInterestNegative, 6),
    M(enumInterestType, enumMinorityInterest, 3),
    M(enumInterestType, enumMinorityYield, 4),
    M(enumInterestType, enumInterest_Year, 7),
    M(enumInterestType, enumInterestNegative_Year, 8),
    M(enumInterestType, enumMinorityYield_Year, 9),
    M(enumRptType, enmAllReport, -1),
    M(enumRptType, enmSelfDefReport, 0),
    M(enumRptType, enmSingleReport, 1),
    M(enumRptType, enmWorkSheet, 2),
    M(enumRptType, enmMergeReport, 3),
    M(enumRptType, enmSumReport, 4),
    M(enumRptType, enmEliminationReport, 5),
    M(enumRptType, enmElimInvest, 6),
    M(enumUserClass, enmGroup, 0),
    M(enumUserClass, enmSubGroup, 1),
    M(enumUserClass, enmSubCompany, 2),
    M(enumRefreshMode, enmNotForce, 0),
    M(enumRefreshMode, enmForce, 1),
    M(enumIsHaveContent, enumReportInfo, 2),
    M(enumIsHaveContent, enumHaveContent, 1),
    M(enumIsHaveContent, enumNotHaveContent, 0),
    M(enumImportMode, enmAdd, 0),
    M(enumImportMode, enmCover, 1),
    M(enumImportMode, enmRelease, 2),
    M(enumRptCell, enmRow, 0),
    M(enumRptCell, enmCol, 1),
    M(enumRptCell, enmCellName, 2),
    M(enumRptCell, enmFormula, 3),
    M(enumRptCell, enmValue, 4),
    M(enumRptCell, enmTag, 5),
    M(enumCallType, enmLocal, 1),
    M(enumCallType, enmRemote, 2),
    M(enumCallType, enmGroup, 3),
    M(enumCallType, enmFileApply, 4),
    M(enumOperateType, enmNewSelfRpt, 1),
    M(enumOperateType, enmModifySelfRpt, 2),
    M(enumOperateType, enmModifyCrSample, 4),
    M(enumOperateType, enmNewCrRptData, 5),
    M(enumOperateType, enmOpenCrRptData, 6),
    M(enumRelation, enmItemDiff, 0),
    M(enumRelation, enmInAudit, 1),
    M(enumRelation, enmOutAudit, 2),
    M(enumRelation, enmBeforSubmit, 3),
    M(enumItemDiff, enmStandard, 0),
    M(enumItemDiff, enmPercent, 1),
    M(enumItemDiff, enmSpecial, 2),
    M(enumEliminationType, enumManual, 0),
    M(enumEliminationType, enumExchange, 1),
    M(enumEliminationType, enumTrade, 2),
    M(enumEliminationType, enumInterest, 3),
    M(enumEliminationType, enumAdjInterest, 4),
    M(enumCalculateMethod, enumCalcMethodCost, 1),
    M(enumCalculateMethod, enumCalcMethodIntrest, 2),
    M(enumItemDataValueType, enumItemDataMoney, 1),
    M(enumItemDataValueType, enumItemDataAmount, 2),
    M(enumItemDataValueType, enumItemDataText, 3),
    M(enumElimTemplateType, enumElimTemplateFromTo, 1),
    M(enumElimTemplateType, enumElimTemplateNormal, 2),
    M(enumElimCalculateMethod, enumNone, 0),
    M(enumElimCalculateMethod, enumMax, 1),
    M(enumElimCalculateMethod, enumMin, 2),
    M(enumElimCalculateMethod, enumDebit, 3),
    M(enumElimCalculateMethod, enumCredit, 4),
    M(enumElimCalculateMethod, enumAverage, 5),
    M(enumElimCalculateMethod, enumManual, 6),
    M(enumCurrencyConvert, enmPeriodEnd, 1),
    M(enumCurrencyConvert, enmAverage, 2),
    M(enumCurrencyConvert, enmHistory, 3),
    M(enumAdjEntryType, enumBackward, 1),
    M(enumAdjEntryType, enumAccountantDifference, 2),
    M(enumAdjEntryType, enumRightInterest, 3),
    M(enumAdjEntryType, enumElse, 4),
    M(enumInterestMethod, enumSeparate, 1),
    M(enumInterestMethod, enumCentralize, 2),
    M(enumAmount, enum_All, 0),
    M(enumAmount, enum_Equal, 1),
    M(enumAmount, enum_NotEqual, 2),
    M(enumAmount, enum_GreaterThan, 3),
    M(enumAmount, enum_GreaterThanOrEqual, 4),
    M(enumAmount, enum_LessThan, 5),
    M(enumAmount, enum_LessThanOrEqual, 6),
    M(enumState, enum_All, 2),
    M(enumState, enum_Checked, 1),
    M(enumState, enum_UnChecked, 0),
    M(enumSchemaType, enumfrmFilter, 100),
    M(enumSchemaType, enumLdgRptRecalculate, 101),
    M(enumSchemaType, enumdlgItemDataFilter, 102),
    M(enumSchemaType, enumdlgItemDataFilterDy, 103),
    M(enumSchemaType, enumdlgBatchMaintainFilter, 104),
    M(enumSchemaType, enumdlgCarryItemFilter, 105),
    M(enumSchemaType, enumdlgElimCheckageFilter, 120),
    M(enumSchemaType, enumdlgElimItemDataFilter, 121),
    M(enumSchemaType, enumfrmElmFilter_SearchElim, 122),
    M(enumSchemaType, enumRptRecalculate, 123),
    M(enumSchemaType, enumfrmElmFilter_ElimList, 124),
    M(enumSchemaType, enumSchemaListView, 125),
    M(enumSchemaType, enumSchemaCombinedSchema, 126),
    M(enumSchemaType, enumSchemaAssignRelation, 127),
    M(enumSchemaType, enumSchemaItemRelation, 128),
    M(enumSchemaType, enumCompanyItemRelation, 129),
    M(enumSchemaType, enumfrmElimSumFilter, 130),
    M(enumSchemaType, enumdlgElimItemDataFilterAdj, 131),
    M(enumCompanyInClassType, enumCompany, 1),
    M(enumCompanyInClassType, enumClass, 2),
};
#undef M

// Flattens PublishedEnumerations() into rows in the order it yields enumerations and members, so
// the comparison checks order as well as content. The published value fills both numeric fields,
// since only kPublished knows the compiled enumerator.
TEST(PublishedEnumsTest, EveryMemberHasItsPublishedNameValueAndPlace) {
    std::vector<Member> published;
    for (const auto& e : PublishedEnumerations())
        for (const auto& m : e.members)
            published.push_back({std::string(e.name), std::string(m.name), m.value, m.value});
    // Only the common prefix is compared index by index, so neither vector is read past its end.
    // The size check after the loop reports any extra or missing tail. One dropped member shifts
    // every later index, so all later rows fail as well; the first "member" index in the messages
    // marks where the lists part.
    const std::size_t n = std::min(published.size(), kPublished.size());
    for (std::size_t i = 0; i < n; ++i) EXPECT_EQ(published[i], kPublished[i]) << "member " << i;
    EXPECT_EQ(published.size(), kPublished.size());
    // Each expected row must also match its C++ enumerator. This is the only check on compiled,
    // and its message names the enumeration and member whose header value differs.
    for (const Member& m : kPublished) EXPECT_EQ(m.compiled, m.value) << m.enumeration << "." << m.name;
}

// std::set::insert returns false in .second when the name is already present. A repeated
// enumeration name therefore fails once per repeat, with that name in the message.
TEST(PublishedEnumsTest, EachEnumerationIsPublishedOnce) {
    std::set<std::string_view> names;
    for (const auto& e : PublishedEnumerations()) EXPECT_TRUE(names.insert(e.name).second) << e.name;
}

// The type trait is evaluated at compile time but reported as an ordinary test failure if Enums
// becomes default-constructible.
TEST(PublishedEnumsTest, EnumsCannotBeCreated) {
    EXPECT_FALSE(std::is_default_constructible_v<Enums>);
}

}  // namespace
