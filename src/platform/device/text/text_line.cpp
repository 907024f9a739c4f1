/*
 * Lays out one line of text and draws it at any angle. The constructor walks the decoded
 * characters once and stores each glyph with its distance along the line; drawing maps those
 * places through the transform, skips glyphs that cannot reach the clip, and has the font render
 * the rest. blend and fill share that path and differ in the row painter they pass: one mixes a
 * colour into a true-colour bitmap, the other hands covered pixels to a Painter. Positions within
 * the cell stay upright and unstretched until the transform applies angle and aspect.
 */
#include "platform/device/text/text_line.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>

#include "platform/device/raster/painter.h"
#include "platform/turns.h"

namespace zeph {
namespace {

// Keeps a tiny excess in a sum from costing a whole pixel: 10.002 is rounded up to 10, not 11.
constexpr double kRoundingError = 1.0 / 256;

GlyphTransform transformFor(const TextLine::Options& options) {
  const double radians = options.angle % kFullTurn * std::numbers::pi / kHalfTurn;
  // A computed cosine can miss 0 by a hair at a quarter turn; rounding keeps upright and sideways
  // text exactly in line with the pixels.
  const auto exact = [&](double value) { return options.angle % kQuarterTurn == 0 ? std::round(value) : value; };
  const double cosine = exact(std::cos(radians));
  const double sine = exact(std::sin(radians));
  return {cosine * options.aspect, sine * options.aspect, -sine, cosine};
}

std::uint32_t blended(std::uint32_t below, Rgb colour, std::uint32_t coverage) {
  // 255 becomes 256, so full coverage yields the colour itself. The outer two channels can be
  // mixed in one multiplication because each sum is at most 255 * 256, which fits in 16 bits and
  // does not spill into the next channel.
  const std::uint32_t weight = coverage + (coverage >> 7);  // 0..256
  const auto mix = [&](std::uint32_t channels) {
    return ((colour & channels) * weight + (below & channels) * (256 - weight)) >> 8 & channels;
  };
  return Bitmap::kOpaque | mix(0xFF00FF) | mix(0x00FF00);
}

constexpr int kRowsAhead = 8;

// Starts loading the cache line of `address`. GCC drops __builtin_prefetch once it has inlined the painter.
void prefetchLine(const void* address) {
#if defined(__x86_64__) || defined(__i386__)
  asm volatile("prefetcht0 %0" : : "m"(*static_cast<const char*>(address)));
#else
  __builtin_prefetch(address);
#endif
}

// A painter that can ask for the rows it will paint before it paints them.
template <class PaintRow>
concept Prefetching = requires(const PaintRow& painter) {
  painter.prefetch(0, 0, 0);
};

}  // namespace

TextLine::TextLine(ScaledFont& font, std::string_view text, const Options& options)
    : font_(font), options_(options), transform_(transformFor(options)) {
  glyphs_.reserve(text.size());
  double x = 0;
  double right = 0;
  for (const char32_t character : font.decode(text)) {
    const Glyph& glyph = font.glyph(character);
    // A first letter that reaches back, like j, moves into the cell.
    x = std::max(x, std::ceil(-glyph.ink.left - kRoundingError));
    glyphs_.push_back({&glyph, x});
    // The font may move a glyph by up to half a step when it snaps it, so an eighth of a pixel is
    // left for that.
    right = std::max(right, x + glyph.ink.right + 0.5 / ScaledFont::kStepsPerPixel);
    x += glyph.advance;
  }
  length_ = std::max(x, right);
}

double TextLine::width() const { return std::ceil(length_ * options_.aspect - kRoundingError); }

GlyphPoint TextLine::toDevice(DevicePoint origin, GlyphPoint inCell) const {
  const GlyphPoint turned = transform_(inCell);
  return {origin.x + turned.x, origin.y + turned.y};
}

std::array<DevicePoint, 4> TextLine::cell(DevicePoint origin) const {
  const auto corner = [&](double x, double y) {
    const GlyphPoint p = toDevice(origin, {x, y});
    return DevicePoint{dev_RoundCoordinate(p.x), dev_RoundCoordinate(p.y)};
  };
  // The width is in horizontal pixels; dividing undoes the aspect that the transform is about to
  // apply again.
  const double right = width() / options_.aspect;
  const double bottom = font_.metrics().height();
  return {corner(0, 0), corner(right, 0), corner(right, bottom), corner(0, bottom)};
}

bool TextLine::mayShow(const PlacedGlyph& placed, GlyphPoint position, const DeviceRect& clip) const {
  const GlyphBounds& ink = placed.glyph->ink;
  // At any angle no ink lies further from the start than the sum of its horizontal and vertical
  // reach, so one figure serves all directions. It errs on the large side, which only lets some
  // hidden glyphs through.
  const double reach = std::max(-ink.left, ink.right) + std::max(-ink.top, ink.bottom) + 2;
  const double reachX = reach * options_.aspect + 2;
  return position.x + reachX > clip.left && position.x - reachX < clip.right && position.y + reach > clip.top &&
         position.y - reach < clip.bottom;
}

// Calls paintRow(x, y, coverage) for the visible rows of each glyph and rule.
template <class PaintRow>
void TextLine::render(DevicePoint origin, Edges edges, const DeviceRect& clip, PaintRow paintRow) const {
  const auto paint = [&](const ScaledFont::PlacedCoverage& placed) {
    const DeviceRect& area = placed.coverage.area;
    const int left = area.left + placed.offset.x;
    const int top = area.top + placed.offset.y;
    const DeviceRect visible = clip.intersection({left, top, left + area.width(), top + area.height()});
    if (visible.empty()) return;
    // The rows of a small glyph lie far apart in memory: ask for the next ones while painting this one, rather than
    // wait for each in turn.
    const auto prefetch = [&](int y) {
      if constexpr (Prefetching<PaintRow>) {
        if (y < visible.bottom) paintRow.prefetch(visible.left, y, visible.width());
      }
    };
    for (int ahead = 0; ahead < kRowsAhead; ++ahead) prefetch(visible.top + ahead);
    for (int y = visible.top; y < visible.bottom; ++y) {
      prefetch(y + kRowsAhead);
      // With an area 10 wide, of which the clip hides 2 rows and 3 columns, the first visible
      // value is at 2 * 10 + 3 = 23.
      const std::size_t start = static_cast<std::size_t>(y - top) * area.width() + (visible.left - left);
      paintRow(visible.left, y, std::span(placed.coverage.values).subspan(start, visible.width()));
    }
  };

  const double baseline = font_.metrics().ascent;
  for (const PlacedGlyph& placed : glyphs_) {
    const GlyphPoint position = toDevice(origin, {placed.x, baseline});
    // Each coverage is painted at once, as the next render may overwrite or discard it.
    if (mayShow(placed, position, clip)) paint(font_.render(*placed.glyph, transform_, position, edges, clip));
  }

  const auto paintRule = [&](TextRule rule) {
    const double right = width() / options_.aspect;
    const double top = rule.top;
    const double bottom = rule.top + rule.thickness;
    Outline outline;
    outline.addContour({{0, top}, {right, top}, {right, bottom}, {0, bottom}});
    paint(font_.render(std::move(outline), transform_, toDevice(origin, {0, baseline}), edges, clip));
  };
  if (options_.underline) paintRule(font_.underline());
  if (options_.strikeOut) paintRule(font_.strikeOut());
}

// Rows are written through raw pointers and are limited by the clip alone, so the clip has to lie
// within the bitmap.
void TextLine::blend(Bitmap& bitmap, const DeviceRect& clip, DevicePoint origin, Rgb colour) const {
  struct Blender {
    void prefetch(int x, int y, int width) const {
      const std::uint32_t* const row = &bitmap.trueRow(y)[x];
      prefetchLine(row);
      prefetchLine(row + width - 1);
    }
    void operator()(int x, int y, std::span<const std::uint8_t> row) const {
      std::uint32_t* pixel = &bitmap.trueRow(y)[x];
      for (const std::uint8_t coverage : row) {
        if (coverage == 0xFF) {
          *pixel = solid;
        } else if (coverage != 0) {
          *pixel = blended(*pixel, colour, coverage);
        }
        ++pixel;
      }
    }
    Bitmap& bitmap;
    Rgb colour;
    std::uint32_t solid;  // what a full coverage blends to
  };
  render(origin, Edges::Smooth, clip, Blender{bitmap, colour, Bitmap::kOpaque | (colour & 0xFFFFFF)});
}

void TextLine::fill(Painter& painter, DevicePoint origin) const {
  render(origin, Edges::Crisp, painter.clip(), [&](int x, int y, std::span<const std::uint8_t> row) {
    for (const std::uint8_t coverage : row) {
      if (coverage != 0) painter.pixel(x, y);
      ++x;
    }
  });
}

}  // namespace zeph
