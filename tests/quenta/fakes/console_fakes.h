#pragma once
// Recording fakes of the host console: main object, child window objects, sibling controls
// and the main service with its status bar.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "quenta/contracts/console.h"
#include "quenta/contracts/console_controls.h"
#include "quenta/contracts/widgets/toolbar.h"

namespace quenta::fakes {

namespace c = quenta::contracts;

class FakeChildFrame : public c::IChildFrame {
public:
    // Like the console: the tool reaches the frame's sink as a click would.
    void ExecuteTool(const std::shared_ptr<c::widgets::ITool>& tool) override {
        executed.push_back(tool);
        if (auto s = sink.lock()) {
            bool bUse = false;
            s->ToolBarClick(tool, bUse);
        }
    }
    void SetWindowCaption(const std::string& text) override { captions.push_back(text); }
    std::shared_ptr<c::widgets::IToolbar> ConsoleBar() override { return bar; }
    void AttachBar(const std::shared_ptr<c::widgets::IToolbar>& b) override {
        bar = b;
        attached.push_back(b);
    }
    void SetWindowIcon(const runtime::ObjectRef& picture) override { icons.push_back(picture); }
    void SetEventSink(std::weak_ptr<c::IChildFrameEvents> s) override { sink = std::move(s); }

    std::vector<std::shared_ptr<c::widgets::ITool>> executed;
    std::vector<std::string> captions;
    std::shared_ptr<c::widgets::IToolbar> bar;
    std::vector<std::shared_ptr<c::widgets::IToolbar>> attached;  // null entries are detaches
    std::vector<runtime::ObjectRef> icons;
    std::weak_ptr<c::IChildFrameEvents> sink;
};

// The console's generic child control.
class FakeChildControl : public c::IChildControl {
public:
    std::intptr_t hwnd() const override { return windowHandle; }
    void ChildHWND(std::intptr_t handle) override { children.push_back(handle); }

    std::intptr_t windowHandle = 0x5100;
    std::vector<std::intptr_t> children;
};

// The container of a loaded control (`oLoadCtl`).
class FakeControlContainer : public c::IControlContainer {
public:
    explicit FakeControlContainer(runtime::ObjectRef control) : control_(std::move(control)) {}
    runtime::ObjectRef Object() override { return control_; }
    bool Visible() const override { return visible; }
    void Visible(bool v) override {
        visible = v;
        visibility.push_back(v);
    }

    bool visible = true;
    std::vector<bool> visibility;  // every change, in order

private:
    runtime::ObjectRef control_;
};

// A sibling control loaded by the console: report maintenance or combined query.
class FakeConsoleControl : public c::IReportMaintainControl {
public:
    bool Show(const c::ChildFrameRef& oParentWindow) override {
        shownIn.push_back(oParentWindow);
        return showResult;
    }
    void m_crWin(c::SystemContextRef crWin) override {
        crWinSet.push_back(crWin);
    }

    bool showResult = true;
    std::vector<c::ChildFrameRef> shownIn;
    std::vector<c::SystemContextRef> crWinSet;
};

struct ShowFormCall {
    std::string title, sCtrlProgID, sFormID;
    bool bGlobal = false;
    std::string sTitle;
    bool bRefresh = false;
    std::shared_ptr<c::ILoadCtrlListener> oEvnt;
    bool attached = false;    // what AttachObject returned
    bool afterShown = false;  // what AfterShow returned
};

// The console's main object. ShowForm records its arguments and, like the console, loads the
// control into a container and reports it to the listener (AttachObject, then AfterShow).
class FakeConsoleMain : public c::IConsoleMain {
public:
    runtime::ObjectRef ShowForm(std::string& title, std::string& sCtrlProgID, std::string& sFormID, bool& bGlobal,
                                std::string& sTitle, bool& bRefresh,
                                std::shared_ptr<c::ILoadCtrlListener>& oEvnt) override;
    void RefreshSystem() override { ++refreshes; }

    // The control the console loads for a class: the child control for the console's own
    // class, the registered sibling control otherwise (a new FakeConsoleControl when none).
    runtime::ObjectRef ControlFor(const std::string& progId);

    bool reportToListener = true;
    std::vector<ShowFormCall> calls;
    int refreshes = 0;
    std::shared_ptr<FakeChildControl> childControl = std::make_shared<FakeChildControl>();
    std::shared_ptr<FakeChildFrame> childFrame = std::make_shared<FakeChildFrame>();
    std::map<std::string, std::shared_ptr<FakeConsoleControl>> controls;  // by lower-case class
    std::vector<std::shared_ptr<FakeControlContainer>> containers;
};

class FakeStatusPanel : public c::IStatusPanel {
public:
    std::string Text() const override { return text; }
    void Text(const std::string& t) override {
        text = t;
        writes.push_back(t);
    }
    std::string text;
    std::vector<std::string> writes;
};

class FakeStatusBar : public c::IStatusBar {
public:
    std::shared_ptr<c::IStatusPanel> Panels(int32_t index) override;
    std::shared_ptr<FakeStatusPanel> Panel(int32_t index);  // for checks
    std::map<int32_t, std::shared_ptr<FakeStatusPanel>> panels;
};

class FakeConsoleService : public c::IConsoleService {
public:
    std::shared_ptr<c::IStatusBar> StatusBar() override { return bar; }
    std::shared_ptr<FakeStatusBar> bar = std::make_shared<FakeStatusBar>();
};

}  // namespace quenta::fakes
