#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/device/primitives.h"

namespace zeph {

class Painter;

// Fills polygons by the even-odd rule. Pixel (x, y) is inside when the point (x, y) is; a point on
// an edge belongs to the area to its right or below, so neighbours neither overlap nor leave gaps.
//
// Each edge flips one bit in each row that it crosses, and the bits that are left set are the ends
// of the spans. That needs no edge table and no sorting, however intricate the polygon.
class PolygonFiller {
 public:
  void fill(Painter& painter, std::span<const DevicePoint> ring);

 private:
  void flipCrossings(DevicePoint from, DevicePoint to);
  void flip(int x, int y);
  void paintAndClearRow(Painter& painter, int y);

  DeviceRect area_;  // the visible part of the polygon's bounds
  std::size_t wordsPerRow_ = 0;
  std::vector<std::uint64_t> bits_;  // all clear between calls
};

}  // namespace zeph
