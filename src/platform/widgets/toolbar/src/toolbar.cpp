/*
 * Implements the toolbar model: a Toolbar owns a list of bands and a master tool list, each Band
 * owns its own tools, and all of them share one Notifier that the Toolbar creates. Any real
 * property change, any addition, and Refresh call every listener registered through Subscribe.
 * BandOpen and ClickTool pass calls on to the handlers stored in Events(). Every lookup by name
 * ignores case and returns the first match.
 */
#include "widgets/toolbar/toolbar.h"

#include <map>

#include "quenta/contracts/widgets/types.h"
#include "runtime/error.h"
#include "runtime/text.h"

namespace widgets::toolbar {
namespace {

using namespace quenta::contracts::widgets;
using runtime::text::EqualsNoCase;

// Shared by a bar and everything in it: where changes are reported.
struct Notifier {
    // Keyed by subscription id; std::map calls listeners in ascending id order, which is the order
    // they subscribed.
    std::map<int, std::function<void()>> listeners;
    // Starts at 1 and only ever increments, so ids are never reused, and erasing an unknown id
    // does nothing.
    int nextId = 1;
    void Changed() {
        // Iterating a copy means a listener added during notification is not called this round,
        // while one removed during it still is.
        auto copy = listeners;  // a listener may unsubscribe while we notify
        for (auto& [id, fn] : copy)
            if (fn) fn();
    }
};

class Tool final : public ITool {
public:
    Tool(std::shared_ptr<Notifier> n, std::string_view name, std::string_view caption)
        : notifier_(std::move(n)), name_(name), caption_(caption) {}

    const std::string& Name() const override { return name_; }
    void SetName(std::string_view v) override { Set(name_, v); }
    const std::string& Caption() const override { return caption_; }
    void SetCaption(std::string_view v) override { Set(caption_, v); }
    const std::string& ToolTip() const override { return toolTip_; }
    void SetToolTip(std::string_view v) override { Set(toolTip_, v); }
    const std::string& Description() const override { return description_; }
    void SetDescription(std::string_view v) override { Set(description_, v); }
    const std::string& Category() const override { return category_; }
    void SetCategory(std::string_view v) override { Set(category_, v); }
    const std::string& SubBand() const override { return subBand_; }
    void SetSubBand(std::string_view v) override { Set(subBand_, v); }
    bool Visible() const override { return visible_; }
    void SetVisible(bool on) override { Set(visible_, on); }
    bool Enabled() const override { return enabled_; }
    void SetEnabled(bool on) override { Set(enabled_, on); }
    bool Checked() const override { return checked_; }
    void SetChecked(bool on) override { Set(checked_, on); }
    const runtime::Variant& TagValue() const override { return tag_; }
    // Unlike the other setters, this assigns without comparing and never notifies listeners.
    void SetTagValue(const runtime::Variant& v) override { tag_ = v; }
    int Shortcut() const override { return shortcut_; }
    void SetShortcut(int code) override { Set(shortcut_, code); }

private:
    // Compares before assigning so that unchanged values do not notify; for example,
    // SetVisible(true) on a new tool returns at once. T(v) turns a string_view into the stored
    // std::string.
    template <class T, class V>
    void Set(T& field, const V& v) {
        if (field == v) return;
        field = T(v);
        if (notifier_) notifier_->Changed();
    }
    std::shared_ptr<Notifier> notifier_;  // null for free-standing tools
    std::string name_, caption_, toolTip_, description_, category_, subBand_;
    bool visible_ = true, enabled_ = true, checked_ = false;
    runtime::Variant tag_;
    int shortcut_ = 0;
};

// Linear search. AddTool does not check names, so when two tools share a name only the earlier one
// can be found by name.
std::shared_ptr<ITool> FindTool(const std::vector<std::shared_ptr<ITool>>& tools, std::string_view name) {
    for (auto& t : tools)
        if (EqualsNoCase(t->Name(), name)) return t;
    return nullptr;
}

class Band final : public IBand {
public:
    Band(std::shared_ptr<Notifier> n, std::string_view name, BandKind kind)
        : notifier_(std::move(n)), name_(name), kind_(kind) {}

