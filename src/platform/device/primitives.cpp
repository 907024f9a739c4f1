/*
 * Converts points and rectangles between logical units and pixels. Each axis goes through
 * mapAxis(), and every result through dev_RoundCoordinate(), which bounds it.
 */
#include "platform/device/primitives.h"

#include <cmath>

namespace zeph {
namespace {

std::int32_t mapAxis(double value, double fromOrigin, double fromExtent, double toOrigin, double toExtent) {
  // Computed in double, so the product cannot overflow 32 bits. Value 7 with extents 2 to 3 and
  // origins 0 gives 10.5, so 11.
  return dev_RoundCoordinate((value - fromOrigin) * toExtent / fromExtent + toOrigin);
}

}  // namespace

std::int32_t dev_RoundCoordinate(double value) {
  constexpr double kLimit = DeviceMapping::kCoordinateLimit;
  // Halves go up: 2.5 gives 3 and -2.5 gives -2. Clamping precedes the cast, which would be
  // undefined out of range.
  return static_cast<std::int32_t>(std::clamp(std::floor(value + 0.5), -kLimit, kLimit));
}

DevicePoint DeviceMapping::toPixels(DevicePoint logical) const {
  return {mapAxis(logical.x, windowOrigin.x, windowExtent.width, viewportOrigin.x, viewportExtent.width),
          mapAxis(logical.y, windowOrigin.y, windowExtent.height, viewportOrigin.y, viewportExtent.height)};
}

DevicePoint DeviceMapping::toLogical(DevicePoint pixel) const {
  return {mapAxis(pixel.x, viewportOrigin.x, viewportExtent.width, windowOrigin.x, windowExtent.width),
          mapAxis(pixel.y, viewportOrigin.y, viewportExtent.height, windowOrigin.y, windowExtent.height)};
}

// A negative extent swaps edges, hence the sorting.
DeviceRect DeviceMapping::toPixels(const DeviceRect& logical) const {
  const DevicePoint a = toPixels(DevicePoint{logical.left, logical.top});
  const DevicePoint b = toPixels(DevicePoint{logical.right, logical.bottom});
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

double DeviceMapping::scaleX() const {
  return std::abs(static_cast<double>(viewportExtent.width) / windowExtent.width);
}

double DeviceMapping::scaleY() const {
  return std::abs(static_cast<double>(viewportExtent.height) / windowExtent.height);
}

}  // namespace zeph
