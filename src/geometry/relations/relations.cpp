/*
 * Answers whether two map objects intersect, whether one lies within the other, and whether two
 * quads intersect. The object tests compare bounds first and then choose a method by kind, in an
 * order that the later branches depend on. Outlines are compared segment by segment, mostly
 * through a SegmentIndex. Where outlines do not meet, a point of one is tested against the area of
 * the other, since containment leaves no crossing to find.
 */
#include "geometry/relations/relations.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "geometry/exact.h"
#include "geometry/outline.h"
#include "geometry/relations/containment.h"
#include "geometry/relations/ellipses.h"
#include "geometry/relations/segment_index.h"
#include "geometry/relations/segments.h"
#include "geometry/walk.h"

namespace zeph {
namespace {

// The walk stops when its visitor returns false, so the test is negated to stop at the first hit,
// and the result is negated to report that hit as true. An object without points gives false.
template <class Test>
bool anyPoint(const MapObject& object, Test test) {
  return !obj_ForEachPoint(object, [&](Point32 point) { return !test(point); });
}

template <class Test>
bool anySegment(const MapObject& object, Test test) {
  return !obj_ForEachSegment(object, [&](Point32 a, Point32 b) { return !test(a, b); });
}

// When two outlines do not meet, each path lies wholly inside or outside the other area, and one vertex tells which.
template <class Test>
bool anyPathStart(const MapObject& object, Test test) {
  return !obj_ForEachPath(object, [&](std::span<const Point32> path) { return path.empty() || !test(path.front()); });
}

// `meet` may return a bool or an optional, as just its truth is used. The index hands over those
// segments of the other outline whose bounds meet those of the current one.
template <class Meet>
bool outlinesMeet(const MapObject& object, const SegmentIndex& other, Meet meet) {
  return anySegment(object, [&](Point32 a0, Point32 a1) {
    return !other.forEachNear(rect_FromPoints32(a0, a1), [&](Point32 b0, Point32 b1) { return !meet(a0, a1, b0, b1); });
  });
}

// The first test finds an `other` that lies inside without touching the boundary, the second finds
// crossings, and the last finds a region lying wholly inside `other`. The last needs a second
// index, so it is built after the cheaper answers have failed.
bool regionMeets(const MapObject& region, const MapObject& other) {
  const SegmentIndex index(region);
  if (anyPathStart(other, [&](Point32 point) { return index.encloses(point); })) return true;
  if (outlinesMeet(other, index, spat_SegmentCross)) return true;
  if (!obj_HasInterior(other)) return false;
  const SegmentIndex otherIndex(other);
  return anyPathStart(region, [&](Point32 point) { return otherIndex.encloses(point); });
}

// Expects overlapping bounds, which for two frame-like objects is already the answer. The segment
// test is needed besides the point test because a line can pass through the frame with no vertex
// in it.
bool frameMeets(const Rect32& frame, const MapObject& other) {
  return obj_IsFrameLike(other) || anyPoint(other, [&](Point32 point) { return rect_PointIn32(point, frame); }) ||
         anySegment(other, [&](Point32 a, Point32 b) { return spat_SegmentMeetsRect(a, b, frame); });
}

bool ellipseMeets(const Rect32& frame, const MapObject& other) {
  if (other.kind() == ObjType::Ellipse) return spat_EllipsesIntersect(frame, other.mbr);
  // An ellipse wholly inside a region or frame touches none of its segments and holds none of its
  // vertices, so these two lines must catch it.
  if (other.kind() == ObjType::Region && spat_PointInRegion(rect_Center32(frame), other)) return true;
  if (obj_IsFrameLike(other) && rect_Inside32(frame, other.mbr)) return true;
  // Segments are tested against the ellipse's outline alone, so one lying wholly inside is found
  // by its end points.
  return anyPoint(other, [&](Point32 point) { return obj_PointInEllipse(point, frame); }) ||
         anySegment(other, [&](Point32 a, Point32 b) { return spat_SegmentMeetsEllipse(a, b, frame); });
}

// Whether the segments that lie on the line through s0 and s1 cover all of it between them.
bool segmentIsCovered(Point32 s0, Point32 s1, const SegmentIndex& cover) {
  // Positions are dot products with the direction: s0 is at 0 and s1 at the squared length. For
  // (0, 0) to (10, 0) that is 100; stretches 0..40 and 30..100 cover it, while 0..40 and 50..100
  // leave a gap at 40 and fail.
  const Offset64 direction = geom_Offset(s0, s1);
  const auto along = [&](Point32 point) { return geom_Dot(geom_Offset(s0, point), direction); };
  std::vector<std::pair<Int128, Int128>> stretches;
  cover.forEachNear(rect_FromPoints32(s0, s1), [&](Point32 a, Point32 b) {
    // For a segment without length geom_Side would be 0 for every point, so the point itself must
    // lie on a segment. All positions are then 0, and having found a stretch decides.
    if (s0 == s1 ? spat_PointOnSegment(s0, a, b) : geom_Side(s0, s1, a) == 0 && geom_Side(s0, s1, b) == 0) {
      stretches.emplace_back(std::min(along(a), along(b)), std::max(along(a), along(b)));
    }
  });
  std::sort(stretches.begin(), stretches.end());

  Int128 reached = 0;
  for (const auto& [from, to] : stretches) {
    // The stretches are sorted by their start, so once one begins past `reached`, no later one can
    // close the gap.
    if (from > reached) break;
    reached = std::max(reached, to);
  }
  return !stretches.empty() && reached >= along(s1);
}

bool withinLinear(const MapObject& a, const MapObject& b) {
  // Two points need no comparison here, because spat_ObjectWithin has already found the bounds of
  // one inside those of the other.
  if (a.kind() == ObjType::Point) {
    return b.kind() == ObjType::Point ||
           anySegment(b, [&](Point32 s0, Point32 s1) { return spat_PointOnSegment(a.point().position, s0, s1); });
  }
  // An object without segments must be refused here, as the walk below would find nothing
  // uncovered and return true.
  if (obj_HasInterior(a) || !anySegment(a, [](Point32, Point32) { return true; })) return false;
  const SegmentIndex cover(b);
  return obj_ForEachSegment(a, [&](Point32 s0, Point32 s1) { return segmentIsCovered(s0, s1, cover); });
}

// For a segment whose ends lie in the region: cuts it where it meets the boundary and tests the middle of each piece.
bool segmentInRegion(Point32 s0, Point32 s1, const SegmentIndex& region) {
  std::vector<Point32> cuts;
  // The visitor stops the search at a boundary segment with the same ends, so an early stop means
  // that the segment is itself an edge.
  const bool isEdge = !region.forEachNear(rect_FromPoints32(s0, s1), [&](Point32 a, Point32 b) {
    const auto meeting = spat_SegmentCross(s0, s1, a, b);
    // One point is enough for an overlap: its other end is an end of the segment or a ring vertex,
    // where the next edge adds a cut.
    if (meeting) cuts.push_back(meeting->points[0]);
    return !meeting || meeting->kind != MeetingKind::Identical;
  });
  if (isEdge || cuts.empty()) return true;

  // The exact ends go in front so that the stable sort and `unique` keep them rather than a
  // rounded cut with the same coordinate.
  cuts.insert(cuts.begin(), {s0, s1});
  const Offset64 step = geom_Offset(s0, s1);
  // Sorting goes by the longer axis; on an upright segment all cuts share one x and would collapse
  // into a single point.
  const auto axis = std::abs(step.x) >= std::abs(step.y) ? &Point32::x : &Point32::y;
  std::stable_sort(cuts.begin(), cuts.end(), [&](Point32 a, Point32 b) { return a.*axis < b.*axis; });
  cuts.erase(std::unique(cuts.begin(), cuts.end(), [&](Point32 a, Point32 b) { return a.*axis == b.*axis; }),
             cuts.end());
  // From (0, 0) to (10, 0) with cuts at 4 and 6, the middles tested are 2, 5 and 8. A notch in the
  // region between 4 and 6 shows up at 5.
  return obj_ForEachSectionSegment(cuts, [&](Point32 a, Point32 b) { return region.encloses(rect_Midpoint32(a, b)); });
}

// Whether a vertex of one of the region's holes lies in the area.
bool reachesHole(const MapObject& area, const MapObject& region) {
  const CoordBlock& coords = region.coords;
  const SegmentIndex index(area);
  const auto inArea = [&](Point32 point) {
    return area.kind() == ObjType::Region ? index.encloses(point) : obj_PointInObject(point, area);
  };
  // An outer ring is followed by its holes in `sections`, so the step skips over them to the next
  // outer ring.
  for (std::size_t ring = 0; ring < coords.sections.size(); ring += 1 + coords.holesOf(ring).size()) {
    for (const ObjectSection& hole : coords.holesOf(ring)) {
      const auto points = coords.pointsOf(hole);
      if (rect_Overlap32(hole.mbr, area.mbr) && std::any_of(points.begin(), points.end(), inArea)) return true;
    }
  }
  return false;
}

// The points come first because segmentInRegion expects both ends to lie in the region. An outline
// without points would pass, so the caller has to exclude it.
bool outlineInRegion(const MapObject& outline, const MapObject& region) {
  const SegmentIndex index(region);
  return obj_ForEachPoint(outline, [&](Point32 point) { return index.encloses(point); }) &&
         obj_ForEachSegment(outline, [&](Point32 s0, Point32 s1) { return segmentInRegion(s0, s1, index); });
}

// A stand-in with vertices for the kinds that have none.
std::optional<MapObject> substituteOutline(const MapObject& object) {
  switch (object.kind()) {
    case ObjType::Arc:
    case ObjType::Ellipse: return obj_ToPolygon(object, ObjType::Polyline);
    case ObjType::Frame:
    case ObjType::PieChart:
    case ObjType::BarChart: return obj_NewFramed(ObjType::Rectangle, object.mbr);
    default: return std::nullopt;
  }
}

}  // namespace

// Each branch relies on the kinds settled above it: regionMeets never receives an ellipse, and
// frameMeets receives neither an ellipse nor a region. The overlap test must also stay in front,
// as frameMeets builds on it.
bool spat_ObjectsIntersect(const MapObject& a, const MapObject& b) {
  if (!rect_Overlap32(a.mbr, b.mbr)) return false;
  if (a.kind() == ObjType::Point) return spat_ObjectWithin(a, b);
  if (b.kind() == ObjType::Point) return spat_ObjectWithin(b, a);
  if (a.kind() == ObjType::Ellipse) return ellipseMeets(a.mbr, b);
  if (b.kind() == ObjType::Ellipse) return ellipseMeets(b.mbr, a);
  if (a.kind() == ObjType::Region) return regionMeets(a, b);
  if (b.kind() == ObjType::Region) return regionMeets(b, a);
  if (obj_IsFrameLike(a)) return frameMeets(a.mbr, b);
  if (obj_IsFrameLike(b)) return frameMeets(b.mbr, a);
  return outlinesMeet(b, SegmentIndex(a), spat_SegmentsMeet);
}

bool spat_ObjectWithin(const MapObject& a, const MapObject& b) {
  if (!rect_Inside32(a.mbr, b.mbr)) return false;
  if (!obj_HasInterior(b)) return withinLinear(a, b);
  // The area of such an object is its bounds, so the first test has already decided.
  if (obj_IsFrameLike(b)) return true;
  if (a.kind() == ObjType::Point) return obj_PointInObject(a.point().position, b);
  if (a.kind() == ObjType::Ellipse && b.kind() == ObjType::Ellipse) return spat_EllipseInEllipse(a.mbr, b.mbr);
  if (a.kind() == ObjType::None || (obj_IsPoly(a) && a.coords.points.empty())) return false;

  const auto substitute = substituteOutline(a);
  // `outline` may refer into `substitute`, which therefore has to stay alive until the end.
  const MapObject& outline = substitute ? *substitute : a;
  if (b.kind() == ObjType::Ellipse) {
    // An ellipse is convex, so it holds every segment between two points that it holds.
    return obj_ForEachPoint(outline, [&](Point32 point) { return obj_PointInEllipse(point, b.mbr); });
  }
  // The outline alone is not enough: a rectangle drawn around a hole has its outline in the region
  // but not its area. reachesHole gets `a` itself, since an ellipse's substitute is a polyline.
  return outlineInRegion(outline, b) && !(obj_HasInterior(a) && reachesHole(a, b));
}

bool spat_QuadsIntersect(const Quad32& a, const Quad32& b, bool boundsOnly) {
  if (!rect_Overlap32(rect_Bounds32(a), rect_Bounds32(b))) return false;
  if (boundsOnly) return true;
  for (std::size_t i = 0; i < a.size(); ++i) {
    for (std::size_t j = 0; j < b.size(); ++j) {
      if (spat_SegmentCross(a[i], a[(i + 1) % a.size()], b[j], b[(j + 1) % b.size()])) return true;
    }
  }
  // With no sides meeting, the quads are apart or one holds the other, so one corner of each
  // decides.
  return spat_PointInPolygonInt(a[0], b) || spat_PointInPolygonInt(b[0], a);
}

}  // namespace zeph
