/*
 * Handles the F1 key by creating the help viewer on first use and keeping it in the module state,
 * so later calls reuse it. It then forwards the context id and the extra texts and numbers to that
 * viewer.
 */
#include "quenta/foundation/context_help.h"

#include "quenta/contracts/prog_ids.h"
#include "quenta/module_state.h"
#include "runtime/component_registry.h"

namespace quenta::foundation {

bool ShowContextHelp(int32_t keyCode, int32_t helpId, std::string text1, int32_t number1, std::string text2,
                     int32_t number2) {
    if (keyCode != kKeyF1) return false;
    auto& help = State().help;
    if (!help) help = runtime::CreateObject<contracts::IHelpViewer>(contracts::progid::kHelp);
    help->ShowHELP(helpId, int16_t{0}, text1, number1, text2, number2);
    return true;
}

}  // namespace quenta::foundation
