/*
 * Holds glyph contours as points in pixels with y downward, and converts them to FreeType's 64ths
 * with y upward whenever FreeType must work on them. Contours come from a FreeType outline or from
 * addContour, may be transformed or emboldened, and are then rendered to coverage. Native is the
 * temporary bridge for emboldening and rendering; changes made to it reach the Outline only when
 * copied back.
 */
#include "platform/device/text/outline.h"

#include <freetype/freetype.h>
#include <freetype/ftoutln.h>

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace zeph {
namespace {

constexpr double kSubpixels = 64;

// The one-bit rasteriser keeps thin strokes from dropping out, but only manages small shapes.
constexpr double kMaxOneBitSide = 256;

GlyphPoint fromNative(FT_Vector p) {
  return {static_cast<double>(p.x) / kSubpixels, static_cast<double>(-p.y) / kSubpixels};
}

// Spreads rows of one bit per pixel, each at the start of its row of bytes.
void spreadBits(Coverage& coverage) {
  const int width = coverage.area.width();
  for (std::size_t start = 0; start < coverage.values.size(); start += width) {
    std::uint8_t* row = &coverage.values[start];
    // Works in place, so it must run from right to left: pixel 9 reads byte 1 and writes byte 9,
    // and bytes still to be read lie at or left of the current pixel. The highest bit is the
    // leftmost pixel.
    for (int x = width - 1; x >= 0; --x) row[x] = (row[x / 8] << (x % 8) & 0x80) != 0 ? 255 : 0;
  }
}

}  // namespace

// An outline as FreeType takes it, measured from `origin`.
struct Outline::Native {
  Native(const Outline& source, GlyphPoint origin)
      : tags(source.tags_.begin(), source.tags_.end()), ends(source.contourEnds_.begin(), source.contourEnds_.end()) {
    for (const GlyphPoint p : source.points_) {
      // With origin (10, 20), the point (11.5, 18) becomes (96, 128).
      points.push_back({std::lround((p.x - origin.x) * kSubpixels), std::lround((origin.y - p.y) * kSubpixels)});
    }
    outline.n_contours = static_cast<decltype(outline.n_contours)>(ends.size());
    outline.n_points = static_cast<decltype(outline.n_points)>(points.size());
    // These pointers lead into this object's own vectors, so the vectors must not grow afterwards,
    // and a copied Native would still point into its source.
    outline.points = points.data();
    outline.tags = tags.data();
    outline.contours = ends.data();
    outline.flags = FT_OUTLINE_SMART_DROPOUTS | FT_OUTLINE_INCLUDE_STUBS | FT_OUTLINE_HIGH_PRECISION;
  }

  // The element types differ between versions of FreeType.
  std::vector<FT_Vector> points;
  std::vector<std::remove_pointer_t<decltype(FT_Outline::tags)>> tags;
  std::vector<std::remove_pointer_t<decltype(FT_Outline::contours)>> ends;
  FT_Outline outline = {};
};

Outline::Outline(const FT_Outline& outline) : contourEnds_(outline.contours, outline.contours + outline.n_contours) {
  for (int i = 0; i < outline.n_points; ++i) {
    points_.push_back(fromNative(outline.points[i]));
    // Keeps just the point's type, without the dropout settings that can share the byte.
    tags_.push_back(FT_CURVE_TAG(outline.tags[i]));
  }
}

// Needs at least one corner. The sum is twice the signed area, positive for a contour that runs
// clockwise on the device: the unit square (0,0), (1,0), (1,1), (0,1) gives 2. Ink is made
// clockwise and holes the reverse, so that their windings cancel where they overlap.
void Outline::addContour(std::vector<GlyphPoint> corners, Corners kind, Role role) {
  double area = 0;
  GlyphPoint previous = corners.back();
  for (const GlyphPoint p : corners) {
    area += previous.x * p.y - p.x * previous.y;
    previous = p;
  }
  if ((area > 0) != (role == Role::Ink)) std::reverse(corners.begin(), corners.end());

  points_.insert(points_.end(), corners.begin(), corners.end());
  // Only the new points get this tag. Between neighbouring conic points FreeType assumes a corner
  // halfway, so a contour made of them alone is a smooth closed curve.
  tags_.resize(points_.size(), kind == Corners::Sharp ? FT_CURVE_TAG_ON : FT_CURVE_TAG_CONIC);
  contourEnds_.push_back(static_cast<int>(points_.size()) - 1);
}

GlyphBounds Outline::bounds() const {
  if (points_.empty()) return {};
  GlyphBounds box = {points_[0].x, points_[0].y, points_[0].x, points_[0].y};
  for (const GlyphPoint p : points_) {
    box = {std::min(box.left, p.x), std::min(box.top, p.y), std::max(box.right, p.x), std::max(box.bottom, p.y)};
  }
  return box;
}

void Outline::transform(const GlyphTransform& matrix, GlyphPoint offset) {
  for (GlyphPoint& p : points_) {
    const GlyphPoint turned = matrix(p);
    p = {turned.x + offset.x, turned.y + offset.y};
  }
}

void Outline::embolden(double pixels) {
  Native native(*this, {});
  // On failure the points stay as they were. On success their number is unchanged, so tags and
  // contour ends still fit, but positions are now rounded to 64ths.
  if (FT_Outline_Embolden(&native.outline, std::lround(pixels * kSubpixels)) != 0) return;
  std::transform(native.points.begin(), native.points.end(), points_.begin(), fromNative);
}

Coverage Outline::render(FT_Library library, Edges edges, std::optional<DeviceRect> clip) const {
  const GlyphBounds box = bounds();
  DeviceRect area = {dev_RoundCoordinate(std::floor(box.left)), dev_RoundCoordinate(std::floor(box.top)),
                     dev_RoundCoordinate(std::ceil(box.right)), dev_RoundCoordinate(std::ceil(box.bottom))};
  // Judged by the size before clipping, so a shape is rendered the same way under every clip. A
  // one-bit shape is also returned whole, and its area may reach beyond the clip.
  const bool oneBit = edges == Edges::Crisp && std::max(area.width(), area.height()) <= kMaxOneBitSide;
  if (clip && !oneBit) area = area.intersection(*clip);
  if (area.empty()) return {};

  Coverage coverage = {area, std::vector<std::uint8_t>(static_cast<std::size_t>(area.width()) * area.height())};
  FT_Bitmap target = {};
  target.rows = area.height();
  target.width = area.width();
  // One byte per pixel even for one-bit output, which leaves spreadBits room to widen each row
  // where it lies.
  target.pitch = area.width();
  target.buffer = coverage.values.data();
  target.num_grays = 256;
  target.pixel_mode = oneBit ? FT_PIXEL_MODE_MONO : FT_PIXEL_MODE_GRAY;
  // FreeType's origin is the bitmap's lower left corner, hence the area's bottom.
  Native native(*this, {static_cast<double>(area.left), static_cast<double>(area.bottom)});
  if (FT_Outline_Get_Bitmap(library, &native.outline, &target) != 0) return {};

  if (oneBit) {
    spreadBits(coverage);
  } else if (edges == Edges::Crisp) {
    // Shapes too large for the one-bit rasteriser are smoothed first and then cut at half
    // coverage: 127 becomes 0 and 128 becomes 255.
    for (std::uint8_t& value : coverage.values) value = value >= 128 ? 255 : 0;
  }
  return coverage;
}

}  // namespace zeph
