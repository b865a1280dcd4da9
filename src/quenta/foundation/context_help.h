#pragma once
// Opens a help topic by numeric context id when the key pressed is F1.
#include <cstdint>
#include <string>

namespace quenta::foundation {

inline constexpr int32_t kKeyF1 = 112;

// Help context ids shared by several windows.
inline constexpr int32_t kHelpContents = 70001;

// Returns false for any key but F1. For F1 creates the help component on first use (kept
// for the process) and asks it for the topic; true when it did. A failure to create or call
// the component reaches the caller.
bool ShowContextHelp(int32_t keyCode, int32_t helpId, std::string text1 = {}, int32_t number1 = 0,
                     std::string text2 = {}, int32_t number2 = 0);

}  // namespace quenta::foundation
