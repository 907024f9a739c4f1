#include "geometry/overlay/band.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

#include "geometry/measures/measures.h"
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
  static constexpr std::size_t kFanIn = 4;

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

// Truncation moves a point by less than a unit in x and in y, so the points of a half keep their order about its
// centre while they lie more than twice the diagonal of a unit apart, as the outlines of runs need; the stadiums of
// smaller ellipses are united as they are.
constexpr double kLeastSpacing = 3;

// A half of fewer points is a bare diameter through the vertex, with no arc on the outside of a turn for an outline to
// go round.
constexpr std::size_t kLeastHalfPoints = 3;

// Whether points of the halves about the lines are clamped to the coordinate limit, which bends the halves out of
// the shape that the outlines of runs rely on.
bool meetsTheLimit(Lines lines, const SweptEllipse& ellipse) {
  return std::any_of(lines.begin(), lines.end(), [&](std::span<const Point32> line) {
    if (line.empty()) return false;
    const Rect32 bounds = rect_Bounds32(line);
    return bounds.x1 - ellipse.dx <= -kCoordinateLimit || bounds.x2 + ellipse.dx >= kCoordinateLimit ||
           bounds.y1 - ellipse.dy <= -kCoordinateLimit || bounds.y2 + ellipse.dy >= kCoordinateLimit;
  });
}

// The angle at which a stadium's halves start: where the ellipse touches the lines along the segment's sides, its
// radius is square to the segment in the space where it is a circle.
double stadiumStart(Point32 from, Point32 to, const SweptEllipse& ellipse) {
  const double across = (static_cast<double>(to.x) - from.x) / (ellipse.dx == 0 ? 1 : ellipse.dx);
  const double down = (static_cast<double>(from.y) - to.y) / (ellipse.dy == 0 ? 1 : ellipse.dy);
  return from.y == to.y ? pi / 2 : std::atan(across / down);
}

// What the halves of one band's stadiums share: their shape, and the turns that take a half's first point to the
// others in the space where the ellipse is a circle.
struct HalfShape {
  PointD radii;
  double step;
  std::vector<PointD> turns;  // cos and sin of k * step
  PointD scale;               // The reciprocal half axes.
  double truncation;          // The most that truncation moves a point, in circle space.

  HalfShape(const SweptEllipse& ellipse, std::size_t count)
      : radii{ellipse.dx, ellipse.dy},
        step(pi / static_cast<double>(count - 1)),
        turns(count),
        scale{1 / ellipse.dx, 1 / ellipse.dy},
        truncation(std::hypot(scale.x, scale.y)) {
    for (std::size_t k = 0; k < count; ++k) turns[k] = {std::cos(k * step), std::sin(k * step)};
  }

  PointD inCircle(PointD offset) const { return {offset.x * scale.x, offset.y * scale.y}; }
};

// Half the ellipse about one end of a segment, turned away from the other end, as the rule makes it. Each point is
// worked out when it is first asked for; where a guess does, the point is never worked out.
class Half {
 public:
  // No point is clamped this far out.
  static constexpr Point32 kUnknown{std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::min()};

  // `points` has room for the half's points, each of them kUnknown.
  Half(Point32 centre, Point32 awayFrom, double start, const HalfShape& shape, Point32* points)
      : centre_(centre),
        start_(obj_EllipseRingStart(centre, start, awayFrom)),
        first_{std::cos(start_), std::sin(start_)},
        shape_(&shape),
        points_(points) {}

  std::size_t size() const { return shape_->turns.size(); }

  Point32 operator[](std::size_t k) const {
    if (points_[k] == kUnknown) points_[k] = obj_EllipseRingPoint(centre_, shape_->radii, start_, shape_->step, k);
    return points_[k];
  }

  void appendTo(Path& path) const {
    for (std::size_t k = 0; k < size(); ++k) path.push_back((*this)[k]);
  }

  // Where point k lies before it is truncated, from the centre in the space where the ellipse is a circle.
  PointD guess(std::size_t k) const {
    const PointD turn = shape_->turns[k];
    return {first_.x * turn.x - first_.y * turn.y, first_.y * turn.x + first_.x * turn.y};
  }

 private:
  Point32 centre_;
  double start_;
  PointD first_;
  const HalfShape* shape_;
  Point32* points_;
};

// The stadium of one segment: the half about its far end from its right side to its left, then the half about its
// near end from the left to the right, with the strip between them.
struct Stadium {
  Point32 from, to;
  Half front, back;
  PointD along;   // The segment's direction, in circle space, of unit length,
  double length;  // and its length there.

  // `points` has room for both halves.
  Stadium(Point32 start, Point32 end, const SweptEllipse& ellipse, const HalfShape& shape, Point32* points)
      : Stadium(start, end, stadiumStart(start, end, ellipse), shape, points) {}

  Stadium(Point32 start, Point32 end, double angle, const HalfShape& shape, Point32* points)
      : from(start),
        to(end),
        front(end, start, angle, shape, points),
        back(start, end, angle, shape, points + shape.turns.size()) {
    const PointD offset = shape.inCircle(rect_VecDiff32(end, start));
    length = std::sqrt(rect_Dot(offset, offset));
    along = {offset.x / length, offset.y / length};
  }

