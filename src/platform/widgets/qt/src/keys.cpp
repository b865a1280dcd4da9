// Qt keys to the virtual-key codes the key events carry.
#include <Qt>

#include "widgets/qt/toolkit.h"

namespace widgets::qt {

// Only Shift, Ctrl and Alt are carried over; other modifiers such as Meta or Keypad are dropped,
// so Shift+Ctrl gives kShift|kCtrl and a bare keypad flag gives 0.
int ShiftBitsOf(int mods) {
    int bits = 0;
    if (mods & Qt::ShiftModifier) bits |= w::shift::kShift;
    if (mods & Qt::ControlModifier) bits |= w::shift::kCtrl;
    if (mods & Qt::AltModifier) bits |= w::shift::kAlt;
    return bits;
}

// Returns 0 for any key without a mapping. Letters and top-row digits pass through as their Qt
// codes, and the keypad flag turns digits and operators into their numpad codes.
int VirtualKeyOf(int key, int mods) {
    bool keypad = (mods & Qt::KeypadModifier) != 0;
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return key;  // Qt uses the upper-case codes too
    // Key_7 with the keypad flag gives kNumpad0 + 7; without the flag it gives Key_7 itself.
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return keypad ? w::vk::kNumpad0 + (key - Qt::Key_0) : key;
    // The F-keys are consecutive on both sides: Key_F5 gives kF1 + 4.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return w::vk::kF1 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace: return w::vk::kBack;
    case Qt::Key_Tab: case Qt::Key_Backtab: return w::vk::kTab;
    case Qt::Key_Return: case Qt::Key_Enter: return w::vk::kReturn;
    case Qt::Key_Shift: return w::vk::kShift;
    case Qt::Key_Control: return w::vk::kControl;
    case Qt::Key_Alt: return w::vk::kMenu;
    case Qt::Key_Pause: return 19;
    case Qt::Key_CapsLock: return 20;
    case Qt::Key_Escape: return w::vk::kEscape;
    case Qt::Key_Space: return w::vk::kSpace;
    case Qt::Key_PageUp: return w::vk::kPrior;
    case Qt::Key_PageDown: return w::vk::kNext;
    case Qt::Key_End: return w::vk::kEnd;
    case Qt::Key_Home: return w::vk::kHome;
    case Qt::Key_Left: return w::vk::kLeft;
    case Qt::Key_Up: return w::vk::kUp;
    case Qt::Key_Right: return w::vk::kRight;
    case Qt::Key_Down: return w::vk::kDown;
    case Qt::Key_Print: return 44;
    case Qt::Key_Insert: return w::vk::kInsert;
    case Qt::Key_Delete: return w::vk::kDelete;
    case Qt::Key_Menu: return 93;
    // Off the keypad the asterisk gives 0, and plus gives the same 187 as the equals key.
    case Qt::Key_Asterisk: return keypad ? w::vk::kMultiply : 0;
    case Qt::Key_Plus: return keypad ? w::vk::kAdd : 187;
    case Qt::Key_Minus: return keypad ? w::vk::kSubtract : 189;
    case Qt::Key_Period: return keypad ? w::vk::kDecimal : 190;
    case Qt::Key_Slash: return keypad ? w::vk::kDivide : 191;
    case Qt::Key_NumLock: return 144;
    case Qt::Key_ScrollLock: return 145;
    case Qt::Key_Semicolon: return 186;
    case Qt::Key_Equal: return 187;
    case Qt::Key_Comma: return 188;
    case Qt::Key_QuoteLeft: return 192;
    case Qt::Key_BracketLeft: return 219;
    case Qt::Key_Backslash: return 220;
    case Qt::Key_BracketRight: return 221;
    case Qt::Key_Apostrophe: return 222;
    default: return 0;
    }
}

}  // namespace widgets::qt
