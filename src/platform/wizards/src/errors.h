#pragma once
// The one error of the group file and its application: what the user did not get right, or
// what the file or the database does not allow.
#include <string>

#include "runtime/error.h"

namespace platform::wizards {

[[noreturn]] inline void Refuse(std::string text) {
    throw runtime::Error(runtime::err::kInvalidCall, std::move(text), "Quenta.GroupFile");
}

}  // namespace platform::wizards
