// The coordinate-system record: building, comparing and reading it. A CoordSys is a plain value
// whose unused bytes are all zero. Nothing here fails; degenerate input is clamped.
#pragma once

#include <cstdint>
#include <optional>

#include "csys/affine.h"
#include "csys/datum.h"
#include "csys/rect.h"
#include "frame/units.h"
#include "zeph/coordsys.h"

namespace zeph {

using CoordSys = ZephCoordSys;
using CSysParamBlock = ZephCSysParamBlock;  // `CSysParamBlock{}` is a cleared block
using CSysParms = ZephCSysParms;

// The signs of x and y under an axis code (ZEPH_AXES_...).
[[nodiscard]] constexpr PointD csys_AxisSigns(int axisCode) {
  return {axisCode == ZEPH_AXES_RIGHT_UP || axisCode == ZEPH_AXES_RIGHT_DOWN ? 1.0 : -1.0,
          axisCode == ZEPH_AXES_RIGHT_UP || axisCode == ZEPH_AXES_LEFT_UP ? 1.0 : -1.0};
}

// ---- Parameter blocks. Projections are given by number (ZEPH_PROJ_...).

// Longitude/latitude without a datum.
[[nodiscard]] CSysParamBlock csys_DefaultParams();

// A plane whose x grows to the right and y upwards, and whose views keep their aspect.
[[nodiscard]] CSysParamBlock csys_PlaneParams(DistanceUnit units, int displayAxisCode = ZEPH_AXES_RIGHT_UP);

// Gives the block a clause affine. False, with the block unchanged, when it cannot be inverted.
[[nodiscard]] bool csys_SetClauseAffine(CSysParamBlock& params, DistanceUnit units, const Affine& forward);

[[nodiscard]] constexpr bool csys_IsValidProjection(int projection) {
  return projection >= 0 && projection < ZEPH_PROJ_COUNT;
}
[[nodiscard]] int csys_ParamCount(int projection);

// In projected coordinates.
[[nodiscard]] RectD csys_DefaultBounds(int projection, const CSysParamBlock& params);

// ---- Building

// Leaves scale and offset 0.
[[nodiscard]] CoordSys csys_Init(int projection, const CSysParamBlock& params);

[[nodiscard]] CoordSys csys_InitWithScale(int projection, const CSysParamBlock& params, PointD scale, PointD offset);
[[nodiscard]] CoordSys csys_InitWithBounds(int projection, const CSysParamBlock& params, const RectD& bounds);

// With the record's bounds when it has some, else the projection's default bounds.
[[nodiscard]] CoordSys csys_InitFromParams(const CSysParms& parms);

// Millionths of a degree. The stored x is the negated longitude.
[[nodiscard]] CoordSys csys_InitDefaultLonLat(int datumNumber = ZEPH_DATUM_NONE);

// Miles, stored unscaled.
[[nodiscard]] CoordSys csys_InitDefaultPlane();

// A copy for the caller to make a display system of: the adjustment is kept, scale and offset are
// not. A longitude/latitude copy takes the centre of `nativeView` as its reference latitude.
[[nodiscard]] CoordSys csys_CopyAdjusted(const CoordSys& source, const std::optional<RectD>& nativeView = std::nullopt);

// Both make the system an ordinary one (no display, no adjustment) and apply its axis signs.
void csys_SetScaleOffset(CoordSys& csys, PointD scale, PointD offset);
void csys_SetScaleFromBounds(CoordSys& csys, const RectD& bounds);  // they fill the integer range

// Makes native coordinates an affine image of projected ones, such as the pixels of a raster, and
// stores them unscaled.
void csys_SetAdjustAffine(CoordSys& csys, const AffinePair& pair, bool display);

// ---- Comparing

enum class DatumRule : std::uint8_t { Compare, Ignore };

// Byte for byte.
[[nodiscard]] bool csys_Equal(const CoordSys& a, const CoordSys& b);

// Whether two definitions give the same projected coordinates, however they are displayed.
[[nodiscard]] bool csys_SameParams(int projectionA, const CSysParamBlock& a, int projectionB, const CSysParamBlock& b,
                                   DatumRule rule);

// These three also ignore the datum when either system has none. In turn: the same before the
// clause affine, the same projected coordinates, the same native coordinates.
[[nodiscard]] bool csys_SameParamsIgnoringAffine(const CoordSys& a, const CoordSys& b,
                                                 DatumRule rule = DatumRule::Compare);
[[nodiscard]] bool csys_SameProjectionParams(const CoordSys& a, const CoordSys& b, DatumRule rule = DatumRule::Compare);
[[nodiscard]] bool csys_SameProjection(const CoordSys& a, const CoordSys& b, DatumRule rule = DatumRule::Compare);

// ---- Reading

[[nodiscard]] inline bool csys_IsPlane(const CoordSys& csys) { return csys.projection == ZEPH_PROJ_PLANE; }
[[nodiscard]] inline bool csys_IsLonLat(const CoordSys& csys) { return csys.projection == ZEPH_PROJ_LONLAT; }
[[nodiscard]] inline bool csys_IsDisplay(const CoordSys& csys) { return (csys.flags & ZEPH_CSYS_DISPLAY) != 0; }
[[nodiscard]] inline bool csys_IsAdjusted(const CoordSys& csys) { return (csys.flags & ZEPH_CSYS_ADJUSTED) != 0; }
[[nodiscard]] inline bool csys_HasDatum(const CoordSys& csys) { return (csys.flags & ZEPH_CSYS_NO_DATUM) == 0; }
[[nodiscard]] inline bool csys_HasClauseAffine(const CoordSys& csys) {
  return (csys.params.affineFlags & ZEPH_AFFINE_APPLIES) != 0;
}

[[nodiscard]] std::optional<AffinePair> csys_GetAdjustAffine(const CoordSys& csys);

// The units before and after the clause affine.
[[nodiscard]] DistanceUnit csys_GetBaseUnits(const CoordSys& csys);
[[nodiscard]] DistanceUnit csys_GetUnits(const CoordSys& csys);

// The axis codes of projected, of native and of stored coordinates.
[[nodiscard]] int csys_GetPlaneAxisCode(const CoordSys& csys);
[[nodiscard]] int csys_GetAxisCode(const CoordSys& csys);
[[nodiscard]] int csys_GetDisplayAxisCode(const CoordSys& csys);

// A plane whose y grows downwards.
[[nodiscard]] bool csys_IsDevicePlane(const CoordSys& csys);

// What csys_InitWithScale would need to build the system again.
struct CSysInfo {
  int projection;
  CSysParamBlock params;
  PointD scale;
  PointD offset;
};
[[nodiscard]] CSysInfo csys_GetInfo(const CoordSys& csys);

// The projected coordinates that the integer range covers.
[[nodiscard]] RectD csys_GetBoundsInUnits(const CoordSys& csys, DistanceUnit unit);

// Map length over ground length, east to west, at a projected or a native point.
[[nodiscard]] double csys_ProjectedPointScale(const CoordSys& csys, PointD projected);
[[nodiscard]] double csys_PointScale(const CoordSys& csys, PointD native);

// ---- Clamps. NaN counts as 0.

// Keeps the magnitude within 1e-20..1e20, so that the result is a safe divisor.
[[nodiscard]] constexpr double csys_ClampScale(double value) {
  constexpr double kLeast = 1e-20;
  constexpr double kGreatest = 1e20;
  return value < 0 ? clampNumber(value, -kGreatest, -kLeast) : clampNumber(value, kLeast, kGreatest);
}

// Magnitudes below 1e-50 become 0 and those above 1e50 become 1e50.
[[nodiscard]] constexpr PointD csys_ClampPoint(PointD p) {
  constexpr double kLeast = 1e-50;
  constexpr double kGreatest = 1e50;
  const auto clamp = [](double v) { return v > -kLeast && v < kLeast ? 0 : clampNumber(v, -kGreatest, kGreatest); };
  return {clamp(p.x), clamp(p.y)};
}
[[nodiscard]] RectD csys_ClampRect(const RectD& rect);

// Keeps latitudes within 85 degrees under the projections that send a pole to infinity.
[[nodiscard]] PointD csys_ClampLatitude(PointD lonLat, const CoordSys& csys);
[[nodiscard]] RectD csys_ClampLatitudes(const RectD& lonLat, const CoordSys& csys);

}  // namespace zeph
