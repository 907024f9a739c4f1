/*
 * Turns shapes into runs of points, and those into polylines or regions. obj_ToPolygon copies a
 * poly object path by path; for other kinds it takes the run from obj_OutlinePoints, which samples
 * arcs and ellipses through obj_CurvePoints, and makes one section of it. Both ways end in
 * finishConverted, and a failure on either gives an empty optional.
 */
#include "geometry/outline.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "geometry/arcs.h"
#include "geometry/sections.h"
#include "geometry/tidy.h"
#include "geometry/walk.h"

namespace zeph {
namespace {

// The most that still fit in one coordinate block.
constexpr int kMaxCurvePointCount = 1048570;

// The clamp must come before the cast: casting a double that does not fit the integer type is
// undefined behaviour.
std::int32_t truncated(double coordinate) {
  return static_cast<std::int32_t>(clampNumber(coordinate, -kCoordinateLimit, kCoordinateLimit));
}

void finishConverted(MapObject& result, const MapObject* source) {
  if (source) {
    obj_InheritStyle(result, *source);
    result.user = source->user;
  }
  obj_NormalizeRings(result);
}

std::optional<MapObject> convertPolyKind(const MapObject& source, ObjType kind) {
  MapObject result(kind);
  const auto add = [&](std::span<const Point32> points) { return obj_AddSection(result, points); };
  if (!obj_ForEachPath(source, add)) return std::nullopt;
  finishConverted(result, &source);
  return result;
}

}  // namespace

double obj_EllipseRingStart(Point32 centre, double start, std::optional<Point32> reference) {
  // With a start of 0, a half turn to run and a reference straight above the centre, the run goes
  // from the left end through the bottom to the right end.
  if (reference && (reference->y > centre.y || (reference->y == centre.y && reference->x < centre.x))) {
    start -= std::numbers::pi;
  }
  return start;
}

Point32 obj_EllipseRingPoint(Point32 centre, PointD radii, double start, double step, std::size_t i) {
  // Each angle is reckoned from i and not from the angle before it, so rounding does not build up
  // along the run.
  const double angle = start + static_cast<double>(i) * step;
  return {truncated(std::cos(angle) * radii.x + centre.x), truncated(std::sin(angle) * radii.y + centre.y)};
}

std::vector<Point32> obj_EllipseRingPoints(Point32 centre, PointD radii, std::size_t count, double start, double step,
                                           std::optional<Point32> reference) {
  start = obj_EllipseRingStart(centre, start, reference);
  std::vector<Point32> points(count);
  for (std::size_t i = 0; i < count; ++i) points[i] = obj_EllipseRingPoint(centre, radii, start, step, i);
  return points;
}

std::vector<Point32> obj_CurvePoints(const MapObject& object, int count) {
  if (count < 2) return {};
  const ArcShape arc = object.kind() == ObjType::Arc ? object.arc() : ArcShape{object.mbr, {0, kFullTurn}};
  const std::int64_t sweep = geom_ArcSweep(arc.angles);
  // The added 1 leaves one step even for the smallest sweep, so the division for the step is not
  // by 0. A quarter turn at a count of 100 gives 1 + 25 = 26 steps, and with both ends 27 points.
  const std::int64_t steps = 1 + std::min(count, kMaxCurvePointCount) * sweep / kFullTurn;
  const double start = geom_TenthsToRadians(arc.angles.start);
  const double step = static_cast<double>(sweep) * std::numbers::pi / static_cast<double>(kHalfTurn * steps);
  const Point32 centre = rect_Center32(arc.frame);
  const PointD size = rect_SizeD(rect_Rect32ToD(arc.frame));
  const PointD radius{std::trunc(size.x / 2), std::trunc(size.y / 2)};

  return obj_EllipseRingPoints(centre, radius, static_cast<std::size_t>(steps) + 1, start, step);
}

std::vector<Point32> obj_OutlinePoints(const MapObject& object, int count) {
  switch (object.kind()) {
    case ObjType::Line: return {object.line().start, object.line().end};
    case ObjType::Arc:
    case ObjType::Ellipse: return obj_CurvePoints(object, count);
    case ObjType::Rectangle:
    case ObjType::RoundedRectangle: {
      const auto ring = obj_RectRing(object.mbr);
      return {ring.begin(), ring.end()};
    }
    default: return {};
  }
}

std::optional<MapObject> obj_PolyFromPoints(std::span<const Point32> points, ObjType kind, const MapObject* source) {
  MapObject result(kind);
  if (!obj_AppendPoints(result, 0, 0, points)) return std::nullopt;
  finishConverted(result, source);
  return result;
}

std::optional<MapObject> obj_ToPolygon(const MapObject& object, ObjType kind, int count) {
  if (obj_IsPoly(object)) return convertPolyKind(object, kind);
  std::vector<Point32> points = obj_OutlinePoints(object, count);
  if (points.empty()) return std::nullopt;
  // A region's ring goes in without its closing point, while a polyline keeps it so as to end
  // where it began. Where there is no interior, the last point is a real end and must stay.
  if (kind == ObjType::Region && obj_HasInterior(object)) points.pop_back();
  return obj_PolyFromPoints(points, kind, &object);
}

}  // namespace zeph
