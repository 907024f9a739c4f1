// The routines of each projection, found by its number.
#pragma once

#include <span>

#include "csys/coord_sys.h"

namespace zeph {

// The bounds of the image of a normalised rectangle.
struct RectRoutines {
  RectD (*forward)(const RectD& lonLat, const CoordSys& csys);
  RectD (*inverse)(const RectD& projected, const CoordSys& csys);
};

// The routines never fail: they clamp their input, and put 1e9 for what would be infinite.
struct Projection {
  int paramCount;

  // Derives the constants and the longitude span. The central longitude is already set.
  void (*setup)(CoordSys& csys);

  // Map length over ground length, east to west.
  double (*scale)(const CoordSys& csys, PointD lonLat);

  // In place, between degrees and the system's base units.
  void (*forward)(std::span<PointD> points, const CoordSys& csys);
  void (*inverse)(std::span<PointD> points, const CoordSys& csys);

  const RectRoutines& rects;
};

// Longitude/latitude for a number that is out of range.
[[nodiscard]] const Projection& proj_Dispatch(int number);

// Fills in what a new system derives from its projection, parameters and ellipsoid.
void proj_Setup(CoordSys& csys);

}  // namespace zeph
