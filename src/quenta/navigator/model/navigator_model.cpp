/*
 * Fills and clears groups of NavigatorModel's public fields from a tree-list record by column
 * name. It also defines the empty SelectorTag that ChosenScheme returns while nothing is chosen.
 */
#include "quenta/navigator/model/navigator_model.h"

namespace quenta::navigator {

const SelectorTag NavigatorModel::kNothingChosen{};

// Only the Selected… group changes; the CurPath… fields are kept.
void NavigatorModel::ClearListSelection(bool selectedReadOnly) {
    SelectedKey = 0;
    SelectedTypeID = 0;
    SelectedTypeName.clear();
    SelectedTag.clear();
    SelectedDetail = false;
    SelectedReadOnly = selectedReadOnly;
}

// Reads the record's current row only; the caller positions the recordset.
void NavigatorModel::SetCurrentPath(const runtime::Recordset& record) {
    CurPathKey = record.Field("FPathID").ToLong();
    CurPathTypeName = record.Field("FTypeName").ToString();
    CurPathTypeID = record.Field("FType").ToLong();
    CurPathReadOnly = record.Field("FReadOnly").ToBool();
    CurPathName = record.Field("FFullPath").ToString();
    CurPathTag = record.Field("FTag").ToString();
}

// Unlike ClearListSelection, this leaves SelectedKey as it was.
void NavigatorModel::SetSelectedItem(const runtime::Recordset& record) {
    SelectedTypeName = record.Field("FTypeName").ToString();
    SelectedTypeID = record.Field("FType").ToLong();
    SelectedDetail = record.Field("FDetail").ToBool();
    SelectedReadOnly = record.Field("FReadOnly").ToBool();
    SelectedTag = record.Field("FTag").ToString();
}

}  // namespace quenta::navigator
