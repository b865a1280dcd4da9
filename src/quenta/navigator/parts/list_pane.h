#pragma once
// The list of the current node's children (`LV`): its columns, the two fills (the tree list's
// children, or the rate systems from the rate service), item click and double click.
#include <cstdint>
#include <string>
#include <string_view>

#include "quenta/contracts/widgets/form.h"
#include "quenta/contracts/widgets/list_view.h"
#include "quenta/contracts/widgets/tree_view.h"
#include "quenta/navigator/model/navigator_model.h"
#include "quenta/navigator/parts/ports.h"
#include "runtime/variant.h"

namespace quenta::navigator {

namespace help {
inline constexpr int32_t kGeneral = 70001;
inline constexpr int32_t kSchemes = 70052;
inline constexpr int32_t kRateSystems = 70121;
}  // namespace help

// Below this path the general topic gives way to the schemes' topic.
inline constexpr std::string_view kSchemeFolderPath = "Z/5合并报表\\系统管理\\合并方案";

// The help topic F1 opens after listing the node of that path id (before the path rule).
int32_t HelpTopicForPath(int32_t pathId);
// "yyyy-mm-dd hh:mm:ss"; empty for an empty date.
std::string ListDate(const runtime::Variant& value);
// "H" when hidden, then "R" when read-only.
std::string PropertyFlags(bool visible, bool readOnly);

class ListPane : public IListPane {
public:
    // editor: the maintenance commands a double click on an object reaches; may be null.
    ListPane(NavigatorModel& model, contracts::widgets::IForm& form, contracts::widgets::IListView& list,
             contracts::widgets::ITreeView& tree, INodeSelection& selection, IObjectEditor* editor);

    void InitLVHeader(int32_t lType) override;
    void FillList(int32_t pathId) override;
    void FillChildList(int32_t parentId);
    void FillRateSystemList();
    void LV_ItemClick(contracts::widgets::ListItem item);
    void LV_DblClick();

private:
    NavigatorModel& model_;
    contracts::widgets::IForm& form_;
    contracts::widgets::IListView& lv_;
    contracts::widgets::ITreeView& tv_;
    INodeSelection& selection_;
    IObjectEditor* editor_;
};

}  // namespace quenta::navigator
