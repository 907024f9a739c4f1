#include "geometry/measures/measures.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "csys/angles.h"
#include "csys/distance.h"
#include "csys/spaces.h"
#include "geometry/exact.h"
#include "geometry/outline.h"
#include "geometry/walk.h"

namespace zeph {
namespace {

constexpr double kEarthRadiusMetres = 6370997;

// Twice the area of the ring in the plane, positive when it turns counter-clockwise.
double twiceSignedArea(std::span<const PointD> points) {
  double sum = 0;
  for (std::size_t i = 2; i < points.size(); ++i) {
    sum += rect_Cross(rect_VecDiffD(points[i - 1], points[0]), rect_VecDiffD(points[i], points[0]));
  }
  return sum;
}

// In the square of the system's units.
double planarArea(std::span<const Point32> ring, const CoordSys& csys) {
  std::vector<PointD> points(ring.size());
  xform_SysIntToProjected(ring, points, csys);
  return std::abs(twiceSignedArea(points)) / 2;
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

// A fan triangle a, b, c with tan(E/2) = turn / base, E its spherical excess, positive when it turns counter-clockwise
// seen from outside the sphere: turn = a.(b x c) and base = 1 + a.b + b.c + c.a. The triple product is taken of the
// sides b - a and c - a, which gives the same number: of unit vectors a few kilometres apart it keeps its digits, where
// the product of the vectors themselves, or a formula of the sides' lengths, would lose them.
struct FanTriangle {
  double turn, base;

  FanTriangle(const UnitVector& a, const UnitVector& b, const UnitVector& c)
      : turn(dot(a, cross(b - a, c - a))), base(1 + dot(a, b) + dot(b, c) + dot(c, a)) {}

  [[nodiscard]] double signedExcess() const {
    const double excess = 2 * std::atan2(std::abs(turn), base);
    return turn > 0 ? excess : -excess;
  }
  // Both numbers come within about 1e-15 of their value, so the excess is off by up to some 4e-15 over this. It is
  // small only where b or c lies near the antipode of a, or an edge near it, or b nearly opposite c: there the triangle
  // is nearly a lune, and rounding decides its size or which way it turns (by up to a whole sphere).
  [[nodiscard]] double conditioning() const { return std::max(std::abs(turn), base); }
};

// Below this a fan triangle may be off by more than 4e-9 of the unit sphere (0.16 km2 of the earth).
constexpr double kIllConditioned = 1e-6;
// A fan no worse than this is off by no more than 4e-14 a triangle: no other hub need be tried.
constexpr double kWellConditioned = 0.1;

struct Fan {
  double sum = 0;
  double conditioning = std::numeric_limits<double>::infinity();
};

// The fan of the ring about the hub: its sum is the signed area of the side of the ring that does not hold the hub's
// antipode.
Fan fanAbout(const UnitVector& hub, std::span<const PointD> points) {
  Fan fan;
  UnitVector previous(csys_DegToRad(points[0]));
  for (std::size_t i = 1; i < points.size(); ++i) {
    const UnitVector current(csys_DegToRad(points[i]));
    const FanTriangle triangle(hub, previous, current);
    fan.sum += triangle.signedExcess();
    fan.conditioning = std::min(fan.conditioning, triangle.conditioning());
    previous = current;
  }
  return fan;
}

// Of a ring that passes through or near the antipode of the centre of its bounds, as the cut along the antimeridian of
// a ring around the earth does. That antipode lies outside the ring's bounds in longitude, or on their edge, so the
// inside is the side of the ring that does not hold it; which side that is, the way the ring turns in longitude and
// latitude tells. The fan is taken about whichever of five points, the far side of the centre and four a quarter turn
// from it, gives the best conditioned triangles, and then its sum, which may count the other side less the whole
// sphere, is turned into the area of the side on the left of the ring as it turns.
double areaAboutAnotherHub(const UnitVector& centre, std::span<const PointD> points) {
  // An axis at least 30 degrees from the centre, so that the quarter turns keep their digits.
  const UnitVector axis = std::abs(centre.x) < 0.5 ? UnitVector(1, 0, 0) : UnitVector(0, 1, 0);
  const UnitVector across = cross(centre, axis);
  const double length = std::sqrt(dot(across, across));
  const UnitVector side(across.x / length, across.y / length, across.z / length);
  const UnitVector up = cross(centre, side);
  const UnitVector hubs[] = {
      {-centre.x, -centre.y, -centre.z}, side, {-side.x, -side.y, -side.z}, up, {-up.x, -up.y, -up.z}};

  Fan best = fanAbout(hubs[0], points);
  for (const UnitVector& hub : std::span(hubs).subspan(1)) {
    if (best.conditioning >= kWellConditioned) break;
    const Fan fan = fanAbout(hub, points);
    if (fan.conditioning > best.conditioning) best = fan;
  }
  constexpr double kSphere = 4 * std::numbers::pi;
  // Rounding can leave a ring with no inside a little below 0, by far less than this.
  constexpr double kNoInside = 1e-9;
  const double left = twiceSignedArea(points) < 0 ? -best.sum : best.sum;
  return std::abs(left < -kNoInside ? left + kSphere : left);
}

// In square metres, by a fan of triangles about the centre of the ring's bounds, or about another point where the ring
// passes near that centre's antipode. A triangle's sign is its orientation on the sphere: about a pole or across many
// degrees of longitude far north, the plane of longitude and latitude can turn it over.
double sphericalArea(std::span<const Point32> ring, const CoordSys& csys) {
  const PointD centre = csys_DegToRad(xform_SysIntToLonLat(rect_Center32(rect_Bounds32(ring)), csys));
  std::vector<PointD> points(ring.size());
  xform_SysIntToLonLat(ring, points, csys);

  const UnitVector hub(centre);
  const Fan fan = fanAbout(hub, points);
  const double area = fan.conditioning < kIllConditioned ? areaAboutAnotherHub(hub, points) : std::abs(fan.sum);
  return area * kEarthRadiusMetres * kEarthRadiusMetres;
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

double obj_StoredLength(std::span<const Point32> path) {
  double sum = 0;
  obj_ForEachSectionSegment(path, [&](Point32 a, Point32 b) {
    const PointD step = rect_VecDiff32(b, a);
    sum += std::sqrt(rect_Dot(step, step));
  });
  return sum;
}

double obj_StoredDoubledArea(std::span<const Point32> ring) {
  Int128 sum = 0;
  obj_ForEachSectionSegment(
      ring, [&](Point32 a, Point32 b) { sum += geom_Cross(geom_Offset(ring[0], a), geom_Offset(ring[0], b)); });
  return static_cast<double>(sum);
}

}  // namespace zeph
