// Finds rectangles by place among many: those that lie inside a window, or those that hold one.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "csys/rect.h"

namespace zeph {

// A fixed set of rectangles, numbered in the order given, under a binary tree of small groups of neighbours. Each one
// is switched on or off; a search passes over those that are off, and over whole branches with none on. A search
// tests every rectangle it reaches with rect_Inside32 itself, so it finds exactly those that the test would, inverted
// rectangles too.
class BoundsTree {
 public:
  BoundsTree(std::span<const Rect32> rects, bool on);

  [[nodiscard]] bool isOn(std::size_t id) const { return on_[slots_[id]] != 0; }
  void switchOn(std::size_t id) { flip(id, true); }
  void switchOff(std::size_t id) { flip(id, false); }

  // visit(id) for each rectangle that is on and lies inside the window, in no particular order.
  template <class Visitor>
  void forEachInside(const Rect32& window, Visitor&& visit) const {
    if (!ids_.empty()) searchInside(1, window, visit);
  }

  // Whether test(id) holds for one of the rectangles that are on and hold the window; it stops at the first.
  template <class Test>
  [[nodiscard]] bool anyHolding(const Rect32& window, Test&& test) const {
    return !ids_.empty() && searchHolding(1, window, test);
  }

 private:
  static constexpr std::size_t kGroup = 8;

  // Of the rectangles below a node: `reach` has the least x1 and y1 and the greatest x2 and y2, `core` the greatest
  // x1 and y1 and the least x2 and y2. A rectangle inside a window needs the core's x1 at or right of the window's.
  struct Node {
    Rect32 reach = kEmptyRect32;
    Rect32 core{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
    std::uint32_t on = 0;
  };

  void flip(std::size_t id, bool on);

  [[nodiscard]] std::size_t firstLeaf() const { return nodes_.size() / 2; }
  [[nodiscard]] std::size_t groupEnd(std::size_t leaf) const {
    return std::min(ids_.size(), (leaf - firstLeaf() + 1) * kGroup);
  }

  template <class Visitor>
  void searchInside(std::size_t node, const Rect32& window, Visitor& visit) const {
    const Node& at = nodes_[node];
    if (at.on == 0 || at.core.x1 < window.x1 || at.core.y1 < window.y1 || at.core.x2 > window.x2 ||
        at.core.y2 > window.y2)
      return;
    if (node < firstLeaf()) {
      searchInside(2 * node, window, visit);
      searchInside(2 * node + 1, window, visit);
      return;
    }
    for (std::size_t slot = (node - firstLeaf()) * kGroup; slot < groupEnd(node); ++slot) {
      if (on_[slot] && rect_Inside32(rects_[slot], window)) visit(ids_[slot]);
    }
  }

  template <class Test>
  bool searchHolding(std::size_t node, const Rect32& window, Test& test) const {
    const Node& at = nodes_[node];
    if (at.on == 0 || at.reach.x1 > window.x1 || at.reach.y1 > window.y1 || at.reach.x2 < window.x2 ||
        at.reach.y2 < window.y2)
      return false;
    if (node < firstLeaf()) return searchHolding(2 * node, window, test) || searchHolding(2 * node + 1, window, test);
    for (std::size_t slot = (node - firstLeaf()) * kGroup; slot < groupEnd(node); ++slot) {
      if (on_[slot] && rect_Inside32(window, rects_[slot]) && test(ids_[slot])) return true;
    }
    return false;
  }

  std::vector<Rect32> rects_;         // by slot: neighbours lie in one group of kGroup slots
  std::vector<std::uint32_t> ids_;    // by slot
  std::vector<std::uint32_t> slots_;  // by id
  std::vector<std::uint8_t> on_;      // by slot
  std::vector<Node> nodes_;           // node n has the children 2n and 2n + 1; the second half are the groups
};

}  // namespace zeph
