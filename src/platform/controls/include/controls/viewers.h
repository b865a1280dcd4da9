#pragma once
// Stand-ins for the organisation viewer and the main viewer. The three views the navigator asks
// them for (a scheme's versions, the check-in of a scheme, a scheme's consolidation structure)
// show a dialog built through the widget toolkit, so the Qt toolkit shows a real window and the
// headless one hands it to whoever scripts modal forms. What they list comes from the catalogue
// of the services' database. The members that create, change or delete objects are not offered:
// they raise, and the navigator reports that as the failure of its command.
#include <memory>
#include <string>
#include <vector>

#include "services/database.h"

namespace quenta::contracts::widgets {
class IToolkit;
}

namespace platform::controls {

// One dialog a viewer showed: the member that showed it, the dialog's form name and caption,
// and its rows as shown (cells joined by " | ").
struct ViewerShow {
    std::string member, form, caption;
    std::vector<std::string> rows;
};

struct ViewerLog {
    std::vector<ViewerShow> shown;
};

// The forms' names, for scripts that act on them.
inline constexpr const char* kVersionListForm = "frmVersionList";
inline constexpr const char* kCheckInForm = "frmCheckIn";
inline constexpr const char* kUniteFrameForm = "frmUniteFrame";

void RegisterViewers(std::shared_ptr<quenta::contracts::widgets::IToolkit> toolkit, services::DatabaseRef database,
                     std::shared_ptr<ViewerLog> log = nullptr);
void UnregisterViewers();

}  // namespace platform::controls
