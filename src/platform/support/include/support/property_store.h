#pragma once
// The shared property store: the console publishes properties per process (above all
// "PropsString", the login property string) and components read them back. Values are never
// logged; MaskedProperty gives the form that may be shown or written (passwords masked).
#include <cstdint>
#include <string>

#include "quenta/contracts/property_store.h"

namespace platform::support {

inline constexpr const char* kLoginPropsName = "PropsString";

int32_t CurrentProcessId();
// Names compare without ASCII case. Publishing an empty value removes the property.
void PublishProperty(int32_t processId, const std::string& name, const runtime::Variant& value);
void ClearProperties(int32_t processId);
// The property as text with secret entries masked; empty when absent.
std::string MaskedProperty(int32_t processId, const std::string& name);

class SharedPropertyStore : public quenta::contracts::ISharedPropertyStore {
public:
    // What was published, or an empty value.
    runtime::Variant GetProperty(int32_t processId, const std::string& name) override;
};

}  // namespace platform::support
