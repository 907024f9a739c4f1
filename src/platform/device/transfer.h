// Copying pixels from one bitmap to another.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/device/primitives.h"

namespace zeph {

class Bitmap;

// How a source colour combines, bit by bit, with the colour below it.
enum class RasterOp : std::uint8_t {
  Copy,
  And,
  Or,
  AndInverted,  // target & ~source
  Stencil,      // the stencil colour where the source is black, the target where it is white
};

// What becomes of the source pixels that fall on one target pixel when a picture shrinks.
enum class ShrinkMode : std::uint8_t {
  Sample,     // the middle one is taken
  KeepBlack,  // they are combined with AND, so that thin black marks on white survive
};

struct TransferOptions {
  RasterOp op = RasterOp::Copy;
  ShrinkMode shrink = ShrinkMode::Sample;
  Rgb stencilColour = kRgbBlack;
  std::optional<Rgb> transparent = std::nullopt;  // source pixels of this colour are left out
};

// Stretches `from` of the source over `to` of the target, writing only inside `clip`. All are in
// pixels, and whatever lies outside either bitmap is left out. The two may be the same bitmap.
void dev_Transfer(Bitmap& target, const DeviceRect& to, const DeviceRect& clip, const Bitmap& source,
                  const DeviceRect& from, const TransferOptions& options);

}  // namespace zeph
