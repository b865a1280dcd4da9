/*
 * Creates, edits and deletes objects under the "系统管理" branch of the tree, and shows or writes
 * their properties. The current path's levels and the selected item's type decide which viewer or
 * service method is called. The public entry points each call a worker that runs inside
 * ReportAtBoundary, so its errors are reported to the user and it returns false; only on a
 * reported success does the entry point reload the current node's subtree and child nodes and
 * refill the list pane. The workers also refresh other tree paths through RefreshNode. The tree
 * list in the model is shared, so any filter or sort set here is cleared again, either through
 * TreeListView or explicitly.
 */
#include "quenta/navigator/parts/object_editor.h"

#include "quenta/contracts/data_services.h"
#include "quenta/contracts/prog_ids.h"
#include "quenta/contracts/tree_services.h"
#include "quenta/contracts/viewers.h"
#include "quenta/foundation/text_lookup.h"
#include "quenta/navigator/model/tree_filters.h"
#include "quenta/navigator/parts/common.h"
#include "quenta/navigator/parts/property_dialog.h"
#include "quenta/session/framework_objects.h"
#include "quenta/session/login.h"
#include "runtime/component_registry.h"
#include "runtime/text.h"

namespace quenta::navigator {

namespace w = contracts::widgets;
namespace progid = contracts::progid;
namespace text = runtime::text;
using foundation::LookupText;
using runtime::IgnoreStep;
using runtime::VariantArray;

namespace {

// DeleteSelectedItem refuses ids at or below this before any question is asked.
constexpr int32_t kLastSystemPath = 9999;     // objects up to this id cannot be deleted
// ShowProperties opens ids below this read-only and drops the remark when writing, so id 10000 can
// be deleted but has locked properties.
constexpr int32_t kFirstEditablePath = 10001;  // properties below this id are locked

// The number a text starts with; 0 when it starts with none.
double NumberIn(const std::string& s) { return text::LeadingNumber(s); }

// The number after the first ":" of field `index` of a "|"-separated tag.
int32_t TagFieldNumber(std::string_view tag, size_t index) {
    // For the tag "a:3|b:17", field 0 gives 3 and field 1 gives 17; an index past the last field
    // raises kSubscript.
    const std::vector<std::string> fields = text::Split(tag, '|');
    if (index >= fields.size())
        throw runtime::Error(runtime::err::kSubscript, "The company tag has no field " + std::to_string(index + 1),
                             "IsHoldingCompany");
    const std::string& field = fields[index];
    const size_t colon = field.find(':');
    double value = 0;
    // A field with no ":", or with no number after it, raises kTypeMismatch; both errors name
    // IsHoldingCompany as their source.
    if (colon == std::string::npos || !text::ParseNumber(std::string_view(field).substr(colon + 1), value))
        throw runtime::Error(runtime::err::kTypeMismatch, "The company tag field \"" + field + "\" holds no number",
                             "IsHoldingCompany");
    return text::ToInt32(value);
}

template <class T>
std::shared_ptr<T> Create(std::string_view id) {
    return runtime::CreateObject<T>(id);
}

// The organisation viewer with its CrWin set, as every call to it wants it.
std::shared_ptr<contracts::IViewOrg> OrganisationViewer() {
    auto viewer = Create<contracts::IViewOrg>(progid::kViewOrg);
    // CrWin is given the system context before the viewer is returned, so callers never use a
    // viewer without it.
    viewer->CrWin(session::SystemContext());
    return viewer;
}

// The scheme type of a scheme, from the system context's catalogue.
int32_t SchemeTypeOf(int32_t schemeId) {
    auto context = session::SystemContext();
    // The scheme is looked up by id in the catalogue from Schemes(true); a missing context,
    // catalogue or scheme makes Require raise.
    auto schemes = session::Require(context, "CrWin").Schemes(true);
    auto scheme = session::Require(schemes, "Schemes").Item(schemeId);
    return session::Require(scheme, "Scheme").SchemeTypeID();
}

// Puts the tree list's filter and sort back however the body ends: the list is shared by
// every part, and a sort left behind would reorder the next build.
class TreeListView {
public:
    explicit TreeListView(runtime::Recordset& list) : list_(list) {}
    // The sort is cleared before the filter, each under its own IgnoreStep, so a failure in one
    // still runs the other and no exception leaves the destructor.
    ~TreeListView() {
        IgnoreStep([&] { list_.SetSort(""); });
        IgnoreStep([&] { list_.SetFilter(""); });
    }
    TreeListView(const TreeListView&) = delete;
    TreeListView& operator=(const TreeListView&) = delete;

private:
    runtime::Recordset& list_;
};

}  // namespace

// The first tag field is the scheme id and the second is the company id, which is how
// IsHoldingCompany reads them.
CompanyTagIds ParseCompanyTag(std::string_view tag) { return {TagFieldNumber(tag, 0), TagFieldNumber(tag, 1)}; }

ObjectEditor::ObjectEditor(NavigatorModel& model, w::IToolkit& toolkit, w::IListView& list, ITreeBuilder& builder,
                           IListPane& listPane)
    : model_(model), toolkit_(toolkit), lv_(list), builder_(builder), listPane_(listPane), stale_(model, builder) {}

std::string ObjectEditor::SelectedItemTag() const {
    w::ListItem item = lv_.SelectedItem();
    // With no item selected, the tag and the text are both empty.
    return item ? item.Tag() : std::string();
}

std::string ObjectEditor::SelectedItemText() const {
    w::ListItem item = lv_.SelectedItem();
    return item ? item.Text() : std::string();
}

// --- Creating --------------------------------------------------------------------------------------

void ObjectEditor::NewItem(int32_t typeId) {
    // Nothing is reloaded unless the viewer reported a creation.
    if (!CreateItem(typeId)) return;
    const int32_t current = model_.CurPathKey;
    // The subtree's records are reloaded before the list is filled and the child nodes are
    // rebuilt, so both read the new child.
    builder_.ReloadSubtree(current);
    listPane_.FillList(current);
    builder_.ReloadChildNodes(current);

    runtime::Recordset& list = session::Require(model_.TreeList, "tree list");
    // The guard clears the filter and sort on every way out, including the early return and the
    // throw below.
    TreeListView restore(list);
    list.SetFilter("FParentID=" + std::to_string(current));
    if (list.Eof()) return;
    // The child with the highest id is the one just created.
    list.SetSort("FPathID Desc");
    const std::string key = NodeKey(list.Field("FPathID").ToLong());
    w::ListItem item = lv_.Item(key);
    // This error is not caught in NewItem; it reaches NewItem's caller.
    if (!item) throw runtime::Error(runtime::err::kSubscript, "The list shows no item " + key, "LV");
    lv_.SetSelectedItem(item);
    // The sort is cleared before the list takes the focus; the guard clears it again on leaving.
    list.SetSort("");
    lv_.SetFocus();
}

bool ObjectEditor::CreateItem(int32_t typeId) {
    bool created = false;
    // Any error in the body, including a refused right check, is reported here and leaves created
    // false.
    runtime::ReportAtBoundary(session::ErrorReport(), [&] {
        const PathLevels path(model_.CurPathName);
        // Only a current path whose level 2 is "系统管理" is handled; any other path creates nothing.
        if (!path.Is(2, "系统管理")) return;
        const std::string current = model_.CurPathName;

        if (path.Is(3, "汇率体系")) {
            // Creating is only possible on the category node itself, with no level 4 below it.
            if (!path.IsEmpty(4)) return;
            session::CheckRight(session::ContextProps(), rights::kRateSystems, session::kAccessCreate, true);
            auto viewer = Create<contracts::IViewMain>(progid::kViewMain);
            // Mode 0 is passed with no record, whereas editing passes 1 and the rate's detail.
            created = viewer->EditRate(session::SystemContext(), 0);
            if (created) builder_.RefreshNode({current});
            return;
        }
        if (path.Is(3, "外币折算方案")) {
            if (!path.IsEmpty(4)) return;
            session::CheckRight(session::ContextProps(), rights::kTranslationSchemes, session::kAccessCreate, true);
            auto viewer = Create<contracts::IViewMain>(progid::kViewMain);
            viewer->CrWin(session::SystemContext());
            // A fresh, empty dictionary is passed, where editing passes the scheme's detail.
            runtime::Variant params = runtime::ParamDictionary::Create();
            created = viewer->EditCurrencySchema(0, params);
            if (created) builder_.RefreshNode({current});
            return;
        }
        if (!path.Is(3, "合并方案")) return;

        if (path.IsEmpty(4)) {
            // With no level 4, a frame is created and the templates path is refreshed along with
            // the current one.
            created = OrganisationViewer()->CreateFrame();
            if (created) builder_.RefreshNode({current, std::string(paths::kTemplates)});
            return;
        }
        auto viewer = OrganisationViewer();
        // When the current node is itself of scheme type, the leading number of its tag is passed
        // to CreateClass, whatever typeId asked for.
        if (model_.CurPathTypeID == types::kSchemeType) {
            created = viewer->CreateClass(text::ToInt32(NumberIn(model_.CurPathTag)));
            if (created) builder_.RefreshNode({current, std::string(paths::kConsolidatedTemplates)});
            return;
        }
        switch (typeId) {
            case types::kScheme: {
                // The scheme id comes from the current node's tag, and its scheme type from the
                // system catalogue; CreateClass receives both.
                const int32_t scheme = text::ToInt32(NumberIn(model_.CurPathTag));
                const int32_t schemeType = SchemeTypeOf(scheme);
                created = viewer->CreateClass(schemeType, scheme);
                if (created) builder_.RefreshNode({current, std::string(paths::kConsolidatedTemplates)});
                return;
            }
            case types::kSchemeMember:
            case types::kSchemeMemberOther: {
                const double scheme = NumberIn(model_.CurPathTag);
                int32_t schemeType = 0;
                {
                    auto frameworks = Create<contracts::IOrgFrameWorkInfo>(progid::kOrgFrameWorkInfo);
                    // The framework id is read with the login properties, not the context
                    // properties used by the right checks.
                    schemeType = frameworks->GetFrameWorkID(session::GetLoginProps(), scheme);
                }
                auto members = OrganisationViewer();
                // The first member kind uses the two-argument call; the other kind adds a third
                // argument of 2.
                created = typeId == types::kSchemeMember ? members->AddCompanyToClass(scheme, schemeType)
                                                         : members->AddCompanyToClass(scheme, schemeType, int16_t{2});
                if (created)
                    builder_.RefreshNode({current, std::string(paths::kConsolidatedTemplates),
                                          std::string(paths::kSingleTemplates)});
                return;
            }
            default: return;
        }
    });
    return created;
}

// --- Editing ---------------------------------------------------------------------------------------

void ObjectEditor::EditSelectedItem() {
    // Editing an object that is already gone from the data is skipped without a message.
    if (SelectedObjectGone()) return;
    // The key is kept so the same item can be selected again once the list has been refilled.
    const int32_t key = model_.SelectedKey;
    bool changed = false;
    // EditItem reports its own errors, and IgnoreStep drops anything else; each reload step below
    // is guarded separately, so one failure does not stop the rest.
    IgnoreStep([&] { changed = EditItem(); });
    if (!changed) return;
    const int32_t current = model_.CurPathKey;
    IgnoreStep([&] { builder_.ReloadSubtree(current); });
    IgnoreStep([&] { builder_.ReloadChildNodes(current); });
    IgnoreStep([&] { listPane_.FillList(current); });
    IgnoreStep([&] {
        // When the edited item is no longer shown, the selection is left as it is.
        if (w::ListItem item = lv_.Item(NodeKey(key))) lv_.SetSelectedItem(item);
    });
}

bool ObjectEditor::EditItem() {
    bool changed = false;
    runtime::ReportAtBoundary(session::ErrorReport(), [&] {
        const PathLevels path(model_.CurPathName);
        // An empty selected tag ends the edit with changed false.
        if (model_.SelectedTag.empty()) return;
        if (!path.Is(2, "系统管理")) return;
        const std::string current = model_.CurPathName;

        if (path.Is(3, "汇率体系")) {
            if (!path.IsEmpty(4)) return;
            session::CheckRight(session::ContextProps(), rights::kRateSystems, session::kAccessChange, true);
            runtime::Variant detail;
            {
                auto rates = Create<contracts::IRateInfo>(progid::kRateInfo);
                // The rate's detail is looked up by the list item's tag, while the currency scheme
                // below uses the model's SelectedTag.
                detail = rates->GetDetailByID(session::ContextProps(), NumberIn(SelectedItemTag()));
            }
            auto viewer = Create<contracts::IViewMain>(progid::kViewMain);
            if (viewer->EditRate(session::SystemContext(), 1, detail)) builder_.RefreshNode({current});
            return;  // refreshed here: the caller neither refreshes nor re-selects
        }
        if (path.Is(3, "外币折算方案")) {
            if (!path.IsEmpty(4)) return;
            session::CheckRight(session::ContextProps(), rights::kTranslationSchemes, session::kAccessChange, true);
            runtime::Variant detail;
            {
                auto schemes = Create<contracts::ISchemaInfo>(progid::kSchemaInfo);
                detail = schemes->GetDetailByID(session::ContextProps(), NumberIn(model_.SelectedTag));
            }
            auto viewer = Create<contracts::IViewMain>(progid::kViewMain);
            viewer->CrWin(session::SystemContext());
            if (viewer->EditCurrencySchema(1, detail)) builder_.RefreshNode({current});
            return;
        }
        if (!path.Is(3, "合并方案")) return;

        if (path.IsEmpty(4)) {
            // With no level 4, the selected item is a frame, identified by the leading number of
            // its tag.
            changed = OrganisationViewer()->UpdateFrame(NumberIn(model_.SelectedTag));
            if (changed) builder_.RefreshNode({current, std::string(paths::kTemplates)});
            return;
        }
        switch (model_.SelectedTypeID) {
            case types::kScheme:
                changed = OrganisationViewer()->UpdateClass(NumberIn(model_.SelectedTag));
                if (changed) builder_.RefreshNode({current, std::string(paths::kConsolidatedTemplates)});
                return;
            case types::kSchemeMember:
            case types::kSchemeMemberOther: {
                const std::string tag = SelectedItemTag();
                // A holding company is refused with a message, and changed stays false.
                if (IsHoldingCompany(tag)) {
                    ShowMessage("不能修改控股公司！");
                    return;
                }
                // The first member kind is updated as kind 1 and refreshes the schemes path; the
                // other kind is updated as 2 and refreshes the consolidated templates.
                const bool firstKind = model_.SelectedTypeID == types::kSchemeMember;
                changed = OrganisationViewer()->UpdateCompany(tag, model_.SelectedKey, firstKind ? 1 : 2);
                if (changed)
                    builder_.RefreshNode({current, std::string(firstKind ? paths::kSchemes
                                                                         : paths::kConsolidatedTemplates)});
                return;
            }
            default: return;
        }
    });
    return changed;
}

bool ObjectEditor::IsHoldingCompany(const std::string& tag) {
    // An empty tag never counts as holding and calls no service.
    if (tag.empty()) return false;
    bool holding = false;
    runtime::ReportAtBoundary(session::ErrorReport(), [&] {
        // A malformed tag raises inside the boundary, which reports it and leaves holding false;
        // with "x:3|y:17" the object is holding when scheme 3's holding company is 17.
        const CompanyTagIds ids = ParseCompanyTag(tag);
        int32_t scheme = ids.schemeId;
        auto companies = Create<contracts::IOrgCompanyInfo>(progid::kOrgCompanyInfo);
        holding = companies->GetHoldCompany(session::GetLoginProps(), scheme) == ids.companyId;
    });
    return holding;
}

// --- Objects gone meanwhile -----------------------------------------------------------------------

bool ObjectEditor::SelectedObjectGone() {
    // SelectedKey 0 means nothing is selected, which never counts as gone; otherwise GoneFrom
    // returning a value means the object is gone.
    return model_.SelectedKey != 0 && stale_.GoneFrom(model_.SelectedKey, SelectedItemText()).has_value();
}

// --- Deleting --------------------------------------------------------------------------------------

void ObjectEditor::DeleteSelectedItem() {
    // The checks run in a fixed order, nothing selected, then a system id, then read-only, then
    // gone, before DeleteItem asks any question: 9999 is refused, 10000 goes on.
    if (model_.SelectedKey == 0) return;
    if (model_.SelectedKey <= kLastSystemPath) {
        ShowMessage("不能删除系统路径！");
        return;
    }
    if (model_.SelectedReadOnly) {
        ShowMessage("当前数据项为只读属性，不允许删除！");
        return;
    }
    // Asking about an object another user already deleted would be a question with no answer.
    if (SelectedObjectGone()) return;
    if (!DeleteItem()) return;
    const int32_t current = model_.CurPathKey;
    builder_.ReloadSubtree(current);
    builder_.ReloadChildNodes(current);
    listPane_.FillList(current);
    lv_.SetFocus();
}

bool ObjectEditor::DeleteItem() {
    bool deleted = false;
    runtime::ReportAtBoundary(session::ErrorReport(), [&] {
        const PathLevels path(model_.CurPathName);
        if (!path.Is(2, "系统管理")) return;
        const std::string current = model_.CurPathName;
        // The question names the item's shown text and its type name after LookupText has
        // translated it.
        const std::string question = foundation::FormatText(
            "您确信要删除名称为： %1 的 %2 吗？", {SelectedItemText(), LookupText(model_.SelectedTypeName)});
        // Being a lambda, the question is asked only after a branch's path checks pass, and at
        // most once.
        auto confirmed = [&] { return session::FrameworkServices().AskQuestion(question, 0); };

        if (path.Is(3, "汇率体系")) {
            // The right to delete is checked only after the user has confirmed.
            if (!path.IsEmpty(4) || !confirmed()) return;
            session::CheckRight(session::ContextProps(), rights::kRateSystems, session::kAccessDelete, true);
            auto rates = Create<contracts::IRateUpdate>(progid::kRateUpdate);
            deleted = rates->Delete(session::ContextProps(), NumberIn(model_.SelectedTag));
            if (deleted) builder_.RefreshNode({current});
            return;
        }
        if (path.Is(3, "外币折算方案")) {
            if (!path.IsEmpty(4) || !confirmed()) return;
            session::CheckRight(session::ContextProps(), rights::kTranslationSchemes, session::kAccessDelete, true);
            auto schemes = Create<contracts::ISchemaUpdate>(progid::kSchemaUpdate);
            deleted = schemes->Delete(session::ContextProps(), 1, NumberIn(model_.SelectedTag));
            if (deleted) builder_.RefreshNode({current});
            return;
        }
        if (!path.Is(3, "合并方案")) return;

        if (path.IsEmpty(4)) {
            if (!confirmed()) return;
            deleted = OrganisationViewer()->DeleteFrame(NumberIn(model_.SelectedTag));
            if (deleted) builder_.RefreshNode({current, std::string(paths::kTemplates)});
            return;
        }
        switch (model_.SelectedTypeID) {
            case types::kScheme:
                if (!confirmed()) return;
                deleted = OrganisationViewer()->DeleteClass(NumberIn(model_.SelectedTag));
                break;
            case types::kSchemeMember:
            case types::kSchemeMemberOther: {
                if (!confirmed()) return;
                auto viewer = OrganisationViewer();
                // The company id comes from the second field of the selected tag, and the scheme
                // from the current node's tag; a malformed tag raises and is reported at the
                // boundary.
                const double company = TagFieldNumber(model_.SelectedTag, 1);
                deleted = viewer->RemoveCompanyFromClass(NumberIn(model_.CurPathTag), company);
                break;
            }
            default: return;
        }
        // Both deletes in the switch refresh the current path and the consolidated templates.
        if (deleted) builder_.RefreshNode({current, std::string(paths::kConsolidatedTemplates)});
    });
    return deleted;
}

// --- Properties ------------------------------------------------------------------------------------

void ObjectEditor::ShowNodeProperties() { ShowProperties(model_.CurPathKey, true); }

void ObjectEditor::ShowItemProperties() { ShowProperties(model_.SelectedKey, false); }

void ObjectEditor::ShowProperties(int32_t pathId, bool write) {
    std::shared_ptr<FrmProperty> dialog = FrmProperty::Create(toolkit_);
    struct Unloader {
        FrmProperty& dialog;
        // The dialog is unloaded on every way out: an early return on no record, the end of a
        // read-only showing, or an update error that propagates.
        ~Unloader() { IgnoreStep([&] { dialog.Unload(); }); }
    } unload{*dialog};

    runtime::Recordset& list = session::Require(model_.TreeList, "tree list");
    list.SetFilter(PathIdFilter(pathId));
    const bool editable = pathId >= kFirstEditablePath;
    dialog->SetEditable(editable);
    // When the list has no record for the id, the dialog is unloaded without ever being shown.
    if (list.Eof()) return;
    dialog->ShowRecord(list);
    // The parent id is read before the dialog loop, so the refresh after it does not depend on
    // where the list stands then.
    const int32_t parentId = list.Field("FParentID").ToLong();
    // What the dialog shows: the service stores only what the user changed over it and refuses
    // when another user changed the same property meanwhile.
    runtime::ParamDictionaryRef shown = runtime::ParamDictionary::Create();
    // FName and FRemark are kept as text and the three flags as booleans, each under an "Old."
    // key.
    for (const char* key : {"FName", "FRemark", "FReadOnly", "FDeleted", "FVisible"})
        shown->Item(std::string("Old.") + key, key == std::string("FName") || key == std::string("FRemark")
                                                   ? runtime::Variant(list.Field(key).ToString())
                                                   : runtime::Variant(list.Field(key).ToBool()));
    // The dialog is shown again after a concurrent-change refusal, and the loop ends only when the
    // update is stored, the user cancels, or another error propagates.
    for (;;) {
        dialog->ShowModal();
        // In read-only use, or after a cancel, the function ends without storing anything or
        // refreshing the tree.
        if (!write || !dialog->RetStatus) return;

        runtime::ParamDictionaryRef values = dialog->Values();
        // A system path's remark is shown translated and locked: writing it back would store the
        // translation in place of the original.
        if (!editable) values->Remove("FRemark");
        for (const std::string& key : shown->Keys())
            if (editable || key != "Old.FRemark") values->Item(key, shown->Item(key));
        auto update = Create<contracts::ITreeViewUpdate>(progid::kTreeViewUpdate);
        try {
            update->Update(session::ContextProps(), pathId, values);
            break;
        } catch (const runtime::Error& e) {
            // Any other error leaves ShowProperties, and the guard unloads the dialog.
            if (e.Number() != contracts::kConcurrentChange) throw;
            // Nothing was stored: the dialog comes back with the user's input, to cancel.
            session::ReportError(e);
            // RetStatus is reset so that a true left over from the refused attempt cannot carry
            // into the next round.
            dialog->RetStatus = false;
        }
    }
    // Only after a successful store is the parent's node refreshed, so the tree shows the changed
    // object.
    builder_.RefreshNode({parentId});
}

}  // namespace quenta::navigator
