#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "geometry/overlay/lattice.h"

namespace zeph::overlay {

// A fixed tree of bounding boxes over segments. Each leaf holds a short run of them, since neighbours in a ring are
// neighbours in the plane.
class SegmentTree {
 public:
  explicit SegmentTree(std::span<const Segment32> segments);

  // Calls visit(i, j) once for each pair of segments whose boxes meet, in no set order.
  template <class Visit>
  void forEachPair(Visit&& visit) const {
    if (!nodes_.empty()) pairsWithin(0, visit);
    for (auto a = byLeft_.begin(); a != byLeft_.end(); ++a) {
      for (auto b = a + 1; b != byLeft_.end() && b->box.x1 <= a->box.x2; ++b) {
        // In their own order, as the tree has neighbours in a ring.
        if (b->box.y1 <= a->box.y2 && a->box.y1 <= b->box.y2) {
          visit(std::min(a->segment, b->segment), std::max(a->segment, b->segment));
        }
      }
    }
  }

  // Calls visit(i) for each segment whose box holds `point`.
  template <class Visit>
  void forEachAt(Point32 point, Visit&& visit) const {
    const Rect32 box{point.x, point.y, point.x, point.y};
    if (!nodes_.empty()) search(0, box, visit);
    const auto first = std::lower_bound(reach_.begin(), reach_.end(), point.x) - reach_.begin();
    for (auto a = byLeft_.begin() + first; a != byLeft_.end() && a->box.x1 <= point.x; ++a) {
      if (meet(a->box, box)) visit(a->segment);
    }
  }

 private:
  using Index = std::uint32_t;

  static constexpr std::size_t kFewSegments = 256;

  // The first child of an inner node follows it.
  struct Node {
    Rect32 box;
    Index first;  // A leaf's first segment; an inner node's second child.
    Index count;  // 0 for an inner node.
  };

  // Without branches, which the processor could not predict.
  static bool meet(const Rect32& a, const Rect32& b) {
    return (a.x1 <= b.x2) & (b.x1 <= a.x2) & (a.y1 <= b.y2) & (b.y1 <= a.y2);
  }

  static std::int64_t extent(const Rect32& box) { return std::int64_t{box.x2} - box.x1 + box.y2 - box.y1; }

  void placeByLeft(std::span<const Segment32> segments);
  void build(std::span<Node> leaves);

  template <class Visit>
  void search(Index at, const Rect32& box, Visit& visit) const {
    const Node& node = nodes_[at];
    if (!meet(node.box, box)) return;
    if (node.count == 0) {
      search(at + 1, box, visit);
      search(node.first, box, visit);
      return;
    }
    for (Index i = node.first; i < node.first + node.count; ++i) {
      if (meet(boxes_[i], box)) visit(i);
    }
  }

  template <class Visit>
  void pairsWith(Index i, Index begin, Index end, Visit& visit) const {
    for (Index j = begin; j < end; ++j) {
      if (meet(boxes_[i], boxes_[j])) visit(i, j);
    }
  }

  template <class Visit>
  void pairsWithin(Index at, Visit& visit) const {
    const Node& node = nodes_[at];
    if (node.count == 0) {
      pairsWithin(at + 1, visit);
      pairsWithin(node.first, visit);
      pairsAcross(at + 1, node.first, visit);
      return;
    }
    const Index end = node.first + node.count;
    for (Index i = node.first; i < end; ++i) pairsWith(i, i + 1, end, visit);
  }

  template <class Visit>
  void pairsAcross(Index atA, Index atB, Visit& visit) const {
    const Node& a = nodes_[atA];
    const Node& b = nodes_[atB];
    if (!meet(a.box, b.box)) return;
    if (a.count == 0 && (b.count != 0 || extent(a.box) >= extent(b.box))) {
      pairsAcross(atA + 1, atB, visit);
      pairsAcross(a.first, atB, visit);
    } else if (b.count == 0) {
      pairsAcross(atA, atB + 1, visit);
      pairsAcross(atA, b.first, visit);
    } else {
      for (Index i = a.first; i < a.first + a.count; ++i) {
        if (meet(boxes_[i], b.box)) pairsWith(i, b.first, b.first + b.count, visit);
      }
    }
  }

  std::vector<Rect32> boxes_;
  std::vector<Node> nodes_;
  // Instead of the nodes, a few segments by the left edge of their boxes, and the rightmost edge up to each.
  struct Placed {
    Rect32 box;
    Index segment;
  };
  std::vector<Placed> byLeft_;
  std::vector<std::int32_t> reach_;
};

}  // namespace zeph::overlay
