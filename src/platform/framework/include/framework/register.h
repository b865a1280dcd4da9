#pragma once
// Registers the Qt framework services and CommonUtilities (QSettings store) under their
// programmatic identifiers in the process registry.
#include "framework/message_boxes.h"

namespace platform::framework {

// text translates the boxes' own labels (title, "错误号", ...); identity when empty.
void RegisterFramework(TextFn text = {});

}  // namespace platform::framework
