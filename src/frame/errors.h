// How failures travel: the function that fails pushes a numbered message onto the current error store and returns
// false or nothing; its callers pass the failure on without a message of their own.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "frame/message.h"

namespace zeph {

enum class Severity : std::int16_t { Marker = 0, Warning = 1, Error = 4 };

// Records a message. One that the store already holds keeps its first arguments and takes the higher severity.
void err_Push(Severity severity, Message message, std::string_view arg0 = {}, std::string_view arg1 = {}) noexcept;

// Becomes the failure value of the function that returns it: false, an empty optional or a null pointer.
struct [[nodiscard]] Failure {
  template <class T, std::enable_if_t<std::is_same_v<T, bool> || std::is_pointer_v<T>, int> = 0>
  operator T() && {
    return T{};
  }
  template <class T>
  operator std::optional<T>() && {
    static_assert(!std::is_same_v<T, bool> && !std::is_pointer_v<T>, "push the error and return std::nullopt");
    return std::nullopt;
  }
  template <class T, class Deleter>
  operator std::unique_ptr<T, Deleter>() && {
    return nullptr;
  }
  template <class T>
  operator std::shared_ptr<T>() && {
    return nullptr;
  }
};

// `return fail(msg::OutOfMemory);` pushes an error and fails. In a function that returns an optional bool or an
// optional pointer, push and return std::nullopt instead.
inline Failure fail(Message message, std::string_view arg0 = {}, std::string_view arg1 = {}) {
  err_Push(Severity::Error, message, arg0, arg1);
  return {};
}

// Ends a group of messages, if there is one: the text of the store stops at the marker.
void err_PushMarker();

void err_Clear();

// The entries in the current store.
int err_GetCount();

// Whether the current store holds `message`.
bool err_Holds(Message message);

// Counts every push since attach, merged or dropped, in any store. Work has failed when this has changed.
std::uint64_t err_PushCount();

// The messages of the current store up to its marker, each followed by a blank, in at most `limit` bytes.
std::string err_GetText(std::size_t limit = std::string::npos);

// Whether a message stands before the marker.
bool err_HasText();

// Writes the current store to the debugger output and clears it.
void err_FlushToDebug();

// Tells the user directly, for when no error store can. Returns after the text is shown.
void err_MessageBox(std::string_view text, std::string_view caption = "A severe error has occurred in library ZEPH.");

}  // namespace zeph
