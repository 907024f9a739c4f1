/*
 * Splits paths into short runs, sorts these by height and builds a tree of bounds over them, which
 * window searches then descend. The runs refer to points held elsewhere, so building copies points
 * just for objects that are not polylines or regions.
 */
#include "geometry/relations/segment_index.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "geometry/relations/containment.h"

namespace zeph {
namespace {

constexpr std::size_t kSegmentsPerRun = 16;

}  // namespace

SegmentIndex::SegmentIndex(std::span<const Point32> path) {
  addRuns(path);
  buildTree();
}

SegmentIndex::SegmentIndex(const MapObject& object) {
  obj_ForEachPath(object, [&](std::span<const Point32> path) {
    if (obj_IsPoly(object)) return addRuns(path);
    // Assigning again would invalidate the runs of an earlier path, so such an object must have a
    // single path.
    ownPoints_.assign(path.begin(), path.end());
    addRuns(ownPoints_);
  });
  buildTree();
}

// The window is a ray from the point to the right, so segments away from it are never counted.
bool SegmentIndex::encloses(Point32 point) const {
  RayCount ray(point);
  forEachNear({point.x, point.y, INT32_MAX, point.y}, ray);
  return ray.inside();
}

// Neighbouring runs share a point so that no segment is lost: 40 points give runs of 17, 17 and 8
// points, or 16 + 16 + 7 = 39 segments.
void SegmentIndex::addRuns(std::span<const Point32> path) {
  for (std::size_t first = 0; first + 1 < path.size(); first += kSegmentsPerRun) {
    const auto points = path.subspan(first, std::min(kSegmentsPerRun + 1, path.size() - first));
    runs_.push_back({points, rect_Bounds32(points)});
  }
}

void SegmentIndex::buildTree() {
  const auto height = [](const Run& run) { return std::int64_t{run.bounds.y1} + run.bounds.y2; };
  std::stable_sort(runs_.begin(), runs_.end(), [&](const Run& a, const Run& b) { return height(a) < height(b); });

  // Five runs give firstLeaf 8 and a tree of 16, whose unused leaves stay empty. Filling parents
  // from the highest node down ensures that their children are ready.
  const std::size_t firstLeaf = std::bit_ceil(runs_.size());
  tree_.assign(2 * firstLeaf, kEmptyRect32);
  for (std::size_t i = 0; i < runs_.size(); ++i) tree_[firstLeaf + i] = runs_[i].bounds;
  for (std::size_t node = firstLeaf - 1; node > 0; --node)
    tree_[node] = rect_Union32(tree_[2 * node], tree_[2 * node + 1]);
}

}  // namespace zeph
