#pragma once
// The properties dialog frmProperty: an object's type, location, creation date, remark and
// three flags. The node dialog lets the user change the remark and the flags of objects that
// are not system paths; the caller writes them on OK.
#include <memory>
#include <string>
#include <string_view>

#include "quenta/contracts/widgets/toolkit.h"
#include "runtime/param_dictionary.h"
#include "runtime/recordset.h"

namespace quenta::navigator {

// Help topic of the dialog.
inline constexpr int32_t kPropertyHelpTopic = 70001;
// The remark holds at most this many characters.
inline constexpr int kRemarkMaxLength = 200;

// The text with each of its blank-separated words replaced, in order, by its text lookup.
std::string TranslateWords(std::string_view text);

class FrmProperty {
public:
    // Builds the designed form (not loaded yet).
    static std::shared_ptr<FrmProperty> Create(contracts::widgets::IToolkit& toolkit);
    ~FrmProperty();
    FrmProperty(const FrmProperty&) = delete;
    FrmProperty& operator=(const FrmProperty&) = delete;

    // True when the dialog was closed with OK.
    bool RetStatus = false;

    // Locks the remark and disables the flags, or the opposite.
    void SetEditable(bool editable);
    // Shows a tree record (FFullPath, FTypeName, FDate, FRemark, FPathID and the flags).
    void ShowRecord(const runtime::Recordset& record);
    // What OK writes: "FRemark" trimmed, "FReadOnly", "FDeleted", and "FVisible" true when the
    // box "隐藏" (hidden) is not ticked.
    runtime::ParamDictionaryRef Values() const;

    void ShowModal();
    void Unload();
    contracts::widgets::IForm& Form() { return *form_; }

private:
    FrmProperty() = default;
    void Build(contracts::widgets::IToolkit& toolkit);
    void OnLoad();

    std::shared_ptr<contracts::widgets::IForm> form_;
    contracts::widgets::ILabel* lb_[4] = {};
    contracts::widgets::ILabel *lbType_ = nullptr, *lbPath_ = nullptr, *ldCreateDate_ = nullptr;
    contracts::widgets::ITextBox* txtRemark_ = nullptr;
    contracts::widgets::ICheckBox *chkReadOnly_ = nullptr, *chkVisible_ = nullptr, *chkDeleted_ = nullptr;
    contracts::widgets::IButton *cmdRight_ = nullptr, *cmdOK_ = nullptr, *cmdCancel_ = nullptr;
};

}  // namespace quenta::navigator
