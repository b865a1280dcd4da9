#pragma once
// Opening a node's function: the list of its children, or the function control of its row in
// the dispatch table after that row's rights checks; the no-right control when they fail.
//
// The window's node selection calls OpenFunction when it opens a node, with the tree list
// positioned on the node's record; navigation by path does the same for its target.
#include "quenta/navigator/tree/dispatch_table.h"

namespace quenta::navigator {

class FrmCRSub;

// Opens the function of the tree list's current record. Opening the function already shown
// re-shows it with the new context instead of hosting it again. Failures while re-showing
// reach the caller; failures while switching functions end in the no-right control.
void OpenFunction(FrmCRSub& frm);

}  // namespace quenta::navigator
