/*
 * An in-memory widget toolkit that lets forms run and be driven without real windows. It hands out
 * window handles from one counter for forms, host controls and foreign windows. It records
 * parent-child links so that resizing a window resizes its child forms. Posted callbacks wait in a
 * queue until a chosen DoEvents pump. Actions are queued per form name, to be taken when that form
 * is shown modally. Each image list is built on first request, one per size.
 */
#include "widgets/memory/toolkit.h"

#include <algorithm>

#include "runtime/text.h"
#include "widgets/memory/form.h"
#include "widgets/toolbar/toolbar.h"

namespace widgets::memory {

using runtime::text::ToLowerAscii;

ImageList::ImageList(w::ImageSize size, const std::vector<std::string>& keys) : size_(size), keys_(keys) {
    // With duplicate keys, emplace keeps the index of the first occurrence.
    for (std::size_t i = 0; i < keys_.size(); ++i) index_.emplace(keys_[i], i);
}

bool ImageList::Has(std::string_view key) const { return index_.find(key) != index_.end(); }

MemoryToolkit::MemoryToolkit() = default;
MemoryToolkit::~MemoryToolkit() = default;

std::shared_ptr<FormImpl> MemoryToolkit::MakeForm(std::string name) {
    // The toolkit must already be owned by a shared_ptr, as CreateMemoryToolkit makes it;
    // otherwise shared_from_this throws.
    return std::make_shared<FormImpl>(shared_from_this(), std::move(name));
}

std::shared_ptr<w::IForm> MemoryToolkit::CreateForm(std::string_view name) { return MakeForm(std::string(name)); }

std::shared_ptr<const w::IImageList> MemoryToolkit::Images(w::ImageSize size) {
    // Every size other than Small shares the large slot.
    auto& slot = size == w::ImageSize::Small ? small_ : large_;
    if (!slot)
        slot = std::make_shared<ImageList>(
            size, std::vector<std::string>(std::begin(w::kStandardImageKeys), std::end(w::kStandardImageKeys)));
    return slot;
}

std::shared_ptr<w::IToolbar> MemoryToolkit::CreateToolbar() { return widgets::toolbar::CreateToolbar(); }

void MemoryToolkit::DoEvents() {
    // Each pump gets the next number, and a callback runs at the first pump whose number reaches
    // its due value.
    int now = ++doEventsCount_;
    // Only what was due before this pump started runs now; what it posts waits for the next.
    std::deque<Posted> later;
    std::vector<std::function<void()>> due;
    for (auto& p : posted_) {
        if (p.due <= now)
            due.push_back(std::move(p.fn));
        else
            later.push_back(std::move(p));
    }
    posted_ = std::move(later);
    // The callbacks run only after posted_ has been replaced, so anything they Post goes into the
    // new queue. Its due value is above now, so it waits for a later pump.
    for (auto& fn : due) fn();
}

void MemoryToolkit::WhenModal(std::string_view formName, std::function<void(w::IForm&)> action) {
    // Actions queue in order under the lower-cased form name, so "Main" and "main" share one
    // queue.
    modal_[ToLowerAscii(formName)].push_back(std::move(action));
}

std::size_t MemoryToolkit::PendingModalActions(std::string_view formName) const {
    auto it = modal_.find(ToLowerAscii(formName));
    return it == modal_.end() ? 0 : it->second.size();
}

// The oldest queued action comes out first; the result is false when none is queued.
bool MemoryToolkit::TakeModalAction(const std::string& formName, std::function<void(w::IForm&)>& action) {
    auto it = modal_.find(ToLowerAscii(formName));
    if (it == modal_.end() || it->second.empty()) return false;
    action = std::move(it->second.front());
    it->second.pop_front();
    return true;
}

void MemoryToolkit::Post(std::function<void()> fn, int atDoEvents) {
    // atDoEvents below 1 is raised to 1, so a callback never runs in the pump that posts it. With
    // the count at 3 and atDoEvents 0, the callback is due at 4, the next pump.
    posted_.push_back({doEventsCount_ + std::max(atDoEvents, 1), std::move(fn)});
}

w::WindowHandle MemoryToolkit::CreateForeignWindow(double width, double height) {
    w::WindowHandle h = nextHandle_++;
    windows_[h].width = width;
    windows_[h].height = height;
    return h;
}

void MemoryToolkit::ResizeForeignWindow(w::WindowHandle handle, double width, double height) {
    auto it = windows_.find(handle);
    // Only foreign windows, those with no form or host, take a size here; forms and hosts report
    // their own size.
    if (it == windows_.end() || it->second.form || it->second.host) return;
    it->second.width = width;
    it->second.height = height;
    WindowResized(handle);
}

w::IForm* MemoryToolkit::FormByHandle(w::WindowHandle handle) const {
    auto it = windows_.find(handle);
    return it == windows_.end() ? nullptr : it->second.form;
}

w::IForm* MemoryToolkit::ActiveForm() const { return active_; }

w::WindowHandle MemoryToolkit::RegisterForm(FormImpl* form) {
    w::WindowHandle h = nextHandle_++;
    windows_[h].form = form;
    return h;
}

w::WindowHandle MemoryToolkit::RegisterHost(HostControl* host) {
    w::WindowHandle h = nextHandle_++;
    windows_[h].host = host;
    return h;
}

// The children list kept under the handle goes away with it.
void MemoryToolkit::Unregister(w::WindowHandle handle) { windows_.erase(handle); }

bool MemoryToolkit::WindowSize(w::WindowHandle handle, double& width, double& height) const {
    auto it = windows_.find(handle);
    if (it == windows_.end()) return false;
    const Window& win = it->second;
    // Forms and hosts report their live size; the stored width and height are used only for
    // foreign windows.
    if (win.form) {
        width = win.form->Width();
        height = win.form->Height();
    } else if (win.host) {
        width = win.host->Width();
        height = win.host->Height();
    } else {
        width = win.width;
        height = win.height;
    }
    return true;
}

void MemoryToolkit::WindowResized(w::WindowHandle handle) {
    auto it = windows_.find(handle);
    if (it == windows_.end()) return;
    double wd = 0, h = 0;
    WindowSize(handle, wd, h);
    // Looping over a copy means a child handler that changes this list cannot invalidate the loop.
    auto children = it->second.children;  // a Resize handler may re-parent
    for (FormImpl* child : children) child->ResizeFromView(wd, h);
}

// A handle that is not in the map is skipped, so one call can also just attach a child or just
// detach it.
void MemoryToolkit::SetChildOf(FormImpl* child, w::WindowHandle oldParent, w::WindowHandle newParent) {
    if (auto it = windows_.find(oldParent); it != windows_.end()) {
        auto& v = it->second.children;
        v.erase(std::remove(v.begin(), v.end(), child), v.end());
    }
    if (auto it = windows_.find(newParent); it != windows_.end()) it->second.children.push_back(child);
}

std::shared_ptr<MemoryToolkit> CreateMemoryToolkit() { return std::make_shared<MemoryToolkit>(); }

}  // namespace widgets::memory
