#include "quenta/navigator/parts/stale_objects.h"

#include "quenta/contracts/prog_ids.h"
#include "quenta/contracts/tree_services.h"
#include "quenta/foundation/text_lookup.h"
#include "quenta/navigator/model/tree_filters.h"
#include "quenta/navigator/parts/common.h"
#include "quenta/session/framework_objects.h"
#include "quenta/session/login.h"
#include "runtime/component_registry.h"

namespace quenta::navigator {

using runtime::IgnoreStep;

StaleObjects::StaleObjects(NavigatorModel& model, ITreeBuilder& builder) : model_(model), builder_(builder) {}

std::optional<int32_t> StaleObjects::GoneFrom(int32_t pathId, const std::string& shownName) {
    // System paths are never deleted: they cost no round trip.
    runtime::RecordsetRef list = model_.TreeList;
    if (pathId < ids::kSystemObjectLimit || !list) return std::nullopt;
    // Searched on a second cursor: the shared one keeps its filter and sort.
    std::optional<int32_t> parentId;
    std::string typeName;
    IgnoreStep([&] {
        runtime::RecordsetRef second = list->Clone();
        second->MoveFirst();
        if (!second->Find(PathIdFilter(pathId))) return;
        parentId = second->Field("FParentID").ToLong();
        typeName = second->Field("FTypeName").ToString();
    });
    if (!parentId) return std::nullopt;
    bool gone = false;
    // A failing check decides nothing: the write's own check still does.
    IgnoreStep([&] {
        auto info = runtime::CreateObject<contracts::ITreeViewInfo>(contracts::progid::kTreeViewInfo);
        gone = info->GetDetail(session::ContextProps(), "FPathID=" + std::to_string(pathId)) == nullptr;
    });
    if (!gone) return std::nullopt;
    IgnoreStep([&] {
        session::FrameworkServices().ShowMessage(
            foundation::FormatText("%1“%2”已被其他用户删除。", {foundation::LookupText(typeName), shownName}));
    });
    IgnoreStep([&] { builder_.RefreshNode({*parentId}); });
    return parentId;
}

}  // namespace quenta::navigator
