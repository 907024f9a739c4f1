/*
 * Builds the tree once and afterwards changes only which rectangles are on. The constructor sorts
 * the rectangles along a space-filling curve, cuts that order into groups and sums these up level
 * by level to the root, node 1. The searches skip a branch by its node's bounds and its count of
 * rectangles that are on, so flip keeps on_ and those counts in step.
 */
#include "geometry/bounds_tree.h"

#include <bit>
#include <numeric>
#include <utility>

namespace zeph {
namespace {

// The place of a cell of a 65,536 by 65,536 grid along a curve that visits neighbouring cells one after the other.
std::uint64_t hilbertPlace(std::uint32_t x, std::uint32_t y) {
  constexpr std::uint32_t kSide = 1U << 16;
  std::uint64_t place = 0;
  for (std::uint32_t half = kSide / 2; half > 0; half /= 2) {
    const std::uint32_t right = (x & half) != 0 ? 1 : 0;
    const std::uint32_t up = (y & half) != 0 ? 1 : 0;
    // The quadrants are numbered 0 to 3 in the order lower left, upper left, upper right, lower
    // right, and each holds half * half cells.
    place += std::uint64_t{half} * half * ((3 * right) ^ up);
    // The curve runs turned through the two lower quadrants, so that it leaves each quadrant next
    // to where it enters the following one.
    if (up == 0) {
      if (right == 1) {
        x = kSide - 1 - x;
        y = kSide - 1 - y;
      }
      std::swap(x, y);
    }
  }
  return place;
}

// The places of the rectangles' centres on that grid, stretched over the centres' bounds.
std::vector<std::uint64_t> placesOf(std::span<const Rect32> rects) {
  std::vector<PointD> centres;
  centres.reserve(rects.size());
  RectD bounds = kEmptyRectD;
  for (const Rect32& rect : rects) {
    const PointD centre = rect_CenterD(rect_Rect32ToD(rect));
    centres.push_back(centre);
    rect_AddPointD(bounds, centre);
  }
  constexpr double kLastCell = 65535;
  const PointD size = rect_SizeD(bounds);
  // When all centres share an x or a y, that scale is 0, which avoids a division by zero. For
  // centres from x 100 to 300, one at 200 lands in column 32767.
  const PointD scale{size.x > 0 ? kLastCell / size.x : 0, size.y > 0 ? kLastCell / size.y : 0};
  std::vector<std::uint64_t> places;
  places.reserve(rects.size());
  for (const PointD centre : centres) {
    places.push_back(hilbertPlace(static_cast<std::uint32_t>((centre.x - bounds.x1) * scale.x),
                                  static_cast<std::uint32_t>((centre.y - bounds.y1) * scale.y)));
  }
  return places;
}

}  // namespace

BoundsTree::BoundsTree(std::span<const Rect32> rects, bool on) {
  const std::vector<std::uint64_t> places = placesOf(rects);
  ids_.resize(rects.size());
  std::iota(ids_.begin(), ids_.end(), 0U);
  // Rectangles with equal places stay in the order given.
  std::stable_sort(ids_.begin(), ids_.end(), [&](std::uint32_t a, std::uint32_t b) { return places[a] < places[b]; });

  slots_.resize(rects.size());
  rects_.reserve(rects.size());
  for (std::size_t slot = 0; slot < ids_.size(); ++slot) {
    slots_[ids_[slot]] = static_cast<std::uint32_t>(slot);
    rects_.push_back(rects[ids_[slot]]);
  }
  on_.assign(rects.size(), on ? 1 : 0);

  const std::size_t groups = (rects.size() + kGroup - 1) / kGroup;
  // The leaves are filled up to a power of two: 17 rectangles make 3 groups, 4 leaves and 8 nodes,
  // with the leaves at 4 to 7. Leaf 7 keeps the default Node, which has nothing on and does not
  // narrow its parent's core.
  nodes_.assign(2 * std::bit_ceil(std::max<std::size_t>(groups, 1)), Node{});
  for (std::size_t group = 0; group < groups; ++group) {
    Node& leaf = nodes_[firstLeaf() + group];
    for (std::size_t slot = group * kGroup; slot < groupEnd(firstLeaf() + group); ++slot) {
      const Rect32& rect = rects_[slot];
      leaf.reach = rect_Union32(leaf.reach, rect);
      // Rectangles that are off count here too, so flip never has to recompute bounds.
      leaf.core = {std::max(leaf.core.x1, rect.x1), std::max(leaf.core.y1, rect.y1), std::min(leaf.core.x2, rect.x2),
                   std::min(leaf.core.y2, rect.y2)};
      leaf.on += on_[slot];
    }
  }
  // Children have higher numbers than their parent, so counting down finds both finished.
  for (std::size_t node = firstLeaf() - 1; node > 0; --node) {
    const Node& left = nodes_[2 * node];
    const Node& right = nodes_[2 * node + 1];
    nodes_[node] = {.reach = rect_Union32(left.reach, right.reach),
                    .core = {std::max(left.core.x1, right.core.x1), std::max(left.core.y1, right.core.y1),
                             std::min(left.core.x2, right.core.x2), std::min(left.core.y2, right.core.y2)},
                    .on = left.on + right.on};
  }
}

void BoundsTree::flip(std::size_t id, bool on) {
  const std::size_t slot = slots_[id];
  // Without this, switching a rectangle on twice would count it twice in every node above it.
  if ((on_[slot] != 0) == on) return;
  on_[slot] = on ? 1 : 0;
  // Halving leads from the leaf to the root: with 17 rectangles, slot 16 changes nodes 6, 3 and 1.
  for (std::size_t node = firstLeaf() + slot / kGroup; node > 0; node /= 2) {
    if (on) {
      ++nodes_[node].on;
    } else {
      --nodes_[node].on;
    }
  }
}

}  // namespace zeph
