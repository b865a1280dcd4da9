#pragma once
// Masking of secret entries in "key=value;" texts (login property strings, connection
// strings, error descriptions that quote them) before they are shown or written anywhere.
#include <string>
#include <string_view>

namespace platform::framework {

inline constexpr std::string_view kMaskedValue = "******";

// The text with the value of every entry whose key names a password ("Password", "Pwd",
// "Passwd", "OldPassword", any ASCII case) replaced by kMaskedValue. Entries are separated
// by ";"; everything else is kept as written.
std::string MaskSecrets(std::string_view text);

// Whether an entry's key names a password (the keys MaskSecrets masks).
bool IsSecretKey(std::string_view key);

}  // namespace platform::framework
