#pragma once
// The console's tips window (progid::kTips), shown when the console opens the subsystem.
#include <cstdint>

#include "runtime/object.h"

namespace quenta::contracts {

class ITips : public runtime::Object {
public:
    // Shows the tips of a subsystem (the library passes false and 6450).
    virtual void Show(bool flag, int32_t subsystem) = 0;
};

}  // namespace quenta::contracts
