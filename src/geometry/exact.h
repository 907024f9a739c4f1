// Exact arithmetic on 32-bit coordinates: their differences need 64 bits and the products of those 128.
#pragma once

#include <cstdint>

#include "csys/rect.h"

namespace zeph {

__extension__ using Int128 = __int128;

struct Offset64 {
  std::int64_t x = 0;
  std::int64_t y = 0;
};

[[nodiscard]] inline Offset64 geom_Offset(Point32 from, Point32 to) {
  return {std::int64_t{to.x} - from.x, std::int64_t{to.y} - from.y};
}

[[nodiscard]] inline Int128 geom_Cross(Offset64 a, Offset64 b) { return Int128{a.x} * b.y - Int128{a.y} * b.x; }
[[nodiscard]] inline Int128 geom_Dot(Offset64 a, Offset64 b) { return Int128{a.x} * b.x + Int128{a.y} * b.y; }

// 1 when `point` lies left of the line from `from` to `to` (with y up), -1 when right of it, 0 when on it.
[[nodiscard]] inline int geom_Side(Point32 from, Point32 to, Point32 point) {
  const Int128 cross = geom_Cross(geom_Offset(from, to), geom_Offset(from, point));
  return static_cast<int>(cross > 0) - static_cast<int>(cross < 0);
}

// The quotient rounded half away from zero.
[[nodiscard]] inline Int128 geom_DivRound(Int128 numerator, Int128 denominator) {
  const Int128 half = denominator / 2;
  return ((numerator < 0) == (denominator < 0) ? numerator + half : numerator - half) / denominator;
}

}  // namespace zeph
