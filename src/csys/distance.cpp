/*
 * Measures how far apart two points are and moves points to a wanted distance. Integer points pass
 * through dist_BetweenSys, which takes those of a plane to projected coordinates and a straight
 * line, and all others to longitude and latitude and an arc. Arcs are worked out in degrees and
 * converted to the result unit last. dist_OffsetPoints uses the flat distance in a loop of
 * corrections.
 */
#include "csys/distance.h"

#include <cmath>

#include "csys/angles.h"
#include "csys/spaces.h"
#include "csys/unit_points.h"

namespace zeph {
namespace {

double arcLength(PointD a, PointD b, DistanceUnit resultUnit, Arc arc) {
  return unit_Convert(resultUnit, dist_SphericalDegrees(a, b, arc), DistanceUnit::Degree);
}

// How far the second of two coincident points moves to give them a line to move along.
PointD partingStep(PointD first, bool alongX) {
  const double coordinate = alongX ? first.x : first.y;
  constexpr double kPartingDivisor = 100;  // a step of a hundredth of the coordinate
  // A coordinate of 50 gives a step of -0.5. Zero has no hundredth to move by, so it takes a whole
  // unit.
  const double step = coordinate == 0 ? -1 : -coordinate / kPartingDivisor;
  return alongX ? PointD{step, 0} : PointD{0, step};
}

// True when the point had to be moved.
bool pullInside(PointD& p, const RectD& bounds) {
  if (rect_PointInD(p, bounds)) return false;
  p = rect_ClampPointD(p, bounds);
  return true;
}

}  // namespace

double dist_Cartesian(PointD a, PointD b) {
  const PointD d = rect_VecDiffD(a, b);
  return std::sqrt(rect_Dot(d, d));
}

double dist_GreatCircle(PointD a, PointD b) {
  const double north = std::sin((b.y - a.y) / 2);
  const double east = std::sin((b.x - a.x) / 2);
  const double haversine = north * north + std::cos(a.y) * std::cos(b.y) * east * east;
  // Rounding can lift the haversine just above 1, where asin has no value.
  return 2 * std::asin(std::sqrt(clampNumber(haversine, 0, 1)));
}

double dist_SphericalDegrees(PointD a, PointD b, Arc arc) {
  const bool bothAtNorthPole = a.y >= kWorld.y2 && b.y >= kWorld.y2;
  const bool bothAtSouthPole = a.y <= kWorld.y1 && b.y <= kWorld.y1;
  // All longitudes meet at a pole, so a difference between them is no distance there.
  if (bothAtNorthPole || bothAtSouthPole) return 0;
  const PointD p = csys_DegToRad(a);
  const PointD q = csys_DegToRad(b);
  if (arc == Arc::GreatCircle) return dist_GreatCircle(p, q) * kDegreesPerRadian;
  // Two points at latitude 60 and 10 degrees of longitude apart are 5 degrees apart, as the cosine
  // is 0.5.
  return dist_Cartesian({0, p.y}, {(q.x - p.x) * std::cos((p.y + q.y) / 2), q.y}) * kDegreesPerRadian;
}

double dist_Between(PointD a, PointD b, const CoordSys& csys, DistanceUnit resultUnit, DistanceUnit pointUnit,
                    Arc arc) {
  if (csys_IsPlane(csys)) return unit_Convert(resultUnit, dist_Cartesian(a, b), pointUnit);
  return arcLength(unit_ConvertPoint(DistanceUnit::Degree, a, pointUnit, csys),
                   unit_ConvertPoint(DistanceUnit::Degree, b, pointUnit, csys), resultUnit, arc);
}

double dist_BetweenSys(PointD a, PointD b, const CoordSys& csys, DistanceUnit resultUnit, Arc arc) {
  if (csys_IsPlane(csys)) {
    return dist_Between(xform_SysToProjected(a, csys), xform_SysToProjected(b, csys), csys, resultUnit,
                        csys_GetUnits(csys), arc);
  }
  return arcLength(xform_SysToLonLat(a, csys), xform_SysToLonLat(b, csys), resultUnit, arc);
}

double dist_BetweenSysInt(Point32 a, Point32 b, const CoordSys& csys, DistanceUnit resultUnit, Arc arc) {
  return dist_BetweenSys(rect_Point32ToD(a), rect_Point32ToD(b), csys, resultUnit, arc);
}

void dist_OffsetPoints(PointD& first, PointD& second, const CoordSys& csys, const Separation& wanted) {
  constexpr int kMaxRounds = 10;
  constexpr double kTolerance = 1e-6;
  const RectD bounds = csys_GetBoundsInUnits(csys, wanted.pointUnit);

  bool done = false;
  // One correction is exact on a plane, but elsewhere moving the points can change the mean
  // latitude and with it the distance. If the rounds run out, the points stay where the last one
  // put them.
  for (int round = 0; round < kMaxRounds && !done; ++round) {
    const double current = dist_Between(first, second, csys, wanted.distanceUnit, wanted.pointUnit, Arc::Flat);
    PointD step = {0, 0};
    if (current == 0) {
      step = partingStep(first, wanted.alongX);
    } else {
      // Points at 0 and 4 that should be 6 apart give a growth of 0.5. When both move, each takes
      // a quarter of the gap, ending at -1 and 5.
      const double growth = std::abs(wanted.distance) / current - 1;
      if (std::abs(growth) < kTolerance) return;
      const double share = wanted.moveBoth ? growth / 2 : growth;
      step = {(second.x - first.x) * share, (second.y - first.y) * share};
    }

    if (wanted.moveBoth) {
      first = rect_VecDiffD(first, step);
      // The second point still makes its move in this round; the flag only prevents another.
      done |= pullInside(first, bounds);
    }
    second = {second.x + step.x, second.y + step.y};
    done |= pullInside(second, bounds);
  }
}

}  // namespace zeph