  // The corners of the strip.
  Point32 rightEnd() const { return front[0]; }
  Point32 leftEnd() const { return front[front.size() - 1]; }
  Point32 leftStart() const { return back[0]; }
  Point32 rightStart() const { return back[back.size() - 1]; }
};

// What the outline of a run of stadiums takes at the vertex where one segment ends and the next begins, as ranges of
// points kept elsewhere.
struct Joint {
  bool sound = false;  // Otherwise the run breaks here, and each side gets its stadium's whole half.
  std::size_t rightBegin = 0, rightEnd = 0;  // From the first segment's right side to the next one's.
  std::size_t leftBegin = 0, leftEnd = 0;    // From the next segment's left side back to the first one's.
};

// Where the segment from p to q meets the line through `centre` and `towards`.
PointD onRay(Point32 centre, Point32 towards, Point32 p, Point32 q) {
  const PointD ray = rect_VecDiff32(towards, centre);
  const double atP = rect_Cross(ray, rect_VecDiff32(p, centre));
  const double atQ = rect_Cross(ray, rect_VecDiff32(q, centre));
  const double t = atP == atQ ? 0 : atP / (atP - atQ);
  return {p.x + t * (double(q.x) - p.x), p.y + t * (double(q.y) - p.y)};
}

// Builds the outline of the union of two stadiums that meet at a vertex, side by side, as the overlay would trace it:
// on the outside of the turn the outer of the two halves, with their crossings rounded as the overlay rounds them; on
// the inside the crossing of the two strips' sides. What the outline leaves out of the halves must lie in the strips or
// close to the segments, where the outlines of other vertices cover it; where it may not, the run breaks there.
//
// The tests of what lies where are made in the space where the ellipse is a circle, from the vertex. A point that is
// worked out may lie outside by the most that truncation moves a point; one that is guessed must lie inside by that.
class JointBuilder {
 public:
  JointBuilder(const Stadium& before, const Stadium& after, const HalfShape& shape, double reach)
      : before_(before),
        after_(after),
        vertex_(before.to),
        shape_(shape),
        reach_(reach),
        truncation_(shape.truncation),
        strips_{Strip{{-before.along.x, -before.along.y}, before.length}, Strip{after.along, after.length}} {}

  // Puts the joint's sides at the end of `sides`.
  Joint build(Path& sides) {
    const Int128 turn = sideOf(before_.from, vertex_, after_.to);
    if (turn == 0) return straight(sides);

    // On the outside of a left turn the right sides meet: from the end of the first half about the vertex, to the
    // end of the second; a right turn has them the other way round on the left.
    const bool left = turn > 0;
    const Half& first = left ? before_.front : after_.back;
    const Half& second = left ? after_.back : before_.front;
    Joint joint;
    const std::size_t outerBegin = sides.size();
    std::size_t lastOfFirst = 0, firstOfSecond = 0;
    if (!envelope(first, second, left, sides, lastOfFirst, firstOfSecond)) {
      sides.resize(outerBegin);
      // The strip sides that lead to the first half and away from the second.
      const Point32 lead = left ? before_.rightStart() : after_.leftEnd();
      const Point32 trail = left ? after_.rightEnd() : before_.leftStart();
      if (!merged(first, second, left, lead, trail, sides, lastOfFirst, firstOfSecond)) {
        sides.resize(outerBegin);
        return joint;
      }
    }
    const std::size_t innerBegin = sides.size();
    (left ? joint.rightBegin : joint.leftBegin) = outerBegin;
    (left ? joint.rightEnd : joint.leftEnd) = innerBegin;

    const Segment32 inBefore =
        left ? Segment32{before_.leftEnd(), before_.leftStart()} : Segment32{before_.rightStart(), before_.rightEnd()};
    const Segment32 inAfter =
        left ? Segment32{after_.leftEnd(), after_.leftStart()} : Segment32{after_.rightStart(), after_.rightEnd()};
    bool rounded = false;
    const auto inner = roundedCrossing(inBefore, inAfter, rounded);
    // The crossing cuts off corners that must lie in both strips, or the sides' sum would leave a gap there. Without
    // it the outline goes through the vertex, which the strips' sides add up to.
    const Point32 cornerBefore = left ? before_.leftEnd() : before_.rightEnd();
    const Point32 cornerAfter = left ? after_.leftStart() : after_.rightStart();
    if (inner && inStrip(1, worked(cornerBefore), truncation_) && inStrip(0, worked(cornerAfter), truncation_)) {
      sides.push_back(*inner);
    } else {
      throughVertex(left ? inAfter : inBefore, left ? cornerAfter : cornerBefore, left ? cornerBefore : cornerAfter,
                    left ? inBefore : inAfter, sides);
    }
    (left ? joint.leftBegin : joint.rightBegin) = innerBegin;
    (left ? joint.leftEnd : joint.rightEnd) = sides.size();

    // The first half past the end of the outline's arc, and the second before its start.
    const PointD pastEnd = onRay(vertex_, second[second.size() - 1], first[lastOfFirst], first[lastOfFirst + 1]);
    const PointD beforeStart = onRay(vertex_, first[0], second[firstOfSecond - 1], second[firstOfSecond]);
    if (!restCovered(first, pastEnd, lastOfFirst + 1, first.size() - 1) ||
        !restCovered(second, beforeStart, firstOfSecond - 1, 0)) {
      sides.resize(outerBegin);
      return {};
    }
    joint.sound = true;
    return joint;
  }

