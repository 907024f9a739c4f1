#pragma once

#include "csys/rect.h"

namespace zeph {

// A direction of travel on the device. Lengths are horizontal units along either axis, so that patterns keep their
// proportions where pixels are not square.
struct Heading {
  double cos = 1;
  double sin = 0;
  double aspect = 1;  // vertical units in one horizontal unit

  PointD step(PointD from, double forward, double left = 0) const {
    return {from.x + forward * cos + left * sin, from.y + (forward * sin - left * cos) * aspect};
  }
};

inline Point16 roundToDevice(PointD point) { return rect_PointDTo16(point, DeviceRange::Full); }

}  // namespace zeph
