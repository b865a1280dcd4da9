#pragma once
// The process-wide current report period and the period text the console shows.
#include <string>

#include "quenta/contracts/consolidation.h"

namespace quenta::period {

// The current period; created and attached to the console's login on first access.
contracts::IReportPeriod& CurrentPeriod();

// The period text of the current period in the console's language: "2004-05-31[日报表]" for
// a cycle whose periods are identified by date, else "2004年5期[月报表]" (blanks between
// the parts in English). Raises what the period or the language service raise.
std::string BuildPeriodString();

// Writes the text into panel 4 of the console's status bar; nothing in standalone mode.
// Failures reach the caller.
void ShowPeriodInStatusBar(const std::string& periodString);

}  // namespace quenta::period
