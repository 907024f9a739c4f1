// The only way the library prints.
#pragma once

#include <string_view>

namespace zeph {

// What a desktop program would show in a message box: one line on the standard error stream.
void log_Alert(std::string_view caption, std::string_view text) noexcept;

// A line for developers, printed only when the environment has ZEPH_DEBUG=1.
void log_Debug(std::string_view text) noexcept;

bool log_DebugEnabled() noexcept;

}  // namespace zeph
