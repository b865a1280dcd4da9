#pragma once
// The console's screen without a screen: child windows are foreign windows of the memory
// toolkit, and everything the Qt workspace would show is recorded for tests.
#include <memory>
#include <string>
#include <vector>

#include "console/workspace.h"

namespace widgets::model {
class HeadlessToolkit;
}

namespace platform::console {

class HeadlessChildView : public IChildView {
public:
    HeadlessChildView(widgets::model::HeadlessToolkit& toolkit, ChildWindow& window);
    ~HeadlessChildView() override;

    w::WindowHandle ContainerHandle() override { return handle_; }
    void SetCaption(const std::string& caption) override { caption_ = caption; }
    void SetIconShown(bool shown) override { icon_ = shown; }
    void SetContentVisible(bool visible) override { contentVisible_ = visible; }
    void ShowBar(const std::shared_ptr<w::IToolbar>& bar) override { bar_ = bar; }
    void ShowConsoleMenu(const std::shared_ptr<w::IToolbar>& bar) override { consoleMenu_ = bar; }
    void Activate() override { ++activations_; }
    void Destroy() override;

    const std::string& Caption() const { return caption_; }
    bool IconShown() const { return icon_; }
    bool ContentVisible() const { return contentVisible_; }
    const std::shared_ptr<w::IToolbar>& Bar() const { return bar_; }
    int Activations() const { return activations_; }
    // Names of the tools a person sees on the window's row of tools, in order ("band:tool",
    // naming the band whose instance is shown).
    std::vector<std::string> ShownTools() const;
    // The same row with its separators: entries joined by blanks, a separator as "|".
    std::string ShownRow() const;
    // The user clicks the shown tool of that name (toolbars first, then menus); false when
    // nothing of that name is shown.
    bool ClickTool(const std::string& name);
    // The user opens the shown menu of a tool that has a sub-band; false when there is none.
    bool OpenMenu(const std::string& toolName);

private:
    widgets::model::HeadlessToolkit& toolkit_;
    ChildWindow& window_;
    w::WindowHandle handle_ = 0;
    std::string caption_;
    bool icon_ = false, contentVisible_ = true, destroyed_ = false;
    int activations_ = 0;
    std::shared_ptr<w::IToolbar> bar_, consoleMenu_;
};

class HeadlessWorkspace : public IWorkspace {
public:
    explicit HeadlessWorkspace(std::shared_ptr<widgets::model::HeadlessToolkit> toolkit) : toolkit_(std::move(toolkit)) {}
    std::unique_ptr<IChildView> CreateChildView(ChildWindow& window) override;
    void Arrange(int how) override { arrangements_.push_back(how); }
    void About() override { ++abouts_; }
    void Quit() override { ++quits_; }

    const std::vector<int>& Arrangements() const { return arrangements_; }
    int Quits() const { return quits_; }

private:
    std::shared_ptr<widgets::model::HeadlessToolkit> toolkit_;
    std::vector<int> arrangements_;
    int abouts_ = 0, quits_ = 0;
};

}  // namespace platform::console
