// Checking what a host passes, and filling its buffers.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

#include "frame/errors.h"
#include "frame/text/strings.h"
#include "messages/runtime.h"

namespace zeph {

// Fails with InvalidArgument, which names the argument, unless it is valid or, for a pointer, there.
[[nodiscard]] inline bool given(bool valid, std::string_view what) {
  if (!valid) return fail(msg::InvalidArgument, what);
  return true;
}

inline std::string_view textOrEmpty(const char* text) { return text ? text : ""; }

// Copies the whole characters that fit, and a terminator. The buffer may be null.
inline void copyToHost(std::string_view text, char* buffer, std::int32_t size) {
  if (!buffer || size <= 0) return;
  const std::string_view fitting = str_Truncate(text, static_cast<std::size_t>(size) - 1);
  buffer[fitting.copy(buffer, fitting.size())] = '\0';
}

}  // namespace zeph
