#pragma once
// The console's workspace on Qt: child windows are sub-windows of a QMdiArea, each an inner
// main window whose toolbars and menus show the frame's bars (through the Qt toolkit's
// rendering of the toolbar model) around a container registered as a window of the toolkit.
#include <memory>

#include "console/workspace.h"

class QMainWindow;
class QMdiArea;
class QMenu;

namespace platform::console {

class QtWorkspace : public IWorkspace {
public:
    QtWorkspace(QMainWindow* main, QMdiArea* area);
    std::unique_ptr<IChildView> CreateChildView(ChildWindow& window) override;
    void Arrange(int how) override;
    void About() override;
    void Quit() override;

private:
    QMainWindow* main_;
    QMdiArea* area_;
};

// Adds the tools the current sub-window's bar files under "Window" to the console's window
// menu; false when there is no such window or its bar has none.
bool AddActiveWindowTools(QMdiArea* area, QMenu* menu);

}  // namespace platform::console
