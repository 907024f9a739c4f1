// Curves and frames as polylines and regions.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "geometry/map_object.h"

namespace zeph {

// The points spent on a full ellipse unless the caller asks for another number.
inline constexpr int kCurvePointCount = 100;

// `count` points of the ellipse about `centre` with the half axes `radii`, at the angles start + i * step counter-
// clockwise from the positive x axis, each coordinate truncated towards zero. When `reference` lies above the centre,
// or level with it and to its left, the run starts half a turn earlier, so that it turns away from that point.
[[nodiscard]] std::vector<Point32> obj_EllipseRingPoints(Point32 centre, PointD radii, std::size_t count, double start,
                                                         double step, std::optional<Point32> reference = std::nullopt);

// The start of that run once it has turned away from `reference`, and its point `i`.
[[nodiscard]] double obj_EllipseRingStart(Point32 centre, double start, std::optional<Point32> reference);
[[nodiscard]] Point32 obj_EllipseRingPoint(Point32 centre, PointD radii, double start, double step, std::size_t i);

// Points along an arc or ellipse, both ends included, at `count` to the full turn. None when `count` is below 2.
[[nodiscard]] std::vector<Point32> obj_CurvePoints(const MapObject& object, int count);

// The outline of a line, arc, ellipse or rectangle (rounded corners are not followed); none for other kinds. A closed
// outline ends with the point that closes it.
[[nodiscard]] std::vector<Point32> obj_OutlinePoints(const MapObject& object, int count = kCurvePointCount);

// In the following, `kind` is ObjType::Polyline or ObjType::Region, and the result is tidied.

// An object of one section; a ring's points are given without the closing one. It inherits the style and the user
// word of `source` when there is one.
[[nodiscard]] std::optional<MapObject> obj_PolyFromPoints(std::span<const Point32> points, ObjType kind,
                                                          const MapObject* source = nullptr);

// The object's outline, with its style and user word; nothing for points, texts, frames and charts.
[[nodiscard]] std::optional<MapObject> obj_ToPolygon(const MapObject& object, ObjType kind,
                                                     int count = kCurvePointCount);

}  // namespace zeph
