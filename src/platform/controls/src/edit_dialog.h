#pragma once
// The viewers' editing dialog: captioned fields in rows, then OK and Cancel. OK runs the
// dialog's store step; when that raises, nothing was stored (the step writes in one
// transaction), the message is shown and the dialog stays open for the user to correct.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "quenta/contracts/widgets/toolkit.h"
#include "runtime/date.h"

namespace platform::controls {

namespace w = quenta::contracts::widgets;

class EditDialog {
public:
    EditDialog(w::IToolkit& toolkit, const char* formName, std::string caption);
    ~EditDialog();
    EditDialog(const EditDialog&) = delete;
    EditDialog& operator=(const EditDialog&) = delete;

    // A row "caption  [control]"; the stem names the controls: lb<stem> and txt<stem>, ...
    // Captions are base texts, shown in the console's language.
    w::ITextBox& AddText(const std::string& stem, const std::string& caption, const std::string& value);
    w::ICheckBox& AddCheck(const std::string& stem, const std::string& caption, bool value);
    w::IComboBox& AddCombo(const std::string& stem, const std::string& caption);
    w::IDatePicker& AddDate(const std::string& stem, const std::string& caption, const runtime::Date& value);
    // A row that only shows a value (lb<stem>Value).
    void AddInfo(const std::string& stem, const std::string& caption, const std::string& value);

    std::string FormName() const { return form_->Name(); }
    std::string Caption() const { return form_->Caption(); }
    // The rows as shown when the dialog opens ("名称：value"), for the viewers' log.
    std::vector<std::string> Rows() const;

    // Shows the dialog modally. True when OK ran `store` to its end; false on Cancel or close.
    bool Run(std::function<void()> store);

private:
    void Refuse(const std::string& message);

    std::shared_ptr<w::IForm> form_;
    struct Row {
        std::string caption;
        std::function<std::string()> value;
    };
    std::vector<Row> rows_;
    std::function<void()> store_;
    bool stored_ = false;
};

// Refuses a name the user typed before anything is stored: empty or only blanks, or with the
// path separator "\", or with a services::NameFault (control or direction characters, only
// invisible ones). The name is otherwise kept exactly as typed, blanks included.
void CheckTypedName(const std::string& name);

}  // namespace platform::controls
