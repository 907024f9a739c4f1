/*
 * Tests and classifies how points, segments and rectangles meet. Overlapping bounds are required
 * first, which also settles cases that the signs of cross products cannot. The yes-or-no tests
 * stay in whole numbers, whereas the two functions that return a meeting point compute crossings
 * in floating point and round them.
 */
#include "geometry/relations/segments.h"

#include <algorithm>
#include <utility>

#include "geometry/exact.h"
#include "geometry/walk.h"

namespace zeph {
namespace {

bool boundsOverlap(Point32 a0, Point32 a1, Point32 b0, Point32 b1) {
  return rect_Overlap32(rect_FromPoints32(a0, a1), rect_FromPoints32(b0, b1));
}

Rect32 commonBounds(Point32 a0, Point32 a1, Point32 b0, Point32 b1) {
  return rect_Intersect32(rect_FromPoints32(a0, a1), rect_FromPoints32(b0, b1));
}

std::optional<Point32> sharedEnd(Point32 a0, Point32 a1, Point32 b0, Point32 b1) {
  if (a0 == b0 || a0 == b1) return a0;
  if (a1 == b0 || a1 == b1) return a1;
  return std::nullopt;
}

// A segment without length is parallel to every other.
bool areParallel(Point32 a0, Point32 a1, Point32 b0, Point32 b1) {
  return geom_Cross(geom_Offset(a0, a1), geom_Offset(b0, b1)) == 0;
}

// Of parallel segments, either of which may have no length.
bool areCollinear(Point32 a0, Point32 a1, Point32 b0, Point32 b1) {
  return geom_Side(a0, a1, b0) == 0 && geom_Side(b0, b1, a0) == 0;
}

// Where the lines of two segments that are not parallel cross.
PointD lineCrossing(Point32 a0, Point32 a1, Point32 b0, Point32 b1) {
  const Offset64 a = geom_Offset(a0, a1);
  const Offset64 b = geom_Offset(b0, b1);
  const Int128 along = geom_Cross(geom_Offset(a0, b0), b);
  const auto whole = static_cast<double>(geom_Cross(a, b));
  return {a0.x + static_cast<double>(along * a.x) / whole, a0.y + static_cast<double>(along * a.y) / whole};
}

// The part of b that a covers, in the direction of b. The segments are collinear and their bounds overlap.
std::array<Point32, 2> collinearOverlap(Point32 a0, Point32 a1, Point32 b0, Point32 b1) {
  const auto before = [&](Point32 p, Point32 q) { return geom_Dot(geom_Offset(p, q), geom_Offset(b0, b1)) > 0; };
  // Turns a to run like b, so the overlap goes from the later start to the earlier end. With a
  // from (8, 0) to (2, 0) and b from (0, 0) to (5, 0) it is (2, 0) to (5, 0).
  if (before(a1, a0)) std::swap(a0, a1);
  return {std::max(b0, a0, before), std::min(b1, a1, before)};
}

}  // namespace

bool spat_PointOnSegment(Point32 point, Point32 s0, Point32 s1) {
  return rect_PointIn32(point, rect_FromPoints32(s0, s1)) && geom_Side(s0, s1, point) == 0;
}

bool spat_SegmentsMeet(Point32 a0, Point32 a1, Point32 b0, Point32 b1) {
  // A product of at most 0 means the ends are not both strictly on one side. Collinear segments
  // pass these tests even when apart, as (0, 0)-(2, 0) and (5, 0)-(8, 0) do, so the bounds must
  // refuse them.
  return boundsOverlap(a0, a1, b0, b1) && geom_Side(a0, a1, b0) * geom_Side(a0, a1, b1) <= 0 &&
         geom_Side(b0, b1, a0) * geom_Side(b0, b1, a1) <= 0;
}

bool spat_SegmentMeetsRect(Point32 s0, Point32 s1, const Rect32& rect) {
  if (!rect_Overlap32(rect_FromPoints32(s0, s1), rect)) return false;
  if (rect_PointIn32(s0, rect) || rect_PointIn32(s1, rect)) return true;
  return !obj_ForEachSectionSegment(obj_RectRing(rect),
                                    [&](Point32 a, Point32 b) { return !spat_SegmentsMeet(s0, s1, a, b); });
}

std::optional<SegmentMeeting> spat_SegmentCross(Point32 a0, Point32 a1, Point32 b0, Point32 b1) {
  if (!boundsOverlap(a0, a1, b0, b1)) return std::nullopt;
  if ((a0 == b0 || a0 == b1) && (a1 == b0 || a1 == b1)) return SegmentMeeting{MeetingKind::Identical, {a0, a1}};
  const auto shared = sharedEnd(a0, a1, b0, b1);

  // This must precede the answer for a shared end: (0, 0)-(10, 0) and (0, 0)-(4, 0) share an end
  // and still overlap.
  if (areParallel(a0, a1, b0, b1)) {
    if (!areCollinear(a0, a1, b0, b1)) return std::nullopt;
    const auto overlap = collinearOverlap(a0, a1, b0, b1);
    if (overlap[0] != overlap[1]) return SegmentMeeting{MeetingKind::Overlap, overlap};
    // A single common point without a shared end arises when one segment has no length and lies
    // inside the other.
    return SegmentMeeting{shared ? MeetingKind::SharedEnd : MeetingKind::Crossing, overlap};
  }
  if (shared) return SegmentMeeting{MeetingKind::SharedEnd, {*shared, *shared}};

  const PointD crossing = lineCrossing(a0, a1, b0, b1);
  if (!rect_PointInD(crossing, rect_InflateD(rect_Rect32ToD(commonBounds(a0, a1, b0, b1)), 0.5, 0.5))) {
    return std::nullopt;
  }
  return SegmentMeeting{MeetingKind::Crossing, {rect_PointDTo32(crossing), rect_PointDTo32(crossing)}};
}

// Stricter than spat_SegmentCross: the rounded crossing must lie within the bounds of both
// segments, with no margin added.
std::optional<Point32> geom_IntersectSegments(Point32 a0, Point32 a1, Point32 b0, Point32 b1) {
  if (!boundsOverlap(a0, a1, b0, b1)) return std::nullopt;
  if (const auto shared = sharedEnd(a0, a1, b0, b1)) return shared;

  const Rect32 common = commonBounds(a0, a1, b0, b1);
  if (!areParallel(a0, a1, b0, b1)) {
    const Point32 crossing = rect_PointDTo32(lineCrossing(a0, a1, b0, b1));
    return rect_PointIn32(crossing, common) ? std::optional(crossing) : std::nullopt;
  }
  if (!areCollinear(a0, a1, b0, b1)) return std::nullopt;
  // Collinear segments with overlapping bounds have an end of one on the other, so if the first
  // three fail it is b1.
  for (const Point32 end : {a0, a1, b0}) {
    if (rect_PointIn32(end, common)) return end;
  }
  return b1;
}

}  // namespace zeph
