/*
 * Moves a scheme by dragging it in the navigator tree onto another scheme, which becomes its
 * parent, or onto a scheme type, which makes it top-level. TV_OLEStartDrag packs the current
 * scheme node as "typeName|tag|schemeTypeId", and TV_OLEDragDrop passes that text and the drop
 * point to MoveScheme. MoveScheme checks the target, keeps moves within one scheme type and asks
 * for confirmation. It then calls the organisation viewer's MoveClass and refreshes the scheme
 * branches of the tree and the list. Errors during a drop are reported at the boundary and end the
 * move.
 */
#include "quenta/navigator/parts/scheme_mover.h"

#include <vector>

#include "quenta/contracts/prog_ids.h"
#include "quenta/contracts/viewers.h"
#include "quenta/foundation/text_lookup.h"
#include "quenta/navigator/model/tree_filters.h"
#include "quenta/navigator/parts/common.h"
#include "quenta/session/framework_objects.h"
#include "quenta/session/login.h"
#include "runtime/component_registry.h"
#include "runtime/text.h"

namespace quenta::navigator {

namespace w = contracts::widgets;
namespace text = runtime::text;
using foundation::LookupText;

namespace {

constexpr const char* kCrossTypeMessage = "方案不允许跨方案类型移动。";
constexpr const char* kQuestionFirstLine = "注意：移动方案的操作会影响合并范围，您确信要移动方案吗?";
constexpr const char* kSourceLabel = "源方案:";
constexpr const char* kTargetLabel = "目的方案:";
constexpr const char* kToSchemeEnd = "方案下成为其子方案吗？";
constexpr const char* kToSchemeTypeEnd = "'方案类型下成为其一级方案吗？";

// Each call fetches the catalogue from the system context; a missing context, window object or
// catalogue raises through Require.
contracts::ISchemeCatalogue& Schemes() {
    auto context = session::SystemContext();
    return session::Require(session::Require(context, "CrWin").Schemes(true), "Schemes");
}

std::shared_ptr<contracts::IScheme> SchemeOf(double id) {
    auto scheme = Schemes().Item(text::ToInt32(id));
    session::Require(scheme, "Scheme");
    return scheme;
}

std::shared_ptr<contracts::ISchemeType> SchemeTypeOf(double id) {
    auto context = session::SystemContext();
    auto types = session::Require(context, "CrWin").SchemeTypes();
    auto type = session::Require(types, "SchemeTypes").Item(text::ToInt32(id));
    session::Require(type, "SchemeType");
    return type;
}

}  // namespace

SchemeMover::SchemeMover(NavigatorModel& model, w::ITreeView& tree, ITreeBuilder& builder, IListPane& listPane,
                         INodeSelection& selection)
    : model_(model), tv_(tree), builder_(builder), listPane_(listPane), selection_(selection) {}

void SchemeMover::TV_OLEStartDrag(w::DragStart& start) {
    start.allowed = false;
    // Only a current node of the scheme type can start a drag; every other case leaves allowed
    // false.
    if (model_.CurPathTypeID != types::kScheme) return;
    w::TreeNode pressed = tv_.HitTest(model_.TreeMouseX, model_.TreeMouseY);
    // When the press hit no node, the drag still starts for the current node.
    if (pressed) {
        w::TreeNode selected = tv_.SelectedNode();
        if (!selected || pressed.Key() != selected.Key()) return;  // only the current node moves
    }
    // A scheme the catalogue does not know cannot be moved: the drag does not start.
    runtime::IgnoreStep([&] {
        // The scheme id is the leading number of the node's tag. If the catalogue lookup throws,
        // the step is ignored and allowed stays false.
        const int32_t schemeType = SchemeOf(text::LeadingNumber(model_.CurPathTag))->SchemeTypeID();
        start.data = model_.CurPathTypeName + "|" + model_.CurPathTag + "|" + std::to_string(schemeType);
        start.allowed = true;
    });
}

void SchemeMover::TV_OLEDragDrop(const std::string& data, const w::DropInfo& drop) { MoveScheme(data, drop.x, drop.y); }

void SchemeMover::MoveScheme(const std::string& data, double x, double y) {
    runtime::ReportAtBoundary(session::ErrorReport(), [&] {
        w::TreeNode target = tv_.HitTest(x, y);
        if (!target || !tv_.SelectedNode()) return;

        runtime::Recordset& list = session::Require(model_.TreeList, "tree list");
        // The shared tree list is filtered to the target's path id so its current record describes
        // the drop target.
        list.SetFilter(PathIdFilter(GetKeyID(target)));
        const int32_t targetType = list.Field("FType").ToLong();
        if (targetType != types::kSchemeType && targetType != types::kScheme) return;
        const double targetId = text::LeadingNumber(list.Field("FTag").ToString());

        // Text dropped from elsewhere is no scheme of ours.
        const std::vector<std::string> payload = text::Split(data, '|');
        if (payload.size() != 3) return;
        const double dragged = text::LeadingNumber(payload[1]);
        const double draggedType = text::LeadingNumber(payload[2]);
        // Only a scheme node can be the dragged scheme itself: a scheme type's tag holds a type
        // id, which may well equal the dragged scheme's id.
        const bool toScheme = targetType == types::kScheme;
        // Dropping a scheme on itself does nothing.
        if (toScheme && targetId == dragged) return;

        std::string destination;
        if (toScheme) {
            auto scheme = SchemeOf(targetId);
            // The target scheme's type must equal the dragged scheme's type, which was captured
            // when the drag started.
            if (scheme->SchemeTypeID() != draggedType) {
                ShowMessage(kCrossTypeMessage);
                return;
            }
            destination = "'" + scheme->Name() + "'" + LookupText(kToSchemeEnd);
        } else {
            auto type = SchemeTypeOf(targetId);
            if (type->ID() != draggedType) {
                ShowMessage(kCrossTypeMessage);
                return;
            }
            destination = "'" + type->Name() + LookupText(kToSchemeTypeEnd);
        }
        const std::string question = LookupText(kQuestionFirstLine) + "\r\n" + LookupText(kSourceLabel) +
                                     SchemeOf(dragged)->Name() + "\r\n" + LookupText(kTargetLabel) + destination;
        // A refused confirmation ends the move before any viewer is created.
        if (!session::FrameworkServices().AskQuestion(question, 0)) return;

        auto viewer = runtime::CreateObject<contracts::IViewOrg>(contracts::progid::kViewOrg);
        viewer->CrWin(session::SystemContext());
        runtime::ParamDictionaryRef params = runtime::ParamDictionary::Create();
        params->Item("FClassID", dragged);
        // Without FNewParentID the viewer gets only FClassID; this is the scheme-type case, which
        // makes the scheme top-level.
        if (toScheme) params->Item("FNewParentID", targetId);
        if (!viewer->MoveClass(params)) return;

        // Selecting and clicking the target first makes it current before the refresh, and the
        // list is then filled for whichever node is selected after the refresh.
        tv_.SetSelectedNode(target);
        selection_.NodeClick(target);
        builder_.RefreshNode({std::string(paths::kSchemes), std::string(paths::kConsolidatedTemplates)});
        if (w::TreeNode selected = tv_.SelectedNode()) listPane_.FillList(GetKeyID(selected));
    });
}

}  // namespace quenta::navigator
