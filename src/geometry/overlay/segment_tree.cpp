#include "geometry/overlay/segment_tree.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace zeph::overlay {
namespace {

std::vector<Rect32> boxesOfSegments(std::span<const Segment32> segments) {
  std::vector<Rect32> boxes;
  boxes.reserve(segments.size());
  for (const Segment32& segment : segments) boxes.push_back(rect_FromPoints32(segment.start, segment.end));
  return boxes;
}

// -1, 0 or 1 as `to` lies below, at or above `from`.
int wayFrom(std::int32_t from, std::int32_t to) { return (to > from) - (to < from); }

}  // namespace

SegmentTree::SegmentTree(std::span<const Segment32> segments) : SegmentTree(boxesOfSegments(segments)) {}

SegmentTree::SegmentTree(std::vector<Rect32> boxes) {
  if (boxes.size() <= kFewSegments) {
    placeByLeft(boxes);
    return;
  }

  constexpr Index kLeafSize = 8;
  boxes_ = std::move(boxes);
  std::vector<Node> leaves;
  for (Index i = 0; i < boxes_.size(); ++i) {
    if (i == 0 || leaves.back().count == kLeafSize || !meet(leaves.back().box, boxes_[i])) {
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
void SegmentTree::placeByLeft(std::span<const Rect32> boxes) {
  byLeft_.reserve(boxes.size());
  for (Index i = 0; i < boxes.size(); ++i) byLeft_.push_back({boxes[i], i});
  std::sort(byLeft_.begin(), byLeft_.end(), [](const Placed& a, const Placed& b) { return a.box.x1 < b.box.x1; });
  reach_.reserve(boxes.size());
  std::int32_t reach = std::numeric_limits<std::int32_t>::min();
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
  std::nth_element(leaves.begin(), leaves.begin() + static_cast<std::ptrdiff_t>(half), leaves.end(),
                   [edge](const Node& a, const Node& b) { return a.box.*edge < b.box.*edge; });

  const std::size_t at = nodes_.size();
  nodes_.push_back({box, 0, 0});
  build(leaves.first(half));
  nodes_[at].first = static_cast<Index>(nodes_.size());
  build(leaves.subspan(half));
}

ChainTree::ChainTree(std::span<const Segment32> segments)
    : segments_(segments),
      chains_(chainsOf(segments)),
      bySegment_(segments.size() < kLeastSegmentsPerChain * (chains_.size() - 1)),
      tree_(bySegment_ ? boxesOfSegments(segments) : boxesOf(chains_)) {
  if (!bySegment_) boxes_ = boxesOfSegments(segments);
}

std::vector<ChainTree::Chain> ChainTree::chainsOf(std::span<const Segment32> segments) {
  std::vector<Chain> chains;
  int inX = 0, inY = 0;  // The way the chain goes along each, 0 while it has not moved that way.
  const auto close = [&](Index end) {
    Chain& chain = chains.back();
    chain.box = rect_FromPoints32(segments[chain.first].start, segments[end - 1].end);
    chain.fallsInX = inX < 0;
    chain.fallsInY = inY < 0;
  };
  for (Index i = 0; i < segments.size(); ++i) {
    const Segment32& segment = segments[i];
    const int x = wayFrom(segment.start.x, segment.end.x), y = wayFrom(segment.start.y, segment.end.y);
    if (i > 0 && segment.start == segments[i - 1].end && x * inX >= 0 && y * inY >= 0) {
      inX = inX != 0 ? inX : x;
      inY = inY != 0 ? inY : y;
      continue;
    }
    if (i > 0) close(i);
    chains.push_back({{}, i, false, false});
    inX = x;
    inY = y;
  }
  if (!segments.empty()) close(static_cast<Index>(segments.size()));
  chains.push_back({{}, static_cast<Index>(segments.size()), false, false});
  return chains;
}

std::vector<Rect32> ChainTree::boxesOf(std::span<const Chain> chains) {
  std::vector<Rect32> boxes;
  boxes.reserve(chains.size() - 1);
  for (const Chain& chain : chains.first(chains.size() - 1)) boxes.push_back(chain.box);
  return boxes;
}

ChainTree::Reach ChainTree::reaching(const Chain& chain, Index begin, Index end, const Rect32& box) const {
  // The first segment from `begin` on past which `beyond` holds for every segment up to `end`.
  const auto firstWhere = [&](auto beyond) {
    Index low = begin, high = end;
    while (low < high) {
      const Index middle = low + (high - low) / 2;
      if (beyond(segments_[middle])) {
        high = middle;
      } else {
        low = middle + 1;
      }
    }
    return low;
  };
  // Along a falling chain, a segment starts at its high end.
  const auto along = [&](bool falls, std::int32_t Point32::*axis, std::int32_t low, std::int32_t high) {
    if (falls) {
      return Reach{firstWhere([&](const Segment32& s) { return s.end.*axis <= high; }),
                   firstWhere([&](const Segment32& s) { return s.start.*axis < low; })};
    }
    return Reach{firstWhere([&](const Segment32& s) { return s.end.*axis >= low; }),
                 firstWhere([&](const Segment32& s) { return s.start.*axis > high; })};
  };
  const Reach inX = along(chain.fallsInX, &Point32::x, box.x1, box.x2);
  const Reach inY = along(chain.fallsInY, &Point32::y, box.y1, box.y2);
  const Index first = std::max(inX.first, inY.first);
  return {first, std::max(first, std::min(inX.end, inY.end))};
}

}  // namespace zeph::overlay
