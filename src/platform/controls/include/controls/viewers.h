#pragma once
// Stand-ins for the organisation viewer and the main viewer, over the catalogue of the services'
// database. Their dialogs are built through the widget toolkit, so the Qt toolkit shows real
// windows and the headless one hands them to whoever scripts modal forms. The three views list
// (a scheme's versions, its check-in, its consolidation structure); the editing dialogs create
// and change scheme types, schemes, companies, rate systems and currency translation schemes,
// writing everything of one confirmation in one transaction. Deleting and moving have no
// dialog (the navigator asked the user); a refusal raises, and the navigator reports it.
#include <memory>
#include <string>
#include <vector>

#include "services/database.h"

namespace quenta::contracts::widgets {
class IToolkit;
}

namespace platform::controls {

// One dialog a viewer showed: the member that showed it, the dialog's form name and caption,
// and its rows as shown (cells joined by " | "; an editing dialog's fields as "caption value").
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
// The editing dialogs, one form per kind of object, new or changed.
inline constexpr const char* kSchemeTypeForm = "frmSchemeType";
inline constexpr const char* kSchemeForm = "frmScheme";
inline constexpr const char* kCompanyForm = "frmCompany";
inline constexpr const char* kRateSystemForm = "frmRateSystem";
inline constexpr const char* kCurrencySchemeForm = "frmCurrencyScheme";

void RegisterViewers(std::shared_ptr<quenta::contracts::widgets::IToolkit> toolkit, services::DatabaseRef database,
                     std::shared_ptr<ViewerLog> log = nullptr);
void UnregisterViewers();

}  // namespace platform::controls
