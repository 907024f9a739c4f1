/*
 * Carries points and rectangles along the chain of spaces. The single steps each do one conversion
 * and the longer forms nest them, so a change to one step reaches the routes built on it. Going up
 * must undo the steps in the reverse order of going down. Forms that start from a DatumPoint or
 * DatumRect first shift it into the system's datum; those that return one label the result with
 * that datum and shift nothing.
 */
#include "csys/spaces.h"

#include "csys/projections/dispatch.h"

namespace zeph {

// ---- Single steps

DatumInfo xform_ReportDatum(const CoordSys& csys) {
  return csys_HasDatum(csys) ? csys.params.surface.datum : datum_Get(ZEPH_DATUM_NONE);
}

void xform_ShiftFromDatum(std::span<PointD> lonLat, const DatumInfo& from, const CoordSys& csys) {
  if (!csys_HasDatum(csys) || from.ellipsoid == ZEPH_ELLIPSOID_NO_DATUM) return;
  const DatumInfo& to = csys.params.surface.datum;
  // Equal datums skip the shift, so a point already in the system's datum keeps its exact value.
  if (!datum_Equal(from, to)) datum_Shift(lonLat, from, to);
}

RectD xform_ShiftRectFromDatum(const DatumRect& rect, const CoordSys& csys) {
  const RectD& r = rect.lonLat;
  // Only two opposite corners are shifted. They can move by different amounts, so the result is
  // normalised again.
  std::array<PointD, 2> corners = {{{r.x1, r.y1}, {r.x2, r.y2}}};
  xform_ShiftFromDatum(corners, rect.datum, csys);
  return rect_FromPointsD(corners[0], corners[1]);
}

void xform_ForwardPoints(std::span<PointD> points, const CoordSys& csys) {
  proj_Dispatch(csys.projection).forward(points, csys);
}

void xform_InversePoints(std::span<PointD> points, const CoordSys& csys) {
  proj_Dispatch(csys.projection).inverse(points, csys);
}

RectD xform_ForwardRect(const RectD& rect, const CoordSys& csys) {
  // The projection supplies rectangle functions apart from its point ones. A projection can bend
  // edges, so the extremes of a rectangle need not lie at its corners.
  return proj_Dispatch(csys.projection).rects.forward(rect, csys);
}

RectD xform_InverseRect(const RectD& rect, const CoordSys& csys) {
  return proj_Dispatch(csys.projection).rects.inverse(rect, csys);
}

RectD xform_ClauseAffineForwardRect(const RectD& rect, const CoordSys& csys) {
  return csys_HasClauseAffine(csys) ? geom_ApplyAffineRect(csys.params.affine.forward, rect) : rect;
}

RectD xform_ClauseAffineInverseRect(const RectD& rect, const CoordSys& csys) {
  // The affine stores both directions, so the inverse is picked here and not computed. Without a
  // clause affine the rectangle passes unchanged.
  return csys_HasClauseAffine(csys) ? geom_ApplyAffineRect(csys.params.affine.inverse, rect) : rect;
}

RectD xform_ProjectedRectToNative(const RectD& rect, const CoordSys& csys) {
  return csys_IsAdjusted(csys) ? geom_ApplyAffineRect(csys.adjustment.forward, rect) : rect;
}

RectD xform_NativeRectToProjected(const RectD& rect, const CoordSys& csys) {
  return csys_IsAdjusted(csys) ? geom_ApplyAffineRect(csys.adjustment.inverse, rect) : rect;
}

RectD xform_NativeRectToSys(const RectD& rect, const CoordSys& csys) {
  // Scale and offset treat x and y separately, so two corners are enough. Sorting them again
  // matters when a scale is negative: with scale.y = -10 and offset.y = 0, y of 1..2 becomes
  // -10..-20 and is returned as -20..-10.
  return rect_FromPointsD(xform_NativeToSys({rect.x1, rect.y1}, csys), xform_NativeToSys({rect.x2, rect.y2}, csys));
}

// Divides by both scales, so neither may be zero. Unlike the way down, this step does not clamp.
RectD xform_SysRectToNative(const RectD& rect, const CoordSys& csys) {
  return rect_FromPointsD(xform_SysToNative({rect.x1, rect.y1}, csys), xform_SysToNative({rect.x2, rect.y2}, csys));
}

// ---- Down the chain

PointD xform_LonLatToProjected(PointD p, const CoordSys& csys) {
  // p is a copy, so it can be projected in place as a one-point span without touching the caller's
  // value. The affine works on projected values and has to follow.
  xform_ForwardPoints({&p, 1}, csys);
  return xform_ClauseAffineForward(p, csys);
}

PointD xform_LonLatToNative(PointD p, const CoordSys& csys) {
  return xform_ProjectedToNative(xform_LonLatToProjected(p, csys), csys);
}

PointD xform_LonLatDatumToProjected(const DatumPoint& p, const CoordSys& csys) {
  PointD lonLat = p.lonLat;
  // The shift comes first because the projection reads its input as being in the system's own
  // datum.
  xform_ShiftFromDatum({&lonLat, 1}, p.datum, csys);
  return xform_LonLatToProjected(lonLat, csys);
}

PointD xform_LonLatDatumToNative(const DatumPoint& p, const CoordSys& csys) {
  return xform_ProjectedToNative(xform_LonLatDatumToProjected(p, csys), csys);
}

PointD xform_LonLatDatumToSys(const DatumPoint& p, const CoordSys& csys) {
  return xform_ProjectedToSys(xform_LonLatDatumToProjected(p, csys), csys);
}

Point32 xform_LonLatDatumToSysInt(const DatumPoint& p, const CoordSys& csys) {
  return rect_PointDTo32(xform_LonLatDatumToSys(p, csys));
}

PointD xform_ProjectedToSys(PointD p, const CoordSys& csys) {
  return xform_NativeToSys(xform_ProjectedToNative(p, csys), csys);
}

Point32 xform_ProjectedToSysInt(PointD p, const CoordSys& csys) {
  return rect_PointDTo32(xform_ProjectedToSys(p, csys));
}

Point32 xform_NativeToSysInt(PointD p, const CoordSys& csys) { return rect_PointDTo32(xform_NativeToSys(p, csys)); }

RectD xform_LonLatRectToProjected(const RectD& rect, const CoordSys& csys) {
  return xform_ClauseAffineForwardRect(xform_ForwardRect(rect, csys), csys);
}

RectD xform_LonLatDatumRectToProjected(const DatumRect& rect, const CoordSys& csys) {
  return xform_LonLatRectToProjected(xform_ShiftRectFromDatum(rect, csys), csys);
}

RectD xform_LonLatDatumRectToNative(const DatumRect& rect, const CoordSys& csys) {
  return xform_ProjectedRectToNative(xform_LonLatDatumRectToProjected(rect, csys), csys);
}

RectD xform_LonLatDatumRectToSys(const DatumRect& rect, const CoordSys& csys) {
  return xform_ProjectedRectToSys(xform_LonLatDatumRectToProjected(rect, csys), csys);
}

RectD xform_ProjectedRectToSys(const RectD& rect, const CoordSys& csys) {
  return xform_NativeRectToSys(xform_ProjectedRectToNative(rect, csys), csys);
}

Rect32 xform_ProjectedRectToSysInt(const RectD& rect, const CoordSys& csys) {
  // Rounding waits until the last step. A thin rectangle can become empty by it: x of 2.1..2.4
  // becomes 2..2.
  return rect_RectDTo32(xform_ProjectedRectToSys(rect, csys));
}

Rect32 xform_NativeRectToSysInt(const RectD& rect, const CoordSys& csys) {
  return rect_RectDTo32(xform_NativeRectToSys(rect, csys));
}

// ---- Up the chain

PointD xform_SysIntToNative(Point32 p, const CoordSys& csys) { return xform_SysToNative(rect_Point32ToD(p), csys); }

PointD xform_SysIntToProjected(Point32 p, const CoordSys& csys) {
  return xform_SysToProjected(rect_Point32ToD(p), csys);
}

PointD xform_SysIntToLonLat(Point32 p, const CoordSys& csys) { return xform_SysToLonLat(rect_Point32ToD(p), csys); }

DatumPoint xform_SysIntToLonLatDatum(Point32 p, const CoordSys& csys) {
  return xform_SysToLonLatDatum(rect_Point32ToD(p), csys);
}

PointD xform_SysToProjected(PointD p, const CoordSys& csys) {
  return xform_NativeToProjected(xform_SysToNative(p, csys), csys);
}

PointD xform_SysToLonLat(PointD p, const CoordSys& csys) {
  return xform_ProjectedToLonLat(xform_SysToProjected(p, csys), csys);
}

DatumPoint xform_SysToLonLatDatum(PointD p, const CoordSys& csys) {
  return xform_ProjectedToLonLatDatum(xform_SysToProjected(p, csys), csys);
}

PointD xform_NativeToLonLat(PointD p, const CoordSys& csys) {
  return xform_ProjectedToLonLat(xform_NativeToProjected(p, csys), csys);
}

DatumPoint xform_NativeToLonLatDatum(PointD p, const CoordSys& csys) {
  return xform_ProjectedToLonLatDatum(xform_NativeToProjected(p, csys), csys);
}

PointD xform_ProjectedToLonLat(PointD p, const CoordSys& csys) {
  // The inverse projection expects the system's base units, so the affine must be undone before
  // it.
  p = xform_ClauseAffineInverse(p, csys);
  xform_InversePoints({&p, 1}, csys);
  return p;
}

DatumPoint xform_ProjectedToLonLatDatum(PointD p, const CoordSys& csys) {
  // The datum is only a label here. When the result is passed back to the same system,
  // xform_ShiftFromDatum finds nothing to shift.
  return {xform_ProjectedToLonLat(p, csys), xform_ReportDatum(csys)};
}

RectD xform_SysIntRectToNative(const Rect32& rect, const CoordSys& csys) {
  return xform_SysRectToNative(rect_Rect32ToD(rect), csys);
}

RectD xform_SysIntRectToProjected(const Rect32& rect, const CoordSys& csys) {
  return xform_SysRectToProjected(rect_Rect32ToD(rect), csys);
}

RectD xform_SysRectToProjected(const RectD& rect, const CoordSys& csys) {
  return xform_NativeRectToProjected(xform_SysRectToNative(rect, csys), csys);
}

DatumRect xform_SysRectToLonLatDatum(const RectD& rect, const CoordSys& csys) {
  return xform_ProjectedRectToLonLatDatum(xform_SysRectToProjected(rect, csys), csys);
}

DatumRect xform_NativeRectToLonLatDatum(const RectD& rect, const CoordSys& csys) {
  return xform_ProjectedRectToLonLatDatum(xform_NativeRectToProjected(rect, csys), csys);
}

RectD xform_ProjectedRectToLonLat(const RectD& rect, const CoordSys& csys) {
  return xform_InverseRect(xform_ClauseAffineInverseRect(rect, csys), csys);
}

DatumRect xform_ProjectedRectToLonLatDatum(const RectD& rect, const CoordSys& csys) {
  return {xform_ProjectedRectToLonLat(rect, csys), xform_ReportDatum(csys)};
}

void xform_SysIntToProjected(std::span<const Point32> source, std::span<PointD> target, const CoordSys& csys) {
  std::transform(source.begin(), source.end(), target.begin(),
                 [&csys](Point32 p) { return xform_SysIntToProjected(p, csys); });
}

void xform_SysIntToLonLat(std::span<const Point32> source, std::span<PointD> target, const CoordSys& csys) {
  // target may be longer than source. Without this cut, 3 source points and a target of 8 would
  // send 5 leftover values through the inverse projection. A target shorter than source breaks the
  // precondition of first().
  const auto points = target.first(source.size());
  xform_SysIntToProjected(source, points, csys);
  for (PointD& p : points) p = xform_ClauseAffineInverse(p, csys);
  // One call for the whole span looks the projection up once, where the one-point form does so for
  // each point.
  xform_InversePoints(points, csys);
}

DatumPoint xform_MousePointToNumeric(Point16 p, const CoordSys& display) {
  // Widening to 32 bits is exact, and the point is then read as a SysInt of the display system,
  // whose datum labels the answer.
  return xform_SysIntToLonLatDatum(rect_Point16To32(p), display);
}

}  // namespace zeph
