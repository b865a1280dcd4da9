#pragma once
// Making a node current: the scheme right, its expansion, the CurPath… fields and the captions
// above the panes, its function, and which toolbar the console frame shows.
#include <memory>

#include "quenta/contracts/widgets/form.h"
#include "quenta/contracts/widgets/static_controls.h"
#include "quenta/contracts/widgets/toolbar.h"
#include "quenta/navigator/model/navigator_model.h"
#include "quenta/navigator/parts/ports.h"

namespace quenta::navigator {

class NodeSelection : public INodeSelection {
public:
    // The two labels are the captions above the tree (`sslbLeftCaption`) and the content pane
    // (`sslbRightCaption`); bar is the navigator's own toolbar.
    NodeSelection(NavigatorModel& model, contracts::widgets::IForm& form, contracts::widgets::ILabel& leftCaption,
                  contracts::widgets::ILabel& rightCaption, std::shared_ptr<contracts::widgets::IToolbar> bar,
                  ISchemeChoice& selector, IFunctionPane& pane);

    void SelectNode(contracts::widgets::TreeNode node, bool open) override;
    void NodeClick(contracts::widgets::TreeNode node) override;
    void HandOverToolbar() override;
    void ShowSchemeTool(int32_t typeId) override;
    void SetToolBar(const std::shared_ptr<contracts::widgets::IToolbar>& tb) override;
    void ClearToolBar(const runtime::ObjectRef& x) override;

private:
    void SetCaptionsFromRecord(const runtime::Recordset& rs);
    void SetBandMainObjectTools(bool visible);

    NavigatorModel& model_;
    contracts::widgets::IForm& form_;
    contracts::widgets::ILabel& leftCaption_;
    contracts::widgets::ILabel& rightCaption_;
    std::shared_ptr<contracts::widgets::IToolbar> bar_;
    ISchemeChoice& selector_;
    IFunctionPane& pane_;
};

}  // namespace quenta::navigator
