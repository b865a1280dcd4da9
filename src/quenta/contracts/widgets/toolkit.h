#pragma once
// The widget toolkit the library draws its windows with. The library holds one through its
// module state; tests give it the headless toolkit, the application the Qt one.
#include <memory>
#include <string_view>

#include "quenta/contracts/widgets/form.h"
#include "quenta/contracts/widgets/image_list.h"
#include "quenta/contracts/widgets/screen.h"
#include "quenta/contracts/widgets/toolbar.h"

namespace quenta::contracts::widgets {

class IToolkit {
public:
    virtual ~IToolkit() = default;

    // A new, not yet loaded form. The name identifies the form (e.g. "frmPeriod").
    virtual std::shared_ptr<IForm> CreateForm(std::string_view name) = 0;
    virtual IScreen& Screen() = 0;
    // The navigator's eighteen images (tree and small list icons, or large list icons).
    virtual std::shared_ptr<const IImageList> Images(ImageSize size) = 0;
    virtual std::shared_ptr<IToolbar> CreateToolbar() = 0;
};

// The eighteen image keys of the standard image lists.
inline constexpr const char* kStandardImageKeys[] = {
    "KZ5HBBB", "KBBWJJ", "KBB", "KGQGX", "KHBFA", "KGS", "KHBFALX", "KXTWJJ", "KHYGS",
    "SZ5HBBB", "SBB", "SBBWJJ", "SGS", "SGQGX", "SHBFA", "SHBFALX", "SXTWJJ", "lt"};

}  // namespace quenta::contracts::widgets
