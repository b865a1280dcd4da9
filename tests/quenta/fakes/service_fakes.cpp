/*
 * Each access check is recorded before it is decided, so both granted and denied calls show in
 * calls; a denied check returns false unless it is asked to raise.
 */
#include "service_fakes.h"

namespace quenta::fakes {

bool FakeSecurity::AccessCheck(const std::string& props, int32_t subsystem, int32_t right, int32_t kind,
                               bool raiseOnDenial) {
    calls.push_back({props, subsystem, right, kind, raiseOnDenial});
    if (granted.count({right, kind})) return true;
    if (raiseOnDenial)
        throw runtime::Error(runtime::err::kNoRight, "You have no right to this function", "TRSBase.SecurityInfo");
    return false;
}

}  // namespace quenta::fakes
