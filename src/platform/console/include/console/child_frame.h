#pragma once
// The child frame (`ThisForm`) of one console child window: caption, icon, the attached
// toolbar and the console's own commands. Clicks on what it shows, and ExecuteTool, raise
// ToolBarClick at the window it carries; menus opening raise MenuBandOpen. Afterwards the
// console runs its own commands ("close", the window arrangement, "Quit", "About") unless the
// handler set bUse.
#include <memory>
#include <string>

#include "quenta/contracts/child_frame.h"
#include "quenta/contracts/widgets/toolbar.h"
#include "quenta/contracts/widgets/types.h"

namespace platform::console {

class ChildWindow;
namespace w = quenta::contracts::widgets;

// Names of the console's own commands.
namespace tool {
inline constexpr const char* kClose = "close";
inline constexpr const char* kBarFolder = "mnubarfolder";
inline constexpr const char* kTreeProperty = "mnutvproperty";
inline constexpr const char* kListProperty = "mnulvproperty";
inline constexpr const char* kHelpContents = "miHContents";
}  // namespace tool

// What a control placed by the console can learn about where it is shown.
class IFrameSite {
public:
    virtual ~IFrameSite() = default;
    // The child window's container window.
    virtual w::WindowHandle ContainerHandle() const = 0;
    // The window the child control carries (the navigator's), 0 when none.
    virtual w::WindowHandle CarriedHandle() const = 0;
};

class ChildFrame : public quenta::contracts::IChildFrame, public IFrameSite, public std::enable_shared_from_this<ChildFrame> {
public:
    explicit ChildFrame(ChildWindow& window);
    ~ChildFrame() override;

    void ExecuteTool(const std::shared_ptr<w::ITool>& tool) override;
    void SetWindowCaption(const std::string& text) override;
    std::shared_ptr<w::IToolbar> ConsoleBar() override { return attached_; }
    void AttachBar(const std::shared_ptr<w::IToolbar>& bar) override;
    void SetWindowIcon(const runtime::ObjectRef& picture) override;
    void SetEventSink(std::weak_ptr<quenta::contracts::IChildFrameEvents> sink) override { sink_ = std::move(sink); }

    w::WindowHandle ContainerHandle() const override;
    w::WindowHandle CarriedHandle() const override;

    // A tool shown by the frame was clicked (a toolbar, a menu, the console menu).
    void ToolClicked(const std::shared_ptr<w::ITool>& tool);
    // One of the shown menus is opening.
    void BandOpening(const std::shared_ptr<w::IBand>& band);

    const std::string& Caption() const { return caption_; }
    bool HasIcon() const { return icon_ != nullptr; }
    // The bar given to the view: the attached bar with clicks and openings routed here.
    const std::shared_ptr<w::IToolbar>& ShownBar() const { return display_; }
    // The console's own commands of the window, routed like the attached bar's.
    std::shared_ptr<w::IToolbar> ConsoleMenu();
    const std::shared_ptr<w::IToolbar>& OwnBar() const { return own_; }
    // Shows the console's own commands in the console's current language.
    void Retranslate();
    // The window is gone: the frame no longer reaches it.
    void Detach() { window_ = nullptr; }

private:
    void RunConsoleCommand(const std::string& name);
    std::shared_ptr<w::IToolbar> Display(const std::shared_ptr<w::IToolbar>& bar);

    ChildWindow* window_;
    std::weak_ptr<quenta::contracts::IChildFrameEvents> sink_;
    std::shared_ptr<w::IToolbar> attached_, display_, own_, ownDisplay_;
    runtime::ObjectRef icon_;
    std::string caption_;
};

}  // namespace platform::console
