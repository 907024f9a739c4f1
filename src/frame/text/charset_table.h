// What the library knows of each character set. Private to frame/text.
#pragma once

#include <string_view>

#include "frame/text/charsets.h"

namespace zeph {

struct CharsetInfo {
  std::string_view name;
  std::string_view lineEnd;
  const char* encoding = nullptr;  // iconv's name; null for a set that has no Unicode table
  bool doubleByte = false;
};

// An invalid set has the row of Neutral.
const CharsetInfo& cs_GetInfo(Charset set);

}  // namespace zeph
