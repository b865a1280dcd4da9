#pragma once
// The navigator's bar as designed: seven bands (two toolbars, five popup menus) and the bar's
// master tools, with their Chinese design texts, and the relabelling into the user's language.
//
// The window calls BuildNavigatorBar once on the bar it created (before anything reads the bar)
// and LocalizeToolbar once during its load, before it re-parents itself.
#include "quenta/contracts/widgets/form.h"
#include "quenta/contracts/widgets/toolbar.h"

namespace quenta::navigator {

// Adds the designed bands and master tools to an empty bar. Tools come visible, enabled and
// unchecked, except uniteFrame in both toolbars, which comes hidden.
void BuildNavigatorBar(contracts::widgets::IToolbar& bar);

// Applies the language font to the window, relabels the window's title label, captions and
// buttons and the bar's tools through the text lookup, and hides the object commands of
// bandMain. A step that fails (missing control, band or tool, failing lookup) is skipped and
// the designed text stays.
void LocalizeToolbar(contracts::widgets::IForm& form, contracts::widgets::IToolbar& bar);

}  // namespace quenta::navigator
