/*
 * Declares the enumerations that the subsystem publishes to its sibling components, each a scoped
 * 32-bit type whose names and values form the published contract. It also declares table types
 * that describe each enumeration by name and by its members' names and values, in published order.
 * PublishedEnumerations returns that table, and Enums is an empty type that cannot be constructed.
 */
#pragma once
// Enumerations published for the sibling components of the subsystem, with their
// published names, values and order (not always the order of the values).
#include <cstdint>
#include <string_view>
#include <vector>

namespace quenta::published {

enum class enumFileType : int32_t {
    enumSample = 1,
    enumReport = 2,
    enumINISample = 3,
    enuminiReport = 4,
    enumFileElse = 5,
};

// These values are published as they stand; the members carry no meaning in this header beyond
// their values.
enum class ENUM_StatusColor : int32_t {
    scNo = 16777215,
    scEdit = 13421823,
    scSubmit = 10084863,
    scAccept = 10079334,
    scCheck = 10092288,
    scHolden = 1087999,
};

// Unlike the other status values, sNo is negative, at -1.
enum class ENUM_Status : int32_t {
    sNo = -1,
    sEdit = 0,
    sSubmit = 1,
    sAccept = 2,
    sHolden = 3,
};

enum class enumBaseData : int32_t {
    enumCRRptFramework = 1,
    enumCRCompanyClass = 2,
    enumCRCompanyClassVer = 3,
    enumCRCompanyInClass = 4,
    enumCRCompany = 5,
    enumCRCurrency = 6,
    enumCRCycle = 7,
    enumCRRptItem = 8,
    enumCRItemDiff = 9,
    enumCRRelation = 10,
    enumCRRelationAssign = 11,
    enumCRRpt = 12,
    enumCRRptMemo = 13,
    enumCRReportSampleList = 14,
    enumCRReportFrameworkList = 15,
    enumCRReportCompanyList = 16,
    enumCRDataType = 17,
    enumCRRelationAssignFull = 18,
    enumCRSysParam = 19,
};

// enumElse holds the lowest value, 0, but is listed last, so published order is not value order
// here.
enum class enumImportState : int32_t {
    enumAdd = 1,
    enumModify = 2,
    enumReceive = 3,
    enumHolden = 4,
    enumNotExists = 5,
    enumElse = 0,
};

// The values are not consecutive (4, 5, 7), so code must not iterate over them as a range.
enum class enumBalanceType : int32_t {
    enumK = 4,
    enumW = 5,
    enumM = 7,
};

// Debit is 1 and credit 0, listed in that order.
enum class enumDebitCredit : int32_t {
    enmDebit = 1,
    enmCredit = 0,
};

enum class enumRptItemType : int32_t {
    enmRight = 1,
    enmExchange = 2,
    enmTrade = 3,
    enmOther = 4,
};

enum class enumGetDirection : int32_t {
    dLocalRecordset = 0,
    dDatabase = 1,
};

enum class enumGroupType : int32_t {
    AllReport = 0,
    MergeReport = 1,
    SumReport = 2,
};

enum class enumGroupCycle : int32_t {
    YearReport = 1,
    MonthReport = 2,
    HalfYearReport = 3,
    DayReport = 4,
    SeasonReport = 5,
};

enum class enumGroupBaseStyle : int32_t {
    Linear = 1,
    Dim2 = 2,
    Dynamic = 3,
};

// enmOther here is 5, while enumRptItemType::enmOther is 4; the scoped names must be qualified and
// do not share values.
enum class enumItemDataType : int32_t {
    enmAll = 0,
    enmYearBeginAmount = 1,
    enmAmount = 2,
    enmEndAmount = 3,
    enmYearAccuAmount = 4,
    enmOther = 5,
};

enum class enumItemDataClass : int32_t {
    enmSingleData = 0,
    enmMergeData = 1,
    enmSumData = 2,
    enmEliminationData = 3,
};

// The published order pairs each kind with its negative (1, 5, 2, 6) rather than following the
// values.
enum class enumInterestType : int32_t {
    enumInvest = 1,
    enumInvestNegative = 5,
    enumInterest = 2,
    enumInterestNegative = 6,
    enumMinorityInterest = 3,
    enumMinorityYield = 4,
    enumInterest_Year = 7,
    enumInterestNegative_Year = 8,
    enumMinorityYield_Year = 9,
};

// enmAllReport is -1, so a value taken as "all" sits below every concrete report type.
enum class enumRptType : int32_t {
    enmAllReport = -1,
    enmSelfDefReport = 0,
    enmSingleReport = 1,
    enmWorkSheet = 2,
    enmMergeReport = 3,
    enmSumReport = 4,
    enmEliminationReport = 5,
    enmElimInvest = 6,
};

enum class enumUserClass : int32_t {
    enmGroup = 0,
    enmSubGroup = 1,
    enmSubCompany = 2,
};

enum class enumRefreshMode : int32_t {
    enmNotForce = 0,
    enmForce = 1,
};

// The members are listed in descending value order: 2, 1, 0.
enum class enumIsHaveContent : int32_t {
    enumReportInfo = 2,
    enumHaveContent = 1,
    enumNotHaveContent = 0,
};

enum class enumImportMode : int32_t {
    enmAdd = 0,
    enmCover = 1,
    enmRelease = 2,
};

enum class enumRptCell : int32_t {
    enmRow = 0,
    enmCol = 1,
    enmCellName = 2,
    enmFormula = 3,
    enmValue = 4,
    enmTag = 5,
};

// The values start at 1; no member is 0.
enum class enumCallType : int32_t {
    enmLocal = 1,
    enmRemote = 2,
    enmGroup = 3,
    enmFileApply = 4,
};

// Value 3 is unused, so the values jump from 2 to 4.
enum class enumOperateType : int32_t {
    enmNewSelfRpt = 1,
    enmModifySelfRpt = 2,
    enmModifyCrSample = 4,
    enmNewCrRptData = 5,
    enmOpenCrRptData = 6,
};

enum class enumRelation : int32_t {
    enmItemDiff = 0,
    enmInAudit = 1,
    enmOutAudit = 2,
    enmBeforSubmit = 3,
};

enum class enumItemDiff : int32_t {
    enmStandard = 0,
    enmPercent = 1,
    enmSpecial = 2,
};

// enumManual is 0 here but 6 in enumElimCalculateMethod, and enumInterest is 3 here but 2 in
// enumInterestType.
enum class enumEliminationType : int32_t {
    enumManual = 0,
    enumExchange = 1,
    enumTrade = 2,
    enumInterest = 3,
    enumAdjInterest = 4,
};

enum class enumCalculateMethod : int32_t {
    enumCalcMethodCost = 1,
    enumCalcMethodIntrest = 2,
};

enum class enumItemDataValueType : int32_t {
    enumItemDataMoney = 1,
    enumItemDataAmount = 2,
    enumItemDataText = 3,
};

enum class enumElimTemplateType : int32_t {
    enumElimTemplateFromTo = 1,
    enumElimTemplateNormal = 2,
};

enum class enumElimCalculateMethod : int32_t {
    enumNone = 0,
    enumMax = 1,
    enumMin = 2,
    enumDebit = 3,
    enumCredit = 4,
    enumAverage = 5,
    enumManual = 6,
};

enum class enumCurrencyConvert : int32_t {
    enmPeriodEnd = 1,
    enmAverage = 2,
    enmHistory = 3,
};

enum class enumAdjEntryType : int32_t {
    enumBackward = 1,
    enumAccountantDifference = 2,
    enumRightInterest = 3,
    enumElse = 4,
};

enum class enumInterestMethod : int32_t {
    enumSeparate = 1,
    enumCentralize = 2,
};

// enum_All is 0 here but 2 in enumState, so the two must not be mixed.
enum class enumAmount : int32_t {
    enum_All = 0,
    enum_Equal = 1,
    enum_NotEqual = 2,
    enum_GreaterThan = 3,
    enum_GreaterThanOrEqual = 4,
    enum_LessThan = 5,
    enum_LessThanOrEqual = 6,
};

// Listed 2, 1, 0: the "all" value comes first and holds the highest number.
enum class enumState : int32_t {
    enum_All = 2,
    enum_Checked = 1,
    enum_UnChecked = 0,
};

// The values run 100 to 105, then jump to 120 through 131.
enum class enumSchemaType : int32_t {
    enumfrmFilter = 100,
    enumLdgRptRecalculate = 101,
    enumdlgItemDataFilter = 102,
    enumdlgItemDataFilterDy = 103,
    enumdlgBatchMaintainFilter = 104,
    enumdlgCarryItemFilter = 105,
    enumdlgElimCheckageFilter = 120,
    enumdlgElimItemDataFilter = 121,
    enumfrmElmFilter_SearchElim = 122,
    enumRptRecalculate = 123,
    enumfrmElmFilter_ElimList = 124,
    enumSchemaListView = 125,
    enumSchemaCombinedSchema = 126,
    enumSchemaAssignRelation = 127,
    enumSchemaItemRelation = 128,
    enumCompanyItemRelation = 129,
    enumfrmElimSumFilter = 130,
    enumdlgElimItemDataFilterAdj = 131,
};

enum class enumCompanyInClassType : int32_t {
    enumCompany = 1,
    enumClass = 2,
};

// One member of a published enumeration, given as its published name and its value.
struct PublishedEnumerator {
    std::string_view name;
    int32_t value;
};

// A published enumeration by name; members may list values out of numeric order, as in
// enumInterestType.
struct PublishedEnumeration {
    std::string_view name;
    std::vector<PublishedEnumerator> members;  // published order
};

// What the type library publishes, in published order.
const std::vector<PublishedEnumeration>& PublishedEnumerations();

// Carries the enumerations in the type library. It has no members and clients cannot
// create it.
class Enums {
public:
    // With the default constructor deleted and no other constructor declared, no instance can be
    // created.
    Enums() = delete;
};

}  // namespace quenta::published
