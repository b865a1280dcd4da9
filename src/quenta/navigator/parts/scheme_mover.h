#pragma once
// Moving a consolidation scheme by dragging its node onto a scheme type (it becomes a
// first-level scheme of that type) or onto another scheme of the same type (it becomes its
// sub-scheme). Only the current node can be dragged; the user confirms every move, and the
// organisation viewer stores it.
#include <string>

#include "quenta/contracts/widgets/tree_view.h"
#include "quenta/navigator/model/navigator_model.h"
#include "quenta/navigator/parts/ports.h"

namespace quenta::navigator {

class SchemeMover {
public:
    SchemeMover(NavigatorModel& model, contracts::widgets::ITreeView& tree, ITreeBuilder& builder,
                IListPane& listPane, INodeSelection& selection);

    // The tree's drag start: allows it only for the current node when it is a scheme, with the
    // payload "type name|scheme id|scheme type id".
    void TV_OLEStartDrag(contracts::widgets::DragStart& start);
    // The tree's drop: asks, moves, then makes the drop node current and refreshes.
    void TV_OLEDragDrop(const std::string& data, const contracts::widgets::DropInfo& drop);
    void MoveScheme(const std::string& data, double x, double y);

private:
    NavigatorModel& model_;
    contracts::widgets::ITreeView& tv_;
    ITreeBuilder& builder_;
    IListPane& listPane_;
    INodeSelection& selection_;
};

}  // namespace quenta::navigator
