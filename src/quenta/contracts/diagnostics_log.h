#pragma once
// The console's diagnostics log (progid::kDiagnosticsLog): records the start and end of
// traced calls while tracing is switched on.
#include <cstdint>
#include <string>

#include "runtime/object.h"
#include "runtime/variant.h"

namespace quenta::contracts {

class IDiagnosticsLog : public runtime::Object {
public:
    // Opens an entry; the handle (read as a 32-bit integer) goes back to LogEnd.
    virtual runtime::Variant LogStart(const std::string& text) = 0;
    // Closes the entry of a handle with a status (the library passes 0).
    virtual void LogEnd(int32_t handle, int32_t status) = 0;
    // Whether tracing is on; the library drops the component for good the first time it is off.
    virtual bool IsEnabled() const = 0;
};

}  // namespace quenta::contracts
