#pragma once
// Reopening where the user left (an opt-in console setting, off by default): when the window
// closes it keeps the current node, the scheme, the tree pane's width and the list's view
// style, per user and per database; the next window goes back there after its usual load.
// Off, nothing is read or written and the load is the usual one.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "quenta/contracts/widgets/list_view.h"
#include "quenta/contracts/widgets/static_controls.h"
#include "quenta/navigator/model/navigator_model.h"
#include "quenta/navigator/parts/ports.h"

namespace quenta::navigator {

// The splitter keeps this far from both edges of the window, twips.
inline constexpr double kSplitterMargin = 1680;

// The console setting that turns the feature on.
inline constexpr std::string_view kSettingReopenWhereLeft = "ReopenWhereLeft";

// Where a window was left.
struct LeftPlace {
    int32_t pathId = 0;
    int32_t schemeId = 0;   // 0: system management
    int32_t paneWidth = 0;  // twips; 0: as designed
    int32_t listView = -1;  // the list's view mode; -1: as designed
};
std::string FormatLeftPlace(const LeftPlace& place);
std::optional<LeftPlace> ParseLeftPlace(std::string_view text);
// The settings key of the place of a login: the user and the database of the login property
// string, reduced to letters, digits and escapes.
std::string LeftPlaceKey(std::string_view loginProps);

class ReopenPlace {
public:
    // splitter is the handle whose left edge is the tree pane's width (`sbPic`).
    ReopenPlace(NavigatorModel& model, contracts::widgets::IListView& list, contracts::widgets::IPictureBox& splitter,
                IFrame& frame, IGoToPath& navigation);

    static bool Enabled();
    // Keeps the place; nothing when the setting is off. Never raises.
    void Save();
    // Goes back to the kept place; nothing when the setting is off or nothing was kept. A place
    // that no longer exists is passed over silently. Never raises.
    void Restore();

private:
    NavigatorModel& model_;
    contracts::widgets::IListView& lv_;
    contracts::widgets::IPictureBox& splitter_;
    IFrame& frame_;
    IGoToPath& navigation_;
};

}  // namespace quenta::navigator
