// Whether a point lies in an area. The boundary always counts as inside.
#pragma once

#include <span>

#include "geometry/map_object.h"

namespace zeph {

enum class RayCrossing { None, Crosses, OnBoundary };

// How the ray from `point` towards +x meets a segment. The upper end does not count, so a vertex is crossed once.
[[nodiscard]] RayCrossing spat_RayCrossing(Point32 point, Point32 s0, Point32 s1);

// A segment visitor that counts those crossings, and stops the walk when the point proves to be on the boundary.
class RayCount {
 public:
  explicit RayCount(Point32 point) : point_(point) {}

  bool operator()(Point32 s0, Point32 s1);

  [[nodiscard]] bool inside() const { return inside_; }

 private:
  Point32 point_;
  bool inside_ = false;
};

// The polygon need not repeat its first point.
[[nodiscard]] bool spat_PointInPolygonInt(Point32 point, std::span<const Point32> polygon);
[[nodiscard]] bool spat_PointInRegion(Point32 point, const MapObject& region);

// In the ellipse inscribed in the frame; one without width or height holds no point.
[[nodiscard]] bool obj_PointInEllipse(Point32 point, const Rect32& frame);

// False for kinds without an interior. Texts and rounded rectangles fill their bounds.
[[nodiscard]] bool obj_PointInObject(Point32 point, const MapObject& object);

// False unless the object is a text with stored corners.
[[nodiscard]] bool obj_PointInStoredCorners(Point32 point, const MapObject& object);

// Whether the reference point of `inner` lies in `outer`.
[[nodiscard]] bool obj_ObjectInObject(const MapObject& inner, const MapObject& outer);

}  // namespace zeph
