/*
 * Lets the host log, count, read or clear the errors that earlier calls left in a store. The
 * exports that take a map first make that map's store current, or the default store for null, and
 * the choice stays in force afterwards. A bad map handle gives 0.
 */
#include "zeph/errors.h"

#include <cstring>

#include "api/guard.h"
#include "frame/errors.h"
#include "platform/system/log.h"

using namespace zeph;

void CVSetErrorStore(ZephMap map) {
  // A reminder for the debugger, not the whole text.
  constexpr std::size_t kReminderLength = 127;
  guarded(map, [] {
    if (log_DebugEnabled() && err_HasText()) {
      log_Debug("CVSetErrorStore:\nUnreported error in error storage:\n  " + err_GetText(kReminderLength));
    }
  });
}

ZephBool CVHasErrors(ZephMap map) {
  return guarded(map, [] { return err_GetCount() > 0; });
}

ZephBool CVGetErrorText(ZephMap map, char* buffer, int16_t size) {
  if (!buffer || size <= 0) return 0;
  *buffer = '\0';
  return guarded(map, [&] {
    // The size counts the terminator: a buffer of 10 asks for at most 9 bytes of text, and the
    // copy below adds the zero.
    const std::string text = err_GetText(size - 1);
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return err_HasText();
  });
}

ZephBool CVClearErrors(ZephMap map) {
  guarded(map, err_Clear);
  return 0;
}

ZephBool CVTestErrorMessages(void* /*owner*/, const char* caption) {
  constexpr Message kFirstError{301};
  constexpr Message kLastError{1999};
  return guarded([&] {
    err_Clear();
    for (Message message = kFirstError; message <= kLastError; message = message + 1) {
      if (!res_HasString(message)) continue;
      err_Push(Severity::Error, message, "PARAM0", "PARAM1");
      err_MessageBox(err_GetText(), caption ? caption : "");
      err_Clear();
    }
    // Tells whether message 1999 has a string, not whether a box was shown.
    return res_HasString(kLastError);
  });
}
