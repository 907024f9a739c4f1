#include "geometry/overlay/snap_rounding.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "geometry/overlay/segment_tree.h"

namespace zeph::overlay {
namespace {

// A point that a segment is to pass through.
struct Cut {
  std::uint32_t segment;
  Point32 point;
};

// Whether a segment whose box holds `centre` enters its square, which has its left and lower edges only.
// `side` is the side of the segment that the centre lies on.
bool entersSquare(const Segment32& segment, Int128 side) {
  const Offset64 along = geom_Offset(segment.start, segment.end);
  const Int128 reach = std::abs(along.x) + std::abs(along.y);
  const bool meetsLowerLeftCorner = 2 * side == along.x - along.y;
  return (-reach < 2 * side && 2 * side < reach) || meetsLowerLeftCorner;
}

// Whether `point` lies in the box of the segment and is neither of its ends.
bool withinBox(const Segment32& segment, Point32 point) {
  return rect_PointIn32(point, rect_FromPoints32(segment.start, segment.end)) && point != segment.start &&
         point != segment.end;
}

class CutFinder {
 public:
  explicit CutFinder(std::span<const Segment32> segments) : segments_(segments), tree_(segments) {}

  std::vector<Cut> find() && {
    tree_.forEachPair([this](std::uint32_t i, std::uint32_t j) { examine(i, j); });

    std::sort(crossings_.begin(), crossings_.end(), [](Point32 a, Point32 b) { return keyOf(a) < keyOf(b); });
    crossings_.erase(std::unique(crossings_.begin(), crossings_.end()), crossings_.end());
    for (const Point32 crossing : crossings_) {
      tree_.forEachAt(crossing, [&](std::uint32_t i) { offer(i, crossing); });
    }
    if (rounded_) cuts_.insert(cuts_.end(), nearMisses_.begin(), nearMisses_.end());
    return std::move(cuts_);
  }

 private:
  void offer(std::uint32_t index, Point32 hot) {
    const Segment32& segment = segments_[index];
    if (!withinBox(segment, hot)) return;
    const Int128 side = sideOf(segment.start, segment.end, hot);
    if (entersSquare(segment, side)) (side == 0 ? cuts_ : nearMisses_).push_back({index, hot});
  }

  void examine(std::uint32_t i, std::uint32_t j) {
    const Segment32& a = segments_[i];
    const Segment32& b = segments_[j];
    if (a.end == b.start) {  // Most pairs are neighbours in a ring, which cannot cross.
      offer(i, b.end);
      offer(j, a.start);
      return;
    }
    offer(i, b.start);
    offer(i, b.end);
    offer(j, a.start);
    offer(j, a.end);

    if (const auto crossing = roundedCrossing(a, b, rounded_)) crossings_.push_back(*crossing);
  }

  std::span<const Segment32> segments_;
  SegmentTree tree_;
  std::vector<Point32> crossings_;
  std::vector<Cut> cuts_;        // Hot centres that lie exactly on a segment.
  std::vector<Cut> nearMisses_;  // Those that it only passes.
  bool rounded_ = false;
};

}  // namespace

std::vector<Fragment> snapRound(std::span<const Segment32> segments) {
  std::vector<Cut> cuts = CutFinder(segments).find();
  std::sort(cuts.begin(), cuts.end(), [segments](const Cut& a, const Cut& b) {
    if (a.segment != b.segment) return a.segment < b.segment;
    const Segment32& segment = segments[a.segment];
    return geom_Dot(geom_Offset(segment.start, segment.end), geom_Offset(a.point, b.point)) > 0;
  });

  std::vector<Fragment> fragments;
  fragments.reserve(segments.size() + cuts.size());
  auto cut = cuts.begin();
  for (std::uint32_t i = 0; i < segments.size(); ++i) {
    Point32 from = segments[i].start;
    for (; cut != cuts.end() && cut->segment == i; ++cut) {
      if (cut->point != from) fragments.push_back({from, cut->point, i});
      from = cut->point;
    }
    fragments.push_back({from, segments[i].end, i});
  }
  return fragments;
}

}  // namespace zeph::overlay