 private:
  // A segment from the vertex, in circle space: its unit direction away from the vertex, and its length.
  struct Strip {
    PointD along;
    double length;
  };

  // The inside of a turn where the strips' sides do not cross: from the side the outline comes along to its corner,
  // through the vertex, and out by the other strip's corner to its side. Where the sides are nearly in line,
  // truncation can leave one side crossing the other strip's end instead. The outline then turns there, at the
  // crossing rounded as the overlay would round it, and leaves out the small loop through the vertex, which winds the
  // same way as the band round what the band holds anyway.
  void throughVertex(const Segment32& sideIn, Point32 cornerIn, Point32 cornerOut, const Segment32& sideOut,
                     Path& sides) const {
    bool rounded = false;
    const auto comingIn = roundedCrossing(sideIn, Segment32{vertex_, cornerOut}, rounded);
    const auto goingOut = roundedCrossing(Segment32{cornerIn, vertex_}, sideOut, rounded);
    if (comingIn && !goingOut) {
      sides.push_back(*comingIn);
      if (*comingIn != cornerOut) sides.push_back(cornerOut);
    } else if (goingOut && !comingIn) {
      sides.push_back(cornerIn);
      if (*goingOut != cornerIn) sides.push_back(*goingOut);
    } else {
      sides.insert(sides.end(), {cornerIn, vertex_, cornerOut});
    }
  }

  // Segments in the same direction give the same points about the vertex, which the outline passes.
  Joint straight(Path& sides) {
    Joint joint;
    if (before_.rightEnd() != after_.rightStart() || before_.leftEnd() != after_.leftStart()) return joint;
    joint.rightBegin = sides.size();
    sides.push_back(before_.rightEnd());
    joint.rightEnd = joint.leftBegin = sides.size();
    sides.push_back(before_.leftEnd());
    joint.leftEnd = sides.size();
    for (const Half* half : {&before_.front, &after_.back}) {
      if (!restCovered(*half, rect_Point32ToD((*half)[0]), 0, half->size() - 1)) {
        sides.resize(joint.rightBegin);
        return {};
      }
    }
    joint.sound = true;
    return joint;
  }

