#pragma once
// The toolbar component: a plain model of bands (toolbars and popup menus), their tools and the
// bar's master tools. Whoever displays it (the console frame) renders it, asks OpenBand before a
// band opens and reports clicks with ClickTool. Names of tools and bands compare without ASCII
// case. Bars, bands and tools are objects, so they can travel in a runtime::Variant.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/object.h"
#include "runtime/variant.h"

namespace quenta::contracts::widgets {

inline constexpr const char* kSeparatorName = "miSeparator";

class ITool : public runtime::Object {
public:
    virtual const std::string& Name() const = 0;
    virtual void SetName(std::string_view name) = 0;
    bool IsSeparator() const;

    virtual const std::string& Caption() const = 0;  // "&" marks the mnemonic
    virtual void SetCaption(std::string_view text) = 0;
    virtual const std::string& ToolTip() const = 0;
    virtual void SetToolTip(std::string_view text) = 0;
    virtual const std::string& Description() const = 0;
    virtual void SetDescription(std::string_view text) = 0;
    virtual const std::string& Category() const = 0;
    virtual void SetCategory(std::string_view text) = 0;
    // Name of the popup band the tool opens; empty for none.
    virtual const std::string& SubBand() const = 0;
    virtual void SetSubBand(std::string_view bandName) = 0;

    virtual bool Visible() const = 0;
    virtual void SetVisible(bool on) = 0;
    virtual bool Enabled() const = 0;
    virtual void SetEnabled(bool on) = 0;
    virtual bool Checked() const = 0;
    virtual void SetChecked(bool on) = 0;
    virtual const runtime::Variant& TagValue() const = 0;
    virtual void SetTagValue(const runtime::Variant& value) = 0;
    // Menu shortcut code (1 to 79), 0 for none.
    virtual int Shortcut() const = 0;
    virtual void SetShortcut(int code) = 0;
};

enum class BandKind { Toolbar, Popup };

class IBand : public runtime::Object {
public:
    virtual const std::string& Name() const = 0;
    virtual BandKind Kind() const = 0;
    // The band flag that a shortcut search tests (a popup band counts as visible when designed).
    virtual bool Visible() const = 0;
    virtual void SetVisible(bool on) = 0;

    virtual std::size_t ToolCount() const = 0;
    // Zero-based; raises kIndexOutOfBounds outside the range.
    virtual std::shared_ptr<ITool> Tool(std::size_t index) const = 0;
    // The first tool of that name; null when absent.
    virtual std::shared_ptr<ITool> Tool(std::string_view name) const = 0;
    virtual const std::vector<std::shared_ptr<ITool>>& Tools() const = 0;

    // Appends a tool (each band holds its own instance of a tool name).
    virtual std::shared_ptr<ITool> AddTool(std::string_view name, std::string_view caption = {}) = 0;
    virtual std::shared_ptr<ITool> AddSeparator() = 0;
};

// The cancel object of BandOpen: set value to true to keep the band closed.
struct CancelFlag {
    bool value = false;
};

struct ToolbarEvents {
    std::function<void(const std::shared_ptr<ITool>& tool)> ToolClick;
    std::function<void(const std::shared_ptr<IBand>& band, CancelFlag& cancel)> BandOpen;
};

class IToolbar : public runtime::Object {
public:
    virtual ToolbarEvents& Events() = 0;

    virtual const std::vector<std::shared_ptr<IBand>>& Bands() const = 0;
    virtual std::shared_ptr<IBand> Band(std::string_view name) const = 0;  // null when absent
    // Raises kKeyNotUnique when a band of that name exists.
    virtual std::shared_ptr<IBand> AddBand(std::string_view name, BandKind kind) = 0;

    // The bar's own tool collection.
    virtual const std::vector<std::shared_ptr<ITool>>& MasterTools() const = 0;
    virtual std::shared_ptr<ITool> MasterTool(std::string_view name) const = 0;  // null when absent
    virtual std::shared_ptr<ITool> AddMasterTool(std::string_view name, std::string_view caption = {}) = 0;

    // A free-standing tool that belongs to no band (for handing a command to someone).
    virtual std::shared_ptr<ITool> CreateTool(std::string_view name) const = 0;

    // Tells the displays to draw the bar again.
    virtual void Refresh() = 0;

    // For displays: runs BandOpen and says whether the band may open.
    virtual bool OpenBand(const std::shared_ptr<IBand>& band) = 0;
    // For displays: the user chose a tool (ignored for disabled tools and separators).
    virtual void ClickTool(const std::shared_ptr<ITool>& tool) = 0;
    // For displays: called after Refresh and after any change of a band or tool. Returns an id
    // for Unsubscribe.
    virtual int Subscribe(std::function<void()> changed) = 0;
    virtual void Unsubscribe(int id) = 0;
};

inline bool ITool::IsSeparator() const {
    const std::string& n = Name();
    std::string_view sep = kSeparatorName;
    if (n.size() != sep.size()) return false;
    for (std::size_t i = 0; i < n.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(n[i]) != lower(sep[i])) return false;
    }
    return true;
}

}  // namespace quenta::contracts::widgets
