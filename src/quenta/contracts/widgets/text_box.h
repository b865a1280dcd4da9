#pragma once
// Text box: text with a selection, a length limit, key filtering and validation on leaving.
// Positions and lengths count characters (Unicode code points), not bytes.
#include <functional>
#include <string>
#include <string_view>

#include "quenta/contracts/widgets/control.h"

namespace quenta::contracts::widgets {

struct TextBoxEvents : ControlEvents {
    // A typed character before it is inserted (8 = backspace). Setting it to 0 discards the key;
    // setting another code inserts that character instead.
    std::function<void(int& keyAscii)> KeyPress;
    std::function<void()> Change;  // the text changed, by the user or by code
};

class ITextBox : public IControl {
public:
    TextBoxEvents& Events() override = 0;

    virtual std::string Text() const = 0;
    virtual void SetText(std::string_view text) = 0;
    virtual int MaxLength() const = 0;  // 0 = no limit
    virtual void SetMaxLength(int chars) = 0;
    virtual bool MultiLine() const = 0;
    virtual bool Locked() const = 0;  // read-only for the user
    virtual void SetLocked(bool locked) = 0;

    virtual int SelStart() const = 0;
    virtual int SelLength() const = 0;
    virtual void SetSelection(int start, int length) = 0;
    virtual std::string SelText() const = 0;
};

}  // namespace quenta::contracts::widgets
