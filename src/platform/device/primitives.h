// The plain values that drawing is described in: colours, points, rectangles and mappings.
#pragma once

#include <algorithm>
#include <cstdint>

namespace zeph {

// A colour as 0xRRGGBB. The top byte is ignored wherever a colour is taken.
using Rgb = std::uint32_t;

inline constexpr Rgb kRgbBlack = 0x000000;
inline constexpr Rgb kRgbWhite = 0xFFFFFF;

constexpr int rgb_Red(Rgb colour) { return static_cast<int>(colour >> 16 & 0xFF); }
constexpr int rgb_Green(Rgb colour) { return static_cast<int>(colour >> 8 & 0xFF); }
constexpr int rgb_Blue(Rgb colour) { return static_cast<int>(colour & 0xFF); }

// Each channel must lie in 0..255.
constexpr Rgb rgb_Make(int red, int green, int blue) { return static_cast<Rgb>(red << 16 | green << 8 | blue); }

// How bright the eye finds a colour, as a channel level times kLumaScale: 0 for black, 255 * kLumaScale for white.
inline constexpr int kLumaScale = 1000;
constexpr int rgb_Luma(Rgb colour) { return 299 * rgb_Red(colour) + 587 * rgb_Green(colour) + 114 * rgb_Blue(colour); }

// A position on a device; y grows downward.
struct DevicePoint {
  std::int32_t x = 0;
  std::int32_t y = 0;

  friend bool operator==(const DevicePoint&, const DevicePoint&) = default;
};

struct DeviceSize {
  std::int32_t width = 0;
  std::int32_t height = 0;

  friend bool operator==(const DeviceSize&, const DeviceSize&) = default;
};

// The right and bottom edges lie outside the rectangle.
struct DeviceRect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;

  std::int32_t width() const { return right - left; }
  std::int32_t height() const { return bottom - top; }
  bool empty() const { return right <= left || bottom <= top; }
  bool contains(DevicePoint p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }

  // Empty when the two do not overlap.
  DeviceRect intersection(const DeviceRect& other) const {
    return {std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
            std::min(bottom, other.bottom)};
  }

  friend bool operator==(const DeviceRect&, const DeviceRect&) = default;
};

inline constexpr int kPointsPerInch = 72;
// What a screen is taken to have until a host says otherwise.
inline constexpr int kScreenDotsPerInch = 96;

// Dots per inch along each axis.
struct DeviceResolution {
  int x = kScreenDotsPerInch;
  int y = kScreenDotsPerInch;

  friend bool operator==(const DeviceResolution&, const DeviceResolution&) = default;
};

// How logical coordinates become pixels, axis by axis:
//   pixel = (logical - windowOrigin) * viewportExtent / windowExtent + viewportOrigin, rounded.
// The default makes one logical unit one pixel. Extents may be negative but never 0.
struct DeviceMapping {
  // Results are held within this distance of 0, which keeps the rasteriser's arithmetic exact.
  static constexpr std::int32_t kCoordinateLimit = 1 << 29;

  DevicePoint windowOrigin = {0, 0};
  DeviceSize windowExtent = {1, 1};
  DevicePoint viewportOrigin = {0, 0};
  DeviceSize viewportExtent = {1, 1};

  DevicePoint toPixels(DevicePoint logical) const;
  DevicePoint toLogical(DevicePoint pixel) const;
  // The result is normalised, whichever way the rectangle or the axes run.
  DeviceRect toPixels(const DeviceRect& logical) const;

  // The size of one logical unit in pixels; always positive.
  double scaleX() const;
  double scaleY() const;

  friend bool operator==(const DeviceMapping&, const DeviceMapping&) = default;
};

// The nearest whole number within the coordinate limit.
std::int32_t dev_RoundCoordinate(double value);

}  // namespace zeph
