// The rules for the names of tables and columns.
#pragma once

#include <string>
#include <string_view>

namespace zeph {

// One of these may end an identifier.
inline constexpr std::string_view kTypeSuffixes = "$@%!&";

// Letters, digits, two-byte characters, "#", "_" and "~", not starting with a digit or "#", and perhaps a type suffix.
bool lex_IsIdentifier(std::string_view text);

// The text with "_" for each character that an identifier cannot hold there, and in front if it starts badly.
[[nodiscard]] std::string lex_MakeIdentifier(std::string_view text);

}  // namespace zeph
