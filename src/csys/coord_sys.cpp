/*
 * Builds coordinate-system records, compares them and reads them back. Every builder goes through
 * csys_Init, which copies the parameter block, looks up the ellipsoid and runs the projection's
 * setup; a second step may then set scale and offset or an adjustment. A point passes from
 * longitude/latitude through the projection to base units, through the clause affine to projected
 * coordinates, through the adjustment to native ones, and through scale and offset to stored
 * integers. Both affines are optional. The display and adjusted bits in flags decide the axis
 * signs, so they must be settled before a scale is stored.
 */
#include "csys/coord_sys.h"

#include <cmath>
#include <cstring>

#include "csys/angles.h"
#include "csys/display_system.h"
#include "csys/projections/dispatch.h"
#include "csys/spaces.h"
#include "csys/unit_points.h"

namespace zeph {
namespace {

// Default bounds, in the system's own units, where a projection gives none of its own.
constexpr RectD kPlaneBounds = {0, 0, 10, 10};
constexpr RectD kUnprojectedBounds = {-1000, -1000, 1000, 1000};
// The transverse projections cover this far either side of their meridian.
constexpr double kTransverseReach = 60;
// Conformal conics, Mercator and the stereographic projection take no latitude nearer a pole than this.
constexpr double kConformalLatitudeLimit = 85;
// The point scale that is reported at the most, and its inverse at the least.
constexpr double kGreatestScale = 10000;

template <class Record>
bool sameBytes(const Record& a, const Record& b) {
  // This compares padding too and tells 0.0 from -0.0, so it depends on records that start out
  // cleared.
  return std::memcmp(&a, &b, sizeof a) == 0;
}

PointD multiply(PointD a, PointD b) { return {a.x * b.x, a.y * b.y}; }

// What turns native axes into stored ones, and back.
PointD storageSigns(const CoordSys& csys) {
  // Each sign is 1 or -1, so applying the product twice undoes it, and csys_SetScaleOffset and
  // csys_GetInfo can share it. An unadjusted longitude/latitude system shown left-up has native
  // signs (1, 1) and display signs (-1, 1); the product (-1, 1) negates x and keeps y.
  return multiply(csys_AxisSigns(csys_GetDisplayAxisCode(csys)), csys_AxisSigns(csys_GetAxisCode(csys)));
}

DatumRule effectiveRule(const CoordSys& a, const CoordSys& b, DatumRule rule) {
  return csys_HasDatum(a) && csys_HasDatum(b) ? rule : DatumRule::Ignore;
}

// The length that an affine gives to a unit step along x.
double stretchOfX(const Affine& m) { return std::sqrt(m.a * m.a + m.d * m.d); }

double metresInBaseUnits(double metres, const CoordSys& csys) {
  // unit_Convert takes the target unit first and the source unit last: for a system in kilometres,
  // 1e8 metres become 1e5.
  return unit_Convert(csys_GetBaseUnits(csys), metres, DistanceUnit::Metre);
}

// For projections under which the world has no useful bounds. Their last two parameters are the false origin.
RectD squareAroundFalseOrigin(const CoordSys& csys) {
  // The false origin is found by counting back from the end, so the projection must have at least
  // two parameters.
  const int count = csys_ParamCount(csys.projection);
  constexpr double kHalfSideMetres = 1e8;
  const double half = metresInBaseUnits(kHalfSideMetres, csys);
  return rect_AroundPointD({csys.params.values[count - 2], csys.params.values[count - 1]}, half, half);
}

// The corners of the world are just its two poles, which need not enclose an oblique map.
RectD obliqueBounds(const CoordSys& csys) {
  const RectD world = xform_ForwardRect(kWorld, csys);
  PointD centre = {csys.centralLongitude, csys.params.values[1]};
  xform_ForwardPoints({&centre, 1}, csys);
  const double margin = metresInBaseUnits(1, csys);  // more than rounding
  // The box counts only if the projected centre lies more than a metre inside all four sides. If
  // both poles land on the centre's x, the smallest difference is 0 and the square is used.
  const bool usable =
      std::min({centre.x - world.x1, world.x2 - centre.x, centre.y - world.y1, world.y2 - centre.y}) > margin;
  return usable ? world : squareAroundFalseOrigin(csys);
}

RectD defaultBoundsInBaseUnits(const CoordSys& csys) {
  // An unknown projection number has to be caught here, as the switch's default branch would
  // project the world with it.
  if (csys_IsLonLat(csys) || !csys_IsValidProjection(csys.projection)) return kUnprojectedBounds;
  switch (csys.projection) {
    case ZEPH_PROJ_STEREOGRAPHIC:
    case ZEPH_PROJ_SWISS_OBLIQUE: return squareAroundFalseOrigin(csys);
    case ZEPH_PROJ_HOTINE_OBLIQUE: return obliqueBounds(csys);
    case ZEPH_PROJ_TRANSVERSE_MERCATOR:
    case ZEPH_PROJ_TRANSVERSE_JUTLAND:
    case ZEPH_PROJ_TRANSVERSE_ZEALAND:
    case ZEPH_PROJ_TRANSVERSE_BORNHOLM:
    case ZEPH_PROJ_TRANSVERSE_SIMILARITY:
      // A central meridian of 9 degrees gives longitudes -51 to 69.
      return xform_ForwardRect(rect_AroundPointD({csys.centralLongitude, 0}, kTransverseReach, kWorld.y2), csys);
    // The latitudes are clamped before projecting, since Mercator would send the poles to infinity
    // and the bounds with them.
    default: return xform_ForwardRect(csys_ClampLatitudes(kWorld, csys), csys);
  }
}

}  // namespace

// ---- Parameter blocks

CSysParamBlock csys_DefaultParams() {
  CSysParamBlock params{};
  // A cleared datum would name ellipsoid 0, which is a real one, so having no datum must be stated
  // through the lookup.
  params.surface.datum = datum_Get(ZEPH_DATUM_NONE);
  params.lonLatAxisCode = ZEPH_AXES_LEFT_UP;
  return params;
}

CSysParamBlock csys_PlaneParams(DistanceUnit units, int displayAxisCode) {
  CSysParamBlock params{};
  params.surface.plane = {.keepAspect = 1,
                          .displayAxisCode = static_cast<std::int8_t>(displayAxisCode),
                          .units = static_cast<std::uint16_t>(units),
                          .axisCode = ZEPH_AXES_RIGHT_UP};
  return params;
}

bool csys_SetClauseAffine(CSysParamBlock& params, DistanceUnit units, const Affine& forward) {
  // The pair stays local until the inversion has succeeded, which is what leaves the block
  // untouched on failure.
  AffinePair pair = {.forward = forward};
  if (!geom_InvertAffine(pair)) return false;
  params.affine = pair;
  params.affineFlags |= ZEPH_AFFINE_APPLIES;
  params.affineUnits = static_cast<std::uint16_t>(units);
  return true;
}

int csys_ParamCount(int projection) { return proj_Dispatch(projection).paramCount; }

RectD csys_DefaultBounds(int projection, const CSysParamBlock& params) {
  if (projection == ZEPH_PROJ_PLANE) return kPlaneBounds;
  // csys_Init is enough, because projecting the bounds needs no scale; csys_InitWithBounds would
  // ask for the very bounds being worked out.
  const CoordSys csys = csys_Init(projection, params);
  return xform_ClauseAffineForwardRect(defaultBoundsInBaseUnits(csys), csys);
}

// ---- Building

CoordSys csys_Init(int projection, const CSysParamBlock& params) {
  CoordSys csys{};
  csys.projection = static_cast<std::uint16_t>(projection);
  csys.params = params;
  // csys_IsPlane reads the projection stored above. For a plane the surface holds plane settings,
  // so its datum is not consulted.
  const int ellipsoid = csys_IsPlane(csys) ? int{ZEPH_ELLIPSOID_NO_DATUM} : params.surface.datum.ellipsoid;
  if (ellipsoid == ZEPH_ELLIPSOID_NO_DATUM) csys.flags = ZEPH_CSYS_NO_DATUM;
  csys.ellipsoid = datum_GetEllipsoid(ellipsoid);
  // The setup runs last, when projection, parameters, flags and ellipsoid are all in place.
  proj_Setup(csys);
  return csys;
}

CoordSys csys_InitWithScale(int projection, const CSysParamBlock& params, PointD scale, PointD offset) {
  CoordSys csys = csys_Init(projection, params);
  csys_SetScaleOffset(csys, scale, offset);
  return csys;
}

CoordSys csys_InitWithBounds(int projection, const CSysParamBlock& params, const RectD& bounds) {
  CoordSys csys = csys_Init(projection, params);
  csys_SetScaleFromBounds(csys, bounds);
  return csys;
}

CoordSys csys_InitFromParams(const CSysParms& parms) {
  // The host's record is packed, so its doubles are read from a copy that aligns them.
  alignas(double) const CSysParms aligned = parms;
  CSysParamBlock params = aligned.params;
  // The axis code in the host's record is overruled for longitude/latitude.
  if (aligned.projection == ZEPH_PROJ_LONLAT) params.lonLatAxisCode = ZEPH_AXES_LEFT_UP;
  const RectD given = aligned.bounds;
  return csys_InitWithBounds(aligned.projection, params,
                             aligned.hasBounds != 0 ? given : csys_DefaultBounds(aligned.projection, params));
}

CoordSys csys_InitDefaultLonLat(int datumNumber) {
  CSysParamBlock params = csys_DefaultParams();
  params.surface.datum = datum_Get(datumNumber);
  return csys_InitWithScale(ZEPH_PROJ_LONLAT, params, {1e6, 1e6}, {0, 0});
}

CoordSys csys_InitDefaultPlane() {
  return csys_InitWithScale(ZEPH_PROJ_PLANE, csys_PlaneParams(DistanceUnit::Mile), {1, 1}, {0, 0});
}

CoordSys csys_CopyAdjusted(const CoordSys& source, const std::optional<RectD>& nativeView) {
  CSysParamBlock params = source.params;
  if (csys_IsLonLat(source)) {
    // The view is in the source's native coordinates, so the source converts its centre. The
    // latitude must be in the block before csys_Init runs the setup on it.
    params.values[0] = nativeView ? xform_NativeToLonLat(rect_CenterD(csys_ClampRect(*nativeView)), source).y : 0;
  }
  CoordSys copy = csys_Init(source.projection, params);
  // Without an adjustment the copy keeps the zero scale of csys_Init until the caller sets one.
  if (csys_IsAdjusted(source)) csys_SetAdjustAffine(copy, source.adjustment, true);
  return copy;
}

void csys_SetScaleOffset(CoordSys& csys, PointD scale, PointD offset) {
  // The flags are cleared first because storageSigns reads them through the axis codes; it would
  // otherwise return the signs of the former display or adjusted state.
  csys.flags &= ~std::uint32_t{ZEPH_CSYS_DISPLAY | ZEPH_CSYS_ADJUSTED};
  const PointD signs = storageSigns(csys);
  csys.scale = {csys_ClampScale(scale.x * signs.x), csys_ClampScale(scale.y * signs.y)};
  csys.offset = multiply(offset, signs);
}

void csys_SetScaleFromBounds(CoordSys& csys, const RectD& bounds) {
  constexpr double kIntegerSpan = 2.0 * kCoordinateLimit;
  const RectD r = csys_ClampRect(bounds);
  // An empty side counts as 1e-20 wide, which avoids dividing by 0. Reversed bounds keep their
  // negative width and so mirror the axis.
  const PointD scale = {kIntegerSpan / csys_ClampScale(r.x2 - r.x1), kIntegerSpan / csys_ClampScale(r.y2 - r.y1)};
  // The offset puts the middle of the bounds at 0. With L for the coordinate limit, bounds 0 to 10
  // give a scale of L / 5 and an offset of -L, so 0 goes to -L and 10 to L, before axis signs.
  csys_SetScaleOffset(csys, scale, {(r.x1 + r.x2) * scale.x / -2, (r.y1 + r.y2) * scale.y / -2});
}

void csys_SetAdjustAffine(CoordSys& csys, const AffinePair& pair, bool display) {
  csys.adjustment = pair;
  csys.flags = (csys.flags | ZEPH_CSYS_ADJUSTED) & ~std::uint32_t{ZEPH_CSYS_DISPLAY};
  if (display) {
    csys.flags |= ZEPH_CSYS_DISPLAY;
    csys_SetDeviceRect(csys, {0, 0, 1, 1});
    // The view starts out equal to the device rectangle, so this has to follow csys_SetDeviceRect.
    csys.viewOrigin = rect_Point32ToD(csys.deviceOrigin);
    csys.viewSize = rect_Point32ToD(csys.deviceSize);
  }
  csys.scale = {1, 1};
  csys.offset = {0, 0};
}

// ---- Comparing

bool csys_Equal(const CoordSys& a, const CoordSys& b) { return sameBytes(a, b); }

bool csys_SameParams(int projectionA, const CSysParamBlock& a, int projectionB, const CSysParamBlock& b,
                     DatumRule rule) {
  if (projectionA != projectionB) return false;
  // Fields that may differ are overwritten with b's values in a copy of a, and then the whole
  // block is compared, so a field not named here counts. Two longitude/latitude blocks with
  // reference latitudes 0 and 45 are the same; two planes with different units are not, whatever
  // the rule.
  CSysParamBlock likeB = a;
  if (projectionA == ZEPH_PROJ_PLANE) {
    likeB.surface.plane.keepAspect = b.surface.plane.keepAspect;
    likeB.surface.plane.displayAxisCode = b.surface.plane.displayAxisCode;
  } else if (rule == DatumRule::Ignore) {
    likeB.surface = b.surface;
  }
  if (projectionA == ZEPH_PROJ_LONLAT) {
    likeB.lonLatAxisCode = b.lonLatAxisCode;
    likeB.values[0] = b.values[0];
  }
  return sameBytes(likeB, b);
}

bool csys_SameParamsIgnoringAffine(const CoordSys& a, const CoordSys& b, DatumRule rule) {
  CSysParamBlock likeB = a.params;
  likeB.affine = b.params.affine;
  // Only the masked bit is taken from b. With a mask of 1, flags 6 and 5 give 6 ^ (3 & 1) = 7: the
  // lowest bit is b's, the rest are still a's and still compared.
  likeB.affineFlags ^= (likeB.affineFlags ^ b.params.affineFlags) & ZEPH_AFFINE_APPLIES;
  likeB.affineUnits = b.params.affineUnits;
  return csys_SameParams(a.projection, likeB, b.projection, b.params, effectiveRule(a, b, rule));
}

bool csys_SameProjectionParams(const CoordSys& a, const CoordSys& b, DatumRule rule) {
  return csys_SameParams(a.projection, a.params, b.projection, b.params, effectiveRule(a, b, rule));
}

bool csys_SameProjection(const CoordSys& a, const CoordSys& b, DatumRule rule) {
  // csys_SetScaleOffset clears the adjusted flag but leaves the old affine in the record, so
  // adjustments are compared only when both flags are set.
  return csys_SameProjectionParams(a, b, rule) && csys_IsAdjusted(a) == csys_IsAdjusted(b) &&
         (!csys_IsAdjusted(a) || sameBytes(a.adjustment, b.adjustment));
}

// ---- Reading

std::optional<AffinePair> csys_GetAdjustAffine(const CoordSys& csys) {
  if (!csys_IsAdjusted(csys)) return std::nullopt;
  return csys.adjustment;
}

DistanceUnit csys_GetBaseUnits(const CoordSys& csys) {
  if (csys_IsLonLat(csys)) return DistanceUnit::Degree;
  return static_cast<DistanceUnit>(csys_IsPlane(csys) ? csys.params.surface.plane.units : csys.params.units);
}

DistanceUnit csys_GetUnits(const CoordSys& csys) {
  return csys_HasClauseAffine(csys) ? static_cast<DistanceUnit>(csys.params.affineUnits) : csys_GetBaseUnits(csys);
}

int csys_GetPlaneAxisCode(const CoordSys& csys) {
  if (csys_IsPlane(csys)) return csys.params.surface.plane.axisCode;
  return ZEPH_AXES_RIGHT_UP;
}

int csys_GetAxisCode(const CoordSys& csys) {
  return csys_IsAdjusted(csys) ? ZEPH_AXES_RIGHT_DOWN : csys_GetPlaneAxisCode(csys);
}

int csys_GetDisplayAxisCode(const CoordSys& csys) {
  // This test precedes the plane's and longitude/latitude's own codes. For an adjusted display
  // both codes are right-down and the signs cancel to (1, 1), which agrees with the plain scale of
  // 1 that csys_SetAdjustAffine stores.
  if (csys_IsDisplay(csys)) return ZEPH_AXES_RIGHT_DOWN;
  if (csys_IsPlane(csys)) return csys.params.surface.plane.displayAxisCode;
  if (csys_IsLonLat(csys)) return csys.params.lonLatAxisCode;
  return ZEPH_AXES_RIGHT_UP;
}

bool csys_IsDevicePlane(const CoordSys& csys) { return csys_GetPlaneAxisCode(csys) == ZEPH_AXES_RIGHT_DOWN; }

CSysInfo csys_GetInfo(const CoordSys& csys) {
  const PointD signs = storageSigns(csys);
  return {csys.projection, csys.params, multiply(csys.scale, signs), multiply(csys.offset, signs)};
}

RectD csys_GetBoundsInUnits(const CoordSys& csys, DistanceUnit unit) {
  const RectD bounds =
      xform_SysIntRectToProjected(rect_AroundPoint32({0, 0}, kCoordinateLimit, kCoordinateLimit), csys);
  const DistanceUnit own = csys_GetUnits(csys);
  return unit == own ? bounds : unit_ConvertRect(unit, bounds, own, csys);
}

double csys_ProjectedPointScale(const CoordSys& csys, PointD projected) {
  // The clamp covers the projection's own factor only; the affines applied afterwards can take the
  // result outside that range.
  const double scale = clampNumber(proj_Dispatch(csys.projection).scale(csys, xform_ProjectedToLonLat(projected, csys)),
                                   1 / kGreatestScale, kGreatestScale);
  if (!csys_HasClauseAffine(csys)) return scale;
  // The stretched length is in clause units and goes back to base units to give a plain ratio. An
  // affine from metres to kilometres stretches by 0.001, and 0.001 kilometres is 1 metre, so a
  // scale of 1 stays 1.
  return unit_Convert(csys_GetBaseUnits(csys), scale * stretchOfX(csys.params.affine.forward), csys_GetUnits(csys));
}

double csys_PointScale(const CoordSys& csys, PointD native) {
  const double scale = csys_ProjectedPointScale(csys, xform_NativeToProjected(native, csys));
  return csys_IsAdjusted(csys) ? scale * stretchOfX(csys.adjustment.forward) : scale;
}

// ---- Clamps

RectD csys_ClampRect(const RectD& rect) { return rect_MapCorners(rect, csys_ClampPoint); }

PointD csys_ClampLatitude(PointD lonLat, const CoordSys& csys) {
  switch (csys.projection) {
    case ZEPH_PROJ_CONFORMAL_CONIC:
    case ZEPH_PROJ_CONFORMAL_CONIC_BELGIUM:
    case ZEPH_PROJ_MERCATOR:
    case ZEPH_PROJ_STEREOGRAPHIC:
      return {lonLat.x, clampNumber(lonLat.y, -kConformalLatitudeLimit, kConformalLatitudeLimit)};
    default: return lonLat;
  }
}

RectD csys_ClampLatitudes(const RectD& lonLat, const CoordSys& csys) {
  // Corners are clamped one by one, so a rectangle from 86 to 90 degrees shrinks to a line at 85.
  return rect_MapCorners(lonLat, [&csys](PointD p) { return csys_ClampLatitude(p, csys); });
}

}  // namespace zeph
