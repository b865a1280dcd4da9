#pragma once
// The headless, deterministic widget toolkit (standard C++ only) that drives the library's tests.
//
// Determinism: nothing happens by itself. DoEvents runs only what was posted (Post, SendKey);
// timers tick when a test ticks them or while a modal form waits for its scripted actions.
// ShowModal runs the actions queued with WhenModal for that form name, one after another, until
// the form is hidden; it raises an error when the queue runs dry first.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "quenta/contracts/widgets/toolkit.h"
#include "widgets/model/keys.h"

namespace widgets::model {

namespace w = quenta::contracts::widgets;
class FormImpl;
class HostControl;

// A keyed image list without pictures.
class ImageList : public w::IImageList {
public:
    ImageList(w::ImageSize size, const std::vector<std::string>& keys);
    w::ImageSize Size() const override { return size_; }
    bool Has(std::string_view key) const override;
    std::vector<std::string> Keys() const override { return keys_; }

private:
    w::ImageSize size_;
    std::vector<std::string> keys_;
    NoCaseMap<std::size_t> index_;
};

class HeadlessToolkit : public w::IToolkit, public w::IScreen, public std::enable_shared_from_this<HeadlessToolkit> {
public:
    HeadlessToolkit();
    ~HeadlessToolkit() override;

    std::shared_ptr<w::IForm> CreateForm(std::string_view name) override;
    w::IScreen& Screen() override { return *this; }
    std::shared_ptr<const w::IImageList> Images(w::ImageSize size) override;
    std::shared_ptr<w::IToolbar> CreateToolbar() override;

    void SetMousePointer(w::MousePointer p) override { pointer_ = p; }
    w::MousePointer GetMousePointer() const override { return pointer_; }
    void DoEvents() override;
    double Width() const override { return 1920 * 15.0; }
    double Height() const override { return 1080 * 15.0; }
    double TwipsPerPixel() const override { return 15; }

    // --- Driving it from a test ---
    // Queues what the user does while the named form is shown modally. The action must end by
    // hiding or unloading the form, or leave it to later queued actions or timers.
    void WhenModal(std::string_view formName, std::function<void(w::IForm&)> action);
    std::size_t PendingModalActions(std::string_view formName) const;
    // Asked when a modal form has nothing queued under its name: the action to run, or an
    // empty one to leave the form to its timers. A scripted session answers every dialog so.
    using ModalFallback = std::function<std::function<void(w::IForm&)>(w::IForm&)>;
    void SetModalFallback(ModalFallback fallback) { modalFallback_ = std::move(fallback); }
    // Called whenever a shown form is hidden (also by unloading), before anything else runs.
    void SetHideObserver(std::function<void(w::IForm&)> observer) { hideObserver_ = std::move(observer); }
    void FormHidden(w::IForm& form) {
        if (hideObserver_) hideObserver_(form);
    }
    // Runs fn during the n-th DoEvents from now (1 = the next one). A rendering toolkit runs it
    // from its event loop instead.
    virtual void Post(std::function<void()> fn, int atDoEvents = 1);
    int DoEventsCount() const { return doEventsCount_; }
    // A window of another component (the console's container), for SetParentWindow.
    w::WindowHandle CreateForeignWindow(double width, double height);
    // Resizes a foreign window; the forms embedded in it follow.
    void ResizeForeignWindow(w::WindowHandle handle, double width, double height);
    w::IForm* FormByHandle(w::WindowHandle handle) const;
    w::IForm* ActiveForm() const;

    // --- Used by forms and controls ---
    w::WindowHandle RegisterForm(FormImpl* form);
    w::WindowHandle RegisterHost(HostControl* host);
    void Unregister(w::WindowHandle handle);
    bool WindowExists(w::WindowHandle handle) const { return windows_.count(handle) > 0; }
    // Size of a window in twips; false for unknown handles.
    bool WindowSize(w::WindowHandle handle, double& width, double& height) const;
    // A window changed size: the forms embedded in it follow.
    void WindowResized(w::WindowHandle handle);
    void SetChildOf(FormImpl* child, w::WindowHandle oldParent, w::WindowHandle newParent);
    FormImpl* ActiveFormImpl() const { return active_; }
    void SetActiveForm(FormImpl* f) { active_ = f; }
    bool TakeModalAction(const std::string& formName, std::function<void(w::IForm&)>& action);
    // The queued action of the form's name, else the fallback's; false when neither has one.
    bool TakeModalAction(w::IForm& form, std::function<void(w::IForm&)>& action);

protected:
    // A rendering toolkit makes its own forms.
    virtual std::shared_ptr<FormImpl> MakeForm(std::string name);

private:
    struct Window {
        FormImpl* form = nullptr;
        HostControl* host = nullptr;
        double width = 0, height = 0;  // foreign windows
        std::vector<FormImpl*> children;
    };
    struct Posted {
        int due;
        std::function<void()> fn;
    };
    w::MousePointer pointer_ = w::MousePointer::Default;
    int doEventsCount_ = 0;
    std::deque<Posted> posted_;
    std::map<std::string, std::deque<std::function<void(w::IForm&)>>> modal_;  // ASCII-lower names
    ModalFallback modalFallback_;
    std::function<void(w::IForm&)> hideObserver_;
    std::map<w::WindowHandle, Window> windows_;
    w::WindowHandle nextHandle_ = 0x1000;
    FormImpl* active_ = nullptr;
    std::shared_ptr<const w::IImageList> small_, large_;
};

std::shared_ptr<HeadlessToolkit> CreateHeadlessToolkit();

}  // namespace widgets::model
