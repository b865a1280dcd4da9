/*
 * Records each framework-service call in a list for its kind and in one shared journal, in call
 * order. Questions take the front of the answer queue, or the default answer when the queue is
 * empty. Popups run the front queued action, if any, with the band. Combo selection goes through
 * the real combo, so the code under test sees its effect. Clear empties the records and both
 * queues but keeps the default answer.
 */
#include "framework/scripted_services.h"

#include <algorithm>

#include "framework/combo_select.h"
#include "framework/common_utilities.h"
#include "quenta/contracts/prog_ids.h"
#include "quenta/contracts/widgets/combo_box.h"
#include "quenta/contracts/widgets/toolbar.h"
#include "runtime/component_registry.h"

namespace platform::framework {

namespace progid = quenta::contracts::progid;

void ScriptedFrameworkServices::ReportError(const runtime::Error& error, const runtime::VariantArray&) {
    errors_.push_back(error);
    journal_.push_back("error: " + std::to_string(error.Number()) + " " + error.Description());
}

void ScriptedFrameworkServices::ShowMessage(const std::string& text) {
    messages_.push_back(text);
    journal_.push_back("message: " + text);
}

bool ScriptedFrameworkServices::AskQuestion(const std::string& text, int32_t style) {
    // Starts as the default answer and unscripted; a queued answer replaces both and is used up.
    Question q{text, style, defaultAnswer_, false};
    if (!answers_.empty()) {
        q.answer = answers_.front();
        q.scripted = true;
        answers_.pop_front();
    }
    questions_.push_back(q);
    journal_.push_back("question: " + text);
    return q.answer;
}

void ScriptedFrameworkServices::PopupBand(const std::shared_ptr<quenta::contracts::widgets::IBand>& band) {
    // A null band is recorded under an empty name and still uses up a queued action, which then
    // receives the null band.
    std::string name = band ? band->Name() : std::string();
    popups_.push_back(name);
    poppedBands_.push_back(band);
    journal_.push_back("popup: " + name);
    if (popupActions_.empty()) return;
    // The action is taken off the queue before it runs, so a popup it opens itself gets the next
    // queued action.
    auto action = std::move(popupActions_.front());
    popupActions_.pop_front();
    if (action) action(band);
}

void ScriptedFrameworkServices::SelectComboItem(quenta::contracts::widgets::IComboBox& combo,
                                                const runtime::Variant& value, bool, bool) {
    int index = SelectComboByItemData(combo, value);
    // Object values go into the journal as a fixed marker instead of being turned into text.
    std::string shown = value.IsObject() ? std::string("<object>") : value.ToString();
    combos_.push_back({combo.Name(), value, index});
    journal_.push_back("combo: " + combo.Name() + "=" + shown);
}

std::size_t ScriptedFrameworkServices::UnscriptedQuestions() const {
    return size_t(std::count_if(questions_.begin(), questions_.end(), [](const Question& q) { return !q.scripted; }));
}

void ScriptedFrameworkServices::Clear() {
    errors_.clear();
    messages_.clear();
    popups_.clear();
    poppedBands_.clear();
    journal_.clear();
    questions_.clear();
    combos_.clear();
    answers_.clear();
    popupActions_.clear();
}

void RegisterScriptedFramework(std::shared_ptr<ScriptedFrameworkServices> services) {
    auto& registry = runtime::ComponentRegistry::Instance();
    registry.Register(progid::kFrameworkServices, [services] { return services; });
    auto utilities = std::make_shared<CommonUtilities>(std::make_shared<MemorySettingsStore>());
    registry.Register(progid::kCommonUtilities, [utilities] { return utilities; });
}

}  // namespace platform::framework
