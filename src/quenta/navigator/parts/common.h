#pragma once
// Small things every part of the navigator uses: the ids behind node and item keys, the two
// ways a part tells the user something, and the current period.
#include <cstdint>
#include <memory>
#include <string_view>

#include "quenta/contracts/consolidation.h"
#include "quenta/contracts/widgets/list_view.h"
#include "quenta/contracts/widgets/tree_view.h"
#include "quenta/navigator/model/node_model.h"
#include "runtime/error.h"

namespace quenta::navigator {

// The FPathID in the key of a node or list item (see GetKeyID of a key).
int32_t GetKeyID(const contracts::widgets::TreeNode& node);
int32_t GetKeyID(const contracts::widgets::ListItem& item);

// The standard error report of the framework services; never raises.
void ReportError(const runtime::Error& error);
// `LookupText`, then `ShowMessage` of the framework services; never raises.
void ShowMessage(std::string_view chineseKey);

// The process-wide current period (`CurCycle`), made on first access.
std::shared_ptr<contracts::IReportPeriod> CurrentCycle();
// Its cycle id; 0 when the period cannot be read.
int32_t CurrentCycleId();

}  // namespace quenta::navigator
