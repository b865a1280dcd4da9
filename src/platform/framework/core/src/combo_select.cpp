/*
 * Selects the first combo item whose data equals the wanted value as a double; empty, null or
 * non-numeric values return -1 without touching the selection.
 */
#include "framework/combo_select.h"

#include "quenta/contracts/widgets/combo_box.h"

namespace platform::framework {

int SelectComboByItemData(quenta::contracts::widgets::IComboBox& combo, const runtime::Variant& value) {
    if (value.IsEmpty() || value.IsNull() || !value.IsNumeric()) return -1;
    double wanted = value.ToDouble();
    for (int i = 0, n = combo.Count(); i < n; ++i) {
        // Both sides are compared as doubles, so an item holding 3 matches a wanted value of 3.0.
        if (double(combo.ItemData(i)) == wanted) {
            combo.SetListIndex(i);
            return i;
        }
    }
    return -1;
}

}  // namespace platform::framework
