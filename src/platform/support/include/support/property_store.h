#pragma once
// The shared property store: the console publishes properties per process (above all
// "PropsString", the login property string) and components read them back. The console keeps
// the one store its components read. Values are never logged; Masked gives the form that may
// be shown or written (passwords masked).
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "quenta/contracts/property_store.h"

namespace platform::support {

inline constexpr const char* kLoginPropsName = "PropsString";

int32_t CurrentProcessId();

class PropertyStore {
public:
    // Names compare without ASCII case. Publishing an empty value removes the property.
    void Publish(int32_t processId, const std::string& name, const runtime::Variant& value);
    void Clear(int32_t processId);
    // What was published, or an empty value.
    runtime::Variant Get(int32_t processId, const std::string& name) const;
    // The property as text with secret entries masked; empty when absent.
    std::string Masked(int32_t processId, const std::string& name) const;

private:
    mutable std::mutex lock_;
    std::map<std::pair<int32_t, std::string>, runtime::Variant> values_;  // name lower-cased
};

// The component the library reads the store through.
class SharedPropertyStore : public quenta::contracts::ISharedPropertyStore {
public:
    explicit SharedPropertyStore(std::shared_ptr<const PropertyStore> store) : store_(std::move(store)) {}
    runtime::Variant GetProperty(int32_t processId, const std::string& name) override;

private:
    std::shared_ptr<const PropertyStore> store_;
};

}  // namespace platform::support
