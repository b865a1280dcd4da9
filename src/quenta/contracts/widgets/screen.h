#pragma once
// The screen as the library sees it: the mouse pointer and the event pump.
namespace quenta::contracts::widgets {

enum class MousePointer { Default = 0, Hourglass = 11 };

class IScreen {
public:
    virtual ~IScreen() = default;
    virtual void SetMousePointer(MousePointer pointer) = 0;
    virtual MousePointer GetMousePointer() const = 0;
    // Lets pending window events run (user input, timers, posted notifications).
    virtual void DoEvents() = 0;
};

}  // namespace quenta::contracts::widgets
