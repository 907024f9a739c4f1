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

// Unites the stadiums as they are.
std::optional<std::vector<Path>> unitePlainly(Lines lines, const SweptEllipse& ellipse) {
  Union band;
  for (const auto line : lines) {
    if (line.size() == 1 && !band.add(ringAround(line.front(), ellipse))) return std::nullopt;
    for (std::size_t i = 1; i < line.size(); ++i) {
      const Point32 from = line[i - 1], to = line[i];
      if (!band.add(from == to ? ringAround(to, ellipse) : stadiumAround(from, to, ellipse))) return std::nullopt;
    }
  }
  return std::move(band).finish();
}

// Truncation moves each point of a half by less than a unit and a half. The halves and strips keep their convex shape,
// on which the outlines of runs rely, while the shorter half axis times the square of the step between points is this
// much; smaller ellipses have their stadiums united as they are.
constexpr double kLeastBend = 16;

// Where the ellipse is the unit circle.
struct CircleSpace {
  double x, y;  // The reciprocal half axes.

  PointD of(PointD point) const { return {point.x * x, point.y * y}; }
};

PointD toD(Point32 point) { return {double(point.x), double(point.y)}; }

// A convex quadrilateral, counter-clockwise, with a tolerance of a unit, and the part of a segment that lies in it.
class Quad {
 public:
  explicit Quad(const std::array<Point32, 4>& corners) {
    for (std::size_t k = 0; k < corners.size(); ++k) {
      const Point32 from = corners[k];
      const Point32 to = corners[(k + 1) % 4];
      convex_ = convex_ && sideOf(from, to, corners[(k + 2) % 4]) > 0;
      const PointD along = rect_VecDiff32(to, from);
      const double length = std::sqrt(rect_Dot(along, along));
      if (length == 0) continue;
      edges_[k].normal = {-along.y / length, along.x / length};
      edges_[k].least = rect_Dot(edges_[k].normal, toD(from)) - kTolerance;
    }
  }

  bool convex() const { return convex_; }

  bool holds(PointD point) const {
    return std::all_of(edges_.begin(), edges_.end(),
                       [&](const Edge& edge) { return rect_Dot(edge.normal, point) >= edge.least; });
  }

  // The parameters in [0, 1] of the points of p + t (q - p) that it holds, lowest first; empty when they cross.
  std::pair<double, double> clip(PointD p, PointD q) const {
    double low = 0, high = 1;
    for (const Edge& edge : edges_) {
      const double at = rect_Dot(edge.normal, p) - edge.least;
      const double change = rect_Dot(edge.normal, q) - rect_Dot(edge.normal, p);
      if (change == 0) {
        if (at < 0) return {1, 0};
      } else if (change > 0) {
        low = std::max(low, -at / change);
      } else {
        high = std::min(high, -at / change);
      }
    }
    return {low, high};
  }

 private:
  static constexpr double kTolerance = 1;

  struct Edge {
    PointD normal{};
    double least = 0;  // The inside is where normal . point >= least.
  };

  std::array<Edge, 4> edges_{};
  bool convex_ = true;
};

// The stadium of one segment, with the strip between its halves. The ring holds the half about the far end from its
// right to its left, then the half about the near end from its left to its right, `half` points each, as the rule
// makes them.
struct Stadium {
  Path ring;
  std::size_t half;
  Quad strip;
  PointD from, to;  // In circle space.

  Stadium(Path points, std::size_t half, Point32 start, Point32 end, CircleSpace space)
      : ring(std::move(points)),
        half(half),
        strip({ring[2 * half - 1], ring[0], ring[half - 1], ring[half]}),
        from(space.of(toD(start))),
        to(space.of(toD(end))) {}

  std::span<const Point32> front() const { return {ring.data(), half}; }
  std::span<const Point32> back() const { return {ring.data() + half, half}; }
  Segment32 rightSide() const { return {ring[2 * half - 1], ring[0]}; }
  Segment32 leftSide() const { return {ring[half - 1], ring[half]}; }

  // Whether a point lies within `reach` of the segment, in circle space.
  bool near(PointD point, double reach) const {
    const PointD along{to.x - from.x, to.y - from.y};
    const PointD off{point.x - from.x, point.y - from.y};
    const double length = rect_Dot(along, along);
    const double t = length == 0 ? 0 : std::clamp(rect_Dot(off, along) / length, 0.0, 1.0);
    const PointD away{off.x - t * along.x, off.y - t * along.y};
    return rect_Dot(away, away) <= reach * reach;
  }
};

