/*
 * Ties a rectangle of pixels to an extent of the map by deriving a coordinate system's scale and
 * offset. The device rectangle must be set before the view, because the scale is the quotient of
 * their sizes; csys_SetViewRect and csys_SetViewCenterZoom keep that order and end in
 * csys_SetView. The precision functions then measure a pixel through the finished system and turn
 * its size into a count of decimals.
 */
#include "csys/display_system.h"

#include <cmath>

#include "csys/distance.h"
#include "csys/spaces.h"
#include "csys/unit_points.h"
#include "frame/styles/device_resolution.h"

namespace zeph {
namespace {

// Solves native times scale plus offset for the offset that takes the view origin to the device
// origin, so all three inputs must be current.
void anchorViewAtDeviceOrigin(CoordSys& csys) {
  csys.offset = {csys.deviceOrigin.x - csys.scale.x * csys.viewOrigin.x,
                 csys.deviceOrigin.y - csys.scale.y * csys.viewOrigin.y};
}

// The extent must not be zero. Its 64 bits let even INT32_MIN have an absolute value.
std::int32_t guardFor(std::int64_t extent) { return static_cast<std::int32_t>(0x3fffffff / std::abs(extent)); }

// The smallest signed extent with the device rectangle's shape that holds `size`.
PointD fitAspect(const CoordSys& csys, PointD size) {
  const double aspect = csys_DeviceAspect(csys);
  const PointD device = rect_Point32ToD(csys.deviceSize);
  const double byHeight = size.y * device.x / aspect;
  const double byWidth = size.x * device.y;
  // The side too short for the shape grows. With aspect 1, a device of 200 by -100 and a size of
  // 10 by 10, byWidth is -1000 and byHeight 2000, so the width becomes 20.
  if (std::abs(byWidth) <= std::abs(byHeight))
    return {std::copysign(csys_ClampScale(byHeight / device.y), size.x), size.y};
  return {size.x, std::copysign(csys_ClampScale(byWidth * aspect / device.x), size.y)};
}

// Measured over two pixels, one above the other.
double pixelSize(const CoordSys& display, Point32 at, Quantity quantity, DistanceUnit units) {
  const Point32 above = {at.x, util_AddSat32(at.y, -1)};
  const Point32 below = {at.x, util_AddSat32(at.y, 1)};
  if (quantity == Quantity::Coordinate) {
    const auto inUnits = [&](Point32 p) {
      return unit_ConvertPoint(units, xform_SysIntToProjected(p, display), csys_GetUnits(display), display);
    };
    return dist_Cartesian(inUnits(above), inUnits(below)) / 2;
  }
  const double miles = dist_BetweenSysInt(above, below, display, DistanceUnit::Mile, Arc::Flat) / 2;
  // An area is that of a square with the pixel's height as its side.
  return quantity == Quantity::Area ? unit_Convert(units, miles * miles, DistanceUnit::SquareMile)
                                    : unit_Convert(units, miles, DistanceUnit::Mile);
}

}  // namespace

void csys_SetDeviceRect(CoordSys& csys, const Rect32& device) {
  // Heights count upwards from the bottom left corner: {0, 0, 640, 480} gives the origin {0, 480}
  // and the size {640, -480}.
  const Point32 size = rect_Size32({device.x1, device.y2, device.x2, device.y1});
  csys.deviceOrigin = {device.x1, device.y2};
  // An empty side counts as one pixel, since the guard divides by it.
  csys.deviceSize = {size.x == 0 ? 1 : size.x, size.y == 0 ? -1 : size.y};
  csys.guard = {guardFor(csys.deviceSize.x), guardFor(csys.deviceSize.y)};
}

void csys_SetView(CoordSys& csys, PointD origin, PointD size) {
  csys.flags |= ZEPH_CSYS_DISPLAY;
  csys.viewOrigin = origin;
  csys.viewSize = {csys_ClampScale(size.x), csys_ClampScale(size.y)};
  csys.scale = {csys_ClampScale(csys.deviceSize.x / csys.viewSize.x),
                csys_ClampScale(csys.deviceSize.y / csys.viewSize.y)};
  anchorViewAtDeviceOrigin(csys);
}

void csys_SetViewRect(CoordSys& csys, const Rect32& device, const RectD& map) {
  const RectD r = csys_ClampRect(map);
  PointD corner = {r.x1, r.y1};
  PointD size = {csys_ClampScale(r.x2 - r.x1), csys_ClampScale(r.y2 - r.y1)};
  const int axes = csys_GetAxisCode(csys);
  // An axis that runs backwards starts at the opposite edge with a negative size.
  if (axes == ZEPH_AXES_LEFT_UP || axes == ZEPH_AXES_LEFT_DOWN) {
    corner.x = r.x2;
    size.x = -size.x;
  }
  if (axes == ZEPH_AXES_LEFT_DOWN || axes == ZEPH_AXES_RIGHT_DOWN) {
    corner.y = r.y2;
    size.y = -size.y;
  }

  csys_SetDeviceRect(csys, device);
  const bool stretched = csys_IsPlane(csys) && csys.params.surface.plane.keepAspect == 0;
  const PointD view = stretched ? size : fitAspect(csys, size);
  // Half of what fitAspect added goes to each side: a map from 0 to 10 in a view 20 wide starts at
  // -5.
  csys_SetView(csys, {corner.x - (view.x - size.x) / 2, corner.y - (view.y - size.y) / 2}, view);
}

void csys_SetViewCenterZoom(CoordSys& csys, const Rect32& device, PointD centre, double zoom, DistanceUnit zoomUnit) {
  centre = csys_ClampPoint(centre);
  const PointD signs = csys_AxisSigns(csys_GetAxisCode(csys));
  csys_SetDeviceRect(csys, device);

  // The scale at the centre turns the ground distance into a map distance.
  const double width = csys_ClampScale(
      unit_Convert(csys_GetUnits(csys), csys_PointScale(csys, centre) * signs.x * std::abs(zoom), zoomUnit));
  const double height =
      csys_ClampScale(std::abs(csys_DeviceAspect(csys) * width * csys.deviceSize.y / csys.deviceSize.x) * signs.y);
  csys_SetView(csys, {centre.x - width / 2, centre.y - height / 2}, {width, height});
}

void csys_OffsetOrigin(CoordSys& csys, std::int32_t dx, std::int32_t dy) {
  if (csys_IsDisplay(csys)) {
    // The offset of a display system is derived from its device origin, so moving the offset alone
    // would be undone by the next csys_SetView.
    csys.deviceOrigin = {util_AddSat32(csys.deviceOrigin.x, dx), util_AddSat32(csys.deviceOrigin.y, dy)};
    anchorViewAtDeviceOrigin(csys);
  } else {
    csys.offset = {csys.offset.x + dx, csys.offset.y + dy};
  }
}

Point32 csys_DeviceCenter(const CoordSys& csys) {
  return {util_AddSat32(csys.deviceOrigin.x, csys.deviceSize.x / 2),
          util_AddSat32(csys.deviceOrigin.y, csys.deviceSize.y / 2)};
}

double csys_DeviceAspect(const CoordSys& csys) {
  const DeviceResolution resolution = dev_GetResolution();
  const double aspect = static_cast<double>(resolution.y) / resolution.x;
  const bool plainDegrees = csys_IsLonLat(csys) && !csys_IsAdjusted(csys) && !csys_HasClauseAffine(csys);
  return plainDegrees ? aspect * csys.constants[0] : aspect;
}

UnitFormat csys_DisplayPrecision(const CoordSys& display, Point32 at, Quantity quantity, DistanceUnit units) {
  const double size = pixelSize(display, at, quantity, units);
  // Both pixels fell on one point, and zero has no finite logarithm.
  if (size == 0) return {units, kUnlimitedDecimals, NumberStyle::Unresolved};

  // A pixel of 0.05 gives a logarithm of 1.301 and so 2 decimals; one of 250 gives -3.
  std::int16_t decimals = csys_DecimalsFromLog(-std::log10(size));
  if (quantity != Quantity::Coordinate) return {units, decimals, NumberStyle::Measure};
  if (units == DistanceUnit::Degree && decimals < -1) decimals = -1;
  return {units, decimals, NumberStyle::Coordinate};
}

std::int16_t csys_DecimalsFromLog(double log) {
  // The cast truncates, so 2.3 becomes 3 while 2.0005 stays 2. Clamping comes first because
  // casting a number out of range is undefined.
  return static_cast<std::int16_t>(clampNumber(log > 0 ? log + 0.999 : log - 0.999, INT16_MIN, INT16_MAX));
}

}  // namespace zeph
