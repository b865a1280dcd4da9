#pragma once
// The database-identity service (progid::kBaseInfo), created for each console call.
#include "runtime/object.h"
#include "runtime/param_dictionary.h"

namespace quenta::contracts {

class IBaseInfo : public runtime::Object {
public:
    // True when the consolidation data belong to the database of the console's login
    // described by the console's parameter dictionary; false stops the call.
    virtual bool IsSameDatabase(const runtime::ParamDictionaryRef& dctPara) = 0;
};

}  // namespace quenta::contracts
