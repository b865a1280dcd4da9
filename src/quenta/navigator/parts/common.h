#pragma once
// Small things every part of the navigator uses: the ids behind node and item keys, the two
// ways a part tells the user something, and the current period.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "quenta/contracts/consolidation.h"
#include "quenta/contracts/widgets/list_view.h"
#include "quenta/contracts/widgets/tree_view.h"
#include "quenta/navigator/model/node_model.h"
#include "runtime/error.h"

namespace quenta::navigator {

// The levels of a full path (from 1; a level beyond the last is empty), each passed through the
// text lookup, so that folder names compare in every language.
class PathLevels {
public:
    explicit PathLevels(std::string_view fullPath);
    const std::string& Level(int32_t n) const;
    bool IsEmpty(int32_t n) const { return Level(n).empty(); }
    // Whether level n is the folder of this Chinese name, without regard to case.
    bool Is(int32_t n, std::string_view chineseName) const;

private:
    std::vector<std::string> levels_;
};

// The fixed folders the maintenance commands refresh.
namespace paths {
inline constexpr std::string_view kSchemes = "Z/5合并报表\\系统管理\\合并方案";
inline constexpr std::string_view kTemplates = "Z/5合并报表\\系统管理\\报表模板";
inline constexpr std::string_view kConsolidatedTemplates = "Z/5合并报表\\系统管理\\报表模板\\合并报表模板";
inline constexpr std::string_view kSingleTemplates = "Z/5合并报表\\系统管理\\报表模板\\个别报表模板";
}  // namespace paths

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
