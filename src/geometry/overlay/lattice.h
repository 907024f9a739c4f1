// What the overlay algorithms share about integer points.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "geometry/exact.h"
#include "geometry/shapes.h"

namespace zeph::overlay {

// The points of a line, or of a ring without its closing point.
using Path = std::vector<Point32>;

// Lines that are kept elsewhere. A closed one repeats its first point at the end.
using Lines = std::span<const std::span<const Point32>>;

// A point as one number that orders points by x, then by y.
using PointKey = std::uint64_t;

inline PointKey keyOf(Point32 point) {
  constexpr std::uint32_t kSign = 0x80000000;
  return PointKey{static_cast<std::uint32_t>(point.x) ^ kSign} << 32 | (static_cast<std::uint32_t>(point.y) ^ kSign);
}

// Twice the area of the triangle: positive when `point` lies left of the line from `from` to `to`.
inline Int128 sideOf(Point32 from, Point32 to, Point32 point) {
  return geom_Cross(geom_Offset(from, to), geom_Offset(from, point));
}

}  // namespace zeph::overlay
