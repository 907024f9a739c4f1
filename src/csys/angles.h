// Longitudes and latitudes: their limits, and degrees to and from radians.
#pragma once

#include <numbers>

#include "csys/rect.h"

namespace zeph {

inline constexpr double kRadiansPerDegree = std::numbers::pi / 180;
inline constexpr double kDegreesPerRadian = 180 / std::numbers::pi;
inline constexpr double kDegreesPerTurn = 360;
inline constexpr double kSecondsPerDegree = 3600;

// Longitudes get a whole turn each way, so that a map may run across the antimeridian.
inline constexpr RectD kLonLatLimits = {-360, -90, 360, 90};
inline constexpr RectD kWorld = {-180, -90, 180, 90};

[[nodiscard]] constexpr PointD csys_ClampLonLat(PointD degrees) { return rect_ClampPointD(degrees, kLonLatLimits); }

[[nodiscard]] constexpr PointD csys_DegToRad(PointD degrees) {
  const PointD p = csys_ClampLonLat(degrees);
  return {p.x * kRadiansPerDegree, p.y * kRadiansPerDegree};
}

[[nodiscard]] constexpr PointD csys_RadToDeg(PointD radians) {
  return csys_ClampLonLat({radians.x * kDegreesPerRadian, radians.y * kDegreesPerRadian});
}

}  // namespace zeph