  // The outline of two halves about the vertex, counter-clockwise from the first point of `first` to the last of
  // `second`, each point strictly outside the other half. Also the last point of `first` before the end of that arc,
  // and the first of `second` after its start. `firstIsBefore` tells which half the overlay would meet first.
  bool envelope(const Half& first, const Half& second, bool firstIsBefore, Path& outline, std::size_t& lastOfFirst,
                std::size_t& firstOfSecond) const {  // appends to `outline`
    const Point32 start = first[0];
    const Point32 end = second[second.size() - 1];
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
    outline.push_back(start);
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
      const Int128 order = turnFrom(edgeA.end, edgeB.end);
      if (order == 0) return false;
      if (order < 0) {
        // The second half's next point comes first.
        const Int128 side = sideOf(edgeA.start, edgeA.end, edgeB.end);
        if (side == 0 || (side < 0) == firstOuter) return false;
        if (!firstOuter) outline.push_back(edgeB.end);
        if (b + 2 == second.size()) return !firstOuter;
        ++b;
      } else {
        const Int128 side = sideOf(edgeB.start, edgeB.end, edgeA.end);
        if (side == 0 || (side < 0) != firstOuter) return false;
        if (firstOuter) outline.push_back(edgeA.end);
        ++a;
        if (a + 1 >= first.size()) return false;
      }
    }
  }

  // The outline of the two halves where `envelope` cannot tell it: an end of one half lies on or inside the other, or
  // a point of one lies on the other, as truncation leaves points close to the chords of small ellipses. The lead side
  // ends at the first point of `first` and the trailing side starts at the last of `second`. Both chains, the lead side
  // with `first` and `second` with the trailing side, turn counter-clockwise about the vertex, and the outline takes
  // the outer of the two at each angle, from a point of `second` inside the lead side to a point of `first` inside the
  // trailing side. It has the points of the outer chain and the crossings, rounded as the overlay rounds them, and
  // leaves out the far ends of the two sides.
  bool merged(const Half& first, const Half& second, bool firstIsBefore, Point32 lead, Point32 trail, Path& outline,
              std::size_t& lastOfFirst, std::size_t& firstOfSecond) const {
    const Point32 start = first[0];
    const Point32 end = second[second.size() - 1];
    const auto turnFrom = [&](Point32 a, Point32 b) { return sideOf(vertex_, a, b); };
    if (turnFrom(start, end) <= 0 || turnFrom(lead, start) <= 0 || turnFrom(end, trail) <= 0) return false;
    lastOfFirst = 0;
    while (lastOfFirst + 1 < first.size() && turnFrom(end, first[lastOfFirst + 1]) < 0) ++lastOfFirst;
    firstOfSecond = second.size() - 1;
    while (firstOfSecond > 0 && turnFrom(start, second[firstOfSecond - 1]) > 0) --firstOfSecond;
    if (lastOfFirst + 1 >= first.size() || firstOfSecond == 0) return false;

    // Near the sides' ends a half may cross them; a few steps on it lies well inside.
    constexpr std::size_t kMostSteps = 8;
    std::size_t fromSecond = firstOfSecond - 1;
    while (sideOf(lead, start, second[fromSecond]) <= 0) {
      if (fromSecond == 0 || firstOfSecond - fromSecond > kMostSteps) return false;
      --fromSecond;
    }
    std::size_t toFirst = lastOfFirst + 1;
    while (sideOf(end, trail, first[toFirst]) <= 0) {
      if (toFirst + 1 == first.size() || toFirst - lastOfFirst > kMostSteps) return false;
      ++toFirst;
    }
    if (turnFrom(lead, second[fromSecond]) <= 0 || turnFrom(first[toFirst], trail) <= 0) return false;

    // Chain a: the lead side's far end, then `first` up to toFirst. Chain b: `second` from fromSecond, then the
    // trailing side's far end.
    const std::size_t lastA = toFirst + 1, lastB = second.size() - fromSecond;
    const auto pointA = [&](std::size_t i) { return i == 0 ? lead : first[i - 1]; };
    const auto pointB = [&](std::size_t j) { return j == lastB ? trail : second[fromSecond + j]; };
    const std::size_t begin = outline.size();
    const auto take = [&](Point32 point) {
      if (outline.size() == begin || outline.back() != point) outline.push_back(point);
    };
    // Whether a point of a side lies in its half nearer `to` (or nearer `from`), so that the neighbouring joint's
    // outline, which takes the side's other end, comes before it.
    const auto nearer = [](Point32 from, Point32 to, Point32 point, bool nearTo) {
      const Offset64 along = geom_Offset(from, to);
      const Int128 at = 2 * geom_Dot(along, geom_Offset(from, point)), whole = geom_Dot(along, along);
      return nearTo ? at >= whole : at <= whole;
    };
    std::size_t a = 0, b = 0;  // The current edges of each chain, which span the same angles.
    while (true) {
      const Segment32 edgeA{pointA(a), pointA(a + 1)};
      const Segment32 edgeB{pointB(b), pointB(b + 1)};
      bool rounded = false;
      const auto crossing =
          firstIsBefore ? roundedCrossing(edgeA, edgeB, rounded) : roundedCrossing(edgeB, edgeA, rounded);
      if (crossing) {
        if ((a == 0 && !nearer(lead, start, *crossing, true)) ||
            (b + 1 == lastB && !nearer(end, trail, *crossing, false))) {
          return false;
        }
        take(*crossing);
      }
      // The next point in the turn, which the outline takes unless it lies inside the other chain.
      if (turnFrom(edgeA.end, edgeB.end) >= 0) {
        const Int128 side = sideOf(edgeB.start, edgeB.end, edgeA.end);
        if (a + 1 == lastA) return b + 1 == lastB && side > 0;
        if (turnFrom(edgeA.end, pointA(a + 2)) <= 0) return false;
        if (side <= 0) take(edgeA.end);
        ++a;
      } else {
        if (b + 1 == lastB) return false;
        const Int128 side = sideOf(edgeA.start, edgeA.end, edgeB.end);
        if (turnFrom(edgeB.end, pointB(b + 2)) <= 0) return false;
        if (side <= 0) take(edgeB.end);
        ++b;
      }
    }
  }

  // A worked-out point, from the vertex in circle space.
  PointD worked(PointD point) const { return shape_.inCircle({point.x - vertex_.x, point.y - vertex_.y}); }
  PointD worked(Point32 point) const { return worked(rect_Point32ToD(point)); }

  // Where a point lies along a strip, and across it.
  static PointD inFrame(const Strip& strip, PointD point) {
    return {rect_Dot(strip.along, point), rect_Cross(strip.along, point)};
  }

  bool inStrip(std::size_t k, PointD point, double slack) const {
    return inStripAt(k, inFrame(strips_[k], point), slack);
  }

  bool inStripAt(std::size_t k, PointD at, double slack) const {
    return -slack <= at.x && at.x <= strips_[k].length + slack && std::abs(at.y) <= 1 + slack;
  }

  bool nearSegmentAt(std::size_t k, PointD at, double slack) const {
    const double off = at.x - std::clamp(at.x, 0.0, strips_[k].length);
    const double reach = reach_ + slack;
    return off * off + at.y * at.y <= reach * reach;
  }

  // Which of the strips (bits 0 and 1) and the places near the two segments (bits 2 and 3) hold a point, of those
  // asked. All of these hold the vertex, so they hold the triangle between the vertex and any segment that they hold.
  static constexpr unsigned kAll = 15;
  unsigned holders(PointD point, double slack, unsigned asked = kAll) const {
    unsigned bits = 0;
    for (std::size_t k = 0; k < 2; ++k) {
      if ((asked & (5u << k)) == 0) continue;
      const PointD at = inFrame(strips_[k], point);
      if ((asked & (1u << k)) != 0 && inStripAt(k, at, slack)) bits |= 1u << k;
      if ((asked & (4u << k)) != 0 && nearSegmentAt(k, at, slack)) bits |= 4u << k;
    }
    return bits;
  }

  // Whether the segment between two points lies in what holds them: from where it leaves a strip that holds one end,
  // what holds the other end must hold the rest. A point that is worked out may lie outside by `slack`, and so may
  // the segment between two of them; with a guess, it must lie inside by that.
  bool covered(PointD p, bool pWorked, PointD q, bool qWorked) const {
    const auto slackOf = [&](bool isWorked) { return isWorked ? truncation_ : -truncation_; };
    const unsigned atP = holders(p, slackOf(pWorked)), atQ = holders(q, slackOf(qWorked));
    if ((atP & atQ) != 0) return true;
    const double slack = slackOf(pWorked && qWorked);
    for (std::size_t k = 0; k < 2; ++k) {
      const bool fromP = (atP & (1u << k)) != 0;
      if (!fromP && (atQ & (1u << k)) == 0) continue;
      const auto [low, high] = clip(k, p, q, slack);
      const double t = fromP ? high : low;
      const PointD at{p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)};
      if ((holders(at, slack) & (fromP ? atQ : atP)) != 0) return true;
    }
    return false;
  }

  // The parameters of the points of p + t (q - p), t in [0, 1], in a strip.
  std::pair<double, double> clip(std::size_t k, PointD p, PointD q, double slack) const {
    const PointD from = inFrame(strips_[k], p), to = inFrame(strips_[k], q);
    double low = 0, high = 1;
    const auto keep = [&](double at, double atEnd, double least, double most) {
      const double change = atEnd - at;
      if (change == 0) {
        if (at < least || at > most) high = -1;
        return;
      }
      const double enter = (least - at) / change, leave = (most - at) / change;
      low = std::max(low, std::min(enter, leave));
      high = std::min(high, std::max(enter, leave));
    };
    keep(from.x, to.x, -slack, strips_[k].length + slack);
    keep(from.y, to.y, -1 - slack, 1 + slack);
    return {low, high};
  }

  // Whether the points of `half`, which lies about the vertex, from `from` to `to`, after `start`, lie in what the
  // outline covers. The ends of the half and `from` are worked out; the others are guessed.
  bool restCovered(const Half& half, PointD start, std::size_t from, std::size_t to) const {
    const std::size_t end = half.size() - 1;
    const std::size_t apart = to > from ? to - from : from - to;
    if (apart > 2 && guessesHeld(&half == &before_.front ? 1 : 0)) {
      const std::size_t firstGuess = to > from ? from + 1 : from - 1;
      const std::size_t lastGuess = to > from ? to - 1 : to + 1;
      return covered(worked(start), true, worked(half[from]), true) &&
             covered(worked(half[from]), true, half.guess(firstGuess), false) &&
             covered(half.guess(lastGuess), false, worked(half[to]), true);
    }
    PointD last = worked(start);
    bool lastWorked = true;
    std::size_t lastAt = from;                     // Where `last` is a point of the half, once it is.
    unsigned atLast = holders(last, truncation_);  // Some of what holds it.
    for (std::size_t k = from;; k = k < to ? k + 1 : k - 1) {
      bool isWorked = k == from || k == 0 || k == end;
      PointD next = isWorked ? worked(half[k]) : half.guess(k);
      // Mostly what holds one point holds the next as well.
      unsigned atNext = holders(next, isWorked ? truncation_ : -truncation_, atLast);
      if (atNext == 0 && !covered(last, lastWorked, next, isWorked)) {
        // A guess must lie inside by what truncation may move it, which small ellipses leave little room for near
        // the strips' sides; worked out, the points tell.
        if (lastWorked && isWorked) return false;
        if (!lastWorked) last = worked(half[lastAt]);
        next = worked(half[k]);
        lastWorked = isWorked = true;
        if (!covered(last, true, next, true)) return false;
      }
      if (atNext == 0) atNext = holders(next, isWorked ? truncation_ : -truncation_);
      if (k == to) return true;
      last = next;
      lastWorked = isWorked;
      lastAt = k;
      atLast = atNext;
    }
  }

  // Whether the strip along segment k, and the place near it, hold every guessed point of a half that runs along it,
  // and each two that follow each other, whatever their angles. What a half leaves out lies at angles between a step
  // from its ends, which are square to the segment. The strip holds the points closer along it than its length, the
  // place near it those at angles up to a bound, and when the two overlap by more than a step they hold all.
  bool guessesHeld(std::size_t k) const {
    const double step = shape_.step, inset = truncation_;
    if (std::sin(step) < 2 * inset || 1 - std::cos(step) < 2 * inset) return false;
    const double length = strips_[k].length;
    if (length >= 1 + inset) return true;
    const double reach = reach_ - inset;
    const double nearFrom = (1 + length * length - reach * reach) / (2 * length);  // the cosine of that bound
    return length - inset - nearFrom >= step;
  }

  const Stadium& before_;
  const Stadium& after_;
  Point32 vertex_;
  const HalfShape& shape_;
  double reach_;
  double truncation_;
  std::array<Strip, 2> strips_;  // Back along the first segment, and along the next.
};

