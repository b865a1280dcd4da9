#pragma once
// Names of the navigator bar's bands and tools. A tool name is the command identifier the
// command routing dispatches on; the same name in several bands is the same command.
namespace quenta::navigator::bar {

// Bands, in the order the bar holds them.
inline constexpr const char* kPopLVLook = "popLVLook";
inline constexpr const char* kPopTreeView = "popTreeView";
inline constexpr const char* kPopListView = "popListView";
inline constexpr const char* kPopLVNew = "popLVNew";
inline constexpr const char* kPopDefault = "popDefault";
inline constexpr const char* kBandMain = "bandMain";
inline constexpr const char* kBandLV = "bandLV";

// Tools of the bands.
inline constexpr const char* kLvBig = "mnulvbig";
inline constexpr const char* kLvSmall = "mnulvsmall";
inline constexpr const char* kLvList = "mnulvlist";
inline constexpr const char* kLvDetail = "mnulvdetail";
inline constexpr const char* kTvRefresh = "mnutvrefresh";
inline constexpr const char* kLvNew = "mnulvnew";
inline constexpr const char* kLvEdit = "mnulvedit";
inline constexpr const char* kLvDelete = "mnulvdelete";
inline constexpr const char* kCheckIn = "mnucheckin";
inline constexpr const char* kMenuUniteFrame = "mnuUniteFrame";
inline constexpr const char* kHistory = "mnuhistory";
inline constexpr const char* kLvRefresh = "mnulvrefresh";
inline constexpr const char* kLvLook = "mnulvlook";
inline constexpr const char* kLvNewFolder = "mnulvnewfolder";
inline constexpr const char* kPeriod = "mnuperiod";
inline constexpr const char* kInit = "mnuinit";
inline constexpr const char* kRefresh = "mnurefresh";
inline constexpr const char* kUniteFrame = "uniteFrame";
inline constexpr const char* kClose = "mnuclose";

// Tools only the console's bar carries; they reach the navigator through the frame.
inline constexpr const char* kBarFolder = "mnubarfolder";
inline constexpr const char* kTvProperty = "mnutvproperty";
inline constexpr const char* kLvProperty = "mnulvproperty";
// The console's customization menu, never opened from the navigator's bar.
inline constexpr const char* kSysCustomize = "SysCustomize";

// Slots of the "new" submenu: "item1" to "item8" at positions 2 to 9 of popLVNew.
inline constexpr int kNewSlotCount = 8;
inline constexpr int kFirstNewSlotIndex = 2;
// Position of uniteFrame in bandLV.
inline constexpr int kUniteFrameIndexInBandLV = 3;

// Master tools of the bar.
inline constexpr const char* kArrange3 = "Arrange3";
inline constexpr const char* kArrange2 = "Arrange2";
inline constexpr const char* kArrange1 = "Arrange1";
inline constexpr const char* kArrange0 = "Arrange0";
inline constexpr const char* kHelpContents = "miHContents";
inline constexpr const char* kAbout = "About";
inline constexpr const char* kMainSwitch = "mnuMainSwitch";
inline constexpr const char* kChangeOperator = "mnuChgOpe";
inline constexpr const char* kQuit = "Quit";

}  // namespace quenta::navigator::bar
