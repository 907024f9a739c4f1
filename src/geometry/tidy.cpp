#include "geometry/tidy.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <numeric>
#include <optional>
#include <utility>
#include <vector>

#include "geometry/bounds_tree.h"
#include "geometry/exact.h"
#include "geometry/measures/measures.h"
#include "geometry/relations/containment.h"
#include "geometry/relations/segment_index.h"
#include "geometry/walk.h"

namespace zeph {
namespace {

// Indices of sections.
using Order = std::vector<std::size_t>;

double doubledArea(std::span<const Point32> ring) { return std::abs(obj_StoredDoubledArea(ring)); }

Order largestFirst(const MapObject& object) {
  const auto sizeOf = object.kind() == ObjType::Region ? doubledArea : obj_StoredLength;
  std::vector<double> sizes;
  obj_ForEachPath(object, [&](std::span<const Point32> points) { sizes.push_back(sizeOf(points)); });
  Order order(sizes.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return sizes[a] > sizes[b]; });
  return order;
}

// Whether the exact middle of a segment lies inside a ring; nothing when it lies on it.
std::optional<bool> middleInside(Point32 a, Point32 b, const SegmentIndex& ring) {
  const Offset64 twice{std::int64_t{a.x} + b.x, std::int64_t{a.y} + b.y};
  const auto fromMiddle = [&](Point32 p) { return Offset64{2LL * p.x - twice.x, 2LL * p.y - twice.y}; };
  const auto y = static_cast<std::int32_t>(twice.y >> 1);
  const Rect32 ray{static_cast<std::int32_t>(twice.x >> 1), y, std::numeric_limits<std::int32_t>::max(), y};

  bool inside = false;
  const bool offRing = ring.forEachNear(ray, [&](Point32 start, Point32 end) {
    const Offset64 from = fromMiddle(start);
    const Offset64 to = fromMiddle(end);
    const Int128 turn = geom_Cross(from, to);
    if ((from.y > 0) != (to.y > 0) && (turn > 0) == (to.y > 0)) inside = !inside;
    return turn != 0 || geom_Dot(from, to) > 0;
  });
  return offRing ? std::optional(inside) : std::nullopt;
}

// Whether every point lies in the ring or on it, as SegmentIndex::encloses tells of each. The segments that the ray
// from any of them can meet are visited once, and each meets the points at its heights.
bool allEnclosed(std::span<const Point32> points, const SegmentIndex& ring) {
  std::vector<Point32> byHeight(points.begin(), points.end());
  const auto lower = [](Point32 a, Point32 b) { return a.y < b.y; };
  std::sort(byHeight.begin(), byHeight.end(), lower);
  const Rect32 bounds = rect_Bounds32(points);
  constexpr std::uint8_t kOddCrossings = 1, kOnRing = 2;
  std::vector<std::uint8_t> found(byHeight.size());
  // The segments come in runs along the ring, so the first point at a segment's height is looked for near the last.
  auto last = byHeight.begin();
  const auto firstAtOrAbove = [&](std::int32_t low) {
    constexpr int kNear = 8;
    int steps = 0;
    for (; steps < kNear && last != byHeight.begin() && std::prev(last)->y >= low; ++steps) --last;
    for (; steps < kNear && last != byHeight.end() && last->y < low; ++steps) ++last;
    if (steps == kNear) last = std::lower_bound(byHeight.begin(), byHeight.end(), Point32{0, low}, lower);
    return last;
  };
  ring.forEachNear({bounds.x1, bounds.y1, std::numeric_limits<std::int32_t>::max(), bounds.y2},
                   [&](Point32 a, Point32 b) {
                     const auto first = firstAtOrAbove(std::min(a.y, b.y));
                     const std::int32_t top = std::max(a.y, b.y);
                     for (auto point = first; point != byHeight.end() && point->y <= top; ++point) {
                       const RayCrossing crossing = spat_RayCrossing(*point, a, b);
                       std::uint8_t& bits = found[static_cast<std::size_t>(point - byHeight.begin())];
                       if (crossing == RayCrossing::Crosses) bits ^= kOddCrossings;
                       if (crossing == RayCrossing::OnBoundary) bits |= kOnRing;
                     }
                   });
  return std::all_of(found.begin(), found.end(), [](std::uint8_t bits) { return bits != 0; });
}

// Tells which rings lie in which. A ring is indexed the first time the bounds of another fit in its own.
class RingNesting {
 public:
  explicit RingNesting(const CoordBlock& coords) : coords_(coords), indexes_(coords.sections.size()) {}

