/*
 * Converts points and rectangles between units, rescaling the values when both units are linear
 * and going through the system's projection when just one of them is degrees.
 */
#include "csys/unit_points.h"

#include "csys/angles.h"
#include "csys/spaces.h"

namespace zeph {

RectD unit_ConvertRectValues(DistanceUnit to, const RectD& rect, DistanceUnit from) {
  return rect_MapCorners(rect, [to, from](PointD p) { return unit_ConvertPair(to, p, from); });
}

PointD unit_ConvertPoint(DistanceUnit to, PointD p, DistanceUnit from, const CoordSys& csys) {
  const DistanceUnit own = csys_GetUnits(csys);
  if (from == DistanceUnit::Degree && to == DistanceUnit::Degree) return csys_ClampLonLat(p);
  // Projected values come out in the system's own units, so own is the unit to convert from here.
  if (from == DistanceUnit::Degree) return unit_ConvertPair(to, xform_LonLatToProjected(p, csys), own);
  if (to == DistanceUnit::Degree) return xform_ProjectedToLonLat(unit_ConvertPair(own, p, from), csys);
  return unit_ConvertPair(to, p, from);
}

RectD unit_ConvertRect(DistanceUnit to, const RectD& rect, DistanceUnit from, const CoordSys& csys) {
  const DistanceUnit own = csys_GetUnits(csys);
  if (from == DistanceUnit::Degree && to == DistanceUnit::Degree) return rect_MapCorners(rect, csys_ClampLonLat);
  if (from == DistanceUnit::Degree) return unit_ConvertRectValues(to, xform_LonLatRectToProjected(rect, csys), own);
  // The values must be in the system's own units before the projection is undone, so the rescaling
  // runs first.
  if (to == DistanceUnit::Degree) return xform_ProjectedRectToLonLat(unit_ConvertRectValues(own, rect, from), csys);
  return unit_ConvertRectValues(to, rect, from);
}

}  // namespace zeph
