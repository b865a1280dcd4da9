#pragma once
// Keyed parameter set handed between the console, the library and the components.
// Keys compare without regard to case; insertion order is kept.
#include <string>
#include <string_view>
#include <vector>

#include "runtime/object.h"
#include "runtime/variant.h"

namespace runtime {

class ParamDictionary : public Object {
public:
    static std::shared_ptr<ParamDictionary> Create() { return std::make_shared<ParamDictionary>(); }

    // The stored value; empty when the key is absent.
    Variant Item(std::string_view key) const;
    // Stores the value, replacing an earlier one under the same key (any case).
    void Item(std::string_view key, Variant value);
    Variant GetValue(std::string_view key, Variant defaultValue) const;
    bool Exists(std::string_view key) const;
    bool Remove(std::string_view key);
    size_t Count() const { return entries_.size(); }
    std::vector<std::string> Keys() const;
    // Independent copy; object values stay references to the same objects.
    std::shared_ptr<ParamDictionary> Clone() const;

private:
    const Variant* find(std::string_view key) const;
    std::vector<std::pair<std::string, Variant>> entries_;
};

using ParamDictionaryRef = std::shared_ptr<ParamDictionary>;

}  // namespace runtime
