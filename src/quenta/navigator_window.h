#pragma once
// What the console entry needs of the navigator window: the listener embeds it in the
// console's child window, the standalone start shows it on its own. The window itself is
// made elsewhere and plugs in through ModuleState::navigatorFactory.
#include <functional>
#include <memory>
#include <string>

#include "quenta/contracts/child_frame.h"
#include "quenta/contracts/widgets/types.h"

namespace quenta {

class INavigatorWindow {
public:
    virtual ~INavigatorWindow() = default;

    virtual void SystemName(const std::string& name) = 0;
    // The console's window the navigator places itself in when it loads (0: top-level).
    virtual void m_lParentHWND(contracts::widgets::WindowHandle parent) = 0;
    // The console's child frame: caption and toolbar go through it.
    virtual void ThisForm(const contracts::ChildFrameRef& frame) = 0;
    // The navigator's own window handle (loads the window).
    virtual contracts::widgets::WindowHandle Handle() = 0;
    virtual void Show() = 0;
    // Returns when the window is closed.
    virtual void ShowModal() = 0;
    virtual void Unload() = 0;
};

using NavigatorFactory = std::function<std::shared_ptr<INavigatorWindow>()>;

}  // namespace quenta
