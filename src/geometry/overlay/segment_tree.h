#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "geometry/overlay/lattice.h"

namespace zeph::overlay {

// A fixed tree of bounding boxes over segments, or over chains of them. Each leaf holds a short run of them, since
// neighbours in a ring are neighbours in the plane.
class SegmentTree {
 public:
  explicit SegmentTree(std::span<const Segment32> segments);
  explicit SegmentTree(std::vector<Rect32> boxes);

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

  void placeByLeft(std::span<const Rect32> boxes);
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

// The segments cut into monotone chains: runs of segments, each starting where the one before ends, along which neither
// x nor y ever turns back. Within a chain the boxes of segments that are not neighbours are apart, and those of
// neighbours meet only at the point they share; so only chains whose boxes meet need their segments compared, and of
// those only the ones that reach the boxes' common part. A long outline of few turns has few, long chains.
class ChainTree {
 public:
  explicit ChainTree(std::span<const Segment32> segments);

  // Calls visit(i, j) once for each pair of segments whose boxes meet, in no set order, except that it may leave out
  // pairs of one chain, which are neighbours that meet only at their shared end. Where it leaves them out, i < j.
  template <class Visit>
  void forEachPair(Visit&& visit) const {
    if (bySegment_) {
      tree_.forEachPair(visit);
      return;
    }
    tree_.forEachPair([&](Index a, Index b) { pairsAcross(a, b, visit); });
  }

  // Calls visit(i) for each segment whose box holds `point`.
  template <class Visit>
  void forEachAt(Point32 point, Visit&& visit) const {
    if (bySegment_) {
      tree_.forEachAt(point, visit);
      return;
    }
    const Rect32 box{point.x, point.y, point.x, point.y};
    tree_.forEachAt(point, [&](Index chain) {
      const auto [first, end] = reaching(chains_[chain], chains_[chain].first, chains_[chain + 1].first, box);
      for (Index i = first; i < end; ++i) visit(i);
    });
  }

 private:
  using Index = std::uint32_t;

  // Chains with no more segments than this are compared segment by segment.
  static constexpr Index kShortChain = 8;
  // Below so many segments to a chain, the chains are not used.
  static constexpr std::size_t kLeastSegmentsPerChain = 4;

  // Followed by one that holds only where the last chain ends.
  struct Chain {
    Rect32 box;
    Index first;  // Its first segment.
    bool fallsInX, fallsInY;
  };

  static bool meet(const Rect32& a, const Rect32& b) {
    return (a.x1 <= b.x2) & (b.x1 <= a.x2) & (a.y1 <= b.y2) & (b.y1 <= a.y2);
  }


  static std::vector<Chain> chainsOf(std::span<const Segment32> segments);
  static std::vector<Rect32> boxesOf(std::span<const Chain> chains);

  // The segments from `begin` to `end` of a chain whose boxes meet `box`. Those that reach it along x follow one
  // another, and so do those that reach it along y.
  struct Reach {
    Index first, end;
  };
  Reach reaching(const Chain& chain, Index begin, Index end, const Rect32& box) const;

  template <class Visit>
  void pairsAcross(Index a, Index b, Visit& visit) const {
    const auto pair = [&](Index i, Index j) { visit(std::min(i, j), std::max(i, j)); };
    const Chain& one = chains_[a];
    const Chain& other = chains_[b];
    Reach ones{one.first, chains_[a + 1].first}, others{other.first, chains_[b + 1].first};
    if (ones.end - ones.first <= kShortChain && others.end - others.first <= kShortChain) {
      for (Index i = ones.first; i < ones.end; ++i) {
        const Rect32& box = boxes_[i];
        if (!meet(box, other.box)) continue;
        for (Index j = others.first; j < others.end; ++j) {
          if (meet(box, boxes_[j])) pair(i, j);
        }
      }
      return;
    }
    const Rect32 common = rect_Intersect32(one.box, other.box);
    ones = reaching(one, ones.first, ones.end, common);
    others = reaching(other, others.first, others.end, common);
    if (ones.first == ones.end || others.first == others.end) return;
    const bool alongY = std::int64_t{common.y2} - common.y1 > std::int64_t{common.x2} - common.x1;
    merge(one, ones, other, others, alongY, pair);
  }

  // Pairs the segments of two parts of chains in the order of their boxes along x (or y), in which a segment's box
  // starts and ends no earlier than the one before. Where both parts have many segments on one line across that axis,
  // which makes the scans long, the rest of the first part is looked up in the second instead.
  template <class Pair>
  void merge(const Chain& one, Reach ones, const Chain& other, Reach others, bool alongY, Pair& pair) const {
    const auto low = alongY ? &Rect32::y1 : &Rect32::x1;
    const auto high = alongY ? &Rect32::y2 : &Rect32::x2;
    const bool oneFalls = alongY ? one.fallsInY : one.fallsInX;
    const bool otherFalls = alongY ? other.fallsInY : other.fallsInX;
    const auto at = [](Reach part, bool falls, Index k) { return falls ? part.end - 1 - k : part.first + k; };
    const Index oneCount = ones.end - ones.first, otherCount = others.end - others.first;
    const std::size_t mostScanned = 4 * (std::size_t{oneCount} + otherCount);
    std::size_t scanned = 0;
    Index from = 0;  // The first of the other part's segments whose box does not end before the current one starts.
    for (Index k = 0; k < oneCount; ++k) {
      const Index i = at(ones, oneFalls, k);
      const Rect32& box = boxes_[i];
      if (scanned > mostScanned) {
        const Reach met = reaching(other, others.first, others.end, box);
        for (Index j = met.first; j < met.end; ++j) pair(i, j);
        continue;
      }
      while (from < otherCount && boxes_[at(others, otherFalls, from)].*high < box.*low) ++from;
      for (Index m = from; m < otherCount; ++m) {
        const Index j = at(others, otherFalls, m);
        const Rect32& near = boxes_[j];
        if (near.*low > box.*high) break;
        ++scanned;
        if (meet(box, near)) pair(i, j);
      }
    }
  }

  std::span<const Segment32> segments_;
  std::vector<Rect32> boxes_;  // The segments'.
  std::vector<Chain> chains_;
  // Chains of a few segments each, as of an outline that turns at nearly every point, save too little for the work of
  // pairing two of them; then the tree holds the segments themselves.
  bool bySegment_;
  SegmentTree tree_;  // Over the chains' boxes, or the segments'.
};

}  // namespace zeph::overlay
