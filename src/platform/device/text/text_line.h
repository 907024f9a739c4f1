#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "platform/device/text/scaled_font.h"

namespace zeph {

class Bitmap;
class Painter;

// One line of text laid out in its cell, which is wide enough for all its ink. `origin` is the pixel corner at the top
// left of the cell.
class TextLine {
 public:
  struct Options {
    int angle = 0;      // tenths of a degree, counter-clockwise
    double aspect = 1;  // horizontal pixels in the length of a vertical one
    bool underline = false;
    bool strikeOut = false;

    friend bool operator==(const Options&, const Options&) = default;
  };

  // The font must outlive the line.
  TextLine(ScaledFont& font, std::string_view text, const Options& options);

  double width() const;  // whole horizontal pixels
  std::array<DevicePoint, 4> cell(DevicePoint origin) const;

  // Draws with smooth edges on a true-colour bitmap.
  void blend(Bitmap& bitmap, const DeviceRect& clip, DevicePoint origin, Rgb colour) const;
  // Draws with crisp edges in whatever the painter uses.
  void fill(Painter& painter, DevicePoint origin) const;

 private:
  struct PlacedGlyph {
    const Glyph* glyph;
    double x;
  };

  GlyphPoint toDevice(DevicePoint origin, GlyphPoint inCell) const;
  bool mayShow(const PlacedGlyph& placed, GlyphPoint position, const DeviceRect& clip) const;
  template <class PaintRow>
  void render(DevicePoint origin, Edges edges, const DeviceRect& clip, PaintRow paintRow) const;

  ScaledFont& font_;
  Options options_;
  GlyphTransform transform_;
  std::vector<PlacedGlyph> glyphs_;
  double length_ = 0;  // vertical pixels, like everything within the cell
};

}  // namespace zeph