// The stadiums of one line's segments, none of them of zero length, and the outlines of their runs. An outline goes
// along the strips' sides, round the halves at the ends of its run, and at each turn round the outer of the two halves
// about the vertex on the outside; on the inside it cuts the corner where both strips lie, or goes through the vertex.
// It winds once round each strip, each outer part of a turn and each end half, less once round the corners it cuts.
// Every other point of a stadium lies so close to the line that the part nearest to it holds it, or the run breaks
// beside it, so what the outlines wind round is the union of the stadiums.
class Runs {
 public:
  Runs(const SweptEllipse& ellipse, std::size_t half) : ellipse_(ellipse), shape_(ellipse, half) {
    // Truncation moves a point by less than a unit each way; a few more keep clear of it.
    constexpr double kSlack = 3;
    reach_ = std::cos(shape_.step / 2) - kSlack / std::min(ellipse.dx, ellipse.dy);
  }

  void add(Point32 from, Point32 to) { segments_.push_back({from, to}); }

  // Adds each run's outline to `rings`.
  void finish(std::vector<Path>& rings) {
    if (segments_.empty()) return;
    // Two stadiums at a time, the one before a joint and the one after, each with room for its halves' points.
    const std::size_t half = shape_.turns.size();
    points_.resize(4 * half);
    const auto stadium = [&](std::size_t i) {
      Point32* const points = &points_[2 * half * (i % 2)];
      std::fill(points, points + 2 * half, Half::kUnknown);
      return Stadium(segments_[i].start, segments_[i].end, ellipse_, shape_, points);
    };
    Stadium before = stadium(0);
    beginRun(before);
    for (std::size_t j = 1; j < segments_.size(); ++j) {
      const Stadium after = stadium(j);
      const Joint joint = JointBuilder(before, after, shape_, reach_).build(sides_);
      if (joint.sound) {
        joints_.push_back(joint);
      } else {
        rings.push_back(outline(before));
        beginRun(after);
      }
      before = after;
    }
    rings.push_back(outline(before));
    segments_.clear();
  }

