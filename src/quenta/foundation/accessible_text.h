#pragma once
// Names and descriptions that screen readers read for the library's controls, in the user's
// language. A field takes its name from the label in front of it.
#include <string>
#include <string_view>

#include "quenta/contracts/widgets/control.h"

namespace quenta::foundation {

// A label's caption as a name: without the access-key marker, the closing colon and the
// ideographic spaces that align captions.
std::string NameFromCaption(std::string_view caption);

// Sets the control's accessible name and description, each a key passed through the text
// lookup; never raises.
void DescribeControl(contracts::widgets::IControl& control, std::string_view nameKey,
                     std::string_view descriptionKey = {}) noexcept;
// Names a field after the caption of its label (already looked up); never raises.
void NameAfterLabel(contracts::widgets::IControl& field, std::string_view labelCaption) noexcept;

}  // namespace quenta::foundation
