// The bitmap file of a custom symbol, and its cutting into opaque blocks.
#include <algorithm>

#include "display/styles/symbols/opaque_blocks.h"
#include "display/styles/symbols/symbol_file.h"
#include "support/fuzz.h"

void zeph::fuzz(ByteSpan input) {
  const auto bitmap = sym_DecodeBitmap(input);
  if (!bitmap) return;

  constexpr int kTransparent = 0;
  // Counts the pixels whose index is not 0, then takes off the area of each block: five such
  // pixels cut into blocks of 3 and 2 must end at 0.
  std::ptrdiff_t uncovered = 0;
  for (int y = 0; y < bitmap->height(); ++y) {
    const auto row = bitmap->indexRow(y);
    uncovered += std::ssize(row) - std::count(row.begin(), row.end(), kTransparent);
  }
  for (const BitmapBlock& block : dib_FindOpaqueBlocks(bitmap->bounds(), *bitmap, kTransparent)) {
    fuzzRequire(block.source == block.target, "at its own size a block stays in place");
    uncovered -= std::ptrdiff_t{block.source.width()} * block.source.height();
  }
  fuzzRequire(uncovered == 0, "the blocks cover the opaque pixels");

  // Stretched to 37 by 11, source and target may differ, so only the source is checked: it equals
  // its intersection with the bounds just when it lies within them.
  for (const BitmapBlock& block : dib_FindOpaqueBlocks({0, 0, 37, 11}, *bitmap, kTransparent)) {
    fuzzRequire(block.source.intersection(bitmap->bounds()) == block.source, "blocks lie in the bitmap");
  }
}
