#pragma once
// The screen as the library sees it: the mouse pointer and the event pump.
#include "quenta/contracts/widgets/types.h"

namespace quenta::contracts::widgets {

class IScreen {
public:
    virtual ~IScreen() = default;
    virtual void SetMousePointer(MousePointer pointer) = 0;
    virtual MousePointer GetMousePointer() const = 0;
    // Lets pending window events run (user input, timers, posted notifications).
    virtual void DoEvents() = 0;

    // Size of the screen in twips, and the twips in one pixel (15 at 96 dpi).
    virtual double Width() const = 0;
    virtual double Height() const = 0;
    virtual double TwipsPerPixel() const = 0;
};

}  // namespace quenta::contracts::widgets
