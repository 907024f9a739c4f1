#include "geometry/measures/measures.h"

#include <cmath>
#include <vector>

#include "csys/angles.h"
#include "csys/distance.h"
#include "csys/spaces.h"
#include "geometry/outline.h"
#include "geometry/walk.h"

namespace zeph {
namespace {

constexpr double kEarthRadiusMetres = 6370997;

// In the square of the system's units.
double planarArea(std::span<const Point32> ring, const CoordSys& csys) {
  std::vector<PointD> points(ring.size());
  xform_SysIntToProjected(ring, points, csys);
  double sum = 0;
  for (std::size_t i = 2; i < points.size(); ++i) {
    sum += rect_Cross(rect_VecDiffD(points[i - 1], points[0]), rect_VecDiffD(points[i], points[0]));
  }
  return std::abs(sum) / 2;
}

// L'Huilier's formula for the triangle with these sides.
double sphericalExcess(double a, double b, double c) {
  const double s = (a + b + c) / 2;
  const double product = std::tan(s / 2) * std::tan((s - a) / 2) * std::tan((s - b) / 2) * std::tan((s - c) / 2);
  return 4 * std::atan(std::sqrt(std::abs(product)));
}

// A point of the unit sphere, from radians.
struct UnitVector {
  double x, y, z;

  explicit UnitVector(PointD lonLat)
      : x(std::cos(lonLat.y) * std::cos(lonLat.x)), y(std::cos(lonLat.y) * std::sin(lonLat.x)), z(std::sin(lonLat.y)) {}
};

// Positive when a, b, c turn counter-clockwise seen from outside the sphere.
double orientation(const UnitVector& a, const UnitVector& b, const UnitVector& c) {
  return a.x * (b.y * c.z - b.z * c.y) + a.y * (b.z * c.x - b.x * c.z) + a.z * (b.x * c.y - b.y * c.x);
}

// In square metres, by a fan of triangles about the centre of the ring's bounds. A triangle's sign is its orientation
// on the sphere: about a pole or across many degrees of longitude far north, the plane of longitude and latitude can
// turn it over.
double sphericalArea(std::span<const Point32> ring, const CoordSys& csys) {
  const PointD centre = csys_DegToRad(xform_SysIntToLonLat(rect_Center32(rect_Bounds32(ring)), csys));
  std::vector<PointD> points(ring.size());
  xform_SysIntToLonLat(ring, points, csys);
  for (PointD& point : points) point = csys_DegToRad(point);

  const UnitVector hub(centre);
  double sum = 0;
  double previousSpoke = dist_GreatCircle(centre, points[0]);
  UnitVector previous(points[0]);
  for (std::size_t i = 1; i < points.size(); ++i) {
    const double spoke = dist_GreatCircle(centre, points[i]);
    const double excess = sphericalExcess(spoke, previousSpoke, dist_GreatCircle(points[i - 1], points[i]));
    const UnitVector current(points[i]);
    sum += orientation(hub, previous, current) > 0 ? excess : -excess;
    previousSpoke = spoke;
    previous = current;
  }
  return std::abs(sum) * kEarthRadiusMetres * kEarthRadiusMetres;
}

double regionArea(const CoordBlock& coords, const CoordSys& csys, DistanceUnit areaUnit) {
  double area = 0;
  for (std::size_t ring = 0; ring < coords.sections.size(); ring += 1 + coords.holesOf(ring).size()) {
    area += obj_RingArea(coords.pointsOf(coords.sections[ring]), csys, areaUnit);
    for (const ObjectSection& hole : coords.holesOf(ring)) area -= obj_RingArea(coords.pointsOf(hole), csys, areaUnit);
  }
  return area;
}

double pathsLength(const MapObject& object, const CoordSys& csys, DistanceUnit unit) {
  double length = 0;
  obj_ForEachPath(object, [&](std::span<const Point32> path) { length += obj_SectionLength(path, csys, unit); });
  return length;
}

template <class Measure>
double measureAsRegion(const MapObject& object, Measure measure) {
  if (object.kind() == ObjType::Region) return measure(object);
  const auto region = obj_HasInterior(object) ? obj_ToPolygon(object, ObjType::Region) : std::nullopt;
  return region ? measure(*region) : 0;
}

}  // namespace

double obj_Area(const MapObject& object, const CoordSys& csys, DistanceUnit areaUnit) {
  return measureAsRegion(object, [&](const MapObject& region) { return regionArea(region.coords, csys, areaUnit); });
}

double obj_Perimeter(const MapObject& object, const CoordSys& csys, DistanceUnit unit) {
  return measureAsRegion(object, [&](const MapObject& region) { return pathsLength(region, csys, unit); });
}

double obj_Length(const MapObject& object, const CoordSys& csys, DistanceUnit unit) {
  return obj_IsLinearKind(object) ? pathsLength(object, csys, unit) : 0;
}

double obj_RingArea(std::span<const Point32> ring, const CoordSys& csys, DistanceUnit areaUnit) {
  if (ring.empty()) return 0;
  if (csys_IsPlane(csys)) return unit_Convert(areaUnit, planarArea(ring, csys), unit_GetAreaUnit(csys_GetUnits(csys)));
  return unit_Convert(areaUnit, sphericalArea(ring, csys), DistanceUnit::SquareMetre);
}

double obj_SectionLength(std::span<const Point32> points, const CoordSys& csys, DistanceUnit unit) {
  double length = 0;
  obj_ForEachSectionSegment(
      points, [&](Point32 a, Point32 b) { length += dist_BetweenSysInt(a, b, csys, unit, Arc::GreatCircle); });
  return length;
}

}  // namespace zeph