// What the outline of a run of stadiums takes at the vertex where one segment ends and the next begins.
struct Joint {
  bool sound = false;        // Otherwise the run breaks here, and each side gets its stadium's whole half.
  Path right;                // From the first segment's right side to the next one's.
  Path left;                 // From the next segment's left side back to the first one's.
  std::vector<Path> extras;  // Halves that stick out of what the outline covers.
};

double crossD(PointD a, PointD b) { return a.x * b.y - a.y * b.x; }

// Where the segment from p to q meets the line through `centre` and `towards`.
PointD onRay(Point32 centre, Point32 towards, Point32 p, Point32 q) {
  const PointD ray = rect_VecDiff32(towards, centre);
  const double atP = crossD(ray, rect_VecDiff32(p, centre));
  const double atQ = crossD(ray, rect_VecDiff32(q, centre));
  const double t = atP == atQ ? 0 : atP / (atP - atQ);
  return {p.x + t * (double(q.x) - p.x), p.y + t * (double(q.y) - p.y)};
}

// Builds the outline of the union of two stadiums that meet at a vertex, side by side, as the overlay would trace it:
// on the outside of the turn the outer of the two halves, with their crossings rounded as the overlay rounds them; on
// the inside the crossing of the two strips' sides. What the outline leaves out of the halves must lie in the strips or
// close to the segments, where the outlines of other vertices cover it; a half that sticks out is kept whole.
class JointBuilder {
 public:
  JointBuilder(const Stadium& before, const Stadium& after, Point32 vertex, CircleSpace space, double reach)
      : before_(before), after_(after), vertex_(vertex), space_(space), reach_(reach) {}

  Joint build() {
    Joint joint;
    if (!before_.strip.convex() || !after_.strip.convex()) return joint;
    const Int128 turn = sideOf(vertexBefore(), vertex_, vertexAfter());
    if (turn == 0) return straight();

    // On the outside of a left turn the right sides meet: from the end of the first half about the vertex, to the
    // end of the second; a right turn has them the other way round on the left.
    const bool left = turn > 0;
    const auto first = left ? before_.front() : after_.back();
    const auto second = left ? after_.back() : before_.front();
    Path outer;
    std::size_t lastOfFirst = 0, firstOfSecond = 0;
    if (!envelope(first, second, left, outer, lastOfFirst, firstOfSecond)) return joint;

    const Segment32 inBefore = left ? before_.leftSide() : before_.rightSide();
    const Segment32 inAfter = left ? after_.leftSide() : after_.rightSide();
    bool rounded = false;
    const auto inner = roundedCrossing(inBefore, inAfter, rounded);
    // The crossing cuts off corners that must lie in both strips, or the sides' sum would leave a gap there. Without
    // it the outline goes through the vertex, which the strips' sides add up to.
    const Point32 cornerBefore = left ? before_.ring[before_.half - 1] : before_.ring[0];
    const Point32 cornerAfter = left ? after_.ring[after_.half] : after_.ring[2 * after_.half - 1];
    (left ? joint.right : joint.left) = std::move(outer);
    if (inner && after_.strip.holds(toD(cornerBefore)) && before_.strip.holds(toD(cornerAfter))) {
      (left ? joint.left : joint.right) = {*inner};
    } else if (left) {
      joint.left = {cornerAfter, vertex_, cornerBefore};
    } else {
      joint.right = {cornerBefore, vertex_, cornerAfter};
    }

    // The first half past the end of the outline's arc, and the second before its start.
    const Point32 start = first.front();
    const Point32 end = second.back();
    keepUnlessCovered(first, onRay(vertex_, end, first[lastOfFirst], first[lastOfFirst + 1]),
                      first.subspan(lastOfFirst + 1), joint);
    keepUnlessCovered(second, onRay(vertex_, start, second[firstOfSecond - 1], second[firstOfSecond]),
                      std::span(second.begin(), firstOfSecond), joint, true);
    joint.sound = true;
    return joint;
  }

 private:
  Point32 vertexBefore() const { return before_.ring[before_.half]; }  // any point behind: the near half's start
  Point32 vertexAfter() const { return after_.ring[0]; }

  // Segments in the same direction give the same points about the vertex, which the outline passes.
  Joint straight() {
    Joint joint;
    const Point32 right = before_.ring[0];
    const Point32 left = before_.ring[before_.half - 1];
    if (right != after_.ring[2 * after_.half - 1] || left != after_.ring[after_.half]) return joint;
    joint.right = {right};
    joint.left = {left};
    for (const auto half : {before_.front(), after_.back()})
      keepUnlessCovered(half, toD(half[0]), half.subspan(1), joint);
    joint.sound = true;
    return joint;
  }

