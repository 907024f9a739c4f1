#include "geometry/overlay/segment_tree.h"

#include <algorithm>
#include <limits>

namespace zeph::overlay {

SegmentTree::SegmentTree(std::span<const Segment32> segments) {
  if (segments.size() <= kFewSegments) {
    placeByLeft(segments);
    return;
  }

  constexpr Index kLeafSize = 8;
  boxes_.reserve(segments.size());
  std::vector<Node> leaves;
  for (Index i = 0; i < segments.size(); ++i) {
    boxes_.push_back(rect_FromPoints32(segments[i].start, segments[i].end));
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
void SegmentTree::placeByLeft(std::span<const Segment32> segments) {
  byLeft_.reserve(segments.size());
  for (Index i = 0; i < segments.size(); ++i)
    byLeft_.push_back({rect_FromPoints32(segments[i].start, segments[i].end), i});
  std::sort(byLeft_.begin(), byLeft_.end(), [](const Placed& a, const Placed& b) { return a.box.x1 < b.box.x1; });
  reach_.reserve(segments.size());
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

}  // namespace zeph::overlay
