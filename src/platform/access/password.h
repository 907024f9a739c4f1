#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zeph {

// A salted, slow hash of the password, as a text that carries its own salt and cost.
std::optional<std::string> db_HashPassword(std::string_view password);

// False also for a hash that is malformed or would take unreasonably long to check.
[[nodiscard]] bool db_PasswordMatches(std::string_view password, std::string_view hash);

}  // namespace zeph