  // The outline of two halves about the vertex, counter-clockwise from the first point of `first` to the last of
  // `second`, each point strictly outside the other half. Also the last point of `first` before the end of that arc,
  // and the first of `second` after its start. `firstIsBefore` tells which half the overlay would meet first.
  bool envelope(std::span<const Point32> first, std::span<const Point32> second, bool firstIsBefore, Path& outline,
                std::size_t& lastOfFirst, std::size_t& firstOfSecond) const {
    const Point32 start = first.front();
    const Point32 end = second.back();
    const auto turnFrom = [&](Point32 a, Point32 b) { return sideOf(vertex_, a, b); };
    if (turnFrom(start, end) <= 0) return false;
    lastOfFirst = 0;
    while (lastOfFirst + 1 < first.size() && turnFrom(end, first[lastOfFirst + 1]) < 0) ++lastOfFirst;
    firstOfSecond = second.size() - 1;
    while (firstOfSecond > 0 && turnFrom(start, second[firstOfSecond - 1]) > 0) --firstOfSecond;
    if (lastOfFirst + 1 >= first.size() || firstOfSecond == 0) return false;

    std::size_t a = 0, b = firstOfSecond - 1;  // The current edges of each.
    if (sideOf(second[b], second[b + 1], start) >= 0) return false;
    bool firstOuter = true;
    outline = {start};
    while (true) {
      const Segment32 edgeA{first[a], first[a + 1]};
      const Segment32 edgeB{second[b], second[b + 1]};
      bool rounded = false;
      const auto crossing =
          firstIsBefore ? roundedCrossing(edgeA, edgeB, rounded) : roundedCrossing(edgeB, edgeA, rounded);
      if (crossing) {
        outline.push_back(*crossing);
        firstOuter = !firstOuter;
      }
      const Int128 order = turnFrom(first[a + 1], second[b + 1]);
      if (order == 0) return false;
      if (order < 0) {
        // The second half's next point comes first.
        const Point32 next = second[b + 1];
        const Int128 side = sideOf(edgeA.start, edgeA.end, next);
        if (side == 0 || (side < 0) == firstOuter) return false;
        if (!firstOuter) outline.push_back(next);
        if (b + 2 == second.size()) return !firstOuter;
        ++b;
      } else {
        const Point32 next = first[a + 1];
        const Int128 side = sideOf(edgeB.start, edgeB.end, next);
        if (side == 0 || (side < 0) != firstOuter) return false;
        if (firstOuter) outline.push_back(next);
        ++a;
        if (a + 1 >= first.size()) return false;
      }
    }
  }

  // Which of the strips (bits 0 and 1) and the places near the two segments (bits 2 and 3) hold a point. All of these
  // hold the vertex, so they hold the triangle between the vertex and any segment that they hold.
  unsigned holders(PointD point) const {
    const PointD inCircle = space_.of(point);
    return unsigned{before_.strip.holds(point)} | unsigned{after_.strip.holds(point)} << 1 |
           unsigned{before_.near(inCircle, reach_)} << 2 | unsigned{after_.near(inCircle, reach_)} << 3;
  }

  // Whether the segment between two points lies in what holds them: from where it leaves a strip that holds one end,
  // what holds the other end must hold the rest.
  bool covered(PointD p, unsigned atP, PointD q, unsigned atQ) const {
    if ((atP & atQ) != 0) return true;
    const Quad* strips[] = {&before_.strip, &after_.strip};
    for (unsigned k = 0; k < 2; ++k) {
      const bool fromP = (atP & (1u << k)) != 0;
      if (!fromP && (atQ & (1u << k)) == 0) continue;
      const auto [low, high] = strips[k]->clip(p, q);
      const double t = fromP ? high : low;
      if ((holders({p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)}) & (fromP ? atQ : atP)) != 0) return true;
    }
    return false;
  }

  // The part of `half` that the outline leaves out runs from `restStart` along `rest`, backwards when asked.
  void keepUnlessCovered(std::span<const Point32> half, PointD restStart, std::span<const Point32> rest, Joint& joint,
                         bool backwards = false) const {
    PointD from = restStart;
    unsigned atFrom = holders(from);
    for (std::size_t k = 0; k < rest.size(); ++k) {
      const PointD to = toD(rest[backwards ? rest.size() - 1 - k : k]);
      const unsigned atTo = holders(to);
      if (!covered(from, atFrom, to, atTo)) {
        joint.extras.emplace_back(half.begin(), half.end());
        return;
      }
      from = to;
      atFrom = atTo;
    }
  }

  const Stadium& before_;
  const Stadium& after_;
  Point32 vertex_;
  CircleSpace space_;
  double reach_;
};

