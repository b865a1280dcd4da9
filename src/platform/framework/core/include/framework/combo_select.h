#pragma once
// Combo selection by item data, shared by the Qt and the scripted framework services.
#include "runtime/variant.h"

namespace quenta::contracts::widgets {
class IComboBox;
}

namespace platform::framework {

// Selects the first item whose item data equals value (compared as numbers); returns its
// index, or -1 and leaves the selection alone when no item carries the value or the value
// is not a number.
int SelectComboByItemData(quenta::contracts::widgets::IComboBox& combo, const runtime::Variant& value);

}  // namespace platform::framework
