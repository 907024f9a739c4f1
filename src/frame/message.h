// Texts by number. The tables in resources/messages/ give each number its text and its name in zeph::msg.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zeph {

enum class Message : std::int16_t {};

// For the runs of texts that a code selects from, such as the names of units.
constexpr Message operator+(Message first, int offset) {
  return static_cast<Message>(static_cast<int>(first) + offset);
}

// The text of a message, empty when it has none. It is zero-terminated and stays valid until the library detaches.
std::string_view res_GetString(Message message);

bool res_HasString(Message message);

// Fills in a template: "^0" and "^1" stand for the arguments and "^^" for one caret. Nothing is cut.
std::string res_Substitute(std::string_view pattern, std::string_view arg0, std::string_view arg1 = {});

inline std::string res_Format(Message message, std::string_view arg0, std::string_view arg1 = {}) {
  return res_Substitute(res_GetString(message), arg0, arg1);
}

}  // namespace zeph
