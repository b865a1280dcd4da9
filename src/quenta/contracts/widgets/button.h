#pragma once
// Command buttons and check boxes. A "&" in a caption marks the access key (Alt + letter).
#include <functional>
#include <string>
#include <string_view>

#include "quenta/contracts/widgets/control.h"

namespace quenta::contracts::widgets {

struct ClickEvents : ControlEvents {
    std::function<void()> Click;
};

class IButton : public IControl {
public:
    ClickEvents& Events() override = 0;
    virtual std::string Caption() const = 0;
    virtual void SetCaption(std::string_view caption) = 0;
    // Enter chooses the form's default button, Esc its cancel button (even while hidden).
    virtual bool IsDefault() const = 0;
    virtual void SetDefault(bool on) = 0;
    virtual bool IsCancel() const = 0;
    virtual void SetCancel(bool on) = 0;
};

enum class CheckState { Unchecked = 0, Checked = 1, Grayed = 2 };

class ICheckBox : public IControl {
public:
    ClickEvents& Events() override = 0;  // Click: the user toggled the box
    virtual std::string Caption() const = 0;
    virtual void SetCaption(std::string_view caption) = 0;
    virtual CheckState Value() const = 0;
    virtual void SetValue(CheckState value) = 0;
    bool Checked() const { return Value() == CheckState::Checked; }
};

}  // namespace quenta::contracts::widgets
