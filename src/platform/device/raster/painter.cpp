/*
 * Resolves colours and brushes to stored pixel values and paints the spans that are not a plain
 * copy. A `use` call comes before painting, since it sets the state that mixSpan reads. Modes
 * other than Copy also begin a new round of stamps in the caller's MixedPixels, which mixSpan
 * consults.
 */
#include "platform/device/raster/painter.h"

namespace zeph {
namespace {

constexpr FillPattern kSolidPattern = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

}  // namespace

void MixedPixels::startCall(const Bitmap& bitmap) {
  width_ = bitmap.width();
  const std::size_t size = width_ * bitmap.height();
  // The 8-bit stamp wraps to 0 after 255, and old stamps could then match new ones, so all are
  // cleared and counting restarts at 1.
  if (++current_ == 0 || stamps_.size() != size) {
    stamps_.assign(size, 0);
    current_ = 1;
  }
}

Painter::Painter(Bitmap& bitmap, const DeviceRect& clip, MixMode mix, MixedPixels& mixed)
    : bitmap_(bitmap), clip_(clip), mix_(mix), mixed_(mixed) {
  if (mix != MixMode::Copy) mixed.startCall(bitmap);
}

void Painter::use(Rgb colour) {
  colour_ = bitmap_.valueOf(colour);
  pattern_ = kSolidPattern;
  plain_ = mix_ == MixMode::Copy && bitmap_.isTrueColour();
}

void Painter::use(const DeviceBrush& brush) {
  use(brush.colour);
  if (brush.kind != DeviceBrush::Kind::Pattern) return;
  pattern_ = brush.pattern;
  background_.reset();
  if (brush.background) background_ = bitmap_.valueOf(*brush.background);
  plain_ = false;
}

void Painter::mixSpan(int y, int left, int right) {
  const unsigned bits = pattern_[y % 8];
  const std::uint32_t valueMask = (1U << bitmap_.bitsPerPixel()) - 1;
  for (int x = left; x < right; ++x) {
    std::uint32_t value = colour_;
    if ((bits << (x % 8) & 0x80) == 0) {
      if (!background_) continue;
      value = *background_;
    }
    if (mix_ == MixMode::NotXor) {
      // NotXor applied twice restores the pixel, so overlapping spans of one call would leave
      // holes.
      if (!mixed_.claim(x, y)) continue;
      // This is NOT (old XOR new): in four bits, old 0011 and new 0101 give 0011 ^ 1010 = 1001.
      value = bitmap_.value(x, y) ^ (~value & valueMask);
    }
    bitmap_.setValue(x, y, value);
  }
}

}  // namespace zeph
