#pragma once
// The scheme selector above the tree (`cboClass`): its entries for the current scheme type and
// system management, the initial choice, the user's choice, and the right on the chosen scheme.
// It is the only writer of the model's chosen scheme.
#include <memory>
#include <string>
#include <string_view>

#include "quenta/contracts/widgets/combo_box.h"
#include "quenta/contracts/widgets/toolbar.h"
#include "quenta/navigator/model/navigator_model.h"
#include "quenta/navigator/parts/ports.h"

namespace quenta::navigator {

class SchemeSelector : public ISchemeChoice {
public:
    SchemeSelector(NavigatorModel& model, contracts::widgets::IImageCombo& combo,
                   std::shared_ptr<contracts::widgets::IToolbar> bar, ITreeBuilder& tree, INodeSelection& selection);

    // Fills the entries from the class list, chooses the first scheme (or system management)
    // and builds the tree.
    void InitCboClass() override;
    // The class list of the current period's date, cached; null (after a report) on failure.
    runtime::RecordsetRef LoadClassList();
    // The user chose an entry.
    void CboClass_Click();

    void EnsureChoice() override;
    bool HasClassRight() override;
    bool ChooseEntry(std::string_view key) override;
    bool SelectEntry(std::string_view key) override;
    // Chooses an entry by index (-1: none) without rebuilding, and records it in the model.
    void Choose(int index);

private:
    // Records the combo's chosen entry in the model.
    void ReadChoice();

    NavigatorModel& model_;
    contracts::widgets::IImageCombo& combo_;
    std::shared_ptr<contracts::widgets::IToolbar> bar_;
    ITreeBuilder& tree_;
    INodeSelection& selection_;
};

}  // namespace quenta::navigator
