#pragma once

#include "csys/rect.h"

namespace zeph {

// Shapes are cut to this before they reach the device. It lies far enough outside a window for the cut not to show.
inline constexpr Rect32 kDeviceLimits = [] {
  const DeviceLimits limits = rect_DeviceLimits(DeviceRange::Drawing);
  return Rect32{limits.low, limits.low, limits.high, limits.high};
}();

}  // namespace zeph
