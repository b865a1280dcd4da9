#pragma once
// The window's key preview: F1 opens context help, and keys that stand for a menu shortcut of
// the console are turned into a click on the console's tool and swallowed, so the console's
// shortcuts work while the focus is in the tree, the list or a hosted control.
#include <cstdint>
#include <memory>

#include "quenta/contracts/widgets/toolbar.h"
#include "quenta/contracts/widgets/tree_view.h"
#include "quenta/navigator/model/navigator_model.h"
#include "quenta/navigator/parts/ports.h"

namespace quenta::navigator {

namespace help {
// Topics of two fixed tree nodes.
inline constexpr int32_t kNodeK40 = 70186;
inline constexpr int32_t kNodeK220 = 70043;
}  // namespace help

// The console's menu shortcut code of a key and shift state (1 Shift, 2 Ctrl, 4 Alt); 0 for
// none. F11 and F12 give the codes of other F keys, as the console's tools carry them.
int32_t ShortcutCodeOf(int keyCode, int shift);

// The first tool, in band order, of a band whose flag is set, that carries the code; null for
// code 0 and when none does.
std::shared_ptr<contracts::widgets::ITool> FindToolByShortcut(const contracts::widgets::IToolbar& bar,
                                                             int32_t code);

class KeyboardHelp {
public:
    // `ownKeys` (may be null) gets the keys that pass the console's shortcuts.
    KeyboardHelp(NavigatorModel& model, contracts::widgets::ITreeView& tree, IFunctionPane& pane,
                 IOwnKeys* ownKeys = nullptr);

    // The window's key preview. Setting both to 0 swallows the key; a key that is no shortcut
    // of an enabled or disabled console tool goes to the own keys, and passes untouched when
    // they do not use it.
    void Form_KeyDown(int& KeyCode, int& Shift);
    // F1 help of the two fixed nodes "K.40" and "K.220"; nothing for any other node.
    void ShowNodeHelp();

private:
    // The console's shortcuts; leaves the key as it was when none takes it.
    void ConsoleShortcut(int& KeyCode, int& Shift);

    NavigatorModel& model_;
    contracts::widgets::ITreeView& tv_;
    IFunctionPane& pane_;
    IOwnKeys* ownKeys_;
};

}  // namespace quenta::navigator
