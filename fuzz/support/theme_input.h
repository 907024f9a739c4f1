// The records of themes and legends are large and mostly unused, so an input is one byte that picks the type of theme
// and then a list of changes to a sound record: a 16-bit offset, a count, and that many bytes.
#pragma once

#include <algorithm>
#include <cstring>

#include "platform/byte_io.h"
#include "support/themes.h"

namespace zeph {

// Has columns of every kind, with extreme values.
inline const test::ThemeBase& themeBase() {
  static const test::ThemeBase base({{"a", ValueKind::Float},
                                     {"b", ValueKind::Integer},
                                     {"c", ValueKind::SmallInt},
                                     {"name", ValueKind::Text, 8},
                                     {"day", ValueKind::Date},
                                     {"flag", ValueKind::Logical},
                                     {"vast", ValueKind::Float}},
                                    test::rowsOfSquares({{0.5, INT32_MAX, -7, "Ayr", Date{1999, 1, 2}, 1, 1.7e308},
                                                         {-40.0, 3, INT16_MAX, "12", Date{9999, 12, 31}, 0, -1.7e308},
                                                         {kNoNumber, 3, 0, "", Date{}, 0, 1e-320}}),
                                    200, 200);
  return base;
}

inline ThemeRecord soundRecord(ByteSpan input) {
  return themeBase().computed(test::themeRecord(input.empty() ? 0 : input[0] % (ZEPH_THEME_VALUES + 1)));
}

template <class Record>
void applyChanges(ByteSpan input, Record& record) {
  for (std::size_t at = 1; at + 3 < input.size();) {
    const std::size_t offset = (input[at] | input[at + 1] << 8) % sizeof record;
    const std::size_t count = std::min<std::size_t>({input[at + 2], input.size() - at - 3, sizeof record - offset});
    std::memcpy(reinterpret_cast<char*>(&record) + offset, &input[at + 3], count);
    at += 3 + count;
  }
}

}  // namespace zeph