  bool liesIn(std::size_t inner, std::size_t outer) {
    if (!rect_Inside32(coords_.sections[inner].mbr, coords_.sections[outer].mbr)) return false;
    std::optional<SegmentIndex>& index = indexes_[outer];
    if (!index) index.emplace(coords_.pointsOf(coords_.sections[outer]));
    const auto points = coords_.pointsOf(coords_.sections[inner]);
    if (!enclosesAll(*index, points)) return false;

    // A ring in a bay of the other can touch it with every vertex.
    for (std::size_t i = 1; i < points.size(); ++i) {
      if (const auto inside = middleInside(points[i - 1], points[i], *index)) return *inside;
    }
    return true;
  }

 private:
  // Point by point, or all at once when there are many.
  static bool enclosesAll(const SegmentIndex& index, std::span<const Point32> points) {
    constexpr std::size_t kMany = 32;
    if (points.size() >= kMany) return index.encloses(points[0]) && allEnclosed(points, index);
    return std::all_of(points.begin(), points.end(), [&](Point32 point) { return index.encloses(point); });
  }

  const CoordBlock& coords_;
  std::vector<std::optional<SegmentIndex>> indexes_;
};

// Puts each hole behind its ring in `order`, which is sorted by area, and counts it there. The first ring not yet
// placed is the next outer ring; its holes are the later rings that lie in it and in none of its holes found before
// them. A ring can lie in another only when its bounds do, so each outer ring looks only at the rings whose bounds lie
// in its own, and each of those only at the holes whose bounds hold its own.
void assignHoles(CoordBlock& coords, Order& order) {
  std::vector<Rect32> bounds;  // by place in `order`
  bounds.reserve(order.size());
  for (const std::size_t ring : order) bounds.push_back(coords.sections[ring].mbr);
  BoundsTree unplaced(bounds, true);
  RingNesting nesting(coords);

  Order placed;
  placed.reserve(order.size());
  std::vector<std::size_t> inBounds;
  std::vector<Rect32> inBoundsRects;
  for (std::size_t outer = 0; outer < order.size(); ++outer) {
    if (!unplaced.isOn(outer)) continue;
    unplaced.switchOff(outer);
    placed.push_back(order[outer]);

    inBounds.clear();
    unplaced.forEachInside(bounds[outer], [&](std::size_t ring) { inBounds.push_back(ring); });
    if (inBounds.empty()) continue;  // its hole count stays 0
    std::sort(inBounds.begin(), inBounds.end());
    inBoundsRects.clear();
    for (const std::size_t ring : inBounds) inBoundsRects.push_back(bounds[ring]);
    BoundsTree holes(inBoundsRects, false);

    std::size_t holeCount = 0;
    for (std::size_t i = 0; i < inBounds.size(); ++i) {
      const std::size_t ring = order[inBounds[i]];
      if (!nesting.liesIn(ring, order[outer])) continue;
      const auto inHole = [&](std::size_t hole) { return nesting.liesIn(ring, order[inBounds[hole]]); };
      if (holes.anyHolding(bounds[inBounds[i]], inHole)) continue;
      holes.switchOn(i);
      unplaced.switchOff(inBounds[i]);
      placed.push_back(ring);
      ++holeCount;
    }
    coords.sections[order[outer]].holeCount = static_cast<std::uint16_t>(holeCount);
  }
  order = std::move(placed);
}

bool sortSections(MapObject& object) {
  std::vector<ObjectSection>& sections = object.coords.sections;
  for (ObjectSection& section : sections) section.holeCount = 0;
  if (sections.size() < 2) return false;

  Order order = largestFirst(object);
  if (object.kind() == ObjType::Region) assignHoles(object.coords, order);
  if (std::is_sorted(order.begin(), order.end())) return false;

  const std::vector<ObjectSection> unsorted = sections;
  std::transform(order.begin(), order.end(), sections.begin(), [&](std::size_t i) { return unsorted[i]; });
  return true;
}

// Where the segments of the first ring and its holes cross the line at height y, from left to right. A segment
// crosses when one end lies below the line and the other on it or above.
std::vector<double> crossingsAt(const CoordBlock& coords, std::int32_t y) {
  std::vector<double> crossings;
  for (const ObjectSection& ring : std::span(coords.sections).first(1 + coords.holesOf(0).size())) {
    if (ring.mbr.y1 >= y || ring.mbr.y2 < y) continue;  // no segment of it crosses the line
    obj_ForEachSectionSegment(coords.pointsOf(ring), [&](Point32 a, Point32 b) {
      if ((a.y < y) == (b.y < y)) return;
      const PointD step = rect_VecDiff32(b, a);
      crossings.push_back(a.x + step.x * (static_cast<double>(y) - a.y) / step.y);
    });
  }
  std::sort(crossings.begin(), crossings.end());
  return crossings;
}

// A point of whole units within a stretch of the line between two crossings that the region holds, the one nearest
// the stretch's middle; with `strictly`, only between them. The leftmost such stretch that has one gives it.
std::optional<Point32> pointInStretch(const MapObject& region, std::span<const double> crossings, std::int32_t y,
                                      bool strictly) {
  for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
    const double low = strictly ? std::floor(crossings[i]) + 1 : std::ceil(crossings[i]);
    const double high = strictly ? std::ceil(crossings[i + 1]) - 1 : std::floor(crossings[i + 1]);
    if (low > high) continue;
    const double x = std::clamp(std::round((crossings[i] + crossings[i + 1]) / 2), low, high);
    const Point32 point{static_cast<std::int32_t>(x), y};
    if (spat_PointInRegion(point, region)) return point;
  }
  return std::nullopt;
}

