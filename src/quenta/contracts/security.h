#pragma once
// The security service (progid::kSecurity), created for each rights check.
#include <cstdint>
#include <string>

#include "runtime/object.h"

namespace quenta::contracts {

class ISecurityInfo : public runtime::Object {
public:
    // True when the login of props holds the right under the subsystem (64500) for the access
    // kind (1 open, 2 create or import, 4 change, 8 delete). With raiseOnDenial a missing right
    // raises error 0x80044010 instead of returning false.
    virtual bool AccessCheck(const std::string& props, int32_t subsystem, int32_t right, int32_t kind,
                             bool raiseOnDenial) = 0;
};

}  // namespace quenta::contracts
