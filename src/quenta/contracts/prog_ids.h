/*
 * Declares, as string_view constants, the identifiers under which the library looks up and
 * publishes components in the runtime component registry, grouped by who supplies each component.
 * Callers such as RegisterWizards hand these constants to ComponentRegistry::Register and
 * Unregister. Being inline constexpr, each constant has a single definition across every
 * translation unit that includes the header. kAll collects all 85 identifiers into one std::array
 * whose element type and length are deduced from its initializer, so a new constant is missing
 * from kAll until it is appended there by hand.
 */
#pragma once
// Programmatic identifiers of every component the library creates or publishes.
// The registry compares them without regard to case; the spelling here is the published one.
#include <array>
#include <string_view>

namespace quenta::contracts::progid {

// --- The library's own published classes -------------------------------------------------
inline constexpr std::string_view kApplication = "Quenta.Application";          // IBizConsole entry
// As the navigator's load listener it receives AttachObject and then AfterShow from the console,
// and it is the object from which INavigatorObservation and IOtherUsersChanges are reached by
// dynamic_cast.
inline constexpr std::string_view kSubAppEvent = "Quenta.SubAppEvent";          // navigator load listener
// The console reports sibling controls such as report maintenance and combined query to this
// listener, and it offers the ISpecialControl marker.
inline constexpr std::string_view kControlAppEvent = "Quenta.ControlAppEvent";  // sibling control listener
inline constexpr std::string_view kEnums = "Quenta.Enums";                      // published enumerations

// --- Host console ----------------------------------------------------------------------------
inline constexpr std::string_view kChildControl = "Z5URIRuraziv.ChildControl";  // child-window control
// Its StatusBar gives panels by 1-based position, and the text from IBizConsole::GetPeriodString
// goes to panel 4.
inline constexpr std::string_view kConsoleService = "RoDava.RODavaService";     // main service (status bar)

// --- Console framework library (the console names no ids for these; ours) --------------------
inline constexpr std::string_view kFrameworkServices = "Framework.FrameworkServices";  // messages, error report
// FormatPlaceholders counts from 1, so "%1 of %2" with the values 3 and 5 becomes "3 of 5".
// SettingsStore keeps per-user values across runs.
inline constexpr std::string_view kCommonUtilities = "Framework.CommonUtilities";      // placeholders, settings

// --- Language and resources ------------------------------------------------------------------
inline constexpr std::string_view kLanguageService = "Z5LangInfo.LangInfo";   // console language
// The library sets ResFileBaseName to "TRO" and then calls LoadString with Chinese keys. What
// comes back for an unknown key depends on the loader.
inline constexpr std::string_view kTextLoader = "Z5RESLOADER.Loader";         // resource strings
inline constexpr std::string_view kFormResourceLoader = "FrmRes.FrmResLoader";  // form fonts

// --- Console utilities -----------------------------------------------------------------------
inline constexpr std::string_view kSharedPropertyStore = "PropsMgr.ShareProps";  // login property string
// The component is dropped for good the first time IsEnabled reports false, so tracing switched on
// afterwards is not picked up.
inline constexpr std::string_view kDiagnosticsLog = "DADovOve.Log";              // call tracing
// Gets "CR00001" with kind 1 when the navigator opens and "CR00002" with kind 3 when it closes.
inline constexpr std::string_view kFunctionLog = "ZAREZOzar.GLData";             // function open/close log
// Opens a topic by numeric context id. The remaining ShowHELP arguments are zero or empty at every
// call.
inline constexpr std::string_view kHelp = "V5ADUZodUriv.ClsCHMHelp";              // help topics by context id
inline constexpr std::string_view kTips = "TipsLib.CTips";                        // tips window

// --- Consolidation class library -------------------------------------------------------------
inline constexpr std::string_view kSystemContext = "ZADOVUVO.SystemContext";  // system context
// Init attaches it to a login before use. CycleID has to be set before ReportDate, because the
// date is then resolved to its period within that cycle.
inline constexpr std::string_view kReportPeriod = "ZADOVUVO.ReportPeriod";    // report period
// A newly created scheme type has an ID not above 0, which the navigator takes as
// system-management mode.
inline constexpr std::string_view kSchemeType = "ZADOVUVO.SchemeType";        // consolidation scheme type

// --- Sibling services ------------------------------------------------------------------------
inline constexpr std::string_view kSecurity = "TRSBase.SecurityInfo";              // rights check
inline constexpr std::string_view kTreeViewInfo = "ZIRIDOverive.CTreeViewInfo";    // tree, schemes, types
inline constexpr std::string_view kTreeViewUpdate = "ZIRIDOverive.CTreeViewUpdate";  // node properties
// Each data service below is created for a single call and given the login property string as
// props.
inline constexpr std::string_view kRateInfo = "REDEZAvudid.RateInfo";              // exchange-rate systems
inline constexpr std::string_view kRateUpdate = "REDEZAvudid.RateUpdate";          // rate-system deletion
inline constexpr std::string_view kSchemaInfo = "REVAROroderuz.SchemaInfo";        // currency translation schemes
// Its Delete is passed kind 1 for a currency translation scheme and returns true only when it was
// deleted.
inline constexpr std::string_view kSchemaUpdate = "REVAROroderuz.SchemaUpdate";    // their deletion
// GetFrameWorkID takes the scheme id as a double and returns the scheme type id as a 32-bit
// integer.
inline constexpr std::string_view kOrgFrameWorkInfo = "RUREVOdevedi.OrgFrameWorkInfo";  // scheme type of a scheme
// GetHoldCompany takes the scheme id by reference and returns the company id of the holding
// company.
inline constexpr std::string_view kOrgCompanyInfo = "RUREVOdevedi.OrgCompanyInfo";      // holding company
// Created for each console call; when IsSameDatabase returns false, the call stops there.
inline constexpr std::string_view kBaseInfo = "RAVBase.BaseInfo";                  // database identity

// --- Viewers and wizards ---------------------------------------------------------------------
inline constexpr std::string_view kViewOrg = "VIVADIduvOve.ViewOrg";         // organisation viewer
inline constexpr std::string_view kViewMain = "VIVADIduvOve.ViewMain";       // main viewer
// This id ends in the same class part as kViewMain, so only the prefix before the dot keeps the
// two apart. RegisterWizards publishes this id and kFileApply.
inline constexpr std::string_view kImportTool = "TRCCRImportTool.ViewMain";  // import wizard
inline constexpr std::string_view kFileApply = "TRCCRFileApply.ViewMain";    // group export and import

// --- Controls opened in the console or hosted by the navigator -------------------------------
inline constexpr std::string_view kReportMaintain = "DIVERIdazu.LdgRptBatchMaintain";  // report maintenance
// Receives the system context through m_crWin before Show; when Show returns false, the control
// stays hidden.
inline constexpr std::string_view kCombinedRpt = "ZADOVUvobinedRpt.CombinedRpt";       // combined query
inline constexpr std::string_view kReportView = "VIRazavaDoz.VQReportView";            // report view
// Hosted in the navigator's content pane like a function control, through the same
// IFunctionControl contract.
inline constexpr std::string_view kNoRight = "DIVERIdazu.NoRight";                     // denial explanation
inline constexpr std::string_view kVoucherEdit = "DarivarOderUdu.VoucherEdit";          // voucher editor
// This is a separate id from kVoucherEdit. The registry ignores only case, so the differing
// prefixes keep the two entries distinct.
inline constexpr std::string_view kVoucherEditAlt = "VedOzaze.VoucherEdit";            // voucher editor, other build

// --- Function controls of the dispatch table -------------------------------------------------
inline constexpr std::string_view kReportList = "DIVERIdazu.ReportList";
inline constexpr std::string_view kLdgItem = "DIVERIdazu.LdgItem";
inline constexpr std::string_view kLdgCompany = "DIVERIdazu.LdgCompany";
inline constexpr std::string_view kLdgCurrencyEx = "DIVERIdazu.LdgCurrencyEx";
inline constexpr std::string_view kLdgInvestChange = "DIVERIdazu.LdgInvestChange";
inline constexpr std::string_view kLdgTemplate = "DIVERIdazu.LdgTemplate";
inline constexpr std::string_view kLdgElimList = "DIVERIdazu.LdgElimList";
// This id and several below start with a lowercase "ldg". Because the registry compares without
// regard to case, they behave as if written "Ldg", and an id that differed from another only in
// case would collide with it.
inline constexpr std::string_view kLdgOutAuditRelation = "DIVERIdazu.ldgOutAuditRelation";
inline constexpr std::string_view kLdgItemDiffRelation = "DIVERIdazu.ldgItemDiffRelation";
inline constexpr std::string_view kLdgElimInterest = "DIVERIdazu.ldgElimInterest";
inline constexpr std::string_view kNavWork = "DIVERIdazu.NavWork";
inline constexpr std::string_view kNavInit = "DIVERIdazu.NavInit";
inline constexpr std::string_view kLdgSearchElim = "DIVERIdazu.LdgSearchElim";
inline constexpr std::string_view kLdgHisCurrency = "DIVERIdazu.LdgHisCurrency";
inline constexpr std::string_view kLdgSchema = "DIVERIdazu.LdgSchema";
inline constexpr std::string_view kVQGClassArea = "DIVERIdazu.VQGClassArea";
inline constexpr std::string_view kCurrencyConvert = "DIVERIdazu.CurrencyConvert";
inline constexpr std::string_view kLdgElimCheckage = "DIVERIdazu.LdgElimCheckage";
inline constexpr std::string_view kLdgElimExchange = "DIVERIdazu.LdgElimExchange";
inline constexpr std::string_view kLdgAdjTemplate = "DIVERIdazu.LdgAdjTemplate";
inline constexpr std::string_view kLdgItemData = "DIVERIdazu.LdgItemData";
inline constexpr std::string_view kLdgAdjList = "DIVERIdazu.LdgAdjList";
inline constexpr std::string_view kLdgElimItemData = "DIVERIdazu.LdgElimItemData";
inline constexpr std::string_view kCheckRelation = "DIVERIdazu.CheckRelation";
inline constexpr std::string_view kLdgRight = "DIVERIdazu.ldgRight";
inline constexpr std::string_view kLdgElimItemDataInvest = "DIVERIdazu.LdgElimItemDataInvest";
inline constexpr std::string_view kLdgCheck = "DIVERIdazu.LdgCheck";
inline constexpr std::string_view kSystemPara = "DIVERIdazu.SystemPara";
inline constexpr std::string_view kLdgTask = "DIVERIdazu.LdgTask";
inline constexpr std::string_view kLdgRptMemo = "DIVERIdazu.LdgRptMemo";
inline constexpr std::string_view kHolden = "DIVERIdazu.Holden";
inline constexpr std::string_view kQuickRpt = "DIVERIdazu.QuickRpt";
inline constexpr std::string_view kLdgAssignRelation = "DIVERIdazu.ldgAssignRelation";
inline constexpr std::string_view kLdgRateEntry = "DIVERIdazu.LdgRateEntry";
inline constexpr std::string_view kLdgRptRecalculate = "DIVERIdazu.LdgRptRecalculate";
inline constexpr std::string_view kLdgItemDataDy = "DIVERIdazu.LdgItemDataDy";
inline constexpr std::string_view kLdgDiffRelAssignCom = "DIVERIdazu.LdgDiffRelAssignCom";
inline constexpr std::string_view kLdgDiffRelAssignSchm = "DIVERIdazu.LdgDiffRelAssignSchm";
inline constexpr std::string_view kLdgRptMonitor = "DIVERIdazu.LdgRptMonitor";
inline constexpr std::string_view kLdgDataType = "DIVERIdazu.LdgDataType";
inline constexpr std::string_view kLdgCarryItem = "DIVERIdazu.LdgCarryItem";
inline constexpr std::string_view kLdgRelationSchema = "DIVERIdazu.LdgRelationSchema";
inline constexpr std::string_view kLdgSumElim = "DIVERIdazu.LdgSumElim";
inline constexpr std::string_view kLdgEquStake = "DIVERIdazu.ldgEquStake";
inline constexpr std::string_view kLdgElimAdjEntry = "DIVERIdazu.ldgElimAdjEntry";
// This is the last dispatch-table id. A control added after it has to be appended to kAll below as
// well, or kAll stays without it.
inline constexpr std::string_view kLdgEliminationRela = "DIVERIdazu.ldgEliminationRela";

// Every identifier above, once; keep in step when adding one.
inline constexpr std::array kAll = {
    kApplication, kSubAppEvent, kControlAppEvent, kEnums,
    kChildControl, kConsoleService,
    kFrameworkServices, kCommonUtilities,
    kLanguageService, kTextLoader, kFormResourceLoader,
    kSharedPropertyStore, kDiagnosticsLog, kFunctionLog, kHelp, kTips,
    kSystemContext, kReportPeriod, kSchemeType,
    kSecurity, kTreeViewInfo, kTreeViewUpdate, kRateInfo, kRateUpdate, kSchemaInfo, kSchemaUpdate,
    kOrgFrameWorkInfo, kOrgCompanyInfo, kBaseInfo,
    kViewOrg, kViewMain, kImportTool, kFileApply,
    kReportMaintain, kCombinedRpt, kReportView, kNoRight, kVoucherEdit, kVoucherEditAlt,
    kReportList, kLdgItem, kLdgCompany, kLdgCurrencyEx, kLdgInvestChange, kLdgTemplate, kLdgElimList,
    kLdgOutAuditRelation, kLdgItemDiffRelation, kLdgElimInterest, kNavWork, kNavInit, kLdgSearchElim,
    kLdgHisCurrency, kLdgSchema, kVQGClassArea, kCurrencyConvert, kLdgElimCheckage, kLdgElimExchange,
    kLdgAdjTemplate, kLdgItemData, kLdgAdjList, kLdgElimItemData, kCheckRelation, kLdgRight,
    kLdgElimItemDataInvest, kLdgCheck, kSystemPara, kLdgTask, kLdgRptMemo, kHolden, kQuickRpt,
    kLdgAssignRelation, kLdgRateEntry, kLdgRptRecalculate, kLdgItemDataDy, kLdgDiffRelAssignCom,
    kLdgDiffRelAssignSchm, kLdgRptMonitor, kLdgDataType, kLdgCarryItem, kLdgRelationSchema, kLdgSumElim,
    kLdgEquStake, kLdgElimAdjEntry, kLdgEliminationRela,
};

}  // namespace quenta::contracts::progid
