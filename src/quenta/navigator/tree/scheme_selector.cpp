// The scheme selector above the tree: its entries, the initial choice and the scheme right.
#include "quenta/contracts/prog_ids.h"
#include "quenta/contracts/tree_services.h"
#include "quenta/foundation/text_lookup.h"
#include "quenta/session/login.h"
#include "quenta/navigator/shell/frm_crsub.h"
#include "quenta/navigator/shell/toolbar_model_names.h"
#include "runtime/component_registry.h"
#include "runtime/text.h"

namespace quenta::navigator {

namespace {
// Returns the current scheme type's id, or 0 when reading it fails.
int32_t SchemeTypeId() {
    int32_t id = 0;
    runtime::IgnoreStep([&] { id = session::CurrentSchemeType()->ID(); });
    return id;
}
}  // namespace

// Rebuilds the selector. There is one entry per class of the current scheme type, then the
// system-management entry. The first class matching the filter is chosen, or system management
// when there is none, and the tree is built for that choice.
void FrmCRSub::InitCboClass() {
    w::IImageCombo& cbo = *cboClass_;
    cbo.Clear();
    // Dropping the cached list makes LoadClassList ask the service again.
    inner_.ClassList = nullptr;
    const int32_t typeId = SchemeTypeId();
    const std::string filter = "FRptFrameworkID=" + std::to_string(typeId);

    // With a type id of 0 or less, no class entries are added and only the system-management entry
    // remains.
    if (auto list = LoadClassList(); list && typeId > 0) {
        list->SetFilter(filter);
        for (list->MoveFirst(); !list->Eof(); list->MoveNext()) {
            // An entry that cannot be added (a key twice) is left out.
            runtime::IgnoreStep([&] {
                const std::string classId = list->Field("FClassID").ToString();
                const int level = list->Field("FLevel").ToLong();
                // The indent grows by two per level: level 1 gives 1 and level 2 gives 3. The tag
                // carries the framework id, class id and version.
                cbo.Add(NodeKey(list->Field("FClassID").ToLong()),
                        list->Field("FFrameworkName").ToString() + "." + list->Field("FClassName").ToString(),
                        kSchemeImage, kSchemeImage, 2 * level - 1,
                        MakeClassTag(list->Field("FRptFrameworkID").ToString(), classId,
                                     list->Field("FVerNumber").ToString()));
            });
        }
    }
    // Added after the class entries at indent 1, so it is always the last entry.
    cbo.Add(kSysAdminKey, foundation::LookupText("系统管理"), kSysAdminImage, kSysAdminImage, 1,
            foundation::LookupText(kSysAdminTag));

    // A failed load is not cached, so this asks the service once more.
    std::string choice(kSysAdminKey);
    // When the first load succeeded, this returns the cached list. The message appears only when a
    // scheme type exists but no list could be loaded.
    if (auto list = LoadClassList(); !list) {
        if (typeId > 0) ShowMessage("系统未完成初始化或者当前日期没有有效的合并方案。");
    } else if (typeId > 0) {
        // The filter is set again only if it differs, then the first matching class becomes the
        // choice.
        if (list->Filter() != filter) list->SetFilter(filter);
        list->MoveFirst();
        if (!list->Eof()) choice = NodeKey(list->Field("FClassID").ToLong());
    }
    cbo.SetSelectedIndex(cbo.FindKey(choice));
    BuildTree(false);
}

// Returns the cached list when there is one. On failure the error is reported and null is returned
// without caching, so the next call retries.
runtime::RecordsetRef FrmCRSub::LoadClassList() {
    if (inner_.ClassList) return inner_.ClassList;
    try {
        auto service = runtime::CreateObject<contracts::ITreeViewInfo>(contracts::progid::kTreeViewInfo);
        inner_.ClassList = service->GetClassList(session::ContextProps(), CurCycle()->ReportDate());
        return inner_.ClassList;
    } catch (...) {
        ReportError(runtime::CurrentExceptionAsError());
        return nullptr;
    }
}

// False when nothing is chosen, when the tag is not a class, or on any failure. Otherwise the
// service answers for the tag's scheme id with the login properties.
bool FrmCRSub::HasClassRight() {
    try {
        if (cboClass_->SelectedIndex() < 0) return false;
        const SelectorTag tag = ParseSelectorTag(ChosenSelectorTag());
        if (!tag.IsClass()) return false;
        int32_t schemeId = tag.schemeId;
        auto service = runtime::CreateObject<contracts::ITreeViewInfo>(contracts::progid::kTreeViewInfo);
        return service->GetClassRight(session::GetLoginProps(), schemeId);
    } catch (...) {
        return false;
    }
}

void FrmCRSub::CboClass_Click() {
    const int index = cboClass_->SelectedIndex();
    // Keys are compared without case. A class entry builds the tree with true, hides UniteFrame
    // and attaches the bar. System management or no choice builds it with false.
    if (index >= 0 && !runtime::text::EqualsNoCase(cboClass_->ItemKey(index), kSysAdminKey)) {
        BuildTree(true);
        // A missing band or tool is skipped, and any failure while hiding is ignored.
        runtime::IgnoreStep([&] {
            if (auto band = bar_->Band(bar::kBandLV))
                if (auto tool = band->Tool(bar::kUniteFrame)) tool->SetVisible(false);
        });
        SetToolBar(bar_);
    } else {
        BuildTree(false);
    }
}

void FrmCRSub::EnsureSelectorChoice() {
    // When nothing is chosen, the last entry is picked, which after InitCboClass is system
    // management.
    if (cboClass_->SelectedIndex() < 0 && cboClass_->Count() > 0) cboClass_->SetSelectedIndex(cboClass_->Count() - 1);
}

std::string FrmCRSub::ChosenSelectorTag() const {
    const int index = cboClass_->SelectedIndex();
    // Empty text when nothing is chosen.
    return index < 0 ? std::string() : cboClass_->ItemTag(index);
}

}  // namespace quenta::navigator
