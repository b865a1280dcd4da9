#pragma once
// What the console needs of its screen: child windows in a workspace, the status bar's look,
// the window commands. Two implementations: the Qt main window and a headless one for tests.
#include <memory>
#include <string>

#include "quenta/contracts/widgets/toolbar.h"
#include "quenta/contracts/widgets/types.h"

namespace platform::console {

namespace w = quenta::contracts::widgets;
class ChildWindow;

// The on-screen side of one child window.
class IChildView {
public:
    virtual ~IChildView() = default;
    // The window the hosted control (or the window it carries) is placed in.
    virtual quenta::contracts::widgets::WindowHandle ContainerHandle() = 0;
    virtual void SetCaption(const std::string& caption) = 0;
    virtual void SetIconShown(bool shown) = 0;
    // Shows the content (the container of the loaded control) or hides it.
    virtual void SetContentVisible(bool visible) = 0;
    // Renders the bar's toolbar bands and menus; null removes them. The bar given here is the
    // frame's display bar: its clicks and band openings reach the frame.
    virtual void ShowBar(const std::shared_ptr<quenta::contracts::widgets::IToolbar>& bar) = 0;
    // The console's own commands of the frame, rendered as a menu of the window.
    virtual void ShowConsoleMenu(const std::shared_ptr<quenta::contracts::widgets::IToolbar>& bar) = 0;
    virtual void Activate() = 0;
    // Removes the window from the screen; the view is not used afterwards.
    virtual void Destroy() = 0;
};

class IWorkspace {
public:
    virtual ~IWorkspace() = default;
    virtual std::unique_ptr<IChildView> CreateChildView(ChildWindow& window) = 0;
    // Window-arrangement commands: 0 cascade, 1 tile horizontally, 2 tile vertically, 3 icons.
    virtual void Arrange(int how) = 0;
    virtual void About() = 0;
    virtual void Quit() = 0;
};

}  // namespace platform::console
