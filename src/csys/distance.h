// Distances between points: straight lines on a plane, arcs on a sphere of radius 6370997 m for
// every other system.
#pragma once

#include <cstdint>

#include "csys/coord_sys.h"

namespace zeph {

enum class Arc : std::uint8_t {
  GreatCircle,
  Flat,  // a straight line, with longitudes shrunk by the cosine of the mean latitude
};

[[nodiscard]] double dist_Cartesian(PointD a, PointD b);

// Radians in and out.
[[nodiscard]] double dist_GreatCircle(PointD a, PointD b);

// Degrees in and out.
[[nodiscard]] double dist_SphericalDegrees(PointD a, PointD b, Arc arc);

// Between projected points given in `pointUnit`; degrees are longitude and latitude.
[[nodiscard]] double dist_Between(PointD a, PointD b, const CoordSys& csys, DistanceUnit resultUnit,
                                  DistanceUnit pointUnit, Arc arc);

[[nodiscard]] double dist_BetweenSys(PointD a, PointD b, const CoordSys& csys, DistanceUnit resultUnit, Arc arc);
[[nodiscard]] double dist_BetweenSysInt(Point32 a, Point32 b, const CoordSys& csys, DistanceUnit resultUnit, Arc arc);

struct Separation {
  double distance;  // its sign is ignored
  DistanceUnit distanceUnit;
  DistanceUnit pointUnit;
  bool moveBoth;  // else only the second point moves
  bool alongX;    // the axis along which coincident points part
};

// Moves projected points along their line until they are the wanted flat distance apart, or one
// meets the system's bounds.
void dist_OffsetPoints(PointD& first, PointD& second, const CoordSys& csys, const Separation& wanted);

}  // namespace zeph
