#include "console/child_frame.h"

#include <QtGlobal>

#include "console/child_window.h"
#include "console/console.h"
#include "console/console_text.h"
#include "display_bar.h"
#include "framework/toolbar_directory.h"
#include "runtime/error.h"
#include "runtime/text.h"
#include "widgets/toolbar/toolbar.h"

namespace platform::console {

namespace text = runtime::text;

namespace {

// The console's own commands of a child window and their texts (translated when shown); the
// navigator handles the three view tools when they reach it through ToolBarClick.
struct OwnTool {
    const char* name;
    const char* caption;
};
constexpr OwnTool kOwnTools[] = {
    {tool::kBarFolder, QT_TRANSLATE_NOOP("Console", "目录树(&T)")},
    {tool::kTreeProperty, QT_TRANSLATE_NOOP("Console", "节点属性(&N)")},
    {tool::kListProperty, QT_TRANSLATE_NOOP("Console", "列表项属性(&L)")},
    {nullptr, nullptr},
    {tool::kHelpContents, QT_TRANSLATE_NOOP("Console", "帮助手册(&C)")},
    {nullptr, nullptr},
    {tool::kClose, QT_TRANSLATE_NOOP("Console", "关闭窗口(&X)")},
};

std::shared_ptr<w::IToolbar> MakeOwnBar() {
    auto bar = widgets::toolbar::CreateToolbar();
    auto band = bar->AddBand("bandConsole", w::BandKind::Popup);
    for (const OwnTool& t : kOwnTools) {
        if (!t.name) {
            band->AddSeparator();
            continue;
        }
        band->AddTool(t.name, ConsoleTextUtf8(t.caption));
    }
    band->Tool(tool::kBarFolder)->SetChecked(true);  // the tree pane starts shown
    return bar;
}

// The keys the console offers for the commands it displays, as menu shortcut codes: Ctrl+P
// switches the period, Ctrl+I starts the navigation, F5 refreshes, Ctrl+W closes the window.
// A tool that carries a shortcut of its own keeps it.
struct ConsoleKey {
    const char* tool;
    int code;
};
constexpr ConsoleKey kConsoleKeys[] = {{"mnuperiod", 16}, {"mnuinit", 9}, {"mnurefresh", 31}, {"mnuclose", 23}};

void GiveShortcuts(const w::IToolbar& bar) {
    for (const auto& band : bar.Bands())
        for (const auto& t : band->Tools()) {
            if (t->IsSeparator() || t->Shortcut() != 0) continue;
            for (const ConsoleKey& k : kConsoleKeys)
                if (text::EqualsNoCase(t->Name(), k.tool)) t->SetShortcut(k.code);
        }
}

}  // namespace

ChildFrame::ChildFrame(ChildWindow& window) : window_(&window), own_(MakeOwnBar()) {}

ChildFrame::~ChildFrame() = default;

void ChildFrame::Retranslate() {
    auto band = own_->Band("bandConsole");
    for (const OwnTool& t : kOwnTools)
        if (t.name)
            if (auto tool = band->Tool(t.name)) tool->SetCaption(ConsoleTextUtf8(t.caption));
}

void ChildFrame::ExecuteTool(const std::shared_ptr<w::ITool>& tool) {
    if (!tool) throw runtime::Error(91, "Object variable or With block variable not set (tool)", "ThisForm");
    ToolClicked(tool);
}

void ChildFrame::ToolClicked(const std::shared_ptr<w::ITool>& tool) {
    if (!tool) return;
    // The window may close from inside the handler; keep it (and this frame) alive until done.
    auto keep = shared_from_this();
    std::shared_ptr<ChildWindow> window = window_ ? window_->shared_from_this() : nullptr;
    bool bUse = false;
    if (auto sink = sink_.lock()) sink->ToolBarClick(tool, bUse);
    if (!bUse) RunConsoleCommand(tool->Name());
}

void ChildFrame::BandOpening(const std::shared_ptr<w::IBand>& band) {
    if (auto sink = sink_.lock()) sink->MenuBandOpen(band);
}

void ChildFrame::RunConsoleCommand(const std::string& name) {
    if (!window_ || window_->Closed()) return;
    IWorkspace& ws = window_->Owner().Workspace();
    if (text::EqualsNoCase(name, tool::kClose)) {
        window_->Close();
    } else if (name.size() == 8 && text::EqualsNoCase(name.substr(0, 7), "Arrange") && name[7] >= '0' && name[7] <= '3') {
        ws.Arrange(name[7] - '0');
    } else if (text::EqualsNoCase(name, "Quit")) {
        ws.Quit();
    } else if (text::EqualsNoCase(name, "About")) {
        ws.About();
    }
}

std::shared_ptr<w::IToolbar> ChildFrame::Display(const std::shared_ptr<w::IToolbar>& bar) {
    if (!bar) return nullptr;
    std::weak_ptr<ChildFrame> self = weak_from_this();
    return std::make_shared<DisplayBar>(
        bar,
        [self](const std::shared_ptr<w::ITool>& t) {
            if (auto f = self.lock()) f->ToolClicked(t);
        },
        [self](const std::shared_ptr<w::IBand>& b) {
            if (auto f = self.lock()) f->BandOpening(b);
        });
}

std::shared_ptr<w::IToolbar> ChildFrame::ConsoleMenu() {
    if (!ownDisplay_) ownDisplay_ = Display(own_);
    return ownDisplay_;
}

void ChildFrame::SetWindowCaption(const std::string& text) {
    caption_ = text;
    if (window_ && window_->View()) window_->View()->SetCaption(text);
}

void ChildFrame::AttachBar(const std::shared_ptr<w::IToolbar>& bar) {
    attached_ = bar;
    // The bar becomes the console's bar of this window (ConsoleBar): its commands get the
    // console's keys, which the carried window's key preview finds there.
    if (bar) GiveShortcuts(*bar);
    // Popups of the bar's bands (context menus) find it through the console's directory.
    if (window_ && bar) window_->Owner().Platform().Toolbars().Track(bar);
    display_ = Display(bar);
    if (window_ && window_->View()) window_->View()->ShowBar(display_);
}

void ChildFrame::SetWindowIcon(const runtime::ObjectRef& picture) {
    icon_ = picture;
    if (window_ && window_->View()) window_->View()->SetIconShown(picture != nullptr);
}

w::WindowHandle ChildFrame::ContainerHandle() const { return window_ ? window_->ContainerHandle() : 0; }

w::WindowHandle ChildFrame::CarriedHandle() const { return window_ ? window_->CarriedHandle() : 0; }

}  // namespace platform::console
