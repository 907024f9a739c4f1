/*
 * Builds the two indexes that find which boxes meet and which hold a point. Up to 256 boxes become
 * a list sorted by left edge; more are grouped into leaves of consecutive boxes, with a tree
 * halved over them. ChainTree first cuts its segments into monotone chains, then decides whether
 * its tree holds the chains' boxes or the segments'. All building happens in the constructors, and
 * the queries only read.
 */
#include "geometry/overlay/segment_tree.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace zeph::overlay {
namespace {

std::vector<Rect32> boxesOfSegments(std::span<const Segment32> segments) {
  std::vector<Rect32> boxes(segments.size());
  for (std::size_t i = 0; i < segments.size(); ++i) boxes[i] = rect_FromPoints32(segments[i].start, segments[i].end);
  return boxes;
}

// -1, 0 or 1 as `to` lies below, at or above `from`.
int wayFrom(std::int32_t from, std::int32_t to) { return (to > from) - (to < from); }

}  // namespace

SegmentTree::SegmentTree(std::span<const Segment32> segments) {
  if (segments.size() <= kFewSegments) {
    byLeft_.reserve(segments.size());
    for (Index i = 0; i < segments.size(); ++i)
      byLeft_.push_back({rect_FromPoints32(segments[i].start, segments[i].end), i});
    placeByLeft();
    return;
  }
  boxes_ = boxesOfSegments(segments);
  buildOverBoxes();
}

SegmentTree::SegmentTree(std::vector<Rect32> boxes) {
  if (boxes.size() <= kFewSegments) {
    byLeft_.reserve(boxes.size());
    for (Index i = 0; i < boxes.size(); ++i) byLeft_.push_back({boxes[i], i});
    placeByLeft();
    return;
  }
  boxes_ = std::move(boxes);
  buildOverBoxes();
}

void SegmentTree::buildOverBoxes() {
  constexpr Index kLeafSize = 8;
  std::vector<Node> leaves;
  for (Index i = 0; i < boxes_.size(); ++i) {
    // A leaf is just a start and a count, so it must cover consecutive boxes; it closes at 8, or
    // when the next box misses its union so far.
    if (i == 0 || leaves.back().count == kLeafSize || !boxesMeet(leaves.back().box, boxes_[i])) {
      leaves.push_back({boxes_[i], i, 1});
    } else {
      leaves.back().box = rect_Union32(leaves.back().box, boxes_[i]);
      ++leaves.back().count;
    }
  }
  nodes_.reserve(2 * leaves.size());
  if (!leaves.empty()) build(leaves);
}

// So few need no tree: a sweep from left to right finds the boxes that meet with less work.
void SegmentTree::placeByLeft() {
  std::sort(byLeft_.begin(), byLeft_.end(), [](const Placed& a, const Placed& b) { return a.box.x1 < b.box.x1; });
  reach_.reserve(byLeft_.size());
  std::int32_t reach = std::numeric_limits<std::int32_t>::min();
  // The running maximum never falls, so a point query can find its first candidate by binary
  // search: right edges 5, 3, 9 give 5, 5, 9, and x = 7 starts at the third box.
  for (const Placed& placed : byLeft_) reach_.push_back(reach = std::max(reach, placed.box.x2));
}

void SegmentTree::build(std::span<Node> leaves) {
  if (leaves.size() == 1) {
    nodes_.push_back(leaves.front());
    return;
  }
  Rect32 box = leaves.front().box;
  for (const Node& leaf : leaves) box = rect_Union32(box, leaf.box);

  const std::size_t half = leaves.size() / 2;
  const auto edge = std::int64_t{box.x2} - box.x1 > std::int64_t{box.y2} - box.y1 ? &Rect32::x1 : &Rect32::y1;
  // This reorders the leaves but not `boxes_`, so their starts and counts stay valid.
  std::nth_element(leaves.begin(), leaves.begin() + static_cast<std::ptrdiff_t>(half), leaves.end(),
                   [edge](const Node& a, const Node& b) { return a.box.*edge < b.box.*edge; });

  const std::size_t at = nodes_.size();
  // The parent goes in before its children, so the first child lands at `at + 1`; the second's
  // place is known only once the first subtree is complete. Four leaves give seven nodes, with the
  // root's second child at 4.
  nodes_.push_back({box, 0, 0});
  build(leaves.first(half));
  nodes_[at].first = static_cast<Index>(nodes_.size());
  build(leaves.subspan(half));
}

// Each initialiser reads members declared before its own, so the order of declaration matters. The
// test for an empty `firsts_` comes first because its size less one would wrap. With 1000
// segments, 251 chains are too many and 250 are not.
ChainTree::ChainTree(std::span<const Segment32> segments)
    : segments_(segments),
      firsts_(segments.size() > kFewSegments ? chainsOf(segments) : std::vector<Index>{}),
      bySegment_(firsts_.empty() || segments.size() < kLeastSegmentsPerChain * (firsts_.size() - 1) ||
                 pileUp(segments, firsts_)),
      tree_(bySegment_ ? SegmentTree(segments) : SegmentTree(chainBoxes())) {}

bool ChainTree::pileUp(std::span<const Segment32> segments, const std::vector<Index>& firsts) {
  const auto area = [](const Rect32& box) {
    // The added 1 gives a flat box some area, and doubles keep the product from overflowing.
    return (static_cast<double>(box.x2) - box.x1 + 1) * (static_cast<double>(box.y2) - box.y1 + 1);
  };
  Rect32 all = rect_FromPoints32(segments.front().start, segments.front().end);
  double covered = 0;
  for (std::size_t chain = 0; chain + 1 < firsts.size(); ++chain) {
    const Rect32 box = rect_FromPoints32(segments[firsts[chain]].start, segments[firsts[chain + 1] - 1].end);
    all = rect_Union32(all, box);
    covered += area(box);
  }
  return covered > kMostCover * area(all);
}

std::vector<ChainTree::Index> ChainTree::chainsOf(std::span<const Segment32> segments) {
  std::vector<Index> firsts;
  const auto count = static_cast<Index>(segments.size());
  Index first = 0;
  while (first < count) {
    firsts.push_back(first);
    // The way the chain goes along each axis, 0 while it has not moved that way.
    int inX = wayFrom(segments[first].start.x, segments[first].end.x);
    int inY = wayFrom(segments[first].start.y, segments[first].end.y);
    Index end = first + 1;
    for (; end < count; ++end) {
      const Segment32& segment = segments[end];
      if (segment.start != segments[end - 1].end) break;
      const int x = wayFrom(segment.start.x, segment.end.x), y = wayFrom(segment.start.y, segment.end.y);
      // A way of 0 is no turn: ways of 1, 0, 1 stay in one chain, and a -1 after them starts the
      // next.
      if ((x != 0 && x == -inX) || (y != 0 && y == -inY)) break;
      inX |= x;  // Where it is not 0 already, x is 0 or the same.
      inY |= y;
    }
    first = end;
  }
  // Closes the last chain, so that chain c ends at entry c + 1.
  firsts.push_back(count);
  return firsts;
}

std::vector<Rect32> ChainTree::chainBoxes() const {
  std::vector<Rect32> boxes;
  boxes.reserve(firsts_.size() - 1);
  for (Index chain = 0; chain + 1 < firsts_.size(); ++chain) boxes.push_back(chainPart(chain).box);
  return boxes;
}

}  // namespace zeph::overlay
