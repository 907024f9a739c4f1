#include "geometry/overlay/band.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

#include "geometry/outline.h"
#include "geometry/overlay/arrangement.h"

namespace zeph::overlay {
namespace {

using std::numbers::pi;

// Fewer points than this make no area around a point: it gets a diamond instead.
constexpr int kMinRingPoints = 3;
constexpr int kDiamondPoints = 4;

// Unites shapes in a balanced order as they come, so that each edge takes part in few unions: a few shapes that come
// one after the other make a part, and a few parts of a level make one of the next.
class Union {
 public:
  // `ring` winds counter-clockwise around its shape.
  [[nodiscard]] bool add(Path ring) {
    group_.push_back(std::move(ring));
    return group_.size() < kFanIn || closeGroup();
  }

  // A lone shape comes out as it went in.
  std::optional<std::vector<Path>> finish() && {
    if (parts_.empty() && group_.size() <= 1) return std::move(group_);
    if (!group_.empty() && !closeGroup()) return std::nullopt;
    if (parts_.size() > 1 && !uniteLast(parts_.size())) return std::nullopt;
    return std::move(parts_.back().rings);
  }

 private:
  struct Part {
    std::vector<Path> rings;
    int level;
  };

  static constexpr std::size_t kFanIn = 4;

  bool closeGroup() {
    auto rings = unite(group_);
    group_.clear();
    if (!rings) return false;
    parts_.push_back({std::move(*rings), 0});
    while (parts_.size() >= kFanIn && parts_[parts_.size() - kFanIn].level == parts_.back().level) {
      if (!uniteLast(kFanIn)) return false;
    }
    return true;
  }

  bool uniteLast(std::size_t count) {
    std::vector<Path> rings;
    for (auto part = parts_.end() - static_cast<std::ptrdiff_t>(count); part != parts_.end(); ++part) {
      std::move(part->rings.begin(), part->rings.end(), std::back_inserter(rings));
    }
    const int level = parts_.back().level + 1;
    parts_.resize(parts_.size() - count);
    auto united = unite(rings);
    if (united) parts_.push_back({std::move(*united), level});
    return united.has_value();
  }

  static std::optional<std::vector<Path>> unite(const std::vector<Path>& rings) {
    Operands operands;
    for (const Path& ring : rings) operands.addPath(ring, true);
    operands.beginSecond();
    return Arrangement(operands).rings([](Winding winding) { return winding.first > 0; });
  }

  std::vector<Part> parts_;
  std::vector<Path> group_;
};

// The quadrilateral of a stadium between its two halves, and whether a point lies well inside it. A point of another
// stadium's half that lies there, with its neighbours, need not be traced: the strip covers the corner cut off.
class Strip {
 public:
  // Inside by this much, a point is far from any boundary of the union, and from the squares that rounding bends
  // segments through.
  static constexpr double kDepth = 4;

  // The halves of `stadium` have `half` points each.
  Strip(const Path& stadium, std::size_t half)
      : edges_{edge(stadium[0], stadium[half - 1]), edge(stadium[half - 1], stadium[half]),
               edge(stadium[half], stadium[2 * half - 1]), edge(stadium[2 * half - 1], stadium[0])} {
    const std::array corners{stadium[0], stadium[half - 1], stadium[half], stadium[2 * half - 1]};
    bool convex = true;
    for (std::size_t k = 0; k < corners.size(); ++k) {
      convex = convex && sideOf(corners[k], corners[(k + 1) % 4], corners[(k + 2) % 4]) > 0;
    }
    bounds_ = rect_Union32(rect_FromPoints32(corners[0], corners[1]), rect_FromPoints32(corners[2], corners[3]));
    if (!convex) bounds_ = {kLeastCoordinate, kLeastCoordinate, kMostCoordinate, kMostCoordinate};
  }

  bool holdsDeeply(Point32 point) const {
    // What a convex strip holds lies within its corners' bounds, which most points are far from.
    return rect_PointIn32(point, bounds_) && std::all_of(edges_.begin(), edges_.end(), [&](const Edge& edge) {
             return edge.normal.x * point.x + edge.normal.y * point.y >= edge.least;
           });
  }

 private:
  // The inside is where normal . point >= least.
  struct Edge {
    PointD normal;
    double least;
  };

  static Edge edge(Point32 from, Point32 to) {
    const PointD along = rect_VecDiff32(to, from);
    const double length = std::sqrt(rect_Dot(along, along));
    if (length == 0) return {{0, 0}, 1};  // holds nothing
    const PointD normal{-along.y / length, along.x / length};
    return {normal, normal.x * from.x + normal.y * from.y + kDepth};
  }

  static constexpr std::int32_t kLeastCoordinate = std::numeric_limits<std::int32_t>::min();
  static constexpr std::int32_t kMostCoordinate = std::numeric_limits<std::int32_t>::max();

