#pragma once
// Framework services for tests, standard C++ only: every message, error report, question,
// popup and combo selection is recorded; questions are answered from a queue.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "quenta/contracts/framework.h"

namespace platform::framework {

class ScriptedFrameworkServices : public quenta::contracts::IFrameworkServices {
public:
    struct Question {
        std::string text;
        int32_t style = 0;
        bool answer = false;
        bool scripted = false;  // false when the queue was empty and the default answered
    };
    struct ComboSelection {
        std::string comboName;
        runtime::Variant value;
        int selectedIndex = -1;  // -1 when no item carried the value
    };
    using PopupAction = std::function<void(const std::shared_ptr<quenta::contracts::widgets::IBand>&)>;

    void ReportError(const runtime::Error& error, const runtime::VariantArray& args) override;
    void ShowMessage(const std::string& text) override;
    bool AskQuestion(const std::string& text, int32_t style) override;
    void PopupBand(const std::shared_ptr<quenta::contracts::widgets::IBand>& band) override;
    // Really selects through the combo port, so code under test sees the selection.
    void SelectComboItem(quenta::contracts::widgets::IComboBox& combo, const runtime::Variant& value,
                         bool flag1, bool flag2) override;

    // --- Scripting ---
    void QueueAnswer(bool yes) { answers_.push_back(yes); }
    void SetDefaultAnswer(bool yes) { defaultAnswer_ = yes; }
    std::size_t PendingAnswers() const { return answers_.size(); }
    // What the user does while the next popup is open (e.g. click a tool of its bar);
    // popups without a queued action just close.
    void QueuePopupAction(PopupAction action) { popupActions_.push_back(std::move(action)); }

    // --- Records ---
    const std::vector<runtime::Error>& Errors() const { return errors_; }
    const std::vector<std::string>& Messages() const { return messages_; }
    const std::vector<Question>& Questions() const { return questions_; }
    std::size_t UnscriptedQuestions() const;
    const std::vector<std::string>& Popups() const { return popups_; }  // band names
    // The bands themselves, one per popup: a band's name may stand in several windows' bars.
    const std::vector<std::weak_ptr<quenta::contracts::widgets::IBand>>& PoppedBands() const { return poppedBands_; }
    const std::vector<ComboSelection>& ComboSelections() const { return combos_; }
    // Every call in order, as "error: <number> <description>", "message: <text>",
    // "question: <text>", "popup: <band>", "combo: <name>=<value>".
    const std::vector<std::string>& Journal() const { return journal_; }
    void Clear();

private:
    std::vector<runtime::Error> errors_;
    std::vector<std::string> messages_, popups_, journal_;
    std::vector<std::weak_ptr<quenta::contracts::widgets::IBand>> poppedBands_;
    std::vector<Question> questions_;
    std::vector<ComboSelection> combos_;
    std::deque<bool> answers_;
    std::deque<PopupAction> popupActions_;
    bool defaultAnswer_ = false;
};

// Registers the object under the framework-services identifier and a CommonUtilities over an
// in-memory settings store under the common-utilities identifier (for the life of the process).
void RegisterScriptedFramework(std::shared_ptr<ScriptedFrameworkServices> services);

}  // namespace platform::framework
