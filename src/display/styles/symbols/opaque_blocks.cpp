/*
 * Cuts a paletted bitmap into rectangles without transparent pixels and copies those to the
 * device. Neighbouring columns of the same cover first become strips of full height: opaque strips
 * are finished, transparent ones are dropped and mixed ones go on a work list. Each mixed block is
 * then cut in four at its largest uniform corner, and the pieces pass through the same add() until
 * the list is empty. Source and target are cut side by side, so each block carries the place where
 * it is drawn.
 */
#include "display/styles/symbols/opaque_blocks.h"

#include <array>

#include "platform/device/context.h"

namespace zeph {
namespace {

// Mixed also marks a block that has not been examined as a whole; it may turn out uniform when it
// is split.
enum class Cover { Transparent, Opaque, Mixed };

struct Corner {
  bool right;
  bool top;

  bool operator==(const Corner&) const = default;
};

// Of two that are equally good, the earlier is taken.
constexpr std::array<Corner, 4> kCorners = {{{false, false}, {false, true}, {true, false}, {true, true}}};

// A rectangle in a corner of a block whose pixels are all transparent or all opaque.
struct UniformCorner {
  Corner corner{};
  DeviceSize size;
  bool transparent = false;

  int area() const { return size.width * size.height; }
};

DeviceRect quarter(const DeviceRect& rect, DevicePoint cut, Corner corner) {
  return {corner.right ? cut.x : rect.left, corner.top ? rect.top : cut.y, corner.right ? rect.right : cut.x,
          corner.top ? cut.y : rect.bottom};
}

class BlockFinder {
 public:
  BlockFinder(const DeviceRect& target, const Bitmap& bitmap, int transparentIndex)
      : target_(target), bitmap_(bitmap), transparentIndex_(transparentIndex) {}

  // Works on a temporary only, because it moves the result out of the object.
  std::vector<BitmapBlock> find() && {
    int targetX = target_.left;
    for (int x = 0; x < bitmap_.width();) {
      const Cover cover = coverOfColumn(x);
      int end = x + 1;
      while (end < bitmap_.width() && coverOfColumn(end) == cover) ++end;

      // Each strip starts where the one before ended after rounding, so neighbours share an edge
      // with neither a gap nor an overlap.
      const int targetEnd = targetX + targetWidth(end - x);
      add({{x, 0, end, bitmap_.height()}, {targetX, target_.top, targetEnd, target_.bottom}}, cover);
      x = end;
      targetX = targetEnd;
    }

    while (!mixed_.empty()) {
      // Copied, not referenced: split() pushes onto the same vector and may move its elements.
      const BitmapBlock block = mixed_.back();
      mixed_.pop_back();
      split(block);
    }
    return std::move(opaque_);
  }

 private:
  // Scales and rounds to the nearest whole number: 2 of 8 columns over 20 pixels give int(2 * 2.5
  // + 0.5) = 5.
  static int stretch(int count, int to, int from) {
    return static_cast<int>(count * (static_cast<double>(to) / from) + 0.5);
  }
  int targetWidth(int columns) const { return stretch(columns, target_.width(), bitmap_.width()); }
  int targetHeight(int rows) const { return stretch(rows, target_.height(), bitmap_.height()); }

  // kNoTransparentIndex matches no pixel, so the whole bitmap then comes out as one opaque block.
  bool isTransparent(int x, int y) const { return bitmap_.indexRow(y)[x] == transparentIndex_; }

  Cover coverOfColumn(int x) const {
    const bool transparent = isTransparent(x, 0);
    for (int y = 1; y < bitmap_.height(); ++y) {
      if (isTransparent(x, y) != transparent) return Cover::Mixed;
    }
    return transparent ? Cover::Transparent : Cover::Opaque;
  }

  void add(const BitmapBlock& block, Cover cover) {
    // Empty pieces arise when a corner spans the full width or height, or when a thin piece rounds
    // to no target pixels. Dropping them also means that split() can count on at least one source
    // pixel.
    if (cover == Cover::Transparent || block.source.empty() || block.target.empty()) return;
    (cover == Cover::Opaque ? opaque_ : mixed_).push_back(block);
  }

  // Walks the rows away from the corner, keeping the shortest run so far as the width of the
  // rectangle. Runs of 4, 3 and 1 give areas of 4, 6 and 3, so 3 by 2 is kept. The walk ends early
  // once the present width, even over the full height of the block, could not beat the best area.
  UniformCorner growCorner(const DeviceRect& block, Corner corner) const {
    const auto transparentAt = [&](int column, int row) {
      return isTransparent(corner.right ? block.right - 1 - column : block.left + column,
                           corner.top ? block.top + row : block.bottom - 1 - row);
    };

    UniformCorner best = {.corner = corner, .transparent = transparentAt(0, 0)};
    int width = block.width();
    for (int row = 0; row < block.height() && width * block.height() > best.area(); ++row) {
      int run = 0;
      while (run < width && transparentAt(run, row) == best.transparent) ++run;
      width = run;
      if (width * (row + 1) > best.area()) best.size = {width, row + 1};
    }
    return best;
  }

  // Cuts the block in four along the inner edges of its largest uniform corner.
  void split(const BitmapBlock& block) {
    const auto& [source, target] = block;
    UniformCorner best;
    for (const Corner corner : kCorners) {
      if (const UniformCorner grown = growCorner(source, corner); grown.area() > best.area()) best = grown;
    }

    // The cut is counted from the left and the bottom, whichever corner won: a right corner 3 wide
    // in a source 10 wide gives 7 columns.
    const int columns = best.corner.right ? source.width() - best.size.width : best.size.width;
    const int rows = best.corner.top ? source.height() - best.size.height : best.size.height;
    const DevicePoint sourceCut = {source.left + columns, source.bottom - rows};
    // The scale is that of the whole bitmap, so a rounded cut could pass the far edge of a small
    // target; the clamps keep it inside.
    const DevicePoint targetCut = {std::min(target.left + targetWidth(columns), target.right),
                                   std::max(target.bottom - targetHeight(rows), target.top)};

    const Cover uniform = best.transparent ? Cover::Transparent : Cover::Opaque;
    // Only the winning corner is known to be uniform. It holds at least one pixel, so the other
    // three are smaller than the block and the splitting comes to an end.
    for (const Corner corner : kCorners) {
      add({quarter(source, sourceCut, corner), quarter(target, targetCut, corner)},
          corner == best.corner ? uniform : Cover::Mixed);
    }
  }

  const DeviceRect target_;
  const Bitmap& bitmap_;
  const int transparentIndex_;
  std::vector<BitmapBlock> opaque_;
  std::vector<BitmapBlock> mixed_;  // still to be split; a file must not decide how deep the stack grows
};

}  // namespace

std::vector<BitmapBlock> dib_FindOpaqueBlocks(const DeviceRect& target, const Bitmap& bitmap, int transparentIndex) {
  return BlockFinder(target, bitmap, transparentIndex).find();
}

void dib_DrawTransparent(DeviceContext& output, const DeviceRect& target, const Bitmap& bitmap, int transparentIndex) {
  for (const BitmapBlock& block : dib_FindOpaqueBlocks(target, bitmap, transparentIndex)) {
    output.drawBitmap(block.target, bitmap, block.source);
  }
}

}  // namespace zeph
