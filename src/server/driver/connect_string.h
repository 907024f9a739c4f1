// Connect strings: KEY=value pairs between semicolons. A value in braces or quotes may hold semicolons.
#pragma once

#include <string>
#include <string_view>

namespace zeph {

// Without its passwords and its SCROLL option: the form in which a string is compared and saved.
[[nodiscard]] std::string rtab_StripConnectOptions(std::string_view text);

// Whether a connection made with `open` can serve `wanted`: the stripped strings are equal, ignoring case, and `wanted`
// gives no password that `open` did not.
[[nodiscard]] bool rtab_CanShare(std::string_view open, std::string_view wanted);

}  // namespace zeph
