// Display systems: coordinate systems whose integer space is the pixels of a device rectangle.
// A device rectangle is {left, top, right, bottom}.
#pragma once

#include <cstdint>

#include "csys/coord_sys.h"

namespace zeph {

void csys_SetDeviceRect(CoordSys& csys, const Rect32& device);

// Shows the native extent `size`, counted from `origin`, across the system's device rectangle.
void csys_SetView(CoordSys& csys, PointD origin, PointD size);

// Shows the whole of a native rectangle, centred; stretched if the system is a plane that allows it.
void csys_SetViewRect(CoordSys& csys, const Rect32& device, const RectD& map);

// Shows a ground distance of `zoom` across the device rectangle, around a native point.
void csys_SetViewCenterZoom(CoordSys& csys, const Rect32& device, PointD centre, double zoom, DistanceUnit zoomUnit);

// Moves the integer space of any system by whole units.
void csys_OffsetOrigin(CoordSys& csys, std::int32_t dx, std::int32_t dy);

[[nodiscard]] Point32 csys_DeviceCenter(const CoordSys& csys);

// The native height of a pixel is taken as this times its native width.
[[nodiscard]] double csys_DeviceAspect(const CoordSys& csys);

// ---- How finely to show numbers

enum class NumberStyle : std::uint16_t { Unresolved = 3, Measure = 4, Coordinate = 10 };

inline constexpr std::int16_t kUnlimitedDecimals = 50;

struct UnitFormat {
  DistanceUnit units;
  std::int16_t decimals;  // negative: whole tens, hundreds...
  NumberStyle style;

  bool operator==(const UnitFormat&) const = default;
};

[[nodiscard]] constexpr UnitFormat csys_DefaultUnitFormat(DistanceUnit units) {
  return {units, kUnlimitedDecimals, NumberStyle::Measure};
}

enum class Quantity : std::uint8_t { Coordinate, Distance, Area };

// The format that just tells neighbouring pixels apart at a device point.
[[nodiscard]] UnitFormat csys_DisplayPrecision(const CoordSys& display, Point32 at, Quantity quantity,
                                               DistanceUnit units);

// Rounds away from zero, forgiving a thousandth.
[[nodiscard]] std::int16_t csys_DecimalsFromLog(double log);

}  // namespace zeph
