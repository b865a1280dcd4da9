#pragma once
// The console's shared property store (progid::kSharedPropertyStore), created for each read.
#include <cstdint>
#include <string>

#include "runtime/object.h"
#include "runtime/variant.h"

namespace quenta::contracts {

class ISharedPropertyStore : public runtime::Object {
public:
    // A property the console published for a process; the library reads "PropsString", the
    // login property string, and converts what comes back to text.
    virtual runtime::Variant GetProperty(int32_t processId, const std::string& name) = 0;
};

}  // namespace quenta::contracts
