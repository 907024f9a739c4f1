/*
 * Writes one-line messages to standard error, with debug lines dropped unless the environment asks
 * for them.
 */
#include "platform/system/log.h"

#include <cstdio>
#include <cstdlib>

namespace zeph {

void log_Alert(std::string_view caption, std::string_view text) noexcept {
  // The views need not end in NUL, so their lengths are passed; an empty one may hold a null
  // pointer.
  std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(caption.size()), caption.empty() ? "" : caption.data(),
               static_cast<int>(text.size()), text.empty() ? "" : text.data());
}

void log_Debug(std::string_view text) noexcept {
  if (log_DebugEnabled()) log_Alert("zeph", text);
}

bool log_DebugEnabled() noexcept {
  const char* setting = std::getenv("ZEPH_DEBUG");
  return setting && std::string_view(setting) == "1";
}

}  // namespace zeph
