// Finds the segments of an outline by place, so that testing one outline against another is not quadratic.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "geometry/walk.h"

namespace zeph {

// Short runs of consecutive segments, sorted by height, under a binary tree of their bounds.
class SegmentIndex {
 public:
  // The points, or the object, must outlive the index unchanged.
  explicit SegmentIndex(std::span<const Point32> path);
  explicit SegmentIndex(const MapObject& object);

  // The runs may point into `ownPoints_`.
  SegmentIndex(const SegmentIndex&) = delete;
  SegmentIndex& operator=(const SegmentIndex&) = delete;

  // visit(Point32, Point32) for each segment whose bounds meet the window, in no particular order. Like a walk, it
  // stops when the visitor returns false and returns whether it ran to its end.
  template <class Visitor>
  bool forEachNear(const Rect32& window, Visitor&& visit) const {
    return search(1, window, visit);
  }

  // Whether the point lies in the area that the segments bound, or on one of them.
  [[nodiscard]] bool encloses(Point32 point) const;

 private:
  struct Run {
    std::span<const Point32> points;
    Rect32 bounds;
  };

  void addRuns(std::span<const Point32> path);
  void buildTree();

  template <class Visitor>
  bool search(std::size_t node, const Rect32& window, Visitor& visit) const {
    const std::size_t firstLeaf = tree_.size() / 2;
    if (node >= firstLeaf + runs_.size() || !rect_Overlap32(tree_[node], window)) return true;
    if (node < firstLeaf) return search(2 * node, window, visit) && search(2 * node + 1, window, visit);
    return obj_ForEachSectionSegment(runs_[node - firstLeaf].points, [&](Point32 a, Point32 b) {
      return !rect_Overlap32(rect_FromPoints32(a, b), window) || detail::goOn(visit, a, b);
    });
  }

  std::vector<Point32> ownPoints_;  // the path of a line or rectangle, which stores none
  std::vector<Run> runs_;
  std::vector<Rect32> tree_;  // node n has the children 2n and 2n + 1; the second half are the leaves
};

}  // namespace zeph
