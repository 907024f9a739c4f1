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

// A point of the unit sphere, from radians.
struct UnitVector {
  double x, y, z;

  explicit UnitVector(PointD lonLat)
      : x(std::cos(lonLat.y) * std::cos(lonLat.x)), y(std::cos(lonLat.y) * std::sin(lonLat.x)), z(std::sin(lonLat.y)) {}
  constexpr UnitVector(double x, double y, double z) : x(x), y(y), z(z) {}
};

constexpr UnitVector operator-(const UnitVector& a, const UnitVector& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
constexpr double dot(const UnitVector& a, const UnitVector& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
constexpr UnitVector cross(const UnitVector& a, const UnitVector& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// The spherical excess of the triangle a, b, c, positive when it turns counter-clockwise seen from outside the sphere,
// from tan(E/2) = a.(b x c) / (1 + a.b + b.c + c.a). The triple product is taken of the sides b - a and c - a, which
// gives the same number: of unit vectors a few kilometres apart it keeps its digits, where the product of the vectors
// themselves, or a formula of the sides' lengths, would lose them.
double signedExcess(const UnitVector& a, const UnitVector& b, const UnitVector& c) {
  const double turn = dot(a, cross(b - a, c - a));
  const double excess = 2 * std::atan2(std::abs(turn), 1 + dot(a, b) + dot(b, c) + dot(c, a));
  return turn > 0 ? excess : -excess;
}

// In square metres, by a fan of triangles about the centre of the ring's bounds. A triangle's sign is its orientation
// on the sphere: about a pole or across many degrees of longitude far north, the plane of longitude and latitude can
// turn it over.
double sphericalArea(std::span<const Point32> ring, const CoordSys& csys) {
  const PointD centre = csys_DegToRad(xform_SysIntToLonLat(rect_Center32(rect_Bounds32(ring)), csys));
  std::vector<PointD> points(ring.size());
  xform_SysIntToLonLat(ring, points, csys);

  const UnitVector hub(centre);
  double sum = 0;
  UnitVector previous(csys_DegToRad(points[0]));
  for (std::size_t i = 1; i < points.size(); ++i) {
    const UnitVector current(csys_DegToRad(points[i]));
    sum += signedExcess(hub, previous, current);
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
