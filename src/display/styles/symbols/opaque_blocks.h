// Transparency for devices that have neither masks nor raster operations: a paletted bitmap is cut into a few
// rectangles without a transparent pixel, and those are copied.
#pragma once

#include <vector>

#include "platform/device/bitmap.h"

namespace zeph {

class DeviceContext;

inline constexpr int kNoTransparentIndex = -1;

struct BitmapBlock {
  DeviceRect source;
  DeviceRect target;
};

// The opaque blocks of a bitmap that is stretched over `target`. Each cut is rounded on its own.
std::vector<BitmapBlock> dib_FindOpaqueBlocks(const DeviceRect& target, const Bitmap& bitmap, int transparentIndex);

void dib_DrawTransparent(DeviceContext& output, const DeviceRect& target, const Bitmap& bitmap, int transparentIndex);

}  // namespace zeph
