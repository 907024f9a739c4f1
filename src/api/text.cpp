/*
 * Quotes a string into the host's buffer. The copy is limited by the length of the quoted text, so
 * staying within `size` rests on `util_Quote`; an empty result returns false.
 */
#include "zeph/text.h"

#include "api/guard.h"
#include "frame/text/strings.h"

using namespace zeph;

ZephBool CVQuoteString(char* destination, const char* source, int32_t size) {
  return guarded([&] {
    if (!destination || !source || size <= 0) return false;
    const std::string quoted = util_Quote(source, static_cast<size_t>(size));
    str_CopyN(destination, quoted, quoted.size() + 1);
    return !quoted.empty();
  });
}
