#pragma once
// The maintenance commands: creating an object below the current node, editing and deleting
// the object selected in the list, and the properties of the current node or the selected
// item. The navigator stores nothing itself: it picks the sibling component that owns the kind
// of object from the current node's path, calls it, and refreshes the tree and the list after
// a change.
#include <cstdint>
#include <string>
#include <string_view>

#include "quenta/contracts/widgets/list_view.h"
#include "quenta/contracts/widgets/toolkit.h"
#include "quenta/navigator/model/navigator_model.h"
#include "quenta/navigator/parts/ports.h"
#include "quenta/navigator/parts/stale_objects.h"

namespace quenta::navigator {

// Rights of the security service that guard the two kinds of rate objects.
namespace rights {
inline constexpr int32_t kRateSystems = 44;
inline constexpr int32_t kTranslationSchemes = 10;
}  // namespace rights

// The scheme id and company id of a company tag ("label:scheme|label:company|..."): the text
// after the first ":" of the first two fields. A missing or non-numeric field raises.
struct CompanyTagIds {
    int32_t schemeId = 0;
    int32_t companyId = 0;
};
CompanyTagIds ParseCompanyTag(std::string_view tag);

class ObjectEditor : public IObjectEditor {
public:
    ObjectEditor(NavigatorModel& model, contracts::widgets::IToolkit& toolkit, contracts::widgets::IListView& list,
                 ITreeBuilder& builder, IListPane& listPane);

    // The "new" submenu's entries: creates, refreshes, and selects the newest child in the list.
    void NewItem(int32_t typeId) override;
    // True when an object was created; any failure is reported here and answers false.
    bool CreateItem(int32_t typeId);

    // The edit tool and the list's double click on an object.
    void EditSelectedItem() override;
    // True when the object was changed (rate systems and currency schemes always answer false:
    // they refresh the list themselves).
    bool EditItem();
    // Whether the company of a tag is its scheme's holding company; failures are reported and
    // answer false.
    static bool IsHoldingCompany(const std::string& tag);

    // The delete tool: refuses system paths and read-only objects, asks, then deletes.
    void DeleteSelectedItem() override;
    bool DeleteItem();

    // The properties dialog of the current node (writes on OK) or of the selected item (shows).
    void ShowNodeProperties() override;
    void ShowItemProperties() override;

private:
    // The dialog for one record; on OK with write, the changes go to the tree-update service.
    void ShowProperties(int32_t pathId, bool write);
    // True when the selected item's object was deleted by another user since the list was
    // filled: says so, naming it as the list shows it, and refreshes the current node.
    bool SelectedObjectGone();
    // The tag and text of the list's selected item; empty when none.
    std::string SelectedItemTag() const;
    std::string SelectedItemText() const;

    NavigatorModel& model_;
    contracts::widgets::IToolkit& toolkit_;
    contracts::widgets::IListView& lv_;
    ITreeBuilder& builder_;
    IListPane& listPane_;
    StaleObjects stale_;
};

}  // namespace quenta::navigator
