/*
 * Copies a rectangle of one bitmap onto another, scaled to fit and combined by a raster operation.
 * dev_Transfer cuts the target rectangle to the part that can be seen, and stretch then visits
 * those pixels and asks one AxisStretch per axis which source pixels belong there. The uncut
 * rectangles set the scale, so clipping does not shift the picture. Target pixels that fall
 * outside the source, or whose source colour is transparent, stay as they were.
 */
#include "platform/device/transfer.h"

#include <algorithm>
#include <vector>

#include "platform/device/bitmap.h"

namespace zeph {
namespace {

// The source pixels, along one axis, that one target pixel takes; empty beyond the source.
struct SourceRun {
  int begin = 0;
  int end = 0;
};

// Pairs the pixels of a target interval with those of a source interval.
class AxisStretch {
 public:
  AxisStretch(std::int64_t toBegin, std::int64_t toEnd, std::int64_t fromBegin, std::int64_t fromEnd, int sourceSize,
              ShrinkMode shrink)
      : toBegin_(toBegin),
        toSize_(toEnd - toBegin),
        fromBegin_(fromBegin),
        fromSize_(fromEnd - fromBegin),
        sourceSize_(sourceSize),
        combines_(shrink == ShrinkMode::KeepBlack && fromSize_ > toSize_) {}

  SourceRun runFor(int target) const {
    const std::int64_t halves = 2 * (target - toBegin_);
    // Each pixel takes all that lies between its two edges, so that neighbours meet and nothing is
    // lost: shrinking 10 to 4 gives the runs 0..2, 2..5, 5..7 and 7..10. Otherwise the one pixel
    // under the middle is taken, which for target 1 is 3.
    if (combines_) return {inSource(at(halves)), inSource(at(halves + 2))};
    const std::int64_t middle = at(halves + 1);
    return {inSource(middle), inSource(middle + 1)};
  }

 private:
  // The source pixel under a position that is counted in halves of a target pixel.
  std::int64_t at(std::int64_t halves) const {
    // Multiplied as doubles, since the integer product could overflow. toSize_ is not zero here,
    // because dev_Transfer returns when nothing is visible.
    const double offset =
        static_cast<double>(halves) * static_cast<double>(fromSize_) / static_cast<double>(2 * toSize_);
    return fromBegin_ + static_cast<std::int64_t>(offset);
  }
  // The upper limit is the size itself and not the last pixel, so a run wholly beyond a source of
  // 10 becomes 10..10, and one before it 0..0, which stretch skips as empty.
  int inSource(std::int64_t pixel) const { return static_cast<int>(std::clamp<std::int64_t>(pixel, 0, sourceSize_)); }

  std::int64_t toBegin_;
  std::int64_t toSize_;
  std::int64_t fromBegin_;
  std::int64_t fromSize_;
  int sourceSize_;
  bool combines_;
};

// The colours are combined bit by bit: white changes nothing, one black pixel makes the result
// black, and mixed colours can give one that is not in the source.
Rgb darkest(const Bitmap& source, SourceRun columns, SourceRun rows) {
  Rgb colour = kRgbWhite;
  for (int y = rows.begin; y < rows.end; ++y) {
    for (int x = columns.begin; x < columns.end; ++x) colour &= source.pixel(x, y);
  }
  return colour;
}

Rgb combine(Rgb source, Rgb target, const TransferOptions& options) {
  switch (options.op) {
    case RasterOp::Copy: return source;
    case RasterOp::And: return target & source;
    case RasterOp::Or: return target | source;
    case RasterOp::AndInverted: return target & ~source;
    // Where the source is white the target stays; where it is black the stencil colour is written.
    case RasterOp::Stencil: return (target & source) | (options.stencilColour & ~source);
  }
  return source;
}

// Spares a paletted target the search for the nearest entry while the colour stays the same.
class ValueCache {
 public:
  // value_ is computed from colour_, which must therefore stay declared before it.
  explicit ValueCache(const Bitmap& target) : target_(target), value_(target.valueOf(colour_)) {}

  std::uint32_t valueOf(Rgb colour) {
    if (colour != colour_) {
      colour_ = colour;
      value_ = target_.valueOf(colour);
    }
    return value_;
  }

 private:
  const Bitmap& target_;
  Rgb colour_ = kRgbBlack;
  std::uint32_t value_;
};

void stretch(Bitmap& target, const DeviceRect& to, const DeviceRect& visible, const Bitmap& source,
             const DeviceRect& from, const TransferOptions& options) {
  const AxisStretch across(to.left, to.right, from.left, from.right, source.width(), options.shrink);
  const AxisStretch down(to.top, to.bottom, from.top, from.bottom, source.height(), options.shrink);
  std::vector<SourceRun> columnRuns;
  columnRuns.reserve(visible.width());
  for (int x = visible.left; x < visible.right; ++x) columnRuns.push_back(across.runFor(x));

  constexpr Rgb kNoColour = ~Rgb{0};
  const Rgb transparent = options.transparent ? *options.transparent & kRgbWhite : kNoColour;
  const bool samples = options.shrink == ShrinkMode::Sample;
  ValueCache values(target);
  for (int y = visible.top; y < visible.bottom; ++y) {
    const SourceRun rows = down.runFor(y);
    if (rows.begin == rows.end) continue;
    for (int x = visible.left; x < visible.right; ++x) {
      const SourceRun columns = columnRuns[x - visible.left];
      if (columns.begin == columns.end) continue;
      const Rgb colour = samples ? source.pixel(columns.begin, rows.begin) : darkest(source, columns, rows);
      if (colour == transparent) continue;
      target.setValue(x, y, values.valueOf(combine(colour, target.pixel(x, y), options)));
    }
  }
}

}  // namespace

void dev_Transfer(Bitmap& target, const DeviceRect& to, const DeviceRect& clip, const Bitmap& source,
                  const DeviceRect& from, const TransferOptions& options) {
  const DeviceRect visible = to.intersection(clip).intersection(target.bounds());
  if (visible.empty() || from.empty()) return;
  if (&source == &target) {
    // A copy is read instead, since the loop could otherwise come upon pixels it has already
    // overwritten.
    stretch(target, to, visible, source.clone(), from, options);
  } else {
    stretch(target, to, visible, source, from, options);
  }
}

}  // namespace zeph