    const std::string& Name() const override { return name_; }
    BandKind Kind() const override { return kind_; }
    bool Visible() const override { return visible_; }
    void SetVisible(bool on) override {
        if (visible_ == on) return;
        visible_ = on;
        // Bands are built only by Toolbar::AddBand, which passes the toolbar's notifier, so
        // notifier_ is never null here.
        notifier_->Changed();
    }
    std::size_t ToolCount() const override { return tools_.size(); }
    std::shared_ptr<ITool> Tool(std::size_t index) const override {
        // Indexes run from 0 to ToolCount()-1; any other value throws instead of returning null.
        if (index >= tools_.size())
            throw runtime::Error(widget_err::kIndexOutOfBounds, "Index out of bounds", "Band");
        return tools_[index];
    }
    std::shared_ptr<ITool> Tool(std::string_view name) const override { return FindTool(tools_, name); }
    const std::vector<std::shared_ptr<ITool>>& Tools() const override { return tools_; }
    std::shared_ptr<ITool> AddTool(std::string_view name, std::string_view caption) override {
        // The new tool shares the band's notifier, so later edits to it reach the toolbar's
        // listeners.
        tools_.push_back(std::make_shared<toolbar::Tool>(notifier_, name, caption));
        notifier_->Changed();
        return tools_.back();
    }
    // A separator is an ordinary tool named kSeparatorName with an empty caption.
    std::shared_ptr<ITool> AddSeparator() override { return AddTool(kSeparatorName, {}); }

private:
    std::shared_ptr<Notifier> notifier_;
    std::string name_;
    BandKind kind_;
    bool visible_ = true;
    std::vector<std::shared_ptr<ITool>> tools_;
};

class Toolbar final : public IToolbar {
public:
    ToolbarEvents& Events() override { return events_; }
    const std::vector<std::shared_ptr<IBand>>& Bands() const override { return bands_; }
    std::shared_ptr<IBand> Band(std::string_view name) const override {
        for (auto& b : bands_)
            if (EqualsNoCase(b->Name(), name)) return b;
        return nullptr;
    }
    std::shared_ptr<IBand> AddBand(std::string_view name, BandKind kind) override {
        // Band names must be unique ignoring case: after adding "Main", adding "MAIN" throws
        // kKeyNotUnique and leaves the list unchanged.
        if (Band(name))
            throw runtime::Error(widget_err::kKeyNotUnique, "Key is not unique in collection", "Toolbar");
        bands_.push_back(std::make_shared<toolbar::Band>(notifier_, name, kind));
        notifier_->Changed();
        return bands_.back();
    }
    const std::vector<std::shared_ptr<ITool>>& MasterTools() const override { return master_; }
    std::shared_ptr<ITool> MasterTool(std::string_view name) const override { return FindTool(master_, name); }
    std::shared_ptr<ITool> AddMasterTool(std::string_view name, std::string_view caption) override {
        master_.push_back(std::make_shared<Tool>(notifier_, name, caption));
        notifier_->Changed();
        return master_.back();
    }
    std::shared_ptr<ITool> CreateTool(std::string_view name) const override {
        // The tool has a null notifier and is placed in no list, so changes to it notify nobody.
        return std::make_shared<Tool>(nullptr, name, std::string_view{});
    }
    void Refresh() override { notifier_->Changed(); }
    bool OpenBand(const std::shared_ptr<IBand>& band) override {
        CancelFlag cancel;
        if (band && events_.BandOpen) {
            // Calls a copy, so the handler may reassign events_.BandOpen while it runs without
            // destroying the function being executed.
            auto handler = events_.BandOpen;
            handler(band, cancel);
        }
        // A null band always gives false. Otherwise the result depends on the handler, which can
        // set cancel.value to refuse the open.
        return band && !cancel.value;
    }
    void ClickTool(const std::shared_ptr<ITool>& tool) override {
        // Null, disabled or separator tools are ignored, as is every click when no ToolClick
        // handler is set.
        if (!tool || !tool->Enabled() || tool->IsSeparator() || !events_.ToolClick) return;
        auto handler = events_.ToolClick;
        handler(tool);
    }
    int Subscribe(std::function<void()> changed) override {
        // The returned id is the only handle that Unsubscribe accepts.
        int id = notifier_->nextId++;
        notifier_->listeners[id] = std::move(changed);
        return id;
    }
    void Unsubscribe(int id) override { notifier_->listeners.erase(id); }

private:
    // Created once per toolbar and passed to every band and tool made through it.
    std::shared_ptr<Notifier> notifier_ = std::make_shared<Notifier>();
    ToolbarEvents events_;
    std::vector<std::shared_ptr<IBand>> bands_;
    std::vector<std::shared_ptr<ITool>> master_;
};

}  // namespace

std::shared_ptr<IToolbar> CreateToolbar() { return std::make_shared<Toolbar>(); }

}  // namespace widgets::toolbar
