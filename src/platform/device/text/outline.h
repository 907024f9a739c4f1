// The shapes of characters, and their way to pixels.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/device/primitives.h"

struct FT_LibraryRec_;
struct FT_Outline_;

namespace zeph {

// A position in pixels, with y downward.
struct GlyphPoint {
  double x = 0;
  double y = 0;
};

struct GlyphBounds {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;
};

// Carries a text's own axes (along the baseline, and down) to those of the device.
struct GlyphTransform {
  double xx = 1, xy = 0, yx = 0, yy = 1;

  GlyphPoint operator()(GlyphPoint p) const { return {xx * p.x + xy * p.y, yx * p.x + yy * p.y}; }
  friend auto operator<=>(const GlyphTransform&, const GlyphTransform&) = default;
};

// How much of each pixel of an area a shape covers, from 0 to 255, row by row.
struct Coverage {
  DeviceRect area;
  std::vector<std::uint8_t> values;
};

enum class Edges : std::uint8_t { Smooth, Crisp };

// Closed contours, filled where they wind. Ink lies on the right of a contour as seen on the device.
class Outline {
 public:
  Outline() = default;
  explicit Outline(const FT_Outline_& outline);  // in 64ths of a pixel with y upward

  enum class Corners : std::uint8_t { Sharp, Rounded };  // rounded corners are a spline's control points
  enum class Role : std::uint8_t { Ink, Hole };
  // The corners may run either way round.
  void addContour(std::vector<GlyphPoint> corners, Corners kind = Corners::Sharp, Role role = Role::Ink);

  GlyphBounds bounds() const;  // of the points, so never smaller than the ink
  void transform(const GlyphTransform& matrix, GlyphPoint offset = {});
  // Makes every stroke thicker by `pixels`, growing to the right and upward.
  void embolden(double pixels);

  // Renders the outline, or the part of it within a clip. Crisp edges give only 0 and 255.
  Coverage render(FT_LibraryRec_* library, Edges edges, std::optional<DeviceRect> clip = std::nullopt) const;

 private:
  struct Native;

  std::vector<GlyphPoint> points_;
  std::vector<std::uint8_t> tags_;  // FreeType's, which tell corners from control points
  std::vector<int> contourEnds_;
};

}  // namespace zeph
