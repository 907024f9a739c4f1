// Points and rectangles from one distance unit to another.
#pragma once

#include "csys/coord_sys.h"

namespace zeph {

// unit_Convert on each coordinate; an exact copy when the units are the same.
[[nodiscard]] inline PointD unit_ConvertPair(DistanceUnit to, PointD p, DistanceUnit from) {
  return to == from ? p : PointD{unit_Convert(to, p.x, from), unit_Convert(to, p.y, from)};
}
[[nodiscard]] RectD unit_ConvertRectValues(DistanceUnit to, const RectD& rect, DistanceUnit from);

// The same, except that degrees are longitude and latitude, reached through the system's projection.
[[nodiscard]] PointD unit_ConvertPoint(DistanceUnit to, PointD p, DistanceUnit from, const CoordSys& csys);
[[nodiscard]] RectD unit_ConvertRect(DistanceUnit to, const RectD& rect, DistanceUnit from, const CoordSys& csys);

}  // namespace zeph
