#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "geometry/overlay/lattice.h"

namespace zeph::overlay {

// Whether two boxes meet, without branches, which the processor could not predict.
inline bool boxesMeet(const Rect32& a, const Rect32& b) {
  return (a.x1 <= b.x2) & (b.x1 <= a.x2) & (a.y1 <= b.y2) & (b.y1 <= a.y2);
}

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
      if (boxesMeet(a->box, box)) visit(a->segment);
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

  static std::int64_t extent(const Rect32& box) { return std::int64_t{box.x2} - box.x1 + box.y2 - box.y1; }

  void placeByLeft();
  void buildOverBoxes();
  void build(std::span<Node> leaves);

  template <class Visit>
  void search(Index at, const Rect32& box, Visit& visit) const {
    const Node& node = nodes_[at];
    if (!boxesMeet(node.box, box)) return;
    if (node.count == 0) {
      search(at + 1, box, visit);
      search(node.first, box, visit);
      return;
    }
    for (Index i = node.first; i < node.first + node.count; ++i) {
      if (boxesMeet(boxes_[i], box)) visit(i);
    }
  }

  template <class Visit>
  void pairsWith(Index i, Index begin, Index end, Visit& visit) const {
    for (Index j = begin; j < end; ++j) {
      if (boxesMeet(boxes_[i], boxes_[j])) visit(i, j);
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
    if (!boxesMeet(a.box, b.box)) return;
    if (a.count == 0 && (b.count != 0 || extent(a.box) >= extent(b.box))) {
      pairsAcross(atA + 1, atB, visit);
      pairsAcross(a.first, atB, visit);
    } else if (b.count == 0) {
      pairsAcross(atA, atB + 1, visit);
      pairsAcross(atA, b.first, visit);
    } else {
      for (Index i = a.first; i < a.first + a.count; ++i) {
        if (boxesMeet(boxes_[i], b.box)) pairsWith(i, b.first, b.first + b.count, visit);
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
// neighbours meet only at the point they share; and the box of a part of a chain is that of its two ends. So only
// chains whose boxes meet have their segments compared, halving the parts whose boxes still meet. A long outline of few
// turns has few, long chains.
class ChainTree {
 public:
  // None of the segments may have zero length, or pairs of one chain other than neighbours may go unfound. The tree
  // keeps a view of the segments, which must outlive it.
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

  // Calls visit(i) once for each segment whose box holds `point`.
  template <class Visit>
  void forEachAt(Point32 point, Visit&& visit) const {
    if (bySegment_) {
      tree_.forEachAt(point, visit);
      return;
    }
    tree_.forEachAt(point, [&](Index chain) { partsAt(chainPart(chain), point, visit); });
  }

 private:
  using Index = std::uint32_t;

  // Parts of chains with no more segments than this are compared segment by segment.
  static constexpr Index kShortPart = 8;
  // Up to so many segments, or below so many to a chain, the chains are not used.
  static constexpr std::size_t kFewSegments = 256;
  static constexpr std::size_t kLeastSegmentsPerChain = 4;
  // Nor where the chains' boxes cover their bounds more than so many times over on average, as those of rings one
  // inside another do: the tree would pair each chain with most of the others.
  static constexpr double kMostCover = 16;

  // Some segments of a chain that follow one another: their box is that of the first one's start and the last one's
  // end.
  struct Part {
    Index first, end;
    Rect32 box;
  };

  static std::vector<Index> chainsOf(std::span<const Segment32> segments);
  static bool pileUp(std::span<const Segment32> segments, const std::vector<Index>& firsts);
  std::vector<Rect32> chainBoxes() const;

  Part partOf(Index first, Index end) const {
    return {first, end, rect_FromPoints32(segments_[first].start, segments_[end - 1].end)};
  }
  Part chainPart(Index chain) const { return partOf(firsts_[chain], firsts_[chain + 1]); }

  template <class Visit>
  void pairsAcross(Index a, Index b, Visit& visit) const {
    const auto pair = [&](Index i, Index j) { visit(std::min(i, j), std::max(i, j)); };
    pairsOfParts(chainPart(a), chainPart(b), pair);
  }

  // Halves the longer of two parts whose boxes meet until both are short.
  template <class Pair>
  void pairsOfParts(const Part& one, const Part& other, Pair& pair) const {
    if (one.end - one.first <= kShortPart && other.end - other.first <= kShortPart) {
      std::array<Rect32, kShortPart> others;
      for (Index j = other.first; j < other.end; ++j) others[j - other.first] = partOf(j, j + 1).box;
      for (Index i = one.first; i < one.end; ++i) {
        const Rect32 box = partOf(i, i + 1).box;
        if (!boxesMeet(box, other.box)) continue;
        for (Index j = other.first; j < other.end; ++j) {
          if (boxesMeet(box, others[j - other.first])) pair(i, j);
        }
      }
      return;
    }
    const bool splitsOne = one.end - one.first >= other.end - other.first;
    const Part& split = splitsOne ? one : other;
    const Part& whole = splitsOne ? other : one;
    const Index middle = split.first + (split.end - split.first) / 2;
    for (const Part& half : {partOf(split.first, middle), partOf(middle, split.end)}) {
      if (!boxesMeet(half.box, whole.box)) continue;
      if (splitsOne) {
        pairsOfParts(half, whole, pair);
      } else {
        pairsOfParts(whole, half, pair);
      }
    }
  }

  template <class Visit>
  void partsAt(const Part& part, Point32 point, Visit& visit) const {
    if (!rect_PointIn32(point, part.box)) return;
    if (part.end - part.first <= kShortPart) {
      for (Index i = part.first; i < part.end; ++i) {
        if (rect_PointIn32(point, partOf(i, i + 1).box)) visit(i);
      }
      return;
    }
    const Index middle = part.first + (part.end - part.first) / 2;
    partsAt(partOf(part.first, middle), point, visit);
    partsAt(partOf(middle, part.end), point, visit);
  }

  std::span<const Segment32> segments_;
  std::vector<Index> firsts_;  // The first segment of each chain, and then the number of segments.
  // Few segments, or chains of a few segments each, as of an outline that turns at nearly every point, save too little
  // for the work of pairing two chains; then the tree holds the segments themselves.
  bool bySegment_;
  SegmentTree tree_;  // Over the chains' boxes, or the segments'.
};

}  // namespace zeph::overlay
