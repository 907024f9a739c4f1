// Cuts segments so that any two pieces are equal, share an end, or are apart.
//
// Crossings must become integer points, and moving one can make new crossings. Snap rounding avoids that: the unit
// square around each vertex and each crossing is "hot", and every segment is bent through the centre of each hot square
// it passes. No point moves by more than half a unit in x or y. When no crossing needs rounding, nothing moves at all.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <vector>

#include "geometry/overlay/lattice.h"

namespace zeph::overlay {

struct Fragment {
  Point32 start, end;
  std::uint32_t segment;  // The index of the segment it is a piece of.
};

namespace rounding {

// start + numerator / denominator, with halves rounded up as the squares have it; `rounded` is set when the quotient is
// not whole. The denominator is positive. 64 bits, which most crossings fit, divide much faster.
template <class Wide>
std::int32_t roundedSum(std::int32_t start, Wide numerator, Wide denominator, bool& rounded) {
  Wide quotient = numerator / denominator;
  Wide remainder = numerator - quotient * denominator;
  if (remainder < 0) {
    --quotient;
    remainder += denominator;
  }
  rounded |= remainder != 0;
  return static_cast<std::int32_t>(start + quotient + (remainder >= denominator - remainder));
}

inline bool opposite(Int128 a, Int128 b) { return (a < 0 && b > 0) || (a > 0 && b < 0); }

}  // namespace rounding

// The point where `a` and `b` cross, when each has the other's ends strictly on either side of it, rounded to the
// centre of the square that holds it. `rounded` is set when that moves it. The same two segments give the same point
// only in the same order.
inline std::optional<Point32> roundedCrossing(const Segment32& a, const Segment32& b, bool& rounded) {
  using rounding::opposite;
  const Int128 before = sideOf(b.start, b.end, a.start);
  const Int128 after = sideOf(b.start, b.end, a.end);
  if (!opposite(before, after) || !opposite(sideOf(a.start, a.end, b.start), sideOf(a.start, a.end, b.end))) {
    return std::nullopt;
  }
  const Offset64 along = geom_Offset(a.start, a.end);
  const Int128 part = before > 0 ? before : -before;
  const Int128 whole = before > 0 ? before - after : after - before;
  const auto sum = [&](std::int32_t start, std::int64_t offset) {
    constexpr Int128 kLeast = std::numeric_limits<std::int64_t>::min();
    constexpr Int128 kMost = std::numeric_limits<std::int64_t>::max();
    const Int128 numerator = offset * part;
    if (kLeast <= numerator && numerator <= kMost && whole <= kMost) {
      return rounding::roundedSum(start, static_cast<std::int64_t>(numerator), static_cast<std::int64_t>(whole),
                                  rounded);
    }
    return rounding::roundedSum(start, numerator, whole, rounded);
  };
  return Point32{sum(a.start.x, along.x), sum(a.start.y, along.y)};
}

// The pieces come in the order and direction of the segments, none of which may have zero length.
std::vector<Fragment> snapRound(std::span<const Segment32> segments);

}  // namespace zeph::overlay
