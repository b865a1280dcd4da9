#pragma once
// "%n" placeholder filling, as the console's CommonUtilities does it.
#include <string>
#include <string_view>

#include "runtime/variant.h"

namespace platform::framework {

// Replaces each "%" followed by a number n (all its digits) with the text of the n-th value,
// counting from 1. A "%" not followed by a digit, and a number outside 1..size, stay as written.
std::string FormatPlaceholders(std::string_view text, const runtime::VariantArray& args);

}  // namespace platform::framework
