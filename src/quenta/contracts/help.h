#pragma once
// The console's help component (progid::kHelp): opens a topic by numeric help context id.
#include <cstdint>
#include <string>

#include "runtime/object.h"
#include "runtime/variant.h"

namespace quenta::contracts {

class IHelpViewer : public runtime::Object {
public:
    // Opens the topic helpId. The 16-bit argument is always 0; the texts and numbers are empty
    // and zero at every call site. The result is not used.
    virtual runtime::Variant ShowHELP(int32_t& helpId, int16_t zero, std::string& text1, int32_t& number1,
                                      std::string& text2, int32_t& number2) = 0;
};

}  // namespace quenta::contracts
