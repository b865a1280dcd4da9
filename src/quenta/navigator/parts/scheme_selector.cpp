/*
 * Fills the scheme combo from the class list of the current period and records each choice in the
 * model through ReadChoice. LoadClassList fetches that list from the tree-view info service and
 * caches it in model_.ClassList. InitCboClass empties the combo and the cache, adds one entry per
 * scheme of the current scheme type and then a system-management entry, chooses a default and
 * calls BuildTree(false). CboClass_Click reacts to a choice by rebuilding the tree and putting a
 * toolbar in place. Choose and SelectEntry only change the choice, while ChooseEntry also runs the
 * click handling.
 */
#include "quenta/navigator/parts/scheme_selector.h"

#include "quenta/contracts/prog_ids.h"
#include "quenta/contracts/tree_services.h"
#include "quenta/foundation/text_lookup.h"
#include "quenta/navigator/parts/common.h"
#include "quenta/navigator/parts/toolbar_names.h"
#include "quenta/session/login.h"
#include "runtime/component_registry.h"
#include "runtime/text.h"

namespace quenta::navigator {

namespace w = contracts::widgets;

namespace {
// Answers 0 when the current scheme type cannot be read; callers treat an id of 0 or less as no
// type, so no scheme entries are added.
int32_t SchemeTypeId() {
    int32_t id = 0;
    runtime::IgnoreStep([&] { id = session::CurrentSchemeType()->ID(); });
    return id;
}
}  // namespace

SchemeSelector::SchemeSelector(NavigatorModel& model, w::IImageCombo& combo, std::shared_ptr<w::IToolbar> bar,
                               ITreeBuilder& tree, INodeSelection& selection)
    : model_(model), combo_(combo), bar_(std::move(bar)), tree_(tree), selection_(selection) {}

// The index is set on the combo first so that ReadChoice reads it back from there; an index of -1
// clears the model's chosen scheme.
void SchemeSelector::Choose(int index) {
    combo_.SetSelectedIndex(index);
    ReadChoice();
}

void SchemeSelector::ReadChoice() {
    const int index = combo_.SelectedIndex();
    if (index < 0) model_.SetChosenScheme(std::nullopt);
    else model_.SetChosenScheme(ParseSelectorTag(combo_.ItemTag(index)));
}

void SchemeSelector::InitCboClass() {
    combo_.Clear();
    ReadChoice();
    // ReadChoice runs after Clear so the model drops the old list's scheme; clearing the cache
    // makes LoadClassList ask the service again for the current period.
    model_.ClassList = nullptr;
    const int32_t typeId = SchemeTypeId();
    // Rows of the current type only, for example type 3 gives "FRptFrameworkID=3". The same text
    // is compared below to tell whether the list still carries this filter.
    const std::string filter = "FRptFrameworkID=" + std::to_string(typeId);

    if (auto list = LoadClassList(); list && typeId > 0) {
        list->SetFilter(filter);
        for (list->MoveFirst(); !list->Eof(); list->MoveNext()) {
            // An entry that cannot be added (a key twice) is left out.
            runtime::IgnoreStep([&] {
                const std::string classId = list->Field("FClassID").ToString();
                const int level = list->Field("FLevel").ToLong();
                // The indent is 2*level-1, so level 1 gives 1 and level 2 gives 3, placing
                // sub-schemes deeper. The key comes from the numeric class id, and the caption is
                // "framework.class".
                combo_.Add(NodeKey(list->Field("FClassID").ToLong()),
                           list->Field("FFrameworkName").ToString() + "." + list->Field("FClassName").ToString(),
                           kSchemeImage, kSchemeImage, 2 * level - 1,
                           MakeClassTag(list->Field("FRptFrameworkID").ToString(), classId,
                                        list->Field("FVerNumber").ToString()));
            });
        }
    }
    // Added after the schemes, so it is the last entry; EnsureChoice relies on this when it picks
    // the last index.
    combo_.Add(kSysAdminKey, foundation::LookupText("系统管理"), kSysAdminImage, kSysAdminImage, 1,
               foundation::LookupText(kSysAdminTag));

    // A failed load is not cached, so this asks the service once more.
    std::string choice(kSysAdminKey);
    // This second call normally returns the list cached by the first. When there is no list, the
    // message shows only if a scheme type exists.
    if (auto list = LoadClassList(); !list) {
        if (typeId > 0) ShowMessage("系统未完成初始化或者当前日期没有有效的合并方案。");
    } else if (typeId > 0) {
        // The first row of the filtered list becomes the default choice; with no row, or no type,
        // system management stays chosen.
        if (list->Filter() != filter) list->SetFilter(filter);
        list->MoveFirst();
        if (!list->Eof()) choice = NodeKey(list->Field("FClassID").ToLong());
    }
    // If FindKey misses it answers -1, and Choose then leaves nothing chosen.
    Choose(combo_.FindKey(choice));
    tree_.BuildTree(false);
}

// A cached list is returned without a service call. On failure the error is reported and null is
// returned, and the cache stays null so the next call retries.
runtime::RecordsetRef SchemeSelector::LoadClassList() {
    if (model_.ClassList) return model_.ClassList;
    try {
        auto service = runtime::CreateObject<contracts::ITreeViewInfo>(contracts::progid::kTreeViewInfo);
        model_.ClassList = service->GetClassList(session::ContextProps(), CurrentCycle()->ReportDate());
        return model_.ClassList;
    } catch (...) {
        ReportError(runtime::CurrentExceptionAsError());
        return nullptr;
    }
}

// False when nothing is chosen, when the chosen tag is not a class, or when any step throws;
// otherwise it returns the service's answer for the scheme id.
bool SchemeSelector::HasClassRight() {
    try {
        if (!model_.HasChosenScheme()) return false;
        const SelectorTag& tag = model_.ChosenScheme();
        if (!tag.IsClass()) return false;
        int32_t schemeId = tag.schemeId;  // passed by reference
        auto service = runtime::CreateObject<contracts::ITreeViewInfo>(contracts::progid::kTreeViewInfo);
        return service->GetClassRight(session::GetLoginProps(), schemeId);
    } catch (...) {
        return false;
    }
}

void SchemeSelector::CboClass_Click() {
    // The model gets the new choice before the tree is rebuilt from it.
    ReadChoice();
    const int index = combo_.SelectedIndex();
    // Keys are compared ignoring case. No selection and system management both lead to
    // BuildTree(false).
    if (index >= 0 && !runtime::text::EqualsNoCase(combo_.ItemKey(index), kSysAdminKey)) {
        tree_.BuildTree(true);
        runtime::IgnoreStep([&] {
            // Hides uniteFrame on bandLV; a missing band or tool simply leaves it alone.
            if (auto band = bar_->Band(bar::kBandLV))
                if (auto tool = band->Tool(bar::kUniteFrame)) tool->SetVisible(false);
        });
        selection_.SetToolBar(bar_);
        // A function still hosted at the same place under the new scheme keeps its own bar.
        if (model_.SubAppObject) selection_.HandOverToolbar();
    } else {
        tree_.BuildTree(false);
    }
}

void SchemeSelector::EnsureChoice() {
    // Nothing chosen and at least one entry: picks the last one, which after InitCboClass is
    // system management.
    if (combo_.SelectedIndex() < 0 && combo_.Count() > 0) Choose(combo_.Count() - 1);
}

bool SchemeSelector::SelectEntry(std::string_view key) {
    const int index = combo_.FindKey(key);
    if (index < 0) return false;
    Choose(index);
    return true;
}

bool SchemeSelector::ChooseEntry(std::string_view key) {
    if (!SelectEntry(key)) return false;
    // The click handling runs only when the key exists and the combo really holds a selection; it
    // is what rebuilds the tree.
    if (combo_.SelectedIndex() < 0) return false;
    CboClass_Click();
    return true;
}

}  // namespace quenta::navigator
