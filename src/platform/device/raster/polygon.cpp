/*
 * Fills a ring by flipping a bit where each edge crosses a row, then painting between pairs of set
 * bits. Edges cover their upper end's row but not their lower end's, so a closed ring crosses each
 * row an even number of times. Painting a row also clears its bits, which the next fill relies on.
 */
#include "platform/device/raster/polygon.h"

#include <algorithm>
#include <bit>
#include <utility>

#include "platform/device/raster/painter.h"
#include "platform/device/raster/stepper.h"

namespace zeph {
namespace {

constexpr int kWordBits = 64;

DeviceRect boundsOf(std::span<const DevicePoint> points) {
  DeviceRect box = {points[0].x, points[0].y, points[0].x, points[0].y};
  for (const DevicePoint p : points) {
    box = {std::min(box.left, p.x), std::min(box.top, p.y), std::max(box.right, p.x), std::max(box.bottom, p.y)};
  }
  return box;
}

}  // namespace

void PolygonFiller::fill(Painter& painter, std::span<const DevicePoint> ring) {
  if (ring.size() < 3) return;
  area_ = boundsOf(ring).intersection(painter.clip());
  if (area_.empty()) return;

  // One column more than the area has, for the crossings at and beyond its right edge.
  wordsPerRow_ = area_.width() / kWordBits + 1;
  // The buffer only grows. New words start at zero and old ones were cleared, so a different row
  // length needs no reset.
  bits_.resize(std::max(bits_.size(), wordsPerRow_ * area_.height()));

  DevicePoint previous = ring.back();
  for (const DevicePoint point : ring) {
    if (point.y != previous.y) flipCrossings(previous, point);
    previous = point;
  }
  for (int y = area_.top; y < area_.bottom; ++y) paintAndClearRow(painter, y);
}

void PolygonFiller::flipCrossings(DevicePoint from, DevicePoint to) {
  if (from.y > to.y) std::swap(from, to);
  const int first = std::max(from.y, area_.top);
  const int end = std::min(to.y, area_.bottom);
  if (first >= end) return;

  const std::int64_t dx = to.x - from.x;
  const std::int64_t dy = to.y - from.y;
  if (dy == 1) {
    flip(from.x, first);
    return;
  }
  // Adding dy - 1 turns the stepper's floor into a ceiling: from (0, 0) to (3, 2), row 1 gives (3
  // + 1) / 2 = 2, the first pixel at or right of 1.5.
  Stepper offset((first - from.y) * dx + dy - 1, dx, dy);  // rounded up
  for (int y = first; y < end; ++y, offset.advance()) flip(from.x + offset.value(), y);
}

void PolygonFiller::flip(int x, int y) {
  // Crossings left of the area still count, at column 0, or the row would start with the wrong
  // parity. Two crossings on one pixel cancel out.
  const unsigned column = std::clamp(x, area_.left, area_.right) - area_.left;
  bits_[(y - area_.top) * wordsPerRow_ + column / kWordBits] ^= std::uint64_t{1} << column % kWordBits;
}

void PolygonFiller::paintAndClearRow(Painter& painter, int y) {
  bool inside = false;
  int spanStart = 0;
  int wordStart = area_.left;
  for (std::uint64_t& word : std::span(bits_).subspan((y - area_.top) * wordsPerRow_, wordsPerRow_)) {
    for (; word != 0; word &= word - 1) {
      const int x = wordStart + std::countr_zero(word);
      if (inside) painter.span(y, spanStart, x);
      spanStart = x;
      inside = !inside;
    }
    wordStart += kWordBits;
  }
}

}  // namespace zeph
