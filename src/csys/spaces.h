// The chain of coordinate spaces within one coordinate system:
//
//   LonLat      degrees, in the system's datum or in a stated one
//     | projection, then the clause affine
//   Projected   in csys_GetUnits; what hosts call numeric coordinates
//     | the adjustment affine
//   Native
//     | scale and offset
//   Sys
//     | rounding, within kCoordinateLimit
//   SysInt      what map objects store
//
// No conversion fails: each step clamps. Forms that take one span convert it in place; those that
// take two write source.size() points. Rectangles are expected normalised.
#pragma once

#include <span>

#include "csys/coord_sys.h"

namespace zeph {

// Longitude and latitude that say which datum they are in.
struct DatumPoint {
  PointD lonLat;
  DatumInfo datum;
};

struct DatumRect {
  RectD lonLat;
  DatumInfo datum;
};

// ---- Single steps

// The system's datum, or datum ZEPH_DATUM_NONE when it has none.
[[nodiscard]] DatumInfo xform_ReportDatum(const CoordSys& csys);

// Into the system's datum. Nothing moves when either side has no datum.
void xform_ShiftFromDatum(std::span<PointD> lonLat, const DatumInfo& from, const CoordSys& csys);
[[nodiscard]] RectD xform_ShiftRectFromDatum(const DatumRect& rect, const CoordSys& csys);

// The projection alone: LonLat to and from the system's base units.
void xform_ForwardPoints(std::span<PointD> points, const CoordSys& csys);
void xform_InversePoints(std::span<PointD> points, const CoordSys& csys);
[[nodiscard]] RectD xform_ForwardRect(const RectD& rect, const CoordSys& csys);
[[nodiscard]] RectD xform_InverseRect(const RectD& rect, const CoordSys& csys);

[[nodiscard]] inline PointD xform_ClauseAffineForward(PointD p, const CoordSys& csys) {
  return csys_HasClauseAffine(csys) ? geom_ApplyAffine(csys.params.affine.forward, p) : p;
}
[[nodiscard]] inline PointD xform_ClauseAffineInverse(PointD p, const CoordSys& csys) {
  return csys_HasClauseAffine(csys) ? geom_ApplyAffine(csys.params.affine.inverse, p) : p;
}
[[nodiscard]] RectD xform_ClauseAffineForwardRect(const RectD& rect, const CoordSys& csys);
[[nodiscard]] RectD xform_ClauseAffineInverseRect(const RectD& rect, const CoordSys& csys);

[[nodiscard]] inline PointD xform_ProjectedToNative(PointD p, const CoordSys& csys) {
  return csys_IsAdjusted(csys) ? geom_ApplyAffine(csys.adjustment.forward, p) : p;
}
[[nodiscard]] inline PointD xform_NativeToProjected(PointD p, const CoordSys& csys) {
  return csys_IsAdjusted(csys) ? geom_ApplyAffine(csys.adjustment.inverse, p) : p;
}
[[nodiscard]] RectD xform_ProjectedRectToNative(const RectD& rect, const CoordSys& csys);
[[nodiscard]] RectD xform_NativeRectToProjected(const RectD& rect, const CoordSys& csys);

[[nodiscard]] inline PointD xform_NativeToSys(PointD native, const CoordSys& csys) {
  const PointD p = csys_ClampPoint(native);
  return {p.x * csys.scale.x + csys.offset.x, p.y * csys.scale.y + csys.offset.y};
}
[[nodiscard]] inline PointD xform_SysToNative(PointD p, const CoordSys& csys) {
  return {(p.x - csys.offset.x) / csys.scale.x, (p.y - csys.offset.y) / csys.scale.y};
}
[[nodiscard]] RectD xform_NativeRectToSys(const RectD& rect, const CoordSys& csys);
[[nodiscard]] RectD xform_SysRectToNative(const RectD& rect, const CoordSys& csys);

// ---- Down the chain

[[nodiscard]] PointD xform_LonLatToProjected(PointD p, const CoordSys& csys);
[[nodiscard]] PointD xform_LonLatToNative(PointD p, const CoordSys& csys);
[[nodiscard]] PointD xform_LonLatDatumToProjected(const DatumPoint& p, const CoordSys& csys);
[[nodiscard]] PointD xform_LonLatDatumToNative(const DatumPoint& p, const CoordSys& csys);
[[nodiscard]] PointD xform_LonLatDatumToSys(const DatumPoint& p, const CoordSys& csys);
[[nodiscard]] Point32 xform_LonLatDatumToSysInt(const DatumPoint& p, const CoordSys& csys);
[[nodiscard]] PointD xform_ProjectedToSys(PointD p, const CoordSys& csys);
[[nodiscard]] Point32 xform_ProjectedToSysInt(PointD p, const CoordSys& csys);
[[nodiscard]] Point32 xform_NativeToSysInt(PointD p, const CoordSys& csys);

[[nodiscard]] RectD xform_LonLatRectToProjected(const RectD& rect, const CoordSys& csys);
[[nodiscard]] RectD xform_LonLatDatumRectToProjected(const DatumRect& rect, const CoordSys& csys);
[[nodiscard]] RectD xform_LonLatDatumRectToNative(const DatumRect& rect, const CoordSys& csys);
[[nodiscard]] RectD xform_LonLatDatumRectToSys(const DatumRect& rect, const CoordSys& csys);
[[nodiscard]] RectD xform_ProjectedRectToSys(const RectD& rect, const CoordSys& csys);
[[nodiscard]] Rect32 xform_ProjectedRectToSysInt(const RectD& rect, const CoordSys& csys);
[[nodiscard]] Rect32 xform_NativeRectToSysInt(const RectD& rect, const CoordSys& csys);

// ---- Up the chain

[[nodiscard]] PointD xform_SysIntToNative(Point32 p, const CoordSys& csys);
[[nodiscard]] PointD xform_SysIntToProjected(Point32 p, const CoordSys& csys);
[[nodiscard]] PointD xform_SysIntToLonLat(Point32 p, const CoordSys& csys);
[[nodiscard]] DatumPoint xform_SysIntToLonLatDatum(Point32 p, const CoordSys& csys);
[[nodiscard]] PointD xform_SysToProjected(PointD p, const CoordSys& csys);
[[nodiscard]] PointD xform_SysToLonLat(PointD p, const CoordSys& csys);
[[nodiscard]] DatumPoint xform_SysToLonLatDatum(PointD p, const CoordSys& csys);
[[nodiscard]] PointD xform_NativeToLonLat(PointD p, const CoordSys& csys);
[[nodiscard]] DatumPoint xform_NativeToLonLatDatum(PointD p, const CoordSys& csys);
[[nodiscard]] PointD xform_ProjectedToLonLat(PointD p, const CoordSys& csys);
[[nodiscard]] DatumPoint xform_ProjectedToLonLatDatum(PointD p, const CoordSys& csys);

[[nodiscard]] RectD xform_SysIntRectToNative(const Rect32& rect, const CoordSys& csys);
[[nodiscard]] RectD xform_SysIntRectToProjected(const Rect32& rect, const CoordSys& csys);
[[nodiscard]] RectD xform_SysRectToProjected(const RectD& rect, const CoordSys& csys);
[[nodiscard]] DatumRect xform_SysRectToLonLatDatum(const RectD& rect, const CoordSys& csys);
[[nodiscard]] DatumRect xform_NativeRectToLonLatDatum(const RectD& rect, const CoordSys& csys);
[[nodiscard]] RectD xform_ProjectedRectToLonLat(const RectD& rect, const CoordSys& csys);
[[nodiscard]] DatumRect xform_ProjectedRectToLonLatDatum(const RectD& rect, const CoordSys& csys);

// For all the points of an object at once.
void xform_SysIntToProjected(std::span<const Point32> source, std::span<PointD> target, const CoordSys& csys);
void xform_SysIntToLonLat(std::span<const Point32> source, std::span<PointD> target, const CoordSys& csys);

// A window point of a display system.
[[nodiscard]] DatumPoint xform_MousePointToNumeric(Point16 p, const CoordSys& display);

}  // namespace zeph
