// Distances from a point, in the integer units of the points. They saturate at kNoDistance.
#pragma once

#include <cstdint>

#include "geometry/map_object.h"

namespace zeph {

inline constexpr std::int32_t kNoDistance = INT32_MAX;

struct NearestPoint {
  std::int32_t distance = kNoDistance;
  Point32 point{};
};

struct NearestPart {
  std::int32_t distance = kNoDistance;
  Segment32 ends;  // of the nearest segment or curve piece, or of the arc; twice the nearest point for a point or text
};

// Truncated.
[[nodiscard]] NearestPoint geom_PointSegmentDistance(Point32 point, Point32 s0, Point32 s1);

// To a text's label line, from the centre of its frame to the line's end.
[[nodiscard]] NearestPoint geom_PointTextDistance(Point32 point, const TextShape& text);

// Rounded.
[[nodiscard]] NearestPart geom_PointArcDistance(Point32 point, const ArcShape& arc);

// To the object's outline, even from inside it; kNoDistance when it has nothing to measure.
[[nodiscard]] NearestPart geom_PointObjectDistance(const MapObject& object, Point32 point);

}  // namespace zeph
