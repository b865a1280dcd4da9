/*
 * Remembers and restores where a navigator window was left, keyed per user and database in the
 * console settings. The place is kept as the text "pathId|schemeId|paneWidth|listView", which
 * FormatLeftPlace writes and ParseLeftPlace reads. Save runs when the window closes and Restore
 * after the window's usual load. Restore applies the splitter width first, then navigates through
 * IGoToPath only if the path still exists, and sets the list view last. All setting and service
 * access runs inside IgnoreStep, and Enabled gates both calls.
 */
#include "quenta/navigator/parts/reopen_place.h"

#include <cstdio>

#include "quenta/contracts/prog_ids.h"
#include "quenta/contracts/widgets/form.h"
#include "quenta/contracts/tree_services.h"
#include "quenta/navigator/model/tree_filters.h"
#include "quenta/session/framework_objects.h"
#include "quenta/session/login.h"
#include "runtime/component_registry.h"
#include "runtime/text.h"

namespace quenta::navigator {

namespace w = contracts::widgets;
namespace text = runtime::text;
using runtime::IgnoreStep;

namespace {

// The value of a "key=value;" entry of a login property string, keys without case.
std::string PropValue(std::string_view props, std::string_view key) {
    // Keys are matched after trimming, and the first matching entry wins. An absent key or an
    // entry without "=" yields an empty string.
    for (const std::string& entry : text::Split(props, ';')) {
        const size_t eq = entry.find('=');
        if (eq != std::string::npos && text::EqualsNoCase(text::Trim(entry.substr(0, eq)), key))
            return text::Trim(entry.substr(eq + 1));
    }
    return {};
}

// Settings keys keep to letters and digits: anything else becomes "_" and its hex bytes.
std::string KeyPart(std::string_view s) {
    std::string out;
    for (unsigned char c : s) {
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
            out += static_cast<char>(c);
        } else {
            char hex[4];
            // The buffer holds "_" plus two hex digits plus the terminator; a '.' becomes "_2E".
            std::snprintf(hex, sizeof hex, "_%02X", c);
            out += hex;
        }
    }
    return out;
}

constexpr int kLastViewMode = static_cast<int>(w::ListViewMode::Report);

}  // namespace

std::string FormatLeftPlace(const LeftPlace& p) {
    return std::to_string(p.pathId) + "|" + std::to_string(p.schemeId) + "|" + std::to_string(p.paneWidth) + "|" +
           std::to_string(p.listView);
}

std::optional<LeftPlace> ParseLeftPlace(std::string_view textValue) {
    const std::vector<std::string> fields = text::Split(textValue, '|');
    if (fields.size() != 4) return std::nullopt;
    int32_t values[4] = {};
    for (size_t i = 0; i < 4; ++i) {
        double v = 0;
        // Every field must be numeric and lie in -1 to 2147483647. "123|5|3000|3" parses, while
        // "123|5|3000" or "x|5|3000|3" give nullopt.
        if (!text::ParseNumber(fields[i], v) || v < -1 || v > 2147483647.0) return std::nullopt;
        values[i] = static_cast<int32_t>(v);
    }
    LeftPlace p{values[0], values[1], values[2], values[3]};
    // A path id of 0 or less, or a view mode above the list's last mode, rejects the whole place.
    // listView -1 passes and means the designed view.
    if (p.pathId <= 0 || p.listView > kLastViewMode) return std::nullopt;
    return p;
}

std::string LeftPlaceKey(std::string_view loginProps) {
    std::string database = PropValue(loginProps, "Database");
    // A login without Database falls back to Server. For "User=U1;Database=DB" the key is
    // "LastPlace_u1_DB".
    if (database.empty()) database = PropValue(loginProps, "Server");
    return "LastPlace_" + KeyPart(text::ToLowerAscii(PropValue(loginProps, "User"))) + "_" + KeyPart(database);
}

ReopenPlace::ReopenPlace(NavigatorModel& model, w::IListView& list, w::IPictureBox& splitter, IFrame& frame,
                         IGoToPath& navigation)
    : model_(model), lv_(list), splitter_(splitter), frame_(frame), navigation_(navigation) {}

bool ReopenPlace::Enabled() {
    bool on = false;
    IgnoreStep([&] { on = session::ReadSetting(kSettingReopenWhereLeft, false).ToBool(); });
    return on;
}

void ReopenPlace::Save() {
    // Nothing is kept when no node is current (CurPathKey 0 or less), so a stored place never
    // holds a path id ParseLeftPlace would reject.
    if (!Enabled() || model_.CurPathKey <= 0) return;
    IgnoreStep([&] {
        LeftPlace place;
        place.pathId = model_.CurPathKey;
        // A chosen entry that is not a class is stored as scheme 0.
        place.schemeId = model_.ChosenScheme().IsClass() ? model_.ChosenScheme().schemeId : 0;
        place.paneWidth = text::ToInt32(splitter_.Left());
        place.listView = static_cast<int32_t>(lv_.View());
        session::WriteSetting(LeftPlaceKey(session::GetLoginProps()), FormatLeftPlace(place));
    });
}

void ReopenPlace::Restore() {
    if (!Enabled()) return;
    std::optional<LeftPlace> place;
    IgnoreStep([&] {
        place = ParseLeftPlace(session::ReadSetting(LeftPlaceKey(session::GetLoginProps()), std::string()).ToString());
    });
    if (!place) return;
    IgnoreStep([&] {
        if (place->paneWidth <= 0) return;
        // Within the margins the splitter keeps, for the window's width now.
        const double width = splitter_.Form().Width();
        double left = place->paneWidth;
        // The clamp against the right edge comes first and the left margin second. For a width of
        // 12000, 11000 becomes 10320. If the window is narrower than both margins together, the
        // left margin wins.
        if (left > width - kSplitterMargin) left = width - kSplitterMargin;
        if (left < kSplitterMargin) left = kSplitterMargin;
        splitter_.SetLeft(left);
        // The controls are laid out again right away, so the pane reflects the new splitter
        // position before navigation fills the tree and list.
        frame_.ArrangeControls();
    });
    // An object deleted since is passed over: the window stays where its load put it.
    bool exists = false;
    IgnoreStep([&] {
        // The kept path is looked up by its id; a failed lookup leaves exists false, the same as a
        // missing object.
        auto service = runtime::CreateObject<contracts::ITreeViewInfo>(contracts::progid::kTreeViewInfo);
        exists = service->GetDetail(session::ContextProps(), PathIdFilter(place->pathId)) != nullptr;
    });
    if (exists) IgnoreStep([&] { navigation_.GotoPath(place->pathId, place->schemeId); });
    // After the list was filled for the node: each fill sets the designed view.
    IgnoreStep([&] {
        if (place->listView >= 0) lv_.SetView(static_cast<w::ListViewMode>(place->listView));
    });
}

}  // namespace quenta::navigator