  std::array<Edge, 4> edges_;
  Rect32 bounds_;
};

// Strips of this many segments on either side are tried.
constexpr std::size_t kNeighbours = 3;

// Truncation moves each point of a half by less than a unit and a half. The halves and strips keep their convex shape,
// on which the thinning relies, while the shorter half axis times the square of the step between points is this much.
constexpr double kLeastBend = 16;

// Leaves out the points of each stadium's halves that lie, with the points kept before and after them, deep inside the
// strip of a neighbour. Each cut takes off a triangle of a half, which that strip covers, and the strips stay whole, so
// the union does not change. The stadiums all have two halves of `half` points.
void thin(std::vector<Path>& stadiums, std::size_t half) {
  std::vector<Strip> strips;
  strips.reserve(stadiums.size());
  for (const Path& stadium : stadiums) strips.emplace_back(stadium, half);

  std::vector<std::uint8_t> holders(2 * half);  // Bit k: the strip of the k-th neighbour holds the point.
  for (std::size_t i = 0; i < stadiums.size(); ++i) {
    const std::size_t first = i < kNeighbours ? 0 : i - kNeighbours;
    const std::size_t last = std::min(stadiums.size() - 1, i + kNeighbours);
    Path& stadium = stadiums[i];
    for (std::size_t p = 0; p < stadium.size(); ++p) {
      std::uint8_t bits = 0;
      for (std::size_t k = first; k <= last; ++k) {
        if (k != i && strips[k].holdsDeeply(stadium[p])) bits |= std::uint8_t(1u << (k - first - (k > i)));
      }
      holders[p] = bits;
    }

    Path kept;
    for (std::size_t start = 0; start < stadium.size(); start += half) {
      std::uint8_t before = holders[start];
      kept.push_back(stadium[start]);
      for (std::size_t p = start + 1; p + 1 < start + half; ++p) {
        if ((before & holders[p] & holders[p + 1]) != 0) continue;
        kept.push_back(stadium[p]);
        before = holders[p];
      }
      kept.push_back(stadium[start + half - 1]);
    }
    stadium = std::move(kept);
  }
}

}  // namespace

Path ringAround(Point32 centre, const SweptEllipse& ellipse, TurnEnd end) {
  const int count = ellipse.pointsPerTurn < kMinRingPoints ? kDiamondPoints : ellipse.pointsPerTurn;
  return obj_EllipseRingPoints(centre, {ellipse.dx, ellipse.dy}, count + (end == TurnEnd::Kept ? 1 : 0), 0,
                               2 * pi / count);
}

Path stadiumAround(Point32 from, Point32 to, const SweptEllipse& ellipse) {
  if (from == to) return ringAround(from, ellipse);
  if (ellipse.dx == 0 && ellipse.dy == 0) return {from, to};

  // The ellipse touches the sides where its radius is square to the segment, in the space where it is a circle.
  const double across = (static_cast<double>(to.x) - from.x) / (ellipse.dx == 0 ? 1 : ellipse.dx);
  const double down = (static_cast<double>(from.y) - to.y) / (ellipse.dy == 0 ? 1 : ellipse.dy);
  const double start = from.y == to.y ? pi / 2 : std::atan(across / down);
  const int halfTurn = (ellipse.pointsPerTurn + 1) / 2;
  const auto half = [&](Point32 centre, Point32 awayFrom) {
    return obj_EllipseRingPoints(centre, {ellipse.dx, ellipse.dy}, halfTurn + 1, start, pi / halfTurn, awayFrom);
  };
  Path ring = half(to, from);
  const Path back = half(from, to);
  ring.insert(ring.end(), back.begin(), back.end());
  return ring;
}

std::optional<std::vector<Path>> bandAround(Lines lines, const SweptEllipse& ellipse) {
  Union band;
  const int halfTurn = (ellipse.pointsPerTurn + 1) / 2;
  const double step = pi / halfTurn;
  const bool thinned = std::min(ellipse.dx, ellipse.dy) * step * step >= kLeastBend;
  const std::size_t half = static_cast<std::size_t>(halfTurn) + 1;
  std::vector<Path> stadiums;
  for (const auto line : lines) {
    if (line.size() == 1 && !band.add(ringAround(line.front(), ellipse))) return std::nullopt;
    for (std::size_t i = 1; i < line.size(); ++i) {
      // Equal points give a whole ellipse, which is no stadium: the stadiums on either side are thinned apart.
      const bool isStadium = line[i - 1] != line[i];
      if (isStadium) stadiums.push_back(stadiumAround(line[i - 1], line[i], ellipse));
      if (isStadium && i + 1 < line.size()) continue;
      if (thinned) thin(stadiums, half);
      for (Path& stadium : stadiums) {
        if (!band.add(std::move(stadium))) return std::nullopt;
      }
      stadiums.clear();
      if (!isStadium && !band.add(ringAround(line[i], ellipse))) return std::nullopt;
    }
  }
  return std::move(band).finish();
}

}  // namespace zeph::overlay
