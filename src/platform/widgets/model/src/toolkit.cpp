/*
 * Runs the widget model without any real windows. Forms it makes hold the toolkit through
 * shared_from_this, so the toolkit must be owned by a shared_ptr, which CreateHeadlessToolkit
 * does. Callbacks given to Post wait in posted_ until enough DoEvents pumps have passed, and modal
 * actions queue per lower-cased form name until a form takes them. One handle counter feeds a
 * table in which each handle is a form, a host control or a foreign window with a stored size, and
 * each can list child forms that WindowResized lays out again with the parent's current size.
 */
#include "widgets/model/toolkit.h"

#include <algorithm>

#include "runtime/text.h"
#include "widgets/model/form.h"
#include "widgets/toolbar/toolbar.h"

namespace widgets::model {

using runtime::text::ToLowerAscii;

// The index maps each key to its position; if a key repeats, emplace keeps its first position.
ImageList::ImageList(w::ImageSize size, const std::vector<std::string>& keys) : size_(size), keys_(keys) {
    for (std::size_t i = 0; i < keys_.size(); ++i) index_.emplace(keys_[i], i);
}

bool ImageList::Has(std::string_view key) const { return index_.find(key) != index_.end(); }

HeadlessToolkit::HeadlessToolkit() = default;
HeadlessToolkit::~HeadlessToolkit() = default;

std::shared_ptr<FormImpl> HeadlessToolkit::MakeForm(std::string name) {
    return std::make_shared<FormImpl>(shared_from_this(), std::move(name));
}

std::shared_ptr<w::IForm> HeadlessToolkit::CreateForm(std::string_view name) { return MakeForm(std::string(name)); }

// Each list is built lazily on first request and cached. Small uses small_ and any other size uses
// large_, so later calls share the same object.
std::shared_ptr<const w::IImageList> HeadlessToolkit::Images(w::ImageSize size) {
    auto& slot = size == w::ImageSize::Small ? small_ : large_;
    if (!slot)
        slot = std::make_shared<ImageList>(
            size, std::vector<std::string>(std::begin(w::kStandardImageKeys), std::end(w::kStandardImageKeys)));
    return slot;
}

std::shared_ptr<w::IToolbar> HeadlessToolkit::CreateToolbar() { return widgets::toolbar::CreateToolbar(); }

void HeadlessToolkit::DoEvents() {
    // The pump number is raised before anything runs. A callback posted with a delay of 1 while
    // the count is 3 gets due 4 and runs in this pump, once the count reaches 4.
    int now = ++doEventsCount_;
    // Only what was due before this pump started runs now; what it posts waits for the next.
    std::deque<Posted> later;
    std::vector<std::function<void()>> due;
    // Splits the queue: callbacks due by now are moved out, and the rest keep their order.
    for (auto& p : posted_) {
        if (p.due <= now)
            due.push_back(std::move(p.fn));
        else
            later.push_back(std::move(p));
    }
    // The queue is replaced before any callback runs. Anything a callback posts lands in the new
    // queue with a due of at least now + 1, so it waits for a later pump.
    posted_ = std::move(later);
    for (auto& fn : due) fn();
}

// Actions run first in, first out for each name, and the name is lower-cased, so "Main" and "MAIN"
// share one queue.
void HeadlessToolkit::WhenModal(std::string_view formName, std::function<void(w::IForm&)> action) {
    modal_[ToLowerAscii(formName)].push_back(std::move(action));
}

std::size_t HeadlessToolkit::PendingModalActions(std::string_view formName) const {
    auto it = modal_.find(ToLowerAscii(formName));
    return it == modal_.end() ? 0 : it->second.size();
}

// Takes the oldest action for the name. An emptied queue stays in the map and reports 0 pending.
bool HeadlessToolkit::TakeModalAction(const std::string& formName, std::function<void(w::IForm&)>& action) {
    auto it = modal_.find(ToLowerAscii(formName));
    if (it == modal_.end() || it->second.empty()) return false;
    action = std::move(it->second.front());
    it->second.pop_front();
    return true;
}

// Actions queued for the form's name come first. Otherwise the fallback may supply one, and an
// empty function from it counts as no action.
bool HeadlessToolkit::TakeModalAction(w::IForm& form, std::function<void(w::IForm&)>& action) {
    if (TakeModalAction(form.Name(), action)) return true;
    if (!modalFallback_) return false;
    action = modalFallback_(form);
    return static_cast<bool>(action);
}

// The delay is clamped to at least 1, so 0 or a negative delay means the next pump. Example: count
// 5 and atDoEvents 3 give due 8, which runs on the third DoEvents after this call.
void HeadlessToolkit::Post(std::function<void()> fn, int atDoEvents) {
    posted_.push_back({doEventsCount_ + std::max(atDoEvents, 1), std::move(fn)});
}

// Foreign windows, forms and hosts draw from the same counter, so their handles never collide. The
// size given here is what WindowSize reports for this window.
w::WindowHandle HeadlessToolkit::CreateForeignWindow(double width, double height) {
    w::WindowHandle h = nextHandle_++;
    windows_[h].width = width;
    windows_[h].height = height;
    return h;
}

// Only foreign windows take a stored size. Forms and hosts report their own size, so a handle that
// is theirs is ignored. After the size is stored, child forms are laid out again.
void HeadlessToolkit::ResizeForeignWindow(w::WindowHandle handle, double width, double height) {
    auto it = windows_.find(handle);
    if (it == windows_.end() || it->second.form || it->second.host) return;
    it->second.width = width;
    it->second.height = height;
    WindowResized(handle);
}

// Returns null for unknown handles and for windows that are not forms.
w::IForm* HeadlessToolkit::FormByHandle(w::WindowHandle handle) const {
    auto it = windows_.find(handle);
    return it == windows_.end() ? nullptr : it->second.form;
}

w::IForm* HeadlessToolkit::ActiveForm() const { return active_; }

w::WindowHandle HeadlessToolkit::RegisterForm(FormImpl* form) {
    w::WindowHandle h = nextHandle_++;
    windows_[h].form = form;
    return h;
}

w::WindowHandle HeadlessToolkit::RegisterHost(HostControl* host) {
    w::WindowHandle h = nextHandle_++;
    windows_[h].host = host;
    return h;
}

// Dropping the entry also drops its list of child forms, and the children are not told.
void HeadlessToolkit::Unregister(w::WindowHandle handle) { windows_.erase(handle); }

// A form's or host's live size comes before the stored numbers. Returns false, leaving the outputs
// unchanged, for unknown handles.
bool HeadlessToolkit::WindowSize(w::WindowHandle handle, double& width, double& height) const {
    auto it = windows_.find(handle);
    if (it == windows_.end()) return false;
    const Window& win = it->second;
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

void HeadlessToolkit::WindowResized(w::WindowHandle handle) {
    auto it = windows_.find(handle);
    if (it == windows_.end()) return;
    double wd = 0, h = 0;
    WindowSize(handle, wd, h);
    auto children = it->second.children;  // a Resize handler may re-parent
    for (FormImpl* child : children) child->ResizeFromView(wd, h);
}

// Either handle may be unknown, for example when there is no old parent, and that side is skipped.
// The remove call clears every occurrence of the child from the old list.
void HeadlessToolkit::SetChildOf(FormImpl* child, w::WindowHandle oldParent, w::WindowHandle newParent) {
    if (auto it = windows_.find(oldParent); it != windows_.end()) {
        auto& v = it->second.children;
        v.erase(std::remove(v.begin(), v.end(), child), v.end());
    }
    if (auto it = windows_.find(newParent); it != windows_.end()) it->second.children.push_back(child);
}

std::shared_ptr<HeadlessToolkit> CreateHeadlessToolkit() { return std::make_shared<HeadlessToolkit>(); }

}  // namespace widgets::model
