/*
 * Turns the window's key preview into console tool clicks and context help. Form_KeyDown first
 * hands the key to ConsoleShortcut. That method handles F1 itself and otherwise maps the key with
 * ShortcutCodeOf to a code. FindToolByShortcut then looks that code up on the console bar of
 * model_.ThisForm, and a matching tool is run and the key is zeroed. A key still nonzero and not
 * F1 then goes to ownKeys_, which may swallow it too. Calls into the tree, the console and the own
 * keys run inside IgnoreStep, so their failures do not reach the caller.
 */
#include "quenta/navigator/parts/keyboard_help.h"

#include "quenta/contracts/prog_ids.h"
#include "quenta/contracts/widgets/types.h"
#include "quenta/foundation/context_help.h"
#include "quenta/navigator/parts/function_pane.h"
#include "runtime/error.h"
#include "runtime/text.h"

namespace quenta::navigator {

namespace w = contracts::widgets;
namespace vk = w::vk;
namespace text = runtime::text;
using runtime::IgnoreStep;

int32_t ShortcutCodeOf(int keyCode, int shift) {
    const bool ctrl = (shift & w::shift::kCtrl) != 0, shifted = (shift & w::shift::kShift) != 0;
    // A letter counts only with Ctrl alone: Ctrl+A gives 65 - 64 = 1, while Ctrl+Shift+A gives 0.
    if (keyCode >= 'A' && keyCode <= 'Z') return shift == w::shift::kCtrl ? keyCode - 64 : 0;
    if (keyCode >= vk::kF1 && keyCode <= vk::kF12) {
        int32_t code = (keyCode - 85) + (ctrl ? 12 : 0) + (shifted ? 24 : 0);
        // F11 and F12 lose one more, plus one with Ctrl and two with Shift, so plain F11 gives
        // (kF11 - 85) - 1.
        if (keyCode >= vk::kF11) code -= 1 + (ctrl ? 1 : 0) + (shifted ? 2 : 0);
        return code;
    }
    // These compare the whole shift state, so for example Ctrl+Alt+Insert gives no code.
    if (keyCode == vk::kInsert && shift == w::shift::kCtrl) return 75;
    if (keyCode == vk::kInsert && shift == w::shift::kShift) return 76;
    if (keyCode == vk::kDelete && shift == 0) return 77;
    if (keyCode == vk::kDelete && shift == w::shift::kShift) return 78;
    if (keyCode == vk::kBack && shift == w::shift::kAlt) return 79;
    return 0;
}

std::shared_ptr<w::ITool> FindToolByShortcut(const w::IToolbar& bar, int32_t code) {
    if (code == 0) return nullptr;
    for (const auto& band : bar.Bands()) {
        if (!band || !band->Visible()) continue;
        for (const auto& tool : band->Tools())
            if (tool && tool->Shortcut() == code) return tool;
    }
    return nullptr;
}

KeyboardHelp::KeyboardHelp(NavigatorModel& model, w::ITreeView& tree, IFunctionPane& pane, IOwnKeys* ownKeys)
    : model_(model), tv_(tree), pane_(pane), ownKeys_(ownKeys) {}

namespace {
void OpenTopic(int32_t topic) {
    IgnoreStep([&] { foundation::ShowContextHelp(foundation::kKeyF1, topic); });
}

bool IsVoucherEditor(const std::string& progId) {
    return text::EqualsNoCase(progId, contracts::progid::kVoucherEdit) ||
           text::EqualsNoCase(progId, contracts::progid::kVoucherEditAlt);
}
}  // namespace

void KeyboardHelp::ShowNodeHelp() {
    std::string key;
    IgnoreStep([&] {
        if (w::TreeNode node = tv_.SelectedNode()) key = text::Trim(node.Key());
    });
    if (text::EqualsNoCase(key, "K.40")) OpenTopic(help::kNodeK40);
    else if (text::EqualsNoCase(key, "K.220")) OpenTopic(help::kNodeK220);
}

void KeyboardHelp::Form_KeyDown(int& KeyCode, int& Shift) {
    // ConsoleShortcut may set KeyCode to 0, which the check below treats as already used.
    ConsoleShortcut(KeyCode, Shift);
    // F1 was help. A console tool that carries a key wins over the navigator's own use of it.
    if (KeyCode == 0 || KeyCode == vk::kF1 || !ownKeys_) return;
    bool used = false;
    // A failure inside HandleKey leaves used false, so the key passes on untouched.
    IgnoreStep([&] { used = ownKeys_->HandleKey(KeyCode, Shift); });
    if (used) {
        KeyCode = 0;
        Shift = 0;
    }
}

void KeyboardHelp::ConsoleShortcut(int& KeyCode, int& Shift) {
    if (KeyCode == vk::kF1) {
        // With a hosted control the model's HelpContextID topic is not opened; only the fixed node
        // topics may open.
        if (model_.SubAppObject) {
            // The hosted control shows its own help; the list's topic is not the one wanted.
            pane_.NotifyHosted(message::kKeyDown);
            ShowNodeHelp();
            return;
        }
        ShowNodeHelp();
        OpenTopic(model_.HelpContextID);
        return;
    }
    if (KeyCode >= 124) return;
    // Alt with a letter opens the window's menus; plain F10 too.
    if (Shift == w::shift::kAlt && (KeyCode == 0 || (KeyCode >= 'A' && KeyCode <= 'Z'))) return;
    if (Shift == 0 && KeyCode == vk::kF10) return;

    // The voucher editors take the keypad "+" as F12: the console's F12 command when a tool
    // carries it, else the editor itself receives F12.
    if (KeyCode == vk::kAdd && IsVoucherEditor(model_.SubAppObjectName)) KeyCode = vk::kF12;

    const int32_t code = ShortcutCodeOf(KeyCode, Shift);
    if (code == 0) return;
    std::shared_ptr<w::IToolbar> consoleBar;
    // If the form or its bar cannot be read, consoleBar stays null and the key passes on.
    IgnoreStep([&] {
        if (model_.ThisForm) consoleBar = model_.ThisForm->ConsoleBar();
    });
    if (!consoleBar) return;
    std::shared_ptr<w::ITool> tool;
    IgnoreStep([&] { tool = FindToolByShortcut(*consoleBar, code); });
    if (!tool) return;
    IgnoreStep([&] {
        if (tool->Enabled()) model_.ThisForm->ExecuteTool(tool);
    });
    // The key is swallowed once a tool carries the code, even when that tool is disabled or
    // running it failed.
    KeyCode = 0;
    Shift = 0;
}

}  // namespace quenta::navigator
