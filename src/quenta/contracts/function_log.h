#pragma once
// The console's function log (progid::kFunctionLog): an event code per opening and closing
// of the navigator ("CR00001" kind 1, "CR00002" kind 3).
#include <cstdint>
#include <string>

#include "runtime/object.h"
#include "runtime/variant.h"

namespace quenta::contracts {

class IFunctionLog : public runtime::Object {
public:
    // Stores one event; the detail is an empty text when the caller gives none.
    // The result is read as a 32-bit integer and otherwise unused.
    virtual runtime::Variant WriteLog(const std::string& code, int32_t kind, const runtime::Variant& detail) = 0;
};

}  // namespace quenta::contracts
