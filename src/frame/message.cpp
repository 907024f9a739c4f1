#include "frame/message.h"

#include "frame/libraries.h"
#include "frame/text/strings.h"
#include "messages/collation.h"
#include "platform/system/log.h"

namespace zeph {
namespace {

// The texts that must be there when the resource library is damaged.
std::string_view builtInText(Message message) {
  constexpr Message kInternalError{479};
  constexpr Message kSystemError{8006};
  if (message == kInternalError) return "Internal Error: %u";
  if (message == msg::ResourceMissing) {
    return "Program cannot run because required resource was not found.  Executable file may be damaged.";
  }
  if (message == kSystemError) return "System Error";
  return "";
}

std::string_view findText(Message message) {
  const std::string_view text = res_LibraryText(static_cast<int>(message));
  return text.empty() ? builtInText(message) : text;
}

}  // namespace

std::string_view res_GetString(Message message) {
  const std::string_view text = findText(message);
  if (text.empty() && log_DebugEnabled()) {
    log_Debug("Unable to access string resource (" + std::to_string(static_cast<int>(message)) + ")");
  }
  return text;
}

bool res_HasString(Message message) { return !findText(message).empty(); }

std::string res_Substitute(std::string_view pattern, std::string_view arg0, std::string_view arg1) {
  std::string text;
  while (!pattern.empty()) {
    std::size_t used = 2;
    if (pattern.starts_with("^0")) {
      text += arg0;
    } else if (pattern.starts_with("^1")) {
      text += arg1;
    } else if (pattern.starts_with("^^")) {
      text += '^';
    } else {
      used = str_NextChar(pattern, 0);
      text += pattern.substr(0, used);
    }
    pattern.remove_prefix(used);
  }
  return text;
}

}  // namespace zeph
