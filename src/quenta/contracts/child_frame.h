#pragma once
// The console's child frame (`ThisForm`): the window frame that carries the navigator's
// caption, toolbar and menus, and runs console tools.
#include <cstdint>
#include <memory>
#include <string>

#include "runtime/object.h"

namespace quenta::contracts::widgets {
class IToolbar;
class ITool;
class IBand;
}  // namespace quenta::contracts::widgets

namespace quenta::contracts {

// Events the frame raises towards the window it carries.
class IChildFrameEvents {
public:
    virtual ~IChildFrameEvents() = default;
    // A tool that the frame shows was clicked; bUse is the frame's and left untouched.
    virtual void ToolBarClick(const std::shared_ptr<widgets::ITool>& Tool, bool& bUse) = 0;
    // One of the frame's menus is opening.
    virtual void MenuBandOpen(const std::shared_ptr<widgets::IBand>& Band) = 0;
};

class IChildFrame : public runtime::Object {
public:
    // Runs the tool as if the user had clicked it in the console; returns when it is done.
    virtual void ExecuteTool(const std::shared_ptr<widgets::ITool>& tool) = 0;
    // Caption of the child window.
    virtual void SetWindowCaption(const std::string& text) = 0;
    // The frame's current toolbar object, or null.
    virtual std::shared_ptr<widgets::IToolbar> ConsoleBar() = 0;
    // Makes the bar the frame's current toolbar and menus; null detaches.
    virtual void AttachBar(const std::shared_ptr<widgets::IToolbar>& bar) = 0;
    // Icon of the child window; null clears it.
    virtual void SetWindowIcon(const runtime::ObjectRef& picture) = 0;
    // Where ToolBarClick and MenuBandOpen go; an empty pointer stops them. Held weakly, so the
    // window that carries the frame can also be its sink.
    virtual void SetEventSink(std::weak_ptr<IChildFrameEvents> sink) = 0;
};

using ChildFrameRef = std::shared_ptr<IChildFrame>;

}  // namespace quenta::contracts