 private:
  void beginRun(const Stadium& first) {
    firstBack_.clear();
    first.back.appendTo(firstBack_);
    joints_.clear();
    sides_.clear();
  }

  // Round the near half of the run's first stadium, forward along the right sides, round the far half of the last and
  // back along the left sides.
  Path outline(const Stadium& last) const {
    Path ring;
    if (joints_.empty()) {
      ring.reserve(2 * firstBack_.size());
      last.front.appendTo(ring);
      ring.insert(ring.end(), firstBack_.begin(), firstBack_.end());
      return ring;
    }
    std::size_t size = 2 * firstBack_.size();
    for (const Joint& joint : joints_) size += joint.rightEnd - joint.rightBegin + joint.leftEnd - joint.leftBegin;
    ring.reserve(size);
    ring.insert(ring.end(), firstBack_.begin(), firstBack_.end());
    for (const Joint& joint : joints_) {
      ring.insert(ring.end(), sides_.begin() + joint.rightBegin, sides_.begin() + joint.rightEnd);
    }
    last.front.appendTo(ring);
    for (auto joint = joints_.rbegin(); joint != joints_.rend(); ++joint) {
      ring.insert(ring.end(), sides_.begin() + joint->leftBegin, sides_.begin() + joint->leftEnd);
    }
    return ring;
  }

  SweptEllipse ellipse_;
  HalfShape shape_;
  double reach_;
  std::vector<Segment32> segments_;
  std::vector<Point32> points_;  // Of the two stadiums' halves, as far as they are worked out.
  // The run so far: its first stadium's near half, and its joints with their sides.
  Path firstBack_;
  std::vector<Joint> joints_;
  Path sides_;
};

// Whether a ring whose segments snap rounding leaves whole passes no point twice and winds counter-clockwise: then
// it is simple, and the union of what it winds round is the ring itself.
bool simpleAsItIs(std::span<const Point32> ring, std::span<const Segment32> segments) {
  // The segments, by a hash of their first points, in a table at most half full; 0 is a free place.
  int bits = 1;
  while ((std::size_t{1} << bits) < 2 * segments.size()) ++bits;
  std::vector<std::uint32_t> filed(std::size_t{1} << bits, 0);
  const std::size_t mask = filed.size() - 1;
  for (std::uint32_t i = 0; i < segments.size(); ++i) {
    constexpr PointKey kSpread = 0x9e3779b97f4a7c15;
    for (std::size_t at = (keyOf(segments[i].start) * kSpread) >> (64 - bits);; at = (at + 1) & mask) {
      if (filed[at] == 0) {
        filed[at] = i + 1;
        break;
      }
      if (segments[filed[at] - 1].start == segments[i].start) return false;
    }
  }
  return obj_StoredDoubledArea(ring) > 0;
}

std::optional<std::vector<Path>> uniteAtOnce(const std::vector<Path>& rings) {
  Operands operands;
  std::size_t points = 0;
  for (const Path& ring : rings) points += ring.size();
  operands.segments.reserve(points);
  for (const Path& ring : rings) operands.addPath(ring, true);
  operands.beginSecond();
  std::vector<Fragment> fragments = snapRound(operands.segments);
  // Most outlines of a run meet themselves nowhere, and are their own union: traced, such a ring starts at its least
  // point.
  if (rings.size() == 1 && fragments.size() == operands.segments.size() && fragments.size() >= kMinRingPoints &&
      simpleAsItIs(rings.front(), operands.segments)) {
    const auto least = std::min_element(fragments.begin(), fragments.end(), [](const Fragment& a, const Fragment& b) {
      return keyOf(a.start) < keyOf(b.start);
    });
    Path ring;
    ring.reserve(fragments.size());
    for (auto at = least; at != fragments.end(); ++at) ring.push_back(at->start);
    for (auto at = fragments.begin(); at != least; ++at) ring.push_back(at->start);
    return std::vector<Path>{std::move(ring)};
  }
  return Arrangement(std::move(fragments), operands.firstCount).rings([](Winding winding) {
    return winding.first > 0;
  });
}

