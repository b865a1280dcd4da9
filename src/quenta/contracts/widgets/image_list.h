#pragma once
// A keyed set of pictures that trees, lists and combos refer to by key.
#include <string>
#include <string_view>
#include <vector>

namespace quenta::contracts::widgets {

enum class ImageSize { Small = 16, Large = 32 };

class IImageList {
public:
    virtual ~IImageList() = default;
    virtual ImageSize Size() const = 0;
    // Keys compare without regard to ASCII case.
    virtual bool Has(std::string_view key) const = 0;
    virtual std::vector<std::string> Keys() const = 0;
};

}  // namespace quenta::contracts::widgets
