// How points and segments meet segments. Ends and edges count.
#pragma once

#include <array>
#include <optional>

#include "csys/rect.h"

namespace zeph {

// Exact.
[[nodiscard]] bool spat_PointOnSegment(Point32 point, Point32 s0, Point32 s1);
[[nodiscard]] bool spat_SegmentsMeet(Point32 a0, Point32 a1, Point32 b0, Point32 b1);
[[nodiscard]] bool spat_SegmentMeetsRect(Point32 s0, Point32 s1, const Rect32& rect);

enum class MeetingKind {
  Crossing = 1,   // at points[0], rounded
  Overlap = 2,    // along points[0] to points[1], in the direction of b
  SharedEnd = 4,  // only at points[0]
  Identical = 8,  // points are the ends of a
};

struct SegmentMeeting {
  MeetingKind kind = MeetingKind::Crossing;
  std::array<Point32, 2> points{};
};

// Classifies how two segments meet. Lines that cross within half a unit of both segments count as crossing.
[[nodiscard]] std::optional<SegmentMeeting> spat_SegmentCross(Point32 a0, Point32 a1, Point32 b0, Point32 b1);

// A common point, rounded: a shared end if there is one, and for collinear segments an end of their overlap.
[[nodiscard]] std::optional<Point32> geom_IntersectSegments(Point32 a0, Point32 a1, Point32 b0, Point32 b1);

}  // namespace zeph