// On average over the rings, how many rings have bounds in the same cell of a grid as large as most of them. Where it
// is high, most of each ring lies deep inside others.
double crowding(const std::vector<Path>& rings) {
  std::vector<Rect32> bounds;
  bounds.reserve(rings.size());
  std::vector<std::int64_t> sizes;
  sizes.reserve(rings.size());
  Rect32 all = rect_Bounds32(rings.front());
  for (const Path& ring : rings) {
    bounds.push_back(rect_Bounds32(ring));
    const Rect32& box = bounds.back();
    all = rect_Union32(all, box);
    sizes.push_back(std::max(std::int64_t{box.x2} - box.x1, std::int64_t{box.y2} - box.y1));
  }
  const auto middle = sizes.begin() + static_cast<std::ptrdiff_t>(sizes.size() / 2);
  std::nth_element(sizes.begin(), middle, sizes.end());
  const std::int64_t cell = std::max<std::int64_t>(*middle, 1);
  const std::int64_t columns = (std::int64_t{all.x2} - all.x1) / cell + 1;

  // A ring much larger than most, such as a run's outline, is one of few and is left out.
  constexpr std::int64_t kMostCells = 64;
  std::vector<std::int64_t> cells;
  for (const Rect32& box : bounds) {
    const std::int64_t left = (std::int64_t{box.x1} - all.x1) / cell, right = (std::int64_t{box.x2} - all.x1) / cell;
    const std::int64_t low = (std::int64_t{box.y1} - all.y1) / cell, high = (std::int64_t{box.y2} - all.y1) / cell;
    if ((right - left + 1) * (high - low + 1) > kMostCells) continue;
    for (std::int64_t row = low; row <= high; ++row) {
      for (std::int64_t column = left; column <= right; ++column) cells.push_back(row * columns + column);
    }
  }
  if (cells.empty()) return 0;
  std::sort(cells.begin(), cells.end());
  double shared = 0;
  for (auto run = cells.begin(); run != cells.end();) {
    const auto end = std::find_if(run, cells.end(), [&](std::int64_t other) { return other != *run; });
    shared += static_cast<double>(end - run) * static_cast<double>(end - run);
    run = end;
  }
  return shared / static_cast<double>(cells.size());
}

// Rings that overlap a few others are united at once, so that each crossing is rounded once. Where each overlaps many,
// as the stadiums of short segments do at a distance of many of them, uniting them at once would cross each with all
// of those; they are united a few at a time in the order of the lines instead, so that each union sees only parts
// near each other and what lies deep inside one is gone before the next.
constexpr double kCrowded = 8;

std::optional<std::vector<Path>> uniteRings(std::vector<Path> rings) {
  if (rings.size() <= Union::kFanIn || crowding(rings) < kCrowded) return uniteAtOnce(rings);
  Union band;
  for (Path& ring : rings) {
    if (!band.add(std::move(ring))) return std::nullopt;
  }
  return std::move(band).finish();
}

// The points of a stadium's half that lie deep in the strip of a segment near by are left out where the chord that
// takes their place lies there too. What goes lies beyond the ends of the stadium's own strip, so every stadium keeps
// its strip whole and the strips still hold all that went: what the stadiums cover together stays the same, and what
// changes lies so far inside that no crossing near the outline comes or goes.
class Trimmer {
 public:
  Trimmer(const SweptEllipse& ellipse, std::size_t half) : ellipse_(ellipse), shape_(ellipse, half) {
    const double truncation = shape_.truncation;
    const double deep = kDeep / std::min(ellipse.dx, ellipse.dy);
    // A stadium's strip holds, from a little in from its ends, all points closer to the segment than this however
    // its corners are truncated; a guessed point lies within `truncation` of where it is worked out.
    inset_ = 3 * truncation + deep;
    reach_ = 1 - 3 * truncation - deep;
  }

  // Whether any points can go at all.
  bool works() const { return reach_ > 0 && shape_.turns.size() >= kLeastHalfPoints; }

  // The stadiums of one line's segments, or the ellipse about a segment of zero length, in order.
  void addLine(std::span<const Point32> line, std::vector<Path>& rings) {
    strips_.clear();
    for (std::size_t i = 1; i < line.size(); ++i) strips_.push_back(stripOf(line[i - 1], line[i]));
    points_.resize(2 * shape_.turns.size());
    for (std::size_t i = 1; i < line.size(); ++i) {
      const Point32 from = line[i - 1], to = line[i];
      if (from == to) {
        rings.push_back(ringAround(to, ellipse_));
        continue;
      }
      std::fill(points_.begin(), points_.end(), Half::kUnknown);
      const Stadium stadium(from, to, ellipse_, shape_, points_.data());
      const std::size_t j = i - 1;  // the segment's strip
      Path ring;
      ring.reserve(points_.size());
      trimHalf(stadium.front, to, {j + 1, j + 2, j - 1}, stadium.rightStart(), stadium.leftStart(), ring);
      trimHalf(stadium.back, from, {j - 1, j - 2, j + 1}, stadium.leftEnd(), stadium.rightEnd(), ring);
      rings.push_back(std::move(ring));
    }
  }

 private:
  // Real units by which a point that goes lies inside what stays.
  static constexpr double kDeep = 4;
  // How far from the centre a guess may lie, with room for the error of working it out.
  static constexpr double kGuessReach = 1 + 1e-6;