// The centre of the first ring's bounds or, when that is outside, the middle of the leftmost stretch of the ring at
// the same height, its ends and the middle truncated. Truncation moves a point towards x = 0, which can take it out
// of a stretch narrower than a unit or two; then the stretch's middle is rounded into it, or into the next stretch
// that has room, and failing that the first ring's first point.
Point32 regionLabelPoint(const MapObject& region) {
  const CoordBlock& coords = region.coords;
  const ObjectSection& first = coords.sections.front();
  const Point32 centre = rect_Center32(first.mbr);
  if (first.pointCount <= 2 || spat_PointInRegion(centre, region)) return centre;

  const std::vector<double> crossings = crossingsAt(coords, centre.y);
  Point32 outside = centre;
  if (crossings.size() >= 2) {
    const auto truncated = [&](std::size_t i) { return static_cast<std::int64_t>(crossings[i]); };
    const Point32 middle{static_cast<std::int32_t>((truncated(0) + truncated(1)) / 2), centre.y};
    if (spat_PointInRegion(middle, region)) return middle;
    if (const auto inside = pointInStretch(region, crossings, centre.y, true)) return *inside;
    if (const auto inside = pointInStretch(region, crossings, centre.y, false)) return *inside;
    outside = middle;
  }
  // Where the line meets the region in no point of whole units (it runs along the lowest side of a ring one unit high,
  // or crosses a sliver), the first ring's first point, which lies on the region's boundary.
  const Point32 corner = coords.pointsOf(first).front();
  return spat_PointInRegion(corner, region) ? corner : outside;
}

Point32 polylineLabelPoint(std::span<const Point32> points) {
  return rect_Midpoint32(points[(points.size() - 1) / 2], points[points.size() / 2]);
}

}  // namespace

bool obj_NormalizeRings(MapObject& object, LabelPointRule rule) {
  if (!obj_IsPoly(object) || object.coordsOmitted) return false;
  obj_UpdateMBR(object);
  const bool reordered = sortSections(object);

  const CoordBlock& coords = object.coords;
  if (coords.sections.empty() || coords.sections.front().pointCount == 0) return reordered;
  Point32& label = object.poly().labelPoint;
  if (object.kind() == ObjType::Polyline) {
    label = polylineLabelPoint(coords.pointsOf(coords.sections.front()));
  } else if (rule == LabelPointRule::Recompute || !obj_LabelInside(object, label)) {
    label = regionLabelPoint(object);
  }
  return reordered;
}

bool obj_LabelInside(const MapObject& object, Point32 point) {
  return object.kind() != ObjType::Region || spat_PointInRegion(point, object);
}

bool obj_SetLabelPoint(MapObject& object, Point32 point, bool mustBeInside) {
  if (!obj_IsPoly(object) || (mustBeInside && !obj_LabelInside(object, point))) return false;
  object.poly().labelPoint = point;
  return true;
}

}  // namespace zeph