// The stadiums of one line's segments, none of them of zero length, and the outlines of their runs.
class Runs {
 public:
  Runs(const SweptEllipse& ellipse, std::size_t half)
      : ellipse_(ellipse), half_(half), space_{1 / ellipse.dx, 1 / ellipse.dy} {
    // Truncation moves a point by less than a unit each way; a few more keep clear of it.
    constexpr double kSlack = 3;
    const double step = pi / static_cast<double>(half - 1);
    reach_ = std::cos(step / 2) - kSlack / std::min(ellipse.dx, ellipse.dy);
  }

  void add(Point32 from, Point32 to) {
    stadiums_.emplace_back(stadiumAround(from, to, ellipse_), half_, from, to, space_);
    vertices_.push_back(to);
  }

  // Adds each run's outline, and the halves that stick out of them, to `rings`.
  void finish(std::vector<Path>& rings) {
    if (stadiums_.empty()) return;
    std::vector<Joint> joints(stadiums_.size());
    for (std::size_t j = 1; j < stadiums_.size(); ++j) {
      joints[j] = JointBuilder(stadiums_[j - 1], stadiums_[j], vertices_[j - 1], space_, reach_).build();
      for (Path& extra : joints[j].extras) rings.push_back(std::move(extra));
    }
    for (std::size_t first = 0; first < stadiums_.size();) {
      std::size_t last = first;
      while (last + 1 < stadiums_.size() && joints[last + 1].sound) ++last;
      rings.push_back(outline(joints, first, last));
      first = last + 1;
    }
    stadiums_.clear();
    vertices_.clear();
  }

 private:
  // Round the near half of the first stadium, forward along the right sides, round the far half of the last and back
  // along the left sides.
  Path outline(const std::vector<Joint>& joints, std::size_t first, std::size_t last) const {
    if (first == last) return stadiums_[first].ring;
    const auto back = stadiums_[first].back();
    Path ring(back.begin(), back.end());
    for (std::size_t j = first + 1; j <= last; ++j)
      ring.insert(ring.end(), joints[j].right.begin(), joints[j].right.end());
    const auto front = stadiums_[last].front();
    ring.insert(ring.end(), front.begin(), front.end());
    for (std::size_t j = last; j > first; --j) ring.insert(ring.end(), joints[j].left.begin(), joints[j].left.end());
    return ring;
  }

  SweptEllipse ellipse_;
  std::size_t half_;
  CircleSpace space_;
  double reach_;
  std::vector<Stadium> stadiums_;
  std::vector<Point32> vertices_;  // Where each stadium's segment ends.
};

std::optional<std::vector<Path>> uniteAtOnce(const std::vector<Path>& rings) {
  Operands operands;
  for (const Path& ring : rings) operands.addPath(ring, true);
  operands.beginSecond();
  return Arrangement(operands).rings([](Winding winding) { return winding.first > 0; });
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
  const int halfTurn = (ellipse.pointsPerTurn + 1) / 2;
  const double step = pi / halfTurn;
  const std::size_t half = static_cast<std::size_t>(halfTurn) + 1;
  if (std::min(ellipse.dx, ellipse.dy) * step * step < kLeastBend) return unitePlainly(lines, ellipse);

  std::vector<Path> rings;
  Runs runs(ellipse, half);
  std::size_t shapes = 0;  // A lone stadium or ellipse comes out as it is.
  for (const auto line : lines) {
    shapes += std::max<std::size_t>(line.size(), 2) - 1;
    if (line.size() == 1) rings.push_back(ringAround(line.front(), ellipse));
    for (std::size_t i = 1; i < line.size(); ++i) {
      if (line[i - 1] != line[i]) {
        runs.add(line[i - 1], line[i]);
        continue;
      }
      // A segment of zero length buffers as the ellipse about its point, and the runs break there.
      runs.finish(rings);
      rings.push_back(ringAround(line[i], ellipse));
    }
    runs.finish(rings);
  }
  if (shapes == 1) return rings;
  return uniteAtOnce(rings);
}

}  // namespace zeph::overlay