  // A segment in the space where the ellipse is a circle.
  struct Strip {
    Point32 start;
    PointD along;  // of unit length
    double length;
  };

  Strip stripOf(Point32 from, Point32 to) const {
    const PointD offset = shape_.inCircle(rect_VecDiff32(to, from));
    const double length = std::sqrt(rect_Dot(offset, offset));
    return {from, length == 0 ? PointD{} : PointD{offset.x / length, offset.y / length}, length};
  }

  // Appends the points of `half`, about `centre`, that stay. `before` and `after` are the stadium's points on either
  // side of it. `near` are the strips that may hold its points, by index in the line; those past its ends are none.
  void trimHalf(const Half& half, Point32 centre, std::array<std::size_t, 3> near, Point32 before, Point32 after,
                Path& ring) {
    const std::size_t last = half.size() - 1;
    std::array<PointD, 3> from{};  // the centre from each strip's start
    std::array<bool, 3> usable{};
    for (std::size_t n = 0; n < near.size(); ++n) {
      usable[n] = near[n] < strips_.size() && strips_[near[n]].length > 2 * inset_;
      if (!usable[n]) continue;
      const Strip& strip = strips_[near[n]];
      from[n] = shape_.inCircle(rect_VecDiff32(centre, strip.start));
      // The guesses lie on the unit circle about the centre, which may miss what the strip holds.
      const double along = rect_Dot(strip.along, from[n]), across = std::abs(rect_Cross(strip.along, from[n]));
      usable[n] = along + kGuessReach >= inset_ && along - kGuessReach <= strip.length - inset_ &&
                  across - kGuessReach <= reach_;
    }
    masks_.assign(half.size(), 0);
    for (std::size_t k = 0; k <= last && (usable[0] || usable[1] || usable[2]); ++k) {
      const PointD guess = half.guess(k);
      unsigned mask = 0;
      for (std::size_t n = 0; n < near.size(); ++n) {
        if (!usable[n]) continue;
        const Strip& strip = strips_[near[n]];
        const PointD at{from[n].x + guess.x, from[n].y + guess.y};
        const double along = rect_Dot(strip.along, at);
        if (inset_ <= along && along <= strip.length - inset_ && std::abs(rect_Cross(strip.along, at)) <= reach_) {
          mask |= 1u << n;
        }
      }
      masks_[k] = mask;
    }

    // Points go between two that stay while a strip holds them all, and the outline keeps turning left at both.
    Point32 previous = before;
    ring.push_back(half[0]);
    for (std::size_t a = 0; a < last;) {
      std::size_t b = a + 1;
      unsigned common = masks_[a] & masks_[b];
      while (common != 0 && b < last && (common & masks_[b + 1]) != 0) common &= masks_[++b];
      if (common != 0 && b - a >= 2) {
        const Point32 next = b < last ? half[b + 1] : after;
        if (sideOf(previous, half[a], half[b]) > 0 && sideOf(half[a], half[b], next) > 0) {
          previous = half[a];
          ring.push_back(half[b]);
          a = b;
          continue;
        }
      }
      previous = half[a];
      ring.push_back(half[a + 1]);
      ++a;
    }
  }

  SweptEllipse ellipse_;
  HalfShape shape_;
  double inset_ = 0;  // Of what is sure to lie deep, from a strip's ends,
  double reach_ = 0;  // and its half width.
  std::vector<Strip> strips_;
  std::vector<Point32> points_;
  std::vector<unsigned> masks_;  // Which of the strips near by hold each point of a half.
};

// Unites the stadiums as they are, less the points that lie deep inside the union.
std::optional<std::vector<Path>> unitePlainly(Lines lines, const SweptEllipse& ellipse, bool trim) {
  std::vector<Path> rings;
  const int halfTurn = (ellipse.pointsPerTurn + 1) / 2;
  std::optional<Trimmer> trimmer;
  if (trim && ellipse.dx > 0 && ellipse.dy > 0) trimmer.emplace(ellipse, static_cast<std::size_t>(halfTurn) + 1);
  if (trimmer && !trimmer->works()) trimmer.reset();
  for (const auto line : lines) {
    if (line.size() == 1) rings.push_back(ringAround(line.front(), ellipse));
    if (trimmer) {
      trimmer->addLine(line, rings);
      continue;
    }
    for (std::size_t i = 1; i < line.size(); ++i) {
      const Point32 from = line[i - 1], to = line[i];
      rings.push_back(from == to ? ringAround(to, ellipse) : stadiumAround(from, to, ellipse));
    }
  }
  if (rings.size() == 1) return rings;
  return uniteRings(std::move(rings));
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

  const double start = stadiumStart(from, to, ellipse);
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
  if (meetsTheLimit(lines, ellipse)) return unitePlainly(lines, ellipse, false);
  if (half < kLeastHalfPoints || 2 * std::min(ellipse.dx, ellipse.dy) * std::sin(step / 2) < kLeastSpacing) {
    return unitePlainly(lines, ellipse, true);
  }

  std::vector<Path> rings;
  Runs runs(ellipse, half);
  std::size_t shapes = 0;  // A lone stadium or ellipse comes out as it is.
  for (const auto line : lines) {
    shapes += line.size() <= 1 ? line.size() : line.size() - 1;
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
  return uniteRings(std::move(rings));
}

}  // namespace zeph::overlay
