#pragma once
// The console's main window on Qt: the function menu of the subsystem, a language menu, the
// window menu, the status bar (panel 4 shows the report period) and the workspace.
#include <QMainWindow>

#include <memory>
#include <string>
#include <vector>

#include "console/login.h"

class QLabel;
class QMdiArea;

namespace widgets::model {
class HeadlessToolkit;
}
namespace quenta::contracts {
class IBizConsole;
}

namespace platform::console {

class Console;
class Platform;

class MainWindow : public QMainWindow {
public:
    // Registers the console's components for this window's console, which owns the platform.
    MainWindow(std::shared_ptr<widgets::model::HeadlessToolkit> toolkit, std::unique_ptr<Platform> platform,
               Login login, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Publishes the login and makes the console's opening call.
    void Start(std::shared_ptr<quenta::contracts::IBizConsole> app);
    void OpenFunction(int funcId);
    // Switches the console language and publishes the login.
    void SetLanguage(const std::string& code);
    // Clicks the tree node of a shown path (segments joined by "\\", as the navigator's left
    // caption shows it) in the first navigator window, expanding the way there; false when no
    // window carries a tree or the path is not there.
    bool SelectNode(const std::string& path);

    // What a run that reports its screen prints: for each child window its caption, its row of
    // tools and its list's column headers, then the status bar's panels; one line each.
    std::vector<std::string> ShownLines() const;

    const std::shared_ptr<Console>& ConsoleObject() const { return console_; }
    QMdiArea* Workspace() const { return area_; }
    QString PanelText(int index) const;

protected:
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void BuildMenus();
    void ShowPanel(int index);

    std::shared_ptr<Console> console_;
    Login login_;
    QMdiArea* area_ = nullptr;
    std::vector<QLabel*> panels_;
    bool showsReady_ = true;
};

}  // namespace platform::console
