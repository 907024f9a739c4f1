/*
 * Decides whether a point lies in a polygon, region or other object, by casting a ray or, for
 * ellipses, by a scaled distance. The walks feed segments to a RayCount, which flips at each
 * crossing and stops at a boundary.
 */
#include "geometry/relations/containment.h"

#include <algorithm>
#include <utility>

#include "geometry/exact.h"
#include "geometry/walk.h"

namespace zeph {

RayCrossing spat_RayCrossing(Point32 point, Point32 s0, Point32 s1) {
  if (s0.y > s1.y) std::swap(s0, s1);
  if (point.y < s0.y || point.y > s1.y || point.x > std::max(s0.x, s1.x)) return RayCrossing::None;
  const int side = geom_Side(s0, s1, point);
  if (side == 0 && point.x >= std::min(s0.x, s1.x)) return RayCrossing::OnBoundary;
  // Leaving out the upper end also means that a horizontal segment never counts as crossed.
  return side > 0 && point.y < s1.y ? RayCrossing::Crosses : RayCrossing::None;
}

bool RayCount::operator()(Point32 s0, Point32 s1) {
  const RayCrossing crossing = spat_RayCrossing(point_, s0, s1);
  if (crossing == RayCrossing::None) return true;
  inside_ = crossing == RayCrossing::OnBoundary || !inside_;
  return crossing == RayCrossing::Crosses;
}

bool spat_PointInPolygonInt(Point32 point, std::span<const Point32> polygon) {
  RayCount ray(point);
  // The closing segment is skipped after a boundary hit, as it could flip the answer back. Where
  // the polygon repeats its first point, that segment has no length and cannot cross.
  if (!polygon.empty() && obj_ForEachSectionSegment(polygon, ray)) ray(polygon.back(), polygon.front());
  return ray.inside();
}

bool spat_PointInRegion(Point32 point, const MapObject& region) {
  RayCount ray(point);
  obj_ForEachSection(region, [&](const ObjectSection& ring, std::span<const Point32> points) {
    // A closed ring whose bounds miss the point is crossed an even number of times, so skipping it
    // keeps the parity.
    return !rect_PointIn32(point, ring.mbr) || obj_ForEachSectionSegment(points, ray);
  });
  return ray.inside();
}

bool obj_PointInEllipse(Point32 point, const Rect32& frame) {
  const RectD bounds = rect_Rect32ToD(frame);
  const PointD size = rect_SizeD(bounds);
  if (size.x == 0 || size.y == 0) return false;
  const PointD offset = rect_VecDiffD(rect_Point32ToD(point), rect_CenterD(bounds));
  // In a frame 10 by 4, a point 3 across and 1 up from the centre becomes 0.6 and 0.5, and 0.36 +
  // 0.25 is within 1.
  const PointD unit{offset.x / (size.x / 2), offset.y / (size.y / 2)};
  return rect_Dot(unit, unit) <= 1;
}

bool obj_PointInObject(Point32 point, const MapObject& object) {
  if (!obj_HasInterior(object) || !rect_PointIn32(point, object.mbr)) return false;
  if (object.kind() == ObjType::Region) return spat_PointInRegion(point, object);
  return object.kind() != ObjType::Ellipse || obj_PointInEllipse(point, object.mbr);
}

bool obj_PointInStoredCorners(Point32 point, const MapObject& object) {
  return obj_HasStoredCorners(object) && spat_PointInPolygonInt(point, object.text().corners);
}

bool obj_ObjectInObject(const MapObject& inner, const MapObject& outer) {
  return obj_PointInObject(obj_GetRefPoint(inner), outer);
}

}  // namespace zeph
